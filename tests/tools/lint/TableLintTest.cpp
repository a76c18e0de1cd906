/*
 * Breaks a copy of the data pack in known ways and checks that the table lint reports each break
 * in the words expected. The fixture copies the project's tables into a private folder; a case
 * changes one table through JSON, or writes or removes a file, runs LintTables on the folder and
 * searches the returned errors or warnings for a fragment of text. The copy starts with tables and
 * no art, so a bare pack already yields errors and warnings of its own. That is why the tests on
 * the copy look for particular messages and do not expect an empty list.
 */
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include "engine/io/FileUtils.h"
#include "tests/support/EngineFixture.h"
#include "tools/lint/TableLint.h"

namespace {

using Mutation = std::function<void(rapidjson::Document&)>;

// A copy of the project's data pack that each case breaks in one place.
class TableLintTest : public EngineFixture {
  protected:
    // The base fixture is set up before dataDir() is asked for the place of the copy, and _szRoot
    // must be set before CopyPack, which builds its paths from it.
    void SetUp() override {
        EngineFixture::SetUp();
        _szRoot = dataDir() + "/pack/";
        CopyPack();
    }
    // Puts back the project's own tables.
    void CopyPack() {
        std::filesystem::create_directories(_szRoot + "Data");
        // Overwriting undoes earlier edits to the tables. Nothing is deleted and nothing outside
        // Data is touched, so figures or sounds a test has written stay in place.
        for (const auto& oEntry :
             std::filesystem::directory_iterator(std::string(CRYPTRAIL_RESOURCE_DIR) + "/Data")) {
            std::filesystem::copy_file(oEntry.path(),
                                       _szRoot + "Data/" + oEntry.path().filename().string(),
                                       std::filesystem::copy_options::overwrite_existing);
        }
    }
    // Rewrites one table on disk: read it, parse it, let the mutation edit the document, then
    // write it back. ASSERT_FALSE returns from this helper alone, so after a parse failure the
    // calling test carries on with the table unchanged.
    void Mutate(const std::string& szTable, const Mutation& fnMutation) {
        std::string szPath = _szRoot + "Data/" + szTable;
        std::stringstream oText;
        // A file that can't be opened leaves the text empty, which RapidJSON reports as a parse
        // error, so a misspelt table name fails at the assertion below.
        oText << std::ifstream(szPath).rdbuf();
        rapidjson::Document oDocument;
        oDocument.Parse(oText.str().c_str());
        ASSERT_FALSE(oDocument.HasParseError()) << szTable;
        fnMutation(oDocument);
        rapidjson::StringBuffer oBuffer;
        rapidjson::PrettyWriter<rapidjson::StringBuffer> oWriter(oBuffer);
        oDocument.Accept(oWriter);
        // The temporary stream is closed at the end of this statement, so the whole table is on
        // disk before the caller runs the lint.
        std::ofstream(szPath, std::ios::trunc) << oBuffer.GetString();
    }
    // Creates a file for checks that care whether a path exists. The parent folders are made too,
    // and a new theme folder can itself change what the lint reports.
    void WriteFile(const std::string& szRelativePath) {
        std::filesystem::path oPath(_szRoot + szRelativePath);
        std::filesystem::create_directories(oPath.parent_path());
        std::ofstream(oPath) << "x";
    }
    // Matches a fragment anywhere in a line, so cases can name just the telling part of a message,
    // and further messages caused by the same break do no harm.
    static bool Has(const std::vector<std::string>& vecLines, const std::string& szText) {
        for (const std::string& szLine : vecLines) {
            if (szLine.find(szText) != std::string::npos)
                return true;
        }
        return false;
    }
    // Puts one message on a line for the failure output, so a mismatch shows what the lint did
    // report.
    static std::string Joined(const std::vector<std::string>& vecLines) {
        std::string szAll;
        for (const std::string& szLine : vecLines)
            szAll += szLine + "\n";
        return szAll;
    }

