#pragma once

#include <cstddef>
#include <cstdint>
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
// Bounds on a picture from outside (0: no bound).
struct ImageLimits {
    std::size_t maxBytes = 0;
    int maxWidth = 0;
    int maxHeight = 0;
};

// Decodes a PNG, JPEG or GIF held in memory. The size is read from the header before any
// pixel is decoded, so a picture above the limits costs nothing. Autoreleased; null (with the
// reason in `error` when given) for other formats, damaged data or a picture above the limits.
// `name` labels the texture and the messages.
Texture* decodeTexture(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                       const std::string& name, std::string* error = nullptr);
// The width and height a PNG, JPEG or GIF header announces; false for anything else.
bool readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height);
// Writes the texture as a PNG at an absolute or working-directory path; false on failure.
bool savePng(const Texture& texture, const std::string& path);

}  // namespace ImageFile
}  // namespace engine
