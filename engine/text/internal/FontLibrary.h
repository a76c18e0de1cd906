#pragma once

#include <string>

namespace engine {

// Finds the font file for a font name. The layouts and the game name fonts the platform may not
// have (such as "DFFN_Y8.TTC"); every name that is not a TrueType file in the content resolves
// to the font the project ships ("Font/DejaVuSans.ttf"), then to the system's DejaVu Sans.
namespace FontLibrary {

// A font file larger than this is not handed to the font library; the next choice is used.
constexpr long long kMaxFontBytes = 32ll << 20;

// Full path of the font file to use, or an empty string when no font can be found at all.
// Logs every font file refused for its size.
std::string resolveFontPath(const std::string& fontName);

}  // namespace FontLibrary
}  // namespace engine