    // Ends with a slash; the helpers append relative paths to it directly.
    std::string _szRoot;
};

// Sets a key on every row matching a predicate.
Mutation SetWhere(std::function<bool(const rapidjson::Value&)> fnWhere, const char* szKey,
                  int iValue) {
    // Captures by value because the mutation is stored in a case table and runs after this
    // function has returned. The key is copied as a pointer, so it must outlive the mutation, as a
    // string literal does.
    return [=](rapidjson::Document& roDocument) {
        for (rapidjson::Value& roRow : roDocument.GetArray()) {
            // The key must already be in the row, since RapidJSON's operator[] asserts on a
            // missing member. All matching rows change, not just the first.
            if (fnWhere(roRow))
                roRow[szKey].SetInt(iValue);
        }
    };
}
Mutation RemoveWhere(std::function<bool(const rapidjson::Value&)> fnWhere) {
    return [=](rapidjson::Document& roDocument) {
        rapidjson::Value& roArray = roDocument;
        for (auto it = roArray.Begin(); it != roArray.End();) {
            // Erase moves the later rows down and returns the place of the removed one, so the
            // iterator must not advance after it. If rows 3 and 4 both match, erasing 3 brings the
            // old 4 to place 3, where it is tested next. End() is read again each round because
            // the array shrinks.
            it = fnWhere(*it) ? roArray.Erase(it) : it + 1;
        }
    };
}
std::function<bool(const rapidjson::Value&)> KeyIs(const char* szKey, int iValue) {
    // The key must be present and hold an integer, or RapidJSON asserts. A key such as Theme_ID
    // can pick out one row, while Trap_Type may match many.
    return [=](const rapidjson::Value& roRow) { return roRow[szKey].GetInt() == iValue; };
}

// Lints the real resource folder, not the copy. Warnings are let through; a single error fails the
// test and is printed.
TEST_F(TableLintTest, TheProjectsDataPackKeepsEveryRule) {
    TableLintReport oReport = LintTables(CRYPTRAIL_RESOURCE_DIR);
    EXPECT_TRUE(oReport.vecErrors.empty()) << Joined(oReport.vecErrors);
}

TEST_F(TableLintTest, EachBrokenRuleIsReported) {
    // Joins two predicates for rows that no single key picks out, such as one trap kind within one
    // theme. It copies both, since the result outlives the call.
    auto fnBoth = [](std::function<bool(const rapidjson::Value&)> a,
                     std::function<bool(const rapidjson::Value&)> b) {
        return [=](const rapidjson::Value& roRow) { return a(roRow) && b(roRow); };
    };
    // A table, the break to make in it and a fragment of the error it must cause. Some values are
    // picked to get past one rule and hit another: Partner_Mask 3 has two bits set and fails the
    // one-bit rule, while 1024 is a single bit and fails because no role matches it. Role_Immunity
    // 31 is binary 11111, five immunities where four are allowed. Themes are numbered by bit, 1,
    // 2, 4, 8, so clearing the third column, AUDIO_Theme3, is reported for theme 4.
    struct Case {
        const char* szTable;
        Mutation fnMutation;
        const char* szError;
    } aoCases[] = {
        {"Scene.json", SetWhere(KeyIs("Scene_Type", 1), "Scene_Ap", 0),
         "no segment of type 1 can be drawn at level -2"},
        {"Scene.json", SetWhere(KeyIs("Scene_Ap", -2), "Scene_Pc", 0),
         "drawable at level -2 all weigh 0"},
        {"Scene.json", SetWhere(KeyIs("INDEX", 12), "Scene_Fl", 0), "spans 0 floors"},
        {"Trap_Level.json", SetWhere(KeyIs("TL_S", 11), "TL_S", 12), "gap or overlap"},
        {"Trap_Level.json", SetWhere(KeyIs("TL_S", 11), "TL_S", 9), "gap or overlap"},
        {"Trap_Level.json", SetWhere(KeyIs("TL_E", -1), "TL_E", 500), "it must be open"},
        {"Trap_Level.json", RemoveWhere(KeyIs("TL_S", -2)), "levels start at -2"},
        {"Trap.json", RemoveWhere(fnBoth(KeyIs("Theme_Type", 8), KeyIs("Trap_Type", 201))),
         "theme 8 has no drawable trap of kind 201"},
        {"Trap.json", SetWhere(KeyIs("Trap_Type", 2), "Trap_Pc", 300),
         "loading: TrapData unspport Prob 300"},
        {"Trap.json", SetWhere(fnBoth(KeyIs("Theme_Type", 2), KeyIs("Trap_Type", 1)), "Trap_Pc", 0),
         "theme 2, placement 1: the traps unlocked at level 11 all weigh 0"},
        {"Trap.json", SetWhere(KeyIs("INDEX", 103), "Dead_Anim", 5), "shows nothing"},
        {"Trap.json", SetWhere(KeyIs("INDEX", 101), "Trap_P1", 256), "0 hits"},
        {"Trap.json", SetWhere(KeyIs("INDEX", 101), "Trap_Type", 4), "which no trap is built for"},
        {"Partner.json", SetWhere(KeyIs("INDEX", 101), "Partner_Mask", 3), "one kind (one bit)"},
        {"Partner.json", SetWhere(KeyIs("INDEX", 101), "Partner_Mask", 1024),
         "no role of theme 1 stands for partner 101's kind 1024"},
        {"Role.json", SetWhere(KeyIs("INDEX", 40), "INDEX", 45), "without gaps"},
        {"Role.json", SetWhere(KeyIs("INDEX", 7), "Theme_Type", 3), "one of 1, 2, 4, 8 expected"},
        {"Role.json", SetWhere(KeyIs("INDEX", 7), "INDEX", 6), "rows share INDEX 6"},
        {"Role.json", SetWhere(KeyIs("INDEX", 7), "Role_Immunity", 31),
         "more than four immunities"},
        {"Theme.json", SetWhere(KeyIs("Theme_ID", 2), "Theme_Role_1", 1),
         "theme 2's treasure role 1 is not a role of the theme"},
        {"Theme.json", SetWhere(KeyIs("Theme_ID", 4), "Theme_PartnerID", 999),
         "treasure partner 999"},
        {"Theme.json", RemoveWhere(KeyIs("Theme_ID", 8)), "theme 8 is missing"},
        {"Audio.json", RemoveWhere(KeyIs("AUDIO_INDEX", 24)), "sound 24 is played"},
        {"Audio.json", SetWhere(KeyIs("AUDIO_INDEX", 1), "AUDIO_Theme3", 0),
         "sound 1 has no file for theme 4"},
        {"Audio.json", SetWhere(KeyIs("AUDIO_INDEX", 13), "AUDIO_Theme2", 200),
         "sound 13 has no file for theme 2"},
        {"Audio.json", SetWhere(KeyIs("AUDIO_INDEX", 1), "AUDIO_Theme1", 10), "it must be music"},
        {"Text.json", RemoveWhere(KeyIs("TEXT_INDEX", 35)), "text 35 is shown"},
        {"Achievement.json", SetWhere(KeyIs("ACH_INDEX", 0), "ACH_REWARD", 99), "rewards role 99"},
        {"Achievement.json", RemoveWhere(KeyIs("ACH_TYPE", 18)), "no achievement counts type 18"},
        {"Achievement.json", SetWhere(KeyIs("ACH_INDEX", 0), "ACH_TYPE", 14), "nothing feeds"},
        {"Achievement.json", SetWhere(KeyIs("ACH_INDEX", 45), "ACH_INDEX", 100), "outside 0 to 99"},
        {"Achievement.json", SetWhere(KeyIs("ACH_DISPLAY_TYPE", 3), "ACH_DISPLAY_TYPE", 2),
         "tab 3 is empty"},
    };
    for (const Case& roCase : aoCases) {
        // Restores the tables first, so that a case sees its own break and not those of the cases
        // before it.
        CopyPack();
        Mutate(roCase.szTable, roCase.fnMutation);
        TableLintReport oReport = LintTables(_szRoot);
        // EXPECT lets the loop go on after a mismatch, so one run shows all the cases that fail.
        EXPECT_TRUE(Has(oReport.vecErrors, roCase.szError))
            << roCase.szTable << ": expected \"" << roCase.szError << "\", got\n"
            << Joined(oReport.vecErrors);
    }
}

TEST_F(TableLintTest, TheFriendRewardTextMustBeASafeFormat) {
    // The first text has one %d too few. The other two do hold two %d, so counting those alone
    // would accept them; it is the extra %s and %n that must be refused.
    for (const char* szText : {"%d friends", "%d friends, %s diamonds %d", "%d%d%n"}) {
        // No CopyPack is needed between rounds, because each one overwrites the same field of row
        // 39. The lambda may capture by reference since Mutate calls it before returning.
        Mutate("Text.json", [&](rapidjson::Document& roDocument) {
            for (rapidjson::Value& roRow : roDocument.GetArray()) {
                if (roRow["TEXT_INDEX"].GetInt() == 39) {
                    roRow["TEXT_CONTEXT_CN"].SetString(szText, roDocument.GetAllocator());
                }
            }
        });
        EXPECT_TRUE(Has(LintTables(_szRoot).vecErrors, "text 39 must hold exactly two")) << szText;
    }
}

TEST_F(TableLintTest, MissingFilesWarnAndShadowingFilesFail) {
    // The copy holds nothing but tables, so the files they name are missing. These come back as
    // warnings, and the counts before and after are compared below.
    TableLintReport oBefore = LintTables(_szRoot);
    EXPECT_TRUE(Has(oBefore.vecWarnings,
                    "Scene.json: row 11's file Segment/Road_01.csb is missing from Theme_Girly"));
    EXPECT_TRUE(Has(oBefore.vecWarnings, "AudioPath.json: row 10's file Ui/Ui_Tap.ogg is missing"));

    WriteFile("Theme_Girly/Segment/Road_01.csb");
    WriteFile("Sound/Ui/Ui_Tap.ogg");
    TableLintReport oAfter = LintTables(_szRoot);
    // Two files, and the Girly theme folder now exists.
    EXPECT_EQ(oAfter.vecWarnings.size() + 3, oBefore.vecWarnings.size());

    // A base-folder copy would be found before any theme's own.
    WriteFile("Layer/Segment/Road_02.csb");
    // This must be an error, not a warning, and a file holding just "x" is enough to raise it.
    EXPECT_TRUE(Has(LintTables(_szRoot).vecErrors, "Segment/Road_02.csb is in a base folder"));
}

// Trap and pickup figures must carry what their kind plays and looks up: each break is one
// error naming the trap, the file and the theme.
TEST_F(TableLintTest, TrapFiguresNeedTheirKindsAnimationsAndTaggedParts) {
    // Unlike WriteFile, this takes the content, as the figures here are read and not merely looked
    // for.
    auto fnWrite = [&](const std::string& szRelativePath, const std::string& szText) {
        std::filesystem::path oPath(_szRoot + szRelativePath);
        std::filesystem::create_directories(oPath.parent_path());
        std::ofstream(oPath, std::ios::trunc) << szText;
    };
    // Start from the project's own figures of one theme.
    const std::string szTheme = "Theme_Thriller";
    auto fnCopy = [&](const std::string& szRelativePath) {
        // The old folder goes first, because a recursive copy without an overwrite option fails on
        // files that already exist. It also clears away the figure broken by the previous case.
        std::filesystem::remove_all(_szRoot + szRelativePath);
        std::filesystem::create_directories(_szRoot + szRelativePath);
        std::filesystem::copy(std::string(CRYPTRAIL_RESOURCE_DIR) + "/" + szRelativePath,
                              _szRoot + szRelativePath, std::filesystem::copy_options::recursive);
    };
    fnCopy(szTheme + "/Trap");
    fnCopy("Anim/Trap");
    TableLintReport oClean = LintTables(_szRoot);
    // A baseline: with intact figures there is no trap error, so those found below come from the
    // break. The list as a whole isn't empty, since the role figures were not copied.
    EXPECT_FALSE(Has(oClean.vecErrors, "Trap.json")) << Joined(oClean.vecErrors);

    // A layout that reads well but has one untagged child and a single animation, General. The
    // same text thus fails for different reasons, depending on what the trap kind needs: an
    // animation for the laser, a tagged child for the ghost.
    const std::string szNoParts = R"({"format": "cryptrail-layout 1",
        "root": {"name": "F", "children": [{"name": "A"}]},
        "timeline": {"fps": 60, "duration": 10, "animations": [{"name": "General", "start": 0,
                     "end": 10}]}})";
    struct {
        const char* szFile;
        std::string szText;
        const char* szError;
    } aoCases[] = {
        {"/Trap/Laser.csb", szNoParts,
         "trap 105: Trap/Laser.csb in Theme_Thriller has no "
         "animation \"Start\""},
        {"/Trap/Ghost.csb", szNoParts,
         "trap 106: Trap/Ghost.csb in Theme_Thriller has no child "
         "tagged 3000"},
        {"/Trap/Arrow.csb", szNoParts,
         "trap 108: Trap/Arrow.csb in Theme_Thriller has no child "
         "tagged 3001"},
        {"/Trap/Trigger_Beam.csb", szNoParts, "has no animation \"leave\""},
        {"/Trap/Landmine.csb", "{", "trap 103: Trap/Landmine.csb in Theme_Thriller does not read"},
    };
    for (const auto& roCase : aoCases) {
        // Puts all the theme's trap figures back before one of them is overwritten, so one figure
        // is broken at a time.
        fnCopy(szTheme + "/Trap");
        fnWrite(szTheme + roCase.szFile, roCase.szText);
        TableLintReport oReport = LintTables(_szRoot);
        EXPECT_TRUE(Has(oReport.vecErrors, roCase.szError))
            << roCase.szFile << ": expected \"" << roCase.szError << "\", got\n"
            << Joined(oReport.vecErrors);
    }
    // The key and the warning are looked up in the base folders.
    std::filesystem::remove(_szRoot + "Anim/Trap/Key.csb");
    // The last case's broken landmine is still there, but it doesn't matter, as this check looks
    // at warnings.
    EXPECT_TRUE(Has(LintTables(_szRoot).vecWarnings, "effect file Trap/Key.csb is missing"));
}

