#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Text conversion for the Java side, which holds strings in UTF-16. JNI's own "UTF" functions
// use a modified encoding (characters beyond the first plane as two three-byte halves, zero as
// two bytes), so the bridge converts itself. Malformed input becomes U+FFFD, never dropped
// silently and never read past its end.
std::u16string Utf8ToUtf16(std::string_view text);
std::string Utf16ToUtf8(const char16_t* text, std::size_t length);
