/*
 * Turns JSON sheets into named frames and hands them out by name. Loading checks the text, gets
 * the texture and builds the frames in a local list before it touches the shared maps. One map
 * leads from a name to its frame and the sheet that gave it, the other from a sheet to the names
 * it added; both must change together, so that removing a sheet finds its own frames. Names
 * already logged as unknown are remembered until a frame is added under them.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include <rapidjson/document.h>

#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"
#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache instance;
    return instance;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& sheetFile,
                                               const std::string& textureFile) {
    std::string text = FileUtils::getInstance().getStringFromFile(sheetFile);
    if (text.empty()) {
        logf("sprites: sheet %s not found", sheetFile.c_str());
        return false;
    }
    rapidjson::Document document;
    // The iterative parser keeps its state on the heap, so deeply nested input does not use up the
    // call stack.
    document.Parse<rapidjson::kParseIterativeFlag>(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject() || !document.HasMember("frames") ||
        !document["frames"].IsObject()) {
        logf("sprites: sheet %s is not a sheet (needs an object with \"frames\")",
             sheetFile.c_str());
        return false;
    }
    Texture* texture = TextureCache::getInstance().addImage(textureFile);
    if (!texture) {
        logf("sprites: texture %s of sheet %s cannot be loaded", textureFile.c_str(),
             sheetFile.c_str());
        return false;
    }
    // Read every frame first, so that a bad sheet adds nothing.
    std::vector<std::pair<std::string, RefPtr<SpriteFrame>>> parsed;
    for (const auto& member : document["frames"].GetObject()) {
        const auto& value = member.value;
        // x, y, w, h are required; sw, sh, ox, oy (a trimmed frame's whole size and where its
        // pixels lie in it) come all together or not at all.
        const char* keys[] = {"x", "y", "w", "h", "sw", "sh", "ox", "oy"};
        float numbers[8] = {};
        bool valid = value.IsObject();
        int present = 0;
        for (int i = 0; valid && i < 8; ++i) {
            if (value.HasMember(keys[i])) {
                valid = value[keys[i]].IsNumber();
                numbers[i] = valid ? value[keys[i]].GetFloat() : 0.0f;
                ++present;
            } else {
                // A missing key ends the loop only among the first four; for the trim keys the
                // count below decides.
                valid = i >= 4;
            }
        }
        // With x, y, w, h and only sw, the count is 5 and the frame is refused.
        valid = valid && (present == 4 || present == 8);
        Rect pixelRect(numbers[0], numbers[1], numbers[2], numbers[3]);
        SpriteFrame* frame = nullptr;
        if (valid && present == 4)
            frame = SpriteFrame::create(texture, pixelRect);
        else if (valid)
            frame = SpriteFrame::create(texture, pixelRect, Size(numbers[4], numbers[5]),
                                        Vec2(numbers[6], numbers[7]));
        if (!frame) {
            logf(
                "sprites: frame %s of sheet %s needs x, y, w, h inside %s (and sw, sh, ox, oy "
                "around them when trimmed)",
                member.name.GetString(), sheetFile.c_str(), textureFile.c_str());
            return false;
        }
        parsed.emplace_back(member.name.GetString(), RefPtr<SpriteFrame>(frame));
    }
    // Loading a sheet again first drops its former frames, so names it no longer lists disappear.
    // Done only after parsing succeeded, so a failed reload leaves the old frames in place.
    removeSpriteFramesFromFile(sheetFile);
    std::vector<std::string>& names = sheets_[sheetFile];
    for (auto& [name, frame] : parsed) {
        frames_[name] = Entry{frame, sheetFile};
        names.push_back(name);
        reportedMisses_.erase(name);
    }
    return true;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& sheetFile) {
    auto sheet = sheets_.find(sheetFile);
    if (sheet == sheets_.end())
        return;
    for (const std::string& name : sheet->second) {
        auto frame = frames_.find(name);
        // If sheets A and B both list "coin" and B was loaded last, the entry names B and removing
        // A leaves it. The end check covers names already gone, such as one listed twice in the
        // same sheet.
        if (frame != frames_.end() && frame->second.sheet == sheetFile)
            frames_.erase(frame);
    }
    sheets_.erase(sheet);
}

bool SpriteFrameCache::isSheetLoaded(const std::string& sheetFile) const {
    return sheets_.count(sheetFile) > 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame)
        return;
    frames_[name] = Entry{RefPtr<SpriteFrame>(frame), std::string()};
    reportedMisses_.erase(name);
}

// The pointer is borrowed: the cache drops its reference when the frame is removed or replaced, so
// a caller that keeps the frame longer needs its own.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) {
    auto found = frames_.find(name);
    if (found != frames_.end())
        return found->second.frame.get();
    if (reportedMisses_.insert(name).second) {
        logf("sprites: no sprite frame named %s", name.c_str());
    }
    return nullptr;
}

void SpriteFrameCache::removeAllSpriteFrames() {
    frames_.clear();
    sheets_.clear();
    reportedMisses_.clear();
}

}  // namespace engine
