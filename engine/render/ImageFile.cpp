/*
 * Turns encoded pictures into textures and writes textures out as PNG. Both ways in read the size
 * from the header and compare it with limits before decoding, walk the chunks of a PNG, and only
 * then hand the bytes to SDL_image. decodeTexture takes PNG, JPEG or GIF bytes under the caller's
 * limits, while loadTexture takes PNG files under fixed ones and can stop at the size. Decoded
 * surfaces from both end in textureFromSurface, which packs them into RGBA rows.
 */
#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"

namespace engine {
namespace ImageFile {
namespace {

// Each byte is widened before its shift, since a first byte of 0x80 or more shifted by 24 would
// not fit an int. The bytes 00 00 01 00 give 256.
std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// A PNG starts with its signature and then its header chunk, which gives the size.
bool readPngSize(const std::vector<std::uint8_t>& bytes, std::uint32_t& width,
                 std::uint32_t& height) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // The 24 bytes are the signature (8), the chunk's length and type (4 each), then width and
    // height (4 each). Testing the size first keeps the later reads inside the data. The sizes
    // come back unchecked, so the caller has to bound them.
    if (bytes.size() < 24 || std::memcmp(bytes.data(), signature, 8) != 0 ||
        std::memcmp(&bytes[12], "IHDR", 4) != 0)
        return false;
    width = bigEndian32(&bytes[16]);
    height = bigEndian32(&bytes[20]);
    return true;
}

// Every chunk must lie whole inside the file, up to the closing one. The decoder's reads past
// the end are not reported to it, and on such a file it can loop for ever.
bool chunksFit(const std::vector<std::uint8_t>& bytes) {
    // Callers have matched the 8-byte signature already, so the subtraction below cannot wrap on
    // shorter data.
    std::size_t position = 8;
    // A chunk has 12 bytes besides its data: length, type and checksum. A 33-byte file with only a
    // 13-byte header chunk passes one round, reaches position 33 and fails for want of the closing
    // chunk.
    while (bytes.size() - position >= 12) {
        std::uint32_t length = bigEndian32(&bytes[position]);
        // Comparing with what is left, rather than adding length to position, cannot overflow, and
        // it keeps position within the file.
        if (length > 0x7FFFFFFFu || bytes.size() - position - 12 < length)
            return false;
        bool last = std::memcmp(&bytes[position + 4], "IEND", 4) == 0;
        position += 12 + static_cast<std::size_t>(length);
        // Bytes after the closing chunk are not looked at.
        if (last)
            return true;
    }
    return false;
}

int bigEndian16(const std::uint8_t* p) {
    return (p[0] << 8) | p[1];
}

// Walks the marker segments from just after the two-byte start marker to the first frame header,
// which holds the size. Data that ends first, or a byte other than 0xFF where a marker is due,
// gives false with width and height untouched.
bool readJpegSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF)
            return false;
        std::uint8_t marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            at += 2;
            continue;
        }
        if (marker == 0xD9 || marker == 0xDA)  // end of image, start of scan: no frame seen
            return false;
        int length = bigEndian16(data + at + 2);
        if (length < 2)
            return false;
        // C4, C8 and CC lie within the range of frame markers but do not start a frame, so they
        // are skipped by their length like other segments.
        bool isFrame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (isFrame) {
            // Marker, length, precision, height and width take 9 bytes, 7 of them counted by the
            // length field. Height is stored before width.
            if (at + 9 > size || length < 7)
                return false;
            height = bigEndian16(data + at + 5);
            width = bigEndian16(data + at + 7);
            return true;
        }
        // The length counts its own two bytes but not the marker's two: a segment at 2 with length
        // 16 is followed by one at 20.
        at += 2 + static_cast<std::size_t>(length);
    }
    return false;
}

// Takes over the decoded surface and frees it on success and failure alike, so callers must not
// touch it afterwards.
Texture* textureFromSurface(SDL_Surface* decoded, const std::string& name, std::string* error) {
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        if (error)
            *error = SDL_GetError();
        logf("image: cannot convert %s (%s)", name.c_str(), SDL_GetError());
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    // Rows are copied one by one because a surface's pitch may exceed width times 4, while the
    // texture's rows are packed without gaps.
    for (int row = 0; row < height; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * width * 4], source + row * rgba->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    SDL_FreeSurface(rgba);
    Texture* texture = Texture::createWithPixels(width, height, std::move(pixels));
    if (texture)
        texture->setSourceName(name);
    return texture;
}

}  // namespace

// Reads the size from the header without decoding, telling the formats apart by their first bytes.
// Width and height are written only when it returns true, and they may be zero, which
// decodeTexture refuses.
bool readImageSize(const std::uint8_t* data, std::size_t size, int& width, int& height) {
    static const std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!data)
        return false;
    if (size >= 24 && std::memcmp(data, kPng, 8) == 0 && std::memcmp(data + 12, "IHDR", 4) == 0) {
        std::uint32_t w = bigEndian32(data + 16);
        std::uint32_t h = bigEndian32(data + 20);
        // Larger values would not fit the int results.
        if (w > 0x7FFFFFFF || h > 0x7FFFFFFF)
            return false;
        width = static_cast<int>(w);
        height = static_cast<int>(h);
        return true;
    }
    if (size >= 10 &&
        (std::memcmp(data, "GIF87a", 6) == 0 || std::memcmp(data, "GIF89a", 6) == 0)) {
        // GIF stores its sizes low byte first, unlike the other two formats: 40 01 means 320.
        width = data[6] | (data[7] << 8);
        height = data[8] | (data[9] << 8);
        return true;
    }
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD8)
        return readJpegSize(data, size, width, height);
    return false;
}

