#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/RefPtr.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

// Named pictures cut from sprite sheets. A sheet is a JSON file (kept under the ".plist" names
// the game uses) listing frame names and their rectangles in one PNG texture; see
// docs/layouts.md.
class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();

    // Adds every frame of a sheet; false (logged with the file name) when the sheet or its
    // texture is missing or malformed, in which case no frame of it is added. A frame name
    // that another sheet already gave is replaced.
    bool addSpriteFramesWithFile(const std::string& sheetFile, const std::string& textureFile);
    // Removes the frames the sheet added (those another sheet replaced since stay).
    void removeSpriteFramesFromFile(const std::string& sheetFile);
    bool isSheetLoaded(const std::string& sheetFile) const;

    // The cache keeps a reference.
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null when unknown; the first miss of each name is logged.
    SpriteFrame* getSpriteFrameByName(const std::string& name);
    // Quiet lookup, for checks.
    bool hasSpriteFrame(const std::string& name) const { return frames_.count(name) > 0; }
    std::size_t getSpriteFrameCount() const { return frames_.size(); }
    void removeAllSpriteFrames();

  private:
    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;
    };

    SpriteFrameCache() = default;

    std::map<std::string, Entry> frames_;
    std::map<std::string, std::vector<std::string>> sheets_;
    std::set<std::string> reportedMisses_;
};

}  // namespace engine
