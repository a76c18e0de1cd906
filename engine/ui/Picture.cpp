/*
 * Turns a picture name into a sprite frame: a sheet name is looked up among the cached frames,
 * while a file name gets a new frame around the cached texture on each call.
 */
#include "engine/ui/Picture.h"

#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {
namespace ui {

SpriteFrame* loadPicture(const std::string& name, PictureSource source) {
    if (name.empty())
        return nullptr;
    if (source == PictureSource::Sheet) {
        return SpriteFrameCache::getInstance().getSpriteFrameByName(name);
    }
    return SpriteFrame::create(TextureCache::getInstance().addImage(name));
}

}  // namespace ui
}  // namespace engine
