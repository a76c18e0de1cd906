#pragma once

#include <cstddef>

// The length in bytes of the longest start of szText that has at most uMaxBytes bytes and ends
// on a whole UTF-8 character: a cut never leaves half a character behind. Stops at the
// terminating zero; a null text has length 0.
std::size_t Utf8CutLength(const char* szText, std::size_t uMaxBytes);
