/*
 * Runs LintSegments over the project's resources and over a small pack that is broken in one place
 * at a time. Layout(), Marker() and Picture() put layout files together as JSON text, and the
 * GOOD_ constants are a wall and two roads that keep the rules. The fixture copies tables, effects
 * and one theme's sheet from the project, then writes its own scene table and the good layouts.
 * The table test restores the files its cases touch before it writes the next broken one, so a
 * case doesn't inherit the fault of the case before. Errors are compared by a part of their text.
 */
#include "tools/lint/SegmentLint.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/EngineFixture.h"

namespace {

namespace fs = std::filesystem;

// Layout text from the root's children.
std::string Layout(const std::vector<std::string>& vecChildren) {
    std::string szText = R"({"root": {"children": [)";
    for (std::size_t i = 0; i < vecChildren.size(); ++i)
        szText += (i ? ", " : "") + vecChildren[i];
    // Several cases cut the last three characters, which are these closing brackets, to add one
    // more child to a good layout. Changing the ending means changing those cuts.
    return szText + "]}}";
}

// The children are ready JSON objects separated by commas, without the brackets around them.
// Positions inside them are relative to the marker.
std::string Marker(int iTag, float fX, float fY, const std::string& szChildren = "") {
    std::string szText = "{\"tag\": " + std::to_string(iTag) + ", \"position\": [" +
                         std::to_string(fX) + ", " + std::to_string(fY) + "]";
    // A marker without children gets no such key at all, which is how the cases make a platform
    // without pieces or a group without bricks.
    if (!szChildren.empty())
        szText += ", \"children\": [" + szChildren + "]";
    return szText + "}";
}

// Names a frame of the theme's sheet by its short name: "Roller" becomes "Segment/Roller.png". The
// sprite always sits at height 0 of its parent.
std::string Picture(const std::string& szFrame, float fX = 0.0f) {
    return R"({"kind": "sprite", "picture": "Segment/)" + szFrame + R"(.png", "position": [)" +
           std::to_string(fX) + ", 0]}";
}

// Constants in one source file are initialised from top to bottom, so these pieces must stay above
// the layouts that are built from them.
const std::string SLAB = Picture("Slab_288");
const std::string TWO_PIECES = Picture("Roller", -17.5f) + ", " + Picture("Roller", 17.5f);
// The offsets show up in the errors: below a marker at x 400 the bricks stand at 370 and 430, and
// the case with a brick too low expects "(370, -490)".
const std::string TWO_BRICKS = Picture("Brick", -30.0f) + ", " + Picture("Brick", 30.0f);

// A wall (400 tall) and two roads: "Start" (drawable from -2, its floor under the start
// position when laid at the top: the slab's top is at 1136 - 580 + 17.5 = 573.5 < 600) and
// "Deep" (from level 5, two floors).
const std::string GOOD_WALL =
    Layout({Marker(1000, 0, 0), Marker(1001, 0, -400), Picture("Back_A", 160)});
// The road runs from y 0 down to -700. Tag 1021 is a plain platform, and the tags from 2001 to
// 2004 place items, which must lie between those two heights. The platform is the floor the team
// starts on, so moving it breaks the sum given above.
const std::string GOOD_START =
    Layout({Marker(1010, 0, 0), Marker(1011, 0, -700), Marker(1021, 320, -580, SLAB),
            Marker(2001, 320, -562), Marker(2004, 150, -450), Marker(2002, 64, -500),
            Marker(2003, 400, -300)});
// The last digit of a platform's tag gives its floor, counted from 0 after taking away 1: 1031 is
// a tilting platform on floor 0 and 1052 a crumbling group on floor 1. Together they fill the two
// floors of the Deep row, and a layout that leaves one of them empty is an error.
const std::string GOOD_DEEP =
    Layout({Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1031, 200, -150, TWO_PIECES),
            Marker(1052, 400, -400, TWO_BRICKS)});

