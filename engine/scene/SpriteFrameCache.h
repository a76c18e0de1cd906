#pragma once

#include <set>
#include <string>

namespace engine {

// Named pictures cut from sprite sheets.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of a sheet; false (logged) when the sheet or its texture is missing.
    bool addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile);
    void removeSpriteFramesFromFile(const std::string& sheetFile);
    bool isSheetLoaded(const std::string& sheetFile) const;

  private:
    SpriteFrameCache() = default;
    std::set<std::string> loadedSheets_;
};

}  // namespace engine
