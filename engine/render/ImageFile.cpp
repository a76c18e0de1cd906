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

Texture* loadTexture(const std::string& filename) {
    std::vector<std::uint8_t> bytes = FileUtils::getInstance().getDataFromFile(filename);
    if (bytes.empty()) {
        logf("image: %s not found", filename.c_str());
        return nullptr;
    }
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* decoded = stream ? IMG_Load_RW(stream, 1) : nullptr;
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
