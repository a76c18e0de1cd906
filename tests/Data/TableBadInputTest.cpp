// Every table manager meets the same broken files: none may crash, each logs one line and
// works on with an empty table or a row of zeros.
#include <functional>

#include <gtest/gtest.h>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// One row per file rather than per manager. The tests below loop over these rows, and each pass
// has to end with fnRelease, because GetInstance would otherwise hand back the manager already
// filled from the previous file.
struct Table {
    const char* szFile;
    std::function<std::size_t()> fnLoadAndCount;  // creates the manager, counts its rows
    std::function<void()> fnRelease;
    // Must be a key the manager reads as a number, since the wrong-type test puts a string, an
    // array and an object under it and expects a complaint.
    const char* szIntKey;     // a numeric key of the table
    const char* szStringKey;  // a required string key, or null
};

// MyAudioDataMgr stands here twice because it fills two maps from two files; each row counts the
// map that belongs to its own file.
const Table TABLES[] = {
    {"Scene.json", [] { return MySegmentDataMgr::GetInstance()->GetDataMap().size(); },
     MySegmentDataMgr::Release, "INDEX", "Scene_path"},
    {"Trap_Level.json", [] { return MyLevelDataMgr::GetInstance()->GetList().size(); },
     MyLevelDataMgr::Release, "TL_S", nullptr},
    {"Trap.json", [] { return MyTrapDataMgr::GetInstance()->GetDataMap().size(); },
     MyTrapDataMgr::Release, "INDEX", "Trap_path"},
    {"Partner.json", [] { return MyOriginDataMgr::GetInstance()->GetDataMap().size(); },
     MyOriginDataMgr::Release, "INDEX", "Trap_path"},
    {"Role.json", [] { return MyRoleDataMgr::GetInstance()->GetDataMap().size(); },
     MyRoleDataMgr::Release, "INDEX", "Role_Name"},
    {"Theme.json", [] { return MyThemeDataMgr::GetInstance()->GetDataMap().size(); },
     MyThemeDataMgr::Release, "Theme_ID", "Theme_Layer"},
    {"AudioPath.json", [] { return MyAudioDataMgr::GetInstance()->GetPathMap().size(); },
     MyAudioDataMgr::Release, "AUDIO_INDEX", "AUDIO_PATH"},
    {"Audio.json", [] { return MyAudioDataMgr::GetInstance()->GetDataMap().size(); },
     MyAudioDataMgr::Release, "AUDIO_INDEX", nullptr},
    {"Text.json", [] { return MyTextDataMgr::GetInstance()->GetDataMap().size(); },
     MyTextDataMgr::Release, "TEXT_INDEX", "TEXT_CONTEXT_CN"},
};

class TableBadInputTest : public TableFixture {};

TEST_F(TableBadInputTest, UnreadableFilesLeaveAnEmptyTable) {
    struct Case {
        const char* szText;  // null: no file at all
        const char* szMessage;
    } aoCases[] = {
        {nullptr, "error The document is empty."},
        {"[{\"INDEX\": 1,", "error Missing a name for object member."},
        {"{\"INDEX\": 1}", "error, is not array"},
        {"\xff\xfe[]", "error Invalid value."},
    };
    for (const Table& roTable : TABLES) {
        for (const Case& roCase : aoCases) {
            std::string szPath = std::string("Data/") + roTable.szFile;
            // Clears what the previous case left, so that the null case really runs without a
            // file.
            std::remove((Root() + szPath).c_str());
            if (roCase.szText)
                WriteTable(roTable.szFile, roCase.szText);
            // Has to exist before the load, which happens inside fnLoadAndCount; a new capture for
            // each case keeps an earlier case's line from satisfying the check.
            LogCapture oLog;
            EXPECT_EQ(roTable.fnLoadAndCount(), 0u) << roTable.szFile;
            // The path may be followed by a space or directly by the message; either form passes,
            // but the path must be this table's own.
            EXPECT_TRUE(oLog.contains("JsonReader parse " + szPath + " " + roCase.szMessage) ||
                        oLog.contains("JsonReader parse " + szPath + roCase.szMessage))
                << roTable.szFile << ": " << (oLog.lines().empty() ? "" : oLog.lines()[0]);
            roTable.fnRelease();
        }
    }
}

TEST_F(TableBadInputTest, WrongTypesAndMissingKeysReadAsZeroOrEmpty) {
    for (const Table& roTable : TABLES) {
        // The numeric key holds a string, an array and an object; the string key a number,
        // then is missing; a non-object row is skipped.
        std::string szStringKey = roTable.szStringKey ? roTable.szStringKey : "Unused";
        // For Scene.json this gives [{"INDEX": "7", "Scene_path": 5}, 3, {"INDEX": [1]}, {"INDEX":
        // {"a": 1}}, null]: three object rows, and two entries to skip.
        std::string szJson = std::string("[{\"") + roTable.szIntKey + "\": \"7\", \"" +
                             szStringKey + "\": 5}, 3, {\"" + roTable.szIntKey + "\": [1]}, {\"" +
                             roTable.szIntKey + "\": {\"a\": 1}}, null]";
        WriteTable(roTable.szFile, szJson);
        LogCapture oLog;
        // All three object rows read their numeric key as 0. In a map they share that key and
        // leave one entry, while the Trap_Level.json list keeps all three.
        EXPECT_EQ(roTable.fnLoadAndCount(),
                  roTable.szFile == std::string("Trap_Level.json") ? 3u : 1u)
            << roTable.szFile;
        EXPECT_TRUE(oLog.contains("is not a number")) << roTable.szFile;
        EXPECT_TRUE(oLog.contains("is not object")) << roTable.szFile;
        if (roTable.szStringKey) {
            EXPECT_TRUE(oLog.contains("is not a string")) << roTable.szFile;
        }
        roTable.fnRelease();
    }
}

// A number too large for its field is expected to become 0, not the nearest limit, and a fraction
// is cut off, so 2.5 reads as 2.
TEST_F(TableBadInputTest, HugeAndFractionalNumbersStayInRange) {
    WriteTable("Scene.json", R"([
      {"INDEX": 1e300, "Scene_Type": 1.9, "Scene_path": "A", "Scene_Ap": -1e300, "Scene_Pc": 9007199254740993, "Scene_Fl": 2.5}
    ])");
    LogCapture oLog;
    MySegmentDataMgr* poMgr = MySegmentDataMgr::GetInstance();
    // Stops the test here if the row was dropped, since the next line dereferences begin().
    ASSERT_EQ(poMgr->GetDataMap().size(), 1u);
    // The row belongs to the manager and stays valid until the fixture releases it in TearDown.
    SegmentData* poRow = poMgr->GetDataMap().begin()->second;
    EXPECT_EQ(poRow->usID, 0);
    EXPECT_EQ(poRow->eSegmentType, SegmentType_Wall);
    EXPECT_EQ(poRow->iAppearLevel, 0);
    EXPECT_EQ(poRow->UseLevel, 2);
}

}  // namespace
