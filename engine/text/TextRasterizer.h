#pragma once

#include <string>

#include "engine/math/Size.h"
#include "engine/text/TextStyle.h"

namespace engine {

class Texture;

// Turns a text into a picture, offscreen. Line feeds start new lines.
namespace TextRasterizer {

// Autoreleased picture of the text with its outline and shadow baked in; null for an empty text
// or when no font can be opened (logged once per font).
Texture* render(const TextStyle& style, const std::string& text);
// The size render() would give, in points; zero for an empty text.
Size measure(const TextStyle& style, const std::string& text);
// Closes every open font; each opens again at its next use (to give back memory, and for
// tests and fuzzing that replace a font file under the same name).
void closeFonts();

}  // namespace TextRasterizer
}  // namespace engine
