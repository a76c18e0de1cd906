/*
 * Tests the shared way of loading a JSON table with a miniature table of its own. A test writes
 * Sample.json, Load passes each row through MyJsonRow into a SampleData, and the rows end up in
 * MyTableRows under their INDEX. The checks then look at the stored rows and at the log, because
 * bad values are replaced and reported while a bad file leaves the table empty.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <fstream>
#include <memory>
#include <string>

#include "Classes/Data/MyJsonTable.h"
#include "engine/io/FileUtils.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

struct SampleData {
    unsigned short usID;
    unsigned char ucLevel;
    int eKind;
    int iScore;
    float fX;
    std::string szName;
};

// A miniature table manager built on the shared convention.
struct SampleTable {
    MyTableRows<unsigned short, SampleData> oRows;
    bool bLoaded = false;

    void Load(const std::string& szPath) {
        bLoaded = LoadJsonTable(szPath, [this](const rapidjson::Value& oValue) {
            MyJsonRow oRow(oValue, "SampleData");
            auto poData = std::make_unique<SampleData>();
            // The first text is the key in the file, the second the name used in log messages. The
            // last argument of GetEnum is the highest accepted value, so Kind 3 passes and 4 does
            // not.
            poData->usID = oRow.GetUShort("INDEX", "usID");
            poData->ucLevel = oRow.GetUChar("Level", "ucLevel");
            poData->eKind = oRow.GetEnum("Kind", "eKind", 3);
            poData->iScore = oRow.GetInt("Score");
            poData->fX = oRow.GetFloat("X");
            poData->szName = oRow.GetString("Name");
            // Copied out first because the order in which arguments are evaluated is not fixed:
            // poData could already be emptied when poData->usID is read inside the Add call.
            unsigned short usID = poData->usID;
            oRows.Add(usID, std::move(poData));
        });
    }
};

class MyJsonTableTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        engine::FileUtils::getInstance().setResourceRoot(dataDir());
        engine::FileUtils::getInstance().setSearchPaths({"Data"});
        engine::FileUtils::createDirectories(dataDir() + "/Data");
    }
    // The temporary stream closes at the end of its statement, so the file is complete before the
    // cached entries of FileUtils are dropped and the next load looks it up.
    void Write(const std::string& szText) {
        std::ofstream(dataDir() + "/Data/Sample.json") << szText;
        engine::FileUtils::getInstance().purgeCachedEntries();
    }
    SampleTable oTable;
    // Captures from the construction of the fixture on, so tests that loop over cases clear it
    // between them.
    LogCapture oLog;
};

TEST_F(MyJsonTableTest, RowsLoadWithEveryKindOfField) {
    Write(R"([{"INDEX": 3, "Level": 254, "Kind": 3, "Score": -70000, "X": 1, "Name": "Bone"},
              {"INDEX": 4, "X": 2.5, "Name": ""}])");
    oTable.Load("Data/Sample.json");
    ASSERT_EQ(oTable.oRows.Size(), 2u);
    const SampleData* poRow = oTable.oRows.Find(3);
    ASSERT_NE(poRow, nullptr);
    EXPECT_EQ(poRow->ucLevel, 254);
    EXPECT_EQ(poRow->eKind, 3);
    EXPECT_EQ(poRow->iScore, -70000);
    EXPECT_FLOAT_EQ(poRow->fX, 1.0f);  // an integer in a decimal key
    EXPECT_EQ(poRow->szName, "Bone");
    const SampleData* poSparse = oTable.oRows.Find(4);
    EXPECT_EQ(poSparse->ucLevel, 0);  // absent numeric keys read as 0
    EXPECT_FLOAT_EQ(poSparse->fX, 2.5f);
    EXPECT_TRUE(oLog.lines().empty());
}

TEST_F(MyJsonTableTest, OutOfRangeValuesBecomeZeroWithTheirMessageAndTheRowStays) {
    struct Case {
        const char* szRow;
        const char* szMessage;
    };
    // The top value of each unsigned type is rejected although it fits: 65534 and 254 are the
    // highest accepted. A rejected INDEX files its row under 0, which is why the table still holds
    // one row.
    const Case aCases[] = {
        {R"({"INDEX": 65535, "Name": "a"})", "SampleData unspport usID 65535"},
        {R"({"INDEX": -1, "Name": "a"})", "SampleData unspport usID -1"},
        {R"({"INDEX": 1, "Level": 255, "Name": "a"})", "SampleData unspport ucLevel 255"},
        {R"({"INDEX": 1, "Level": -3, "Name": "a"})", "SampleData unspport ucLevel -3"},
        {R"({"INDEX": 1, "Kind": 4, "Name": "a"})", "SampleData unspport eKind 4"},
    };
    for (const Case& c : aCases) {
        oLog.clear();
        SampleTable oFresh;
        Write(std::string("[") + c.szRow + "]");
        oFresh.Load("Data/Sample.json");
        EXPECT_EQ(oFresh.oRows.Size(), 1u) << c.szRow;
        EXPECT_TRUE(oLog.contains(c.szMessage)) << c.szRow;
    }
}

TEST_F(MyJsonTableTest, LaterDuplicateReplacesTheEarlierRow) {
    Write(R"([{"INDEX": 5, "Name": "first"}, {"INDEX": 5, "Name": "second"}])");
    oTable.Load("Data/Sample.json");
    ASSERT_EQ(oTable.oRows.Size(), 1u);
    EXPECT_EQ(oTable.oRows.Find(5)->szName, "second");
}

TEST_F(MyJsonTableTest, BadFilesLeaveAnEmptyTableWithOneLine) {
    struct Case {
        const char* szText;  // null: no file at all
        const char* szMessage;
    };
    // Nesting this deep would overflow the stack of a recursive parser.
    const std::string szDeep(2000000, '[');
    // An object at the top level is valid JSON but no table, so it is refused too. A file that
    // does not exist gives the same message as an empty one. szDeep must outlive this array, which
    // keeps just its pointer.
    const Case aCases[] = {
        {szDeep.c_str(), "JsonReader parse Data/Sample.json error "},
        {R"({"INDEX": 1})", "JsonReader parse Data/Sample.json error, is not array"},
        {nullptr, "JsonReader parse Data/Missing.json error The document is empty."},
        {"", "JsonReader parse Data/Sample.json error The document is empty."},
        {"[{\"INDEX\": 1,", "JsonReader parse Data/Sample.json error "},
    };
    for (const Case& c : aCases) {
        oLog.clear();
        SampleTable oFresh;
        if (c.szText) {
            Write(c.szText);
            oFresh.Load("Data/Sample.json");
        } else {
            oFresh.Load("Data/Missing.json");
        }
        EXPECT_FALSE(oFresh.bLoaded);
        EXPECT_EQ(oFresh.oRows.Size(), 0u);
        EXPECT_EQ(oLog.lines().size(), 1u);
        EXPECT_TRUE(oLog.contains(c.szMessage)) << (c.szText ? c.szText : "(missing)");
    }
}

TEST_F(MyJsonTableTest, WrongTypesAndNonObjectRowsNeverCrash) {
    // Elements count from 0, so 12 and "row" are rows 1 and 2 and are skipped. The text "seven"
    // reads as INDEX 0, the number 3 as an empty Name, and 2.9 as 2, which leaves two rows.
    Write(
        R"([{"INDEX": "seven", "Level": [1], "X": {}, "Name": 3}, 12, "row", {"INDEX": 2.9, "Name": "ok"}])");
    oTable.Load("Data/Sample.json");
    EXPECT_TRUE(oTable.bLoaded);
    EXPECT_EQ(oTable.oRows.Size(), 2u);
    EXPECT_EQ(oTable.oRows.Find(0)->szName, "");
    EXPECT_EQ(oTable.oRows.Find(2)->szName, "ok");  // decimals in integer keys are truncated
    EXPECT_TRUE(oLog.contains("row 1 is not object"));
    EXPECT_TRUE(oLog.contains("row 2 is not object"));
    EXPECT_TRUE(oLog.contains("SampleData Name is not a string"));
}

TEST_F(MyJsonTableTest, DecimalsBeyondTheFloatRangeReadAsTheLargestFloat) {
    // FLT_MAX is about 3.4e38, so 3.5e38 is just beyond it. Converting such a double to float
    // without a limit is undefined in C++. The limit is applied without a log line.
    Write(R"([{"INDEX": 1, "Name": "a", "X": 1e300}, {"INDEX": 2, "Name": "b", "X": -1e300},
              {"INDEX": 3, "Name": "c", "X": 3.5e38}])");
    oTable.Load("Data/Sample.json");
    EXPECT_EQ(oTable.oRows.Find(1)->fX, FLT_MAX);
    EXPECT_EQ(oTable.oRows.Find(2)->fX, -FLT_MAX);
    EXPECT_EQ(oTable.oRows.Find(3)->fX, FLT_MAX);
    EXPECT_TRUE(oLog.lines().empty());
}

}  // namespace
