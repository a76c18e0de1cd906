/*
 * Checks which log types produce a line and how messages at and beyond the length limit are
 * stored, reading both from the captured log.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Frame/MyDebug.h"
#include "tests/support/LogCapture.h"

namespace {

TEST(MyDebugTest, TypeZeroWritesNothingAndAnyOtherTypeWrites) {
    LogCapture oLog;
    MyDebug::Log(0, "silent %d", 1);
    EXPECT_TRUE(oLog.lines().empty());
    // The 3 is no power of two, so it shows that any non-zero value writes.
    for (int iType : {1, 2, 256, 131072, 3})
        MyDebug::Log(iType, "line %d", iType);
    ASSERT_EQ(oLog.lines().size(), 5u);
    EXPECT_EQ(oLog.lines()[0], "line 1");
    MyDebug::Release();
}

TEST(MyDebugTest, LongMessageIsCutAtTheBufferNeverOverflowing) {
    LogCapture oLog;
    std::string szLong(40000, 'x');
    MyDebug::Log(LogType_Manager, "%s", szLong.c_str());
    ASSERT_EQ(oLog.lines().size(), 1u);
    EXPECT_EQ(oLog.lines()[0].size(), static_cast<std::size_t>(MyDebug::_MAX_LOG_LENGTH));
    // A message of exactly the limit has to arrive whole, without losing its last character.
    std::string szExact(MyDebug::_MAX_LOG_LENGTH, 'y');
    MyDebug::Log(LogType_Manager, "%s", szExact.c_str());
    EXPECT_EQ(oLog.lines()[1], szExact);
    MyDebug::Release();
}

}  // namespace