// Runs the cheap checks first and decodes last. A limit that is not above zero is not applied. On
// a refusal the reason is logged, stored in error when one is given, and null is returned.
Texture* decodeTexture(const std::uint8_t* data, std::size_t size, const ImageLimits& limits,
                       const std::string& name, std::string* error) {
    auto refuse = [&](const std::string& reason) -> Texture* {
        if (error)
            *error = reason;
        logf("image: %s refused (%s)", name.c_str(), reason.c_str());
        return nullptr;
    };
    if (!data || size == 0)
        return refuse("no data");
    if (limits.maxBytes > 0 && size > limits.maxBytes)
        return refuse(std::to_string(size) + " bytes, above " + std::to_string(limits.maxBytes));
    int width = 0;
    int height = 0;
    if (!readImageSize(data, size, width, height))
        return refuse("not a PNG, JPEG or GIF picture");
    if (width <= 0 || height <= 0 || (limits.maxWidth > 0 && width > limits.maxWidth) ||
        (limits.maxHeight > 0 && height > limits.maxHeight)) {
        return refuse(std::to_string(width) + "x" + std::to_string(height) + " pixels, above " +
                      std::to_string(limits.maxWidth) + "x" + std::to_string(limits.maxHeight));
    }
    // SDL takes the length as an int, so a bigger size would be changed by the cast below.
    if (size > static_cast<std::size_t>(INT32_MAX))
        return refuse("too large");
    static const std::uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0 &&
        !chunksFit(std::vector<std::uint8_t>(data, data + size)))
        return refuse("a chunk runs past the end of the file");
    SDL_RWops* stream = SDL_RWFromConstMem(data, static_cast<int>(size));
    // The 1 makes SDL_image close the stream, even when decoding fails, so it must not be closed
    // here again.
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
    if (!decoded)
        return refuse(std::string("cannot decode: ") + IMG_GetError());
    // The header could lie about the size; what was decoded is what counts.
    if ((limits.maxWidth > 0 && decoded->w > limits.maxWidth) ||
        (limits.maxHeight > 0 && decoded->h > limits.maxHeight)) {
        SDL_FreeSurface(decoded);
        return refuse("decoded picture above the limits");
    }
    return textureFromSurface(decoded, name, error);
}

// With decodePixels false the texture carries just the header's size. The chunks are still walked,
// but damage inside the compressed data goes unnoticed because nothing decodes it.
Texture* loadTexture(const std::string& filename, bool decodePixels) {
    std::vector<std::uint8_t> bytes = FileUtils::getInstance().getDataFromFile(filename);
    if (bytes.empty()) {
        logf("image: %s not found", filename.c_str());
        return nullptr;
    }
    std::uint32_t headerWidth = 0;
    std::uint32_t headerHeight = 0;
    if (!readPngSize(bytes, headerWidth, headerHeight)) {
        logf("image: %s is not a PNG picture", filename.c_str());
        return nullptr;
    }
    // The product is taken in long long, since two sides that each pass may still multiply to more
    // than 32 bits. Bounding the sides also makes the casts to int below exact.
    if (headerWidth > static_cast<std::uint32_t>(kMaxPictureSide) ||
        headerHeight > static_cast<std::uint32_t>(kMaxPictureSide) ||
        static_cast<long long>(headerWidth) * headerHeight > kMaxPicturePixels) {
        logf(
            "image: %s claims %u x %u pixels, more than the %d x %d (%lld pixels) allowed; not "
            "decoded",
            filename.c_str(), headerWidth, headerHeight, kMaxPictureSide, kMaxPictureSide,
            kMaxPicturePixels);
        return nullptr;
    }
    if (!chunksFit(bytes)) {
        logf("image: %s is cut or damaged (a chunk runs past the end); not decoded",
             filename.c_str());
        return nullptr;
    }
    if (!decodePixels) {
        Texture* texture =
            Texture::createSizeOnly(static_cast<int>(headerWidth), static_cast<int>(headerHeight));
        if (!texture) {
            logf("image: cannot decode %s (no pixels)", filename.c_str());
            return nullptr;
        }
        texture->setSourceName(filename);
        return texture;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The PNG decoder only: other formats are never guessed from the bytes.
    SDL_Surface* decoded = stream ? IMG_LoadPNG_RW(stream) : nullptr;
    // Unlike the loading call in decodeTexture, IMG_LoadPNG_RW leaves the stream open, so it is
    // closed here whether or not decoding worked.
    if (stream)
        SDL_RWclose(stream);
    if (!decoded) {
        logf("image: cannot decode %s (%s)", filename.c_str(), IMG_GetError());
        return nullptr;
    }
    return textureFromSurface(decoded, filename, nullptr);
}

bool savePng(const Texture& texture, const std::string& path) {
    if (!texture.hasPixels())
        return false;
    // SDL only reads the pixels here, so the const_cast does not let anything change them.
    void* pixels = const_cast<std::uint8_t*>(texture.getPixels().data());
    // The surface borrows the texture's pixels without copying them, so the texture must outlive
    // it, and freeing the surface leaves them alone. The pitch is width times 4 because the rows
    // are packed.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(pixels, texture.getWidth(), texture.getHeight(), 32,
                                           texture.getWidth() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return false;
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!saved)
        logf("image: cannot write %s (%s)", path.c_str(), IMG_GetError());
    return saved;
}

}  // namespace ImageFile
}  // namespace engine