// Gives each test a pack that passes the lint, so an error found later comes from what the test
// changed.
class SegmentLintTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        _szRoot = dataDir() + "/pack/";
        const fs::path oProject(CRYPTRAIL_RESOURCE_DIR);
        fs::create_directories(_szRoot + "Data");
        // copy_file throws when the target exists, so the pack has to start out empty. The whole
        // Data folder is taken over, and its scene table is replaced further down.
        for (const auto& oEntry : fs::directory_iterator(oProject / "Data"))
            fs::copy_file(oEntry.path(), _szRoot + "Data/" + oEntry.path().filename().string());
        fs::create_directories(_szRoot + "Anim");
        for (const auto& oEntry : fs::directory_iterator(oProject / "Anim")) {
            // Of the effects folder the pack needs just the layouts; other files stay behind.
            if (oEntry.path().extension() == ".csb")
                fs::copy_file(oEntry.path(), _szRoot + "Anim/" + oEntry.path().filename().string());
        }
        // Creates the theme folder along with Segment, so the sheet can be copied into it next.
        fs::create_directories(_szRoot + "Theme_Thriller/Segment");
        for (const char* szFile : {"Scene.plist", "Scene.pvr.ccz"})
            fs::copy_file(oProject / "Theme_Thriller" / szFile,
                          _szRoot + "Theme_Thriller/" + szFile);
        // Must come after the copy of Data, which brings the project's own Scene.json. The paths
        // leave out the theme folder, while the files are written below Theme_Thriller. Scene_Fl
        // is the number of floors the platform tags are checked against. Start is drawable from
        // the beginning and needs a floor under the start position; Deep begins at 5 and passes
        // without one.
        Write("Data/Scene.json", R"([
          {"INDEX": 1, "Scene_Type": 1, "Scene_path": "Segment/Wall.csb", "Scene_Ap": -2, "Scene_Pc": 10, "Scene_Fl": 1},
          {"INDEX": 11, "Scene_Type": 2, "Scene_path": "Segment/Start.csb", "Scene_Ap": -2, "Scene_Pc": 10, "Scene_Fl": 1},
          {"INDEX": 12, "Scene_Type": 2, "Scene_path": "Segment/Deep.csb", "Scene_Ap": 5, "Scene_Pc": 10, "Scene_Fl": 2}
        ])");
        WriteGoodLayouts();
    }
    // Called by SetUp and again before each case of the table, so a layout broken by one case is
    // whole for the next.
    void WriteGoodLayouts() {
        Write("Theme_Thriller/Segment/Wall.csb", GOOD_WALL);
        Write("Theme_Thriller/Segment/Start.csb", GOOD_START);
        Write("Theme_Thriller/Segment/Deep.csb", GOOD_DEEP);
    }
    // Replaces the whole file, and an empty text leaves an empty file, which the burn_1.csb case
    // uses. The folder must exist already.
    void Write(const std::string& szFile, const std::string& szText) {
        std::ofstream(_szRoot + szFile, std::ios::trunc) << szText;
    }
    static std::string Joined(const std::vector<std::string>& vecLines) {
        std::string szAll;
        for (const std::string& szLine : vecLines)
            szAll += szLine + "\n";
        return szAll;
    }
    static bool Has(const std::vector<std::string>& vecLines, const std::string& szText) {
        for (const std::string& szLine : vecLines) {
            if (szLine.find(szText) != std::string::npos)
                return true;
        }
        return false;
    }

    // Ends with a slash, so file names are appended directly.
    std::string _szRoot;
};

TEST_F(SegmentLintTest, TheProjectsSegmentsAndTheSmallPackKeepEveryRule) {
    TableLintReport oProject = LintSegments(CRYPTRAIL_RESOURCE_DIR);
    EXPECT_TRUE(oProject.vecErrors.empty()) << Joined(oProject.vecErrors);
    // The small pack must pass as it stands; otherwise the errors in the tests below could come
    // from the pack and not from the change they make.
    TableLintReport oPack = LintSegments(_szRoot);
    EXPECT_TRUE(oPack.vecErrors.empty()) << Joined(oPack.vecErrors);
}

