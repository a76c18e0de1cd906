/*
 * Covers what a theme change does to the search path and the sprite sheet, and how theme rows are
 * loaded and looked up. SetUp writes a two-row table and a sheet of the same name in each theme's
 * folder, so the search path decides which Scene.plist is found. GetInstance creates the manager,
 * which then reacts to the event from SendTheme: it adds the theme's folder, loads the sheet and
 * remembers the row as current. That row later supplies the two treasure roles to draw from.
 */
#include <cstdlib>

#include <gtest/gtest.h>

#include "Classes/Data/MyThemeDataMgr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Texture.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyThemeDataMgrTest : public TableFixture {
  protected:
    void SetUp() override {
        TableFixture::SetUp();
        srand48(13);
        WriteTable("Theme.json", R"([
          {"Theme_ID": 1, "Theme_Layer": "Theme_A", "Theme_Sound": "A", "Resources_1": "Scene.plist",
           "Resources_2": "Scene.pvr.ccz", "Theme_PartnerID": 100, "Theme_Role_1": 9, "Theme_Role_2": 10},
          {"Theme_ID": 2, "Theme_Layer": "Theme_B", "Theme_Sound": "B", "Resources_1": "Scene.plist",
           "Resources_2": "Scene.pvr.ccz", "Theme_PartnerID": 200, "Theme_Role_1": 19, "Theme_Role_2": 20}
        ])");
        // Each theme's sheet says which folder it came from; its texture is a PNG picture under
        // the theme's texture name.
        for (const char* szFolder : {"Theme_A/", "Theme_B/"}) {
            WriteFile(std::string(szFolder) + "Scene.plist",
                      std::string(R"({"comment": ")") + szFolder + R"(", "frames": {}})");
            engine::Texture* poPixel =
                engine::Texture::createWithPixels(1, 1, {255, 255, 255, 255});
            // A fatal failure here returns from SetUp, and the test body is then skipped instead
            // of running without its sheet.
            ASSERT_TRUE(
                engine::ImageFile::savePng(*poPixel, Root() + "/" + szFolder + "Scene.pvr.ccz"));
        }
        engine::FileUtils::getInstance().setSearchPaths({"Data", "UI"});
    }
    std::vector<std::string> Paths() { return engine::FileUtils::getInstance().getSearchPaths(); }
};

TEST_F(MyThemeDataMgrTest, AThemeChangeSwapsTheFolderAndTheSheet) {
    MyThemeDataMgr* poMgr = MyThemeDataMgr::GetInstance();
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    engine::SpriteFrameCache& roFrames = engine::SpriteFrameCache::getInstance();
    // Before the first change the current row is one of type none, not null, and no searched
    // folder holds the sheet.
    EXPECT_EQ(poMgr->GetCurrentData()->eType, ThemeType_None);
    EXPECT_TRUE(roFiles.fullPathForFilename("Scene.plist").empty());

    SendTheme(ThemeType_Thriller);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"Data/", "UI/", "Theme_A/"}));
    EXPECT_NE(roFiles.getStringFromFile("Scene.plist").find("Theme_A/"), std::string::npos);
    // Loaded at once: the segments the same change builds draw from it.
    EXPECT_TRUE(roFrames.isSheetLoaded(SCENE_PLIST));

    SendTheme(ThemeType_Girly);
    // Theme_A/ has to leave the list when Theme_B/ enters, or two sheets of the same name would be
    // within reach.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"Data/", "UI/", "Theme_B/"}));
    EXPECT_TRUE(roFrames.isSheetLoaded(SCENE_PLIST));
    // The name resolved before the swap now finds the new theme's copy.
    EXPECT_NE(roFiles.getStringFromFile("Scene.plist").find("Theme_B/"), std::string::npos);
    EXPECT_EQ(poMgr->GetCurrentData()->usTreasureOriginID, 200);
}

TEST_F(MyThemeDataMgrTest, AnUnknownThemeChangesNothing) {
    MyThemeDataMgr* poMgr = MyThemeDataMgr::GetInstance();
    SendTheme(ThemeType_Thriller);
    LogCapture oLog;
    // Theme 8 has no row in the table, so the old folder and the old current row must both stay.
    SendTheme(ThemeType_KUSO);
    EXPECT_TRUE(oLog.contains("MyThemeDataMgr::OnEventThemeChange can't find 8"));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"Data/", "UI/", "Theme_A/"}));
    EXPECT_EQ(poMgr->GetCurrentData()->eType, ThemeType_Thriller);
}

TEST_F(MyThemeDataMgrTest, TheDestinyDecidesWhichTreasureRoleIsRare) {
    MyThemeDataMgr* poMgr = MyThemeDataMgr::GetInstance();
    SendTheme(ThemeType_Thriller);
    // With destiny 0, role 10 is the common one and role 9 the rare one; destiny 1 swaps them.
    // Both numbers come from the Theme_A row.
    struct Case {
        char cDestiny;
        int iCommon;
        int iRare;
    } aoCases[] = {{0, 10, 9}, {1, 9, 10}};
    for (const Case& roCase : aoCases) {
        std::map<int, int> mapCount;
        for (int i = 0; i < 4000; ++i)
            ++mapCount[poMgr->GetTreasureRole(roCase.cDestiny)];
        EXPECT_EQ(mapCount.size(), 2u);
        // A chance of 1 in 20 gives 4000 / 20 = 200 rare draws. The standard deviation is about
        // 14, so a margin of 60 absorbs chance but still catches a wrong share.
        EXPECT_NEAR(mapCount[roCase.iRare], 200, 60) << int(roCase.cDestiny);
        EXPECT_NEAR(mapCount[roCase.iCommon], 3800, 60) << int(roCase.cDestiny);
    }
    LogCapture oLog;
    EXPECT_EQ(poMgr->GetTreasureRole(2), 0);
    EXPECT_TRUE(oLog.contains("MyThemeDataMgr::GetTreasureRole can't cDestiny_ 2"));
}

TEST_F(MyThemeDataMgrTest, RowsAreCheckedAndLookedUpByTheme) {
    WriteTable("Theme.json", R"([
      {"Theme_ID": 16, "Theme_Layer": "X", "Theme_Sound": "", "Resources_1": "", "Resources_2": "",
       "Theme_PartnerID": 65535, "Theme_Role_1": 1, "Theme_Role_2": 2}
    ])");
    // Rows are checked while the manager loads them, so the capture has to be in place before
    // GetInstance.
    LogCapture oLog;
    MyThemeDataMgr* poMgr = MyThemeDataMgr::GetInstance();
    EXPECT_TRUE(oLog.contains("ThemeData unspport eType 16"));
    EXPECT_TRUE(oLog.contains("ThemeData unspport usTreasureOriginID 65535"));
    // The refused ID 16 becomes type 0, so the row is still kept, under key 0.
    EXPECT_EQ(poMgr->GetData(0)->strLayer, "X");
    EXPECT_EQ(poMgr->GetData(4)->eType, ThemeType_None);
    EXPECT_TRUE(oLog.contains("MyThemeDataMgr::GetData can't find 4"));
}

}  // namespace
