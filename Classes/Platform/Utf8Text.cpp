#include "Classes/Platform/Utf8Text.h"

std::size_t Utf8CutLength(const char* szText, std::size_t uMaxBytes) {
    if (!szText)
        return 0;
    std::size_t uLength = 0;
    while (uLength < uMaxBytes && szText[uLength] != '\0')
        ++uLength;
    if (szText[uLength] == '\0')
        return uLength;
    // The first byte left out continues a character that started inside the cut: drop that
    // character's bytes too (at most three continuation bytes follow a lead byte).
    std::size_t uDropped = 0;
    while (uLength > 0 && uDropped < 4 &&
           (static_cast<unsigned char>(szText[uLength]) & 0xC0) == 0x80) {
        --uLength;
        ++uDropped;
    }
    return uLength;
}
