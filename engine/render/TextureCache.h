#pragma once

#include <string>
#include <unordered_map>

#include "engine/core/RefPtr.h"
#include "engine/render/Texture.h"

namespace engine {

// Pictures loaded from content files, each decoded once and shared by everything that shows it.
class TextureCache {
  public:
    static TextureCache& getInstance();

    // The cached or newly decoded picture (the cache keeps a reference); null when the file is
    // missing or unreadable (logged once per file).
    Texture* addImage(const std::string& filename);
    Texture* getTextureForKey(const std::string& filename) const;
    void removeTextureForKey(const std::string& filename);
    void removeAllTextures();
    std::size_t getTextureCount() const { return textures_.size(); }
    // Off for runs that never draw (no renderer): pictures are then checked and measured but not
    // decoded, which is most of the cost of loading them. Turned on again, it forgets the
    // pictures it measured, so that they are decoded when next asked for.
    void setPixelsNeeded(bool needed);
    bool arePixelsNeeded() const { return pixelsNeeded_; }

  private:
    TextureCache() = default;
    std::string keyFor(const std::string& filename) const;

    std::unordered_map<std::string, RefPtr<Texture>> textures_;
    std::unordered_map<std::string, bool> failed_;
    bool pixelsNeeded_ = true;
};

}  // namespace engine
