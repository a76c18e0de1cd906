/*
 * Makes frames from pieces of a texture and works out where their pixels land when drawn. Each
 * create overload ends in the one taking a trim offset, which refuses an empty rectangle or one
 * that leaves the texture or the original size. That lets placeIn divide by the original size.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/core/Create.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect) {
    return create(texture, pixelRect, pixelRect.size, Vec2(0.0f, 0.0f));
}

SpriteFrame* SpriteFrame::create(Texture* texture, const Rect& pixelRect, const Size& originalSize,
                                 const Vec2& trimOffset) {
    if (!texture || pixelRect.minX() < 0.0f || pixelRect.minY() < 0.0f ||
        pixelRect.size.width <= 0.0f || pixelRect.size.height <= 0.0f ||
        pixelRect.maxX() > static_cast<float>(texture->getWidth()) ||
        pixelRect.maxY() > static_cast<float>(texture->getHeight())) {
        return nullptr;
    }
    if (trimOffset.x < 0.0f || trimOffset.y < 0.0f ||
        trimOffset.x + pixelRect.size.width > originalSize.width ||
        trimOffset.y + pixelRect.size.height > originalSize.height) {
        return nullptr;
    }
    return autoreleased(new SpriteFrame(texture, pixelRect, originalSize, trimOffset));
}

SpriteFrame* SpriteFrame::create(Texture* texture) {
    if (!texture)
        return nullptr;
    return create(texture, Rect(0.0f, 0.0f, static_cast<float>(texture->getWidth()),
                                static_cast<float>(texture->getHeight())));
}

Rect SpriteFrame::placeIn(const Size& size, bool flipX, bool flipY) const {
    // The trim offset counts from the top; node space counts from the bottom.
    float x = trimOffset_.x;
    // With an original height of 100, a trim offset of 10 and 30 pixel rows, y is 100 - 10 - 30 =
    // 60; flipped, it becomes 100 - 60 - 30 = 10. Drawn at height 200, the unflipped piece starts
    // at 120 and is 60 high.
    float y = originalSize_.height - trimOffset_.y - pixelRect_.size.height;
    if (flipX)
        x = originalSize_.width - x - pixelRect_.size.width;
    if (flipY)
        y = originalSize_.height - y - pixelRect_.size.height;
    float sx = size.width / originalSize_.width;
    float sy = size.height / originalSize_.height;
    return Rect(x * sx, y * sy, pixelRect_.size.width * sx, pixelRect_.size.height * sy);
}

}  // namespace engine
