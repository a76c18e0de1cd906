/*
 * Checks the conversion between UTF-8 and UTF-16 in both directions with fixed texts, where
 * malformed input has to become U+FFFD instead of failing or being passed through.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/android/Utf16.h"

namespace {

TEST(Utf16Test, WellFormedTextRoundTripsAndMalformedBecomesReplacement) {
    struct Case {
        std::string strUtf8;
        std::u16string strUtf16;
        std::string strBack;  // what UTF-8 the UTF-16 reads back as
    } aoCases[] = {
        {"plain", u"plain", "plain"},
        {"\xC3\xA9\xE2\x82\xAC", u"\u00e9\u20ac", "\xC3\xA9\xE2\x82\xAC"},
        {"\xF0\x9F\x98\x80", u"\xD83D\xDE00", "\xF0\x9F\x98\x80"},  // a surrogate pair
        {std::string("a\0b", 3), std::u16string(u"a\0b", 3), std::string("a\0b", 3)},
        {"\xC3", u"\uFFFD", "\xEF\xBF\xBD"},             // cut in the middle
        {"\xC0\xAF", u"\uFFFD", "\xEF\xBF\xBD"},         // an overlong slash
        {"\xED\xA0\x80x", u"\uFFFDx", "\xEF\xBF\xBDx"},  // an encoded surrogate
        {"\xFF"
         "ok",
         u"\uFFFDok", "\xEF\xBF\xBDok"},
    };
    for (const Case& roCase : aoCases) {
        EXPECT_EQ(Utf8ToUtf16(roCase.strUtf8), roCase.strUtf16);
        // Compared with its own column, because malformed bytes do not come back: a lone C3
        // returns as EF BF BD.
        EXPECT_EQ(Utf16ToUtf8(roCase.strUtf16.data(), roCase.strUtf16.size()), roCase.strBack);
    }
}

TEST(Utf16Test, ALoneHalfOfAPairReadsAsReplacement) {
    const char16_t aLone[] = {u'a', 0xD83D, u'b', 0xDE00};
    // The high half is followed by a letter and the low half ends the text; each becomes one
    // replacement and the letters stay.
    EXPECT_EQ(Utf16ToUtf8(aLone, 4),
              "a\xEF\xBF\xBD"
              "b\xEF\xBF\xBD");
    // A null pointer gives an empty text even with a length of 3.
    EXPECT_EQ(Utf16ToUtf8(nullptr, 3), "");
}

}  // namespace
