#pragma once

#include <cstddef>

namespace engine {

// The most a text may hold to be drawn. The font library copies a text onto the stack and
// lays out its lines in time growing with their square, so a longer text is refused whole
// (logged) rather than handed to it. No text of the game comes near these.
constexpr std::size_t kMaxTextBytes = 16384;
constexpr int kMaxTextLines = 256;
// The largest picture of a text, outline and shadow included: several screens, and bounded
// blending time (a text picture is blended layer by layer, pixel by pixel).
constexpr int kMaxTextPictureSide = 8192;
constexpr long long kMaxTextPicturePixels = 2048ll * 2048;

// Counts the lines of a text as the rasteriser draws them; a line feed starts a new one.
inline int countTextLines(const char* text, std::size_t size) {
    int lines = 1;
    for (std::size_t i = 0; i < size; ++i) {
        if (text[i] == '\n')
            ++lines;
    }
    return lines;
}

}  // namespace engine
