/*
 * Loads pictures by file name and shares them through a map keyed by resolved path. A second map
 * under the same keys remembers failed loads, so a broken file is not tried again until its entry
 * is removed.
 */
#include "engine/render/TextureCache.h"

#include <iterator>

#include "engine/io/FileUtils.h"
#include "engine/render/ImageFile.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache instance;
    return instance;
}

// Names that resolve to one path share one entry. An unresolved name serves as its own key, so its
// failure can be remembered too.
std::string TextureCache::keyFor(const std::string& filename) const {
    std::string path = FileUtils::getInstance().fullPathForFilename(filename);
    return path.empty() ? filename : path;
}

Texture* TextureCache::addImage(const std::string& filename) {
    const std::string key = keyFor(filename);
    auto found = textures_.find(key);
    if (found != textures_.end())
        return found->second.get();
    // A broken file is reported once; asking again stays quiet until the cache is cleared.
    if (failed_.count(key))
        return nullptr;
    Texture* texture = ImageFile::loadTexture(filename, pixelsNeeded_);
    if (!texture) {
        failed_[key] = true;
        return nullptr;
    }
    textures_[key] = RefPtr<Texture>(texture);
    return texture;
}

Texture* TextureCache::getTextureForKey(const std::string& filename) const {
    auto found = textures_.find(keyFor(filename));
    return found == textures_.end() ? nullptr : found->second.get();
}

// Forgets a failure as well, so the next addImage tries the file again.
void TextureCache::removeTextureForKey(const std::string& filename) {
    const std::string key = keyFor(filename);
    textures_.erase(key);
    failed_.erase(key);
}

void TextureCache::setPixelsNeeded(bool needed) {
    if (needed && !pixelsNeeded_) {
        // Only a change from off to on drops entries, and only those without pixels. Remembered
        // failures stay.
        for (auto it = textures_.begin(); it != textures_.end();) {
            it = it->second->hasPixels() ? std::next(it) : textures_.erase(it);
        }
    }
    pixelsNeeded_ = needed;
}

void TextureCache::removeAllTextures() {
    textures_.clear();
    failed_.clear();
}

}  // namespace engine
