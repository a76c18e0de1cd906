/*
 * Keeps a set of sheet file names that count as loaded: adding a sheet checks that both it and its
 * texture exist before recording the sheet's name, and the remaining calls erase or look up that
 * name.
 */
#include "engine/scene/SpriteFrameCache.h"

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile,
                                               const std::string& textureFile) {
    FileUtils& files = FileUtils::getInstance();
    if (!files.isFileExist(sheetFile) || !files.isFileExist(textureFile)) {
        logf("sprites: sheet %s or texture %s not found", sheetFile.c_str(), textureFile.c_str());
        return false;
    }
    // A set, so a sheet added twice is still undone by one removal.
    loadedSheets_.insert(sheetFile);
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetFile) {
    loadedSheets_.erase(sheetFile);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetFile) const {
    return loadedSheets_.count(sheetFile) > 0;
}

}  // namespace engine
