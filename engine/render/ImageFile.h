#pragma once

#include <string>

namespace engine {

class Texture;

// PNG pictures on disk. Decoding needs no window.
namespace ImageFile {

// Decodes a PNG (or any picture SDL_image reads) from a content file found through FileUtils.
// Autoreleased; null (logged with the file name) when missing or unreadable.
Texture* loadTexture(const std::string& filename);
// Writes the texture as a PNG at an absolute or working-directory path; false on failure.
bool savePng(const Texture& texture, const std::string& path);

}  // namespace ImageFile
}  // namespace engine
