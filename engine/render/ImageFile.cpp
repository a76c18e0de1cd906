#include "engine/render/ImageFile.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/Texture.h"

namespace engine {
namespace ImageFile {
namespace {

std::uint32_t bigEndian32(const std::uint8_t* bytes) {
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | bytes[3];
}

// A PNG starts with its signature and then its header chunk, which gives the size.
bool readPngSize(const std::vector<std::uint8_t>& bytes, std::uint32_t& width,
                 std::uint32_t& height) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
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
    std::size_t position = 8;
    while (bytes.size() - position >= 12) {
        std::uint32_t length = bigEndian32(&bytes[position]);
        if (length > 0x7FFFFFFFu || bytes.size() - position - 12 < length)
            return false;
        bool last = std::memcmp(&bytes[position + 4], "IEND", 4) == 0;
        position += 12 + static_cast<std::size_t>(length);
        if (last)
            return true;
    }
    return false;
}

}  // namespace

Texture* loadTexture(const std::string& filename) {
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
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The PNG decoder only: other formats are never guessed from the bytes.
    SDL_Surface* decoded = stream ? IMG_LoadPNG_RW(stream) : nullptr;
    if (stream)
        SDL_RWclose(stream);
    if (!decoded) {
        logf("image: cannot decode %s (%s)", filename.c_str(), IMG_GetError());
        return nullptr;
    }
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
    if (!rgba) {
        logf("image: cannot convert %s (%s)", filename.c_str(), SDL_GetError());
        return nullptr;
    }
    const int width = rgba->w;
    const int height = rgba->h;
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(width) * height * 4);
    const auto* source = static_cast<const std::uint8_t*>(rgba->pixels);
    for (int row = 0; row < height; ++row) {
        std::memcpy(&pixels[static_cast<std::size_t>(row) * width * 4], source + row * rgba->pitch,
                    static_cast<std::size_t>(width) * 4);
    }
    SDL_FreeSurface(rgba);
    Texture* texture = Texture::createWithPixels(width, height, std::move(pixels));
    if (texture)
        texture->setSourceName(filename);
    return texture;
}

bool savePng(const Texture& texture, const std::string& path) {
    // SDL only reads the pixels here, so the const_cast does not let anything change them.
    void* pixels = const_cast<std::uint8_t*>(texture.getPixels().data());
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