TEST_F(SegmentLintTest, EachBrokenRuleIsReported) {
    // The start floor cases follow the sum given at the good layouts. A slab at y -500 has its top
    // at 1136 - 500 + 17.5 = 653.5, above the start height of 600, and one at -1200 has it at
    // -46.5, below the screen. The bricks at -560 have their centre at 576 and the slab at -580
    // has it at 556, so the team would meet the bricks first.
    struct Case {
        // A plain name stands for a segment of the theme; a name that begins with "Anim/" is an
        // effect and is written as it is.
        const char* szFile;
        std::string szText;
        // A part of the error is enough, so cases that break the same rule can share a shorter
        // text.
        const char* szError;
    } aoCases[] = {
        // Markers.
        {"Wall.csb", Layout({Marker(1000, 0, 0)}),
         "Wall.csb: a wall needs one top marker (tag 1000) and one bottom marker (tag 1001); it "
         "has 1 and 0"},
        {"Wall.csb", Layout({Marker(1000, 0, 0), Marker(1000, 0, -10), Marker(1001, 0, -400)}),
         "it has 2 and 1"},
        {"Start.csb", Layout({Marker(1000, 0, 0), Marker(1001, 0, -700)}),
         "Start.csb: a road needs one top marker (tag 1010)"},
        {"Wall.csb", Layout({Marker(1000, 0, -400), Marker(1001, 0, 0)}),
         "the top marker (y -400) must lie above the bottom marker (y 0)"},
        {"Wall.csb", Layout({Marker(1000, 0, 0), Marker(1001, 0, -400), Marker(1021, 0, -9, SLAB)}),
         "tag 1021 is not a wall marker"},
        {"Start.csb",
         GOOD_START.substr(0, GOOD_START.size() - 3) + ", " + Marker(2005, 9, -9) + "]}}",
         "tag 2005 is not a road marker"},
        {"Deep.csb",
         GOOD_DEEP.substr(0, GOOD_DEEP.size() - 3) + ", " + Marker(1061, 9, -9, TWO_BRICKS) + "]}}",
         "tag 1061 is not a road marker"},
        {"Start.csb",
         GOOD_START.substr(0, GOOD_START.size() - 3) + R"(, {"children": [)" + Marker(2001, 9, -9) +
             "]}]}}",
         "tag 2001 sits below another node"},
        // Floors.
        {"Deep.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1031, 200, -150, TWO_PIECES),
                 Marker(1053, 400, -400, TWO_BRICKS)}),
         "tag 1053 stands on floor 2, but the row spans 2 floor(s)"},
        {"Deep.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1041, 200, -150, TWO_PIECES)}),
         "Deep.csb: no platform stands on floor 1 of the row's 2"},
        // Inside the segment.
        {"Deep.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1031, 200, -10, TWO_PIECES),
                 Marker(1052, 400, -400, TWO_BRICKS)}),
         "the tilting platform at (200, -10) reaches out of the segment (y -500 to 0)"},
        {"Deep.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1031, 200, -150, TWO_PIECES),
                 Marker(1052, 400, -490, TWO_BRICKS)}),
         "the crumbling brick at (370, -490) reaches out"},
        {"Start.csb",
         GOOD_START.substr(0, GOOD_START.size() - 3) + ", " + Marker(2004, 150, -650) + "]}}",
         "marker 2004 at (150, -650) places its item out of the segment (y -700 to 0)"},
        {"Start.csb",
         GOOD_START.substr(0, GOOD_START.size() - 3) + ", " + Marker(2003, 150, 20) + "]}}",
         "marker 2003 at (150, 20) places its item out"},
        // Bodies.
        {"Deep.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1031, 200, -150, TWO_PIECES),
                 Marker(1052, 400, -400)}),
         "the crumbling group at (400, -400) holds no brick"},
        {"Deep.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1031, 200, -150),
                 Marker(1052, 400, -400, TWO_BRICKS)}),
         "the tilting platform at (200, -150) has no pieces"},
        {"Start.csb", Layout({Marker(1010, 0, 0), Marker(1011, 0, -700), Marker(1021, 320, -580)}),
         "the plain platform at (320, -580) gets a body of width 0"},
        {"Start.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -700),
                 Marker(1021, 320, -580, SLAB + R"(, {"position": [0, 0]})")}),
         "the plain platform at (320, -580) gets a body of width 0"},
        {"Start.csb",
         Layout(
             {Marker(1010, 0, 0), Marker(1011, 0, -700),
              Marker(
                  1021, 320, -580,
                  R"({"kind": "sprite", "picture": "Segment/Slab_288.png", "position": [40, 0]})")}),
         "the plain platform at (320, -580) draws its picture away from the marker's origin"},
        {"Start.csb",
         Layout(
             {Marker(1010, 0, 0), Marker(1011, 0, -700),
              Marker(1021, 320, -580,
                     R"({"kind": "sprite", "picture": "Segment/Slab_128.png", "scale": [2, 1]})")}),
         "the plain platform at (320, -580) draws its picture scaled or turned"},
        {"Deep.csb",
         Layout(
             {Marker(1010, 0, 0), Marker(1011, 0, -500), Marker(1031, 200, -150, TWO_PIECES),
              Marker(1052, 400, -400,
                     R"({"kind": "sprite", "picture": "Segment/Brick.png", "anchor": [0, 0]})")}),
         "the crumbling group at (400, -400) draws its brick with an anchor other than [0.5, 0.5]"},
        // The start floor.
        {"Start.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -700),
                 Marker(1021, 100, -580, Picture("Slab_128"))}),
         "Start.csb: laid at the top of the screen, it has no floor on the screen under the "
         "team's start position (320, 600)"},
        {"Start.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -700), Marker(1021, 320, -500, SLAB)}),
         "no floor on the screen under the team's start position"},
        {"Start.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -1300), Marker(1021, 320, -1200, SLAB)}),
         "no floor on the screen under the team's start position"},
        {"Start.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -700), Marker(1021, 320, -580, SLAB),
                 Marker(1051, 330, -560, TWO_BRICKS)}),
         "the first platform under the team's start position (320, 600) is a crumbling brick, "
         "not a plain floor"},
        // Heights: 30 x 38 = 1140 does not pass 1136 + 5 + 5.
        {"Wall.csb", Layout({Marker(1000, 0, 0), Marker(1001, 0, -38)}),
         "Segment/Wall.csb: 30 of the shortest wall (38 points) reach 1140 points, not past the "
         "1146"},
        {"Deep.csb",
         Layout({Marker(1010, 0, 0), Marker(1011, 0, -38), Marker(1031, 200, -10, TWO_PIECES),
                 Marker(1052, 400, -20, TWO_BRICKS)}),
         "30 of the shortest road (38 points)"},
        // Pictures and files.
        {"Wall.csb", Layout({Marker(1000, 0, 0), Marker(1001, 0, -400), Picture("Nope")}),
         "Wall.csb: sprite frame \"Segment/Nope.png\" is not in Theme_Thriller/Scene.plist"},
        {"Wall.csb", "{", "Theme_Thriller/Segment/Wall.csb: does not load as a layout (layout:"},
        {"Anim/burn_1.csb", "", "effects: burn_1.csb does not load as a layout"},
        {"Anim/elctric_1.csb",
         R"({"root": {"children": [{"name": "a"}]}, "timeline": {"duration": 30,
             "animations": [{"name": "General", "start": 0, "end": 20}],
             "tracks": [{"node": "a", "property": "opacity", "keys": [{"frame": 0, "value": 0}]}]}})",
         "effects: elctric_1.csb needs one animation that plays from frame 0 to the end"},
        {"Anim/m_hurt-00.csb", R"({"root": {"children": []}})",
         "effects: m_hurt-00.csb needs one animation"},
    };
    for (const Case& roCase : aoCases) {
        WriteGoodLayouts();
        // These are the effects the table overwrites. A case that breaks another effect has to add
        // its name here, or the damage stays for the cases after it.
        for (const char* szEffect : {"burn_1.csb", "elctric_1.csb", "m_hurt-00.csb"}) {
            fs::copy_file(fs::path(CRYPTRAIL_RESOURCE_DIR) / "Anim" / szEffect,
                          _szRoot + "Anim/" + szEffect, fs::copy_options::overwrite_existing);
        }
        std::string szFile = roCase.szFile;
        // rfind with position 0 can match only at the start, so this tests for the prefix.
        Write(szFile.rfind("Anim/", 0) == 0 ? szFile : "Theme_Thriller/Segment/" + szFile,
              roCase.szText);
        TableLintReport oReport = LintSegments(_szRoot);
        // Other errors may come along, since one change can break several rules; the case asks
        // just for its own. The full list is printed when that one is missing.
        EXPECT_TRUE(Has(oReport.vecErrors, roCase.szError))
            << roCase.szFile << ": expected \"" << roCase.szError << "\", got\n"
            << Joined(oReport.vecErrors);
    }
}

