/*
 * Checks that UTF-8 text is shortened only between whole characters, first as a computed length,
 * then as a copy into a fixed-size field.
 */
#include <gtest/gtest.h>

#include <string>

#include "Classes/Platform/ParsePlayerData.h"
#include "Classes/Platform/Utf8Text.h"

namespace {

TEST(Utf8TextTest, ACutNeverEndsInsideACharacter) {
    struct Case {
        const char* szText;
        std::size_t uMax;
        std::size_t uKept;
    } aoCases[] = {
        {"abcdef", 4, 4},
        {"abc", 10, 3},
        {"", 3, 0},
        {"a\xC3\xA9", 2, 1},                 // two-byte character cut after its lead byte
        {"a\xC3\xA9", 3, 3},                 // fits exactly
        {"\xE2\x82\xAC\xE2\x82\xAC", 5, 3},  // three-byte characters
        {"\xF0\x9F\x98\x80z", 3, 0},         // a four-byte character that does not fit at all
        {"\xF0\x9F\x98\x80z", 4, 4},
        {nullptr, 5, 0},
    };
    // A null text is swapped for a word in the message, since streaming a null char pointer is
    // undefined.
    for (const Case& roCase : aoCases)
        EXPECT_EQ(Utf8CutLength(roCase.szText, roCase.uMax), roCase.uKept)
            << (roCase.szText ? roCase.szText : "null") << " in " << roCase.uMax;
}

TEST(Utf8TextTest, ABoundedCopyFillsTheRestOfTheFieldWithZeros) {
    char szField[6];
    std::memset(szField, 'x', sizeof(szField));
    // "ab" and one three-byte character take 5 of the 6 bytes; a second would need 8, so it is
    // dropped whole.
    CopyBoundedText(szField, "ab\xE2\x82\xAC\xE2\x82\xAC");
    EXPECT_EQ(std::string(szField, sizeof(szField)), std::string("ab\xE2\x82\xAC\0", 6));
}

}  // namespace
