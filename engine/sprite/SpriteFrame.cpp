#include "engine/sprite/SpriteFrame.h"

#include "engine/core/Create.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect) {
    if (!texture || pixelRect.minX() < 0.0f || pixelRect.minY() < 0.0f ||
        pixelRect.size.width <= 0.0f || pixelRect.size.height <= 0.0f ||
        pixelRect.maxX() > static_cast<float>(texture->getWidth()) ||
        pixelRect.maxY() > static_cast<float>(texture->getHeight())) {
        return nullptr;
    }
    return autoreleased(new SpriteFrame(texture, pixelRect));
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture)
        return nullptr;
    return create(texture, Rect(0.0f, 0.0f, static_cast<float>(texture->getWidth()),
                                static_cast<float>(texture->getHeight())));
}

}  // namespace engine