// Every role of the table needs its figure, loading, with the three looping animations.
TEST_F(TableLintTest, EveryRoleNeedsItsFigureWithItsThreeAnimations) {
    // No figures have been copied at this point, so the error for a missing file can be checked
    // before role 3 gets one.
    EXPECT_TRUE(Has(LintTables(_szRoot).vecErrors,
                    "Role.json: role 3's figure Role/Role_03.csb is missing"));
    auto fnWrite = [this](const std::string& szPath, const std::string& szText) {
        std::filesystem::path oPath(_szRoot + szPath);
        std::filesystem::create_directories(oPath.parent_path());
        std::ofstream(oPath, std::ios::trunc) << szText;
    };
    // The shared opening of the figure, left unclosed inside the timeline. Each case adds its
    // animations and the closing brackets.
    const std::string szHead = R"({"root": {"name": "Role_03"}, "timeline": {"duration": 90, )";
    struct Case {
        std::string szText;
        const char* szError;  // null: no error about role 3
    };
    // The cases go from unreadable to complete. In the third, Run starts and ends at 30; an
    // animation that spans no frames counts as lacking, although its name is there. The last gives
    // Run 30 to 60 and must pass.
    const Case aCases[] = {
        {"x", "role 3's figure Role/Role_03.csb does not load"},
        {szHead + R"("animations": [{"name": "Stand", "start": 0, "end": 30},
             {"name": "Run", "start": 30, "end": 60}]}})",
         "role 3's figure Role/Role_03.csb lacks the animation Fly"},
        {szHead + R"("animations": [{"name": "Stand", "start": 0, "end": 30},
             {"name": "Run", "start": 30, "end": 30}, {"name": "Fly", "start": 60, "end": 90}]}})",
         "role 3's figure Role/Role_03.csb lacks the animation Run"},
        {szHead + R"("animations": [{"name": "Stand", "start": 0, "end": 30},
             {"name": "Run", "start": 30, "end": 60}, {"name": "Fly", "start": 60, "end": 90}]}})",
         nullptr},
    };
    for (const Case& c : aCases) {
        fnWrite("Anim/Role/Role_03.csb", c.szText);
        // The same path gets new content each round, and the first lint ran before the file
        // existed. Dropping what FileUtils has cached makes the lint look at the disk again.
        engine::FileUtils::getInstance().purgeCachedEntries();
        TableLintReport oReport = LintTables(_szRoot);
        if (c.szError) {
            EXPECT_TRUE(Has(oReport.vecErrors, c.szError)) << Joined(oReport.vecErrors);
        } else {
            // Looks for "role 3's" and not for an empty list, because the other roles still have
            // no figures and go on being reported.
            EXPECT_FALSE(Has(oReport.vecErrors, "role 3's")) << Joined(oReport.vecErrors);
        }
    }
}

}  // namespace
