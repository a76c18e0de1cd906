/*
 * Builds textures from checked sizes and buffers, gives each one its own id, and swaps pixels in
 * place under a new version.
 */
#include "engine/render/Texture.h"

#include "engine/core/Create.h"

namespace engine {
namespace {

std::uint64_t nextTextureId() {
    static std::uint64_t counter = 0;
    return ++counter;
}

}  // namespace

Texture::Texture(int width, int height, std::vector<std::uint8_t> rgba)
    : width_(width), height_(height), pixels_(std::move(rgba)), id_(nextTextureId()) {}

Texture* Texture::createWithPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    // Four bytes per pixel: a 2 by 3 picture needs exactly 24. The casts come before the product,
    // so it is not computed in int.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return nullptr;
    }
    return autoreleased(new Texture(width, height, std::move(rgba)));
}

Texture* Texture::createSizeOnly(int width, int height) {
    if (width <= 0 || height <= 0)
        return nullptr;
    return autoreleased(new Texture(width, height, std::vector<std::uint8_t>()));
}

// A bad size or buffer leaves the picture and its version untouched. On success the id stays the
// same and only the version tells of the change.
void Texture::replacePixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        return;
    }
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    ++version_;
}

}  // namespace engine
