/*
 * Loads a small text table and checks lookups by index, including a repeated index, an escaped
 * character and a miss.
 */
#include <gtest/gtest.h>

#include "Classes/Data/MyTextDataMgr.h"
#include "tests/Data/TableFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class MyTextDataMgrTest : public TableFixture {};

TEST_F(MyTextDataMgrTest, LookupsAndMisses) {
    WriteTable("Text.json", R"([
      {"TEXT_INDEX": 28, "TEXT_CONTEXT_CN": "first"},
      {"TEXT_INDEX": 27, "TEXT_CONTEXT_CN": "Not enough coins! \u00e9"},
      {"TEXT_INDEX": 28, "TEXT_CONTEXT_CN": "Watch a video?"}
    ])");
    MyTextDataMgr* poMgr = MyTextDataMgr::GetInstance();
    // Index 28 is in the table twice, and the later row wins.
    EXPECT_EQ(poMgr->GetData(28)->strText, "Watch a video?");
    // The JSON escape has to arrive as the two UTF-8 bytes of that character.
    EXPECT_EQ(poMgr->GetData(27)->strText, "Not enough coins! \xc3\xa9");
    LogCapture oLog;
    TextData* poMiss = poMgr->GetData(35);
    // A miss yields an empty row plus a log line, not null.
    ASSERT_NE(poMiss, nullptr);
    EXPECT_TRUE(poMiss->strText.empty());
    EXPECT_TRUE(oLog.contains("MyTextDataMgr::GetData can't find 35"));
}

}  // namespace
