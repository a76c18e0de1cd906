#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Size.h"

namespace engine {

// A picture in memory: straight (not premultiplied) RGBA, 8 bits per channel, rows from the
// top. Renderers upload it on first use and key their copies by getId().
class Texture : public Ref {
  public:
    // Autoreleased; null when the size does not match the pixel count.
    static Texture* createWithPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // A picture known only by its size, for runs that draw nothing (TextureCache); autoreleased,
    // null for a size that is not positive. It has no pixels.
    static Texture* createSizeOnly(int width, int height);
    bool hasPixels() const { return !pixels_.empty(); }

    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    Size getContentSize() const {
        return Size(static_cast<float>(width_), static_cast<float>(height_));
    }
    const std::vector<std::uint8_t>& getPixels() const { return pixels_; }
    // Unique for the program's life, never reused.
    std::uint64_t getId() const { return id_; }
    // Bumped when the pixels change, so renderers upload again.
    std::uint64_t getVersion() const { return version_; }
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba);

    // The file it came from, if any (for messages).
    const std::string& getSourceName() const { return sourceName_; }
    void setSourceName(const std::string& name) { sourceName_ = name; }

  private:
    Texture(int width, int height, std::vector<std::uint8_t> rgba);

    int width_;
    int height_;
    std::vector<std::uint8_t> pixels_;
    std::uint64_t id_;
    std::uint64_t version_ = 1;
    std::string sourceName_;
};

}  // namespace engine
