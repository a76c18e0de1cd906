#pragma once

#include <string>

namespace engine {

class Texture;

// PNG pictures on disk. Decoding needs no window.
namespace ImageFile {

// The largest pictures decoded, checked from the header before decoding: a few bytes claiming
// a vast picture would otherwise take gigabytes.
constexpr int kMaxPictureSide = 8192;
constexpr long long kMaxPicturePixels = 4096ll * 4096;

// Decodes a PNG from a content file found through FileUtils. Autoreleased; null (logged with
// the file name) when missing, not a PNG, larger than the limits above, cut (a chunk runs past
// the end or the closing chunk is missing), or unreadable.
Texture* loadTexture(const std::string& filename);
// Writes the texture as a PNG at an absolute or working-directory path; false on failure.
bool savePng(const Texture& texture, const std::string& path);

}  // namespace ImageFile
}  // namespace engine