TEST_F(SegmentLintTest, EffectsMustLiveInABaseFolder) {
    // In a theme folder only, the rescue effect would vanish with the theme.
    fs::rename(_szRoot + "Anim/FX_Partner_01.csb", _szRoot + "Theme_Thriller/FX_Partner_01.csb");
    // The file still exists and is unchanged, so the error is about the folder it lies in. The
    // other effects stay where they were.
    TableLintReport oReport = LintSegments(_szRoot);
    EXPECT_TRUE(Has(oReport.vecErrors, "effects: FX_Partner_01.csb is not in a base folder"))
        << Joined(oReport.vecErrors);
}

TEST_F(SegmentLintTest, AMissingThemeSheetFailsOnlyWhereLayoutsNeedIt) {
    // The frame list stays and only its texture goes, so the sheet can't load although the theme
    // folder and its segments are there.
    fs::remove(_szRoot + "Theme_Thriller/Scene.pvr.ccz");
    TableLintReport oReport = LintSegments(_szRoot);
    EXPECT_TRUE(Has(oReport.vecErrors,
                    "Theme_Thriller: its sheet Scene.plist (texture "
                    "Scene.pvr.ccz) does not load"))
        << Joined(oReport.vecErrors);
    // The other themes have no folder in the small pack, and so nothing to draw from.
    EXPECT_FALSE(Has(oReport.vecErrors, "Theme_Girly"));
}

}  // namespace
