#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A named piece of a texture: a rectangle in the texture's pixels (origin top left). A frame
// may be trimmed: its pixels then cover only part of the picture it stands for, and the frame
// still measures and anchors as the whole picture (its original size).
class SpriteFrame : public Ref {
  public:
    // Autoreleased; null when the texture is null or the rectangle leaves it.
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect);
    // A trimmed frame: `pixelRect` shows at `trimOffset` (pixels from the top-left corner) of a
    // picture of `originalSize`. Null also when the trimmed rectangle leaves the original size.
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect, const Size& originalSize,
                               const Vec2& trimOffset);
    // The whole texture.
    static SpriteFrame* create(Texture* texture);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getPixelRect() const { return pixelRect_; }
    // The size the frame shows at scale 1, in points (one pixel is one point).
    Size getOriginalSize() const { return originalSize_; }
    // Where the frame's pixels go when the whole picture is drawn over `size` (node space, y up),
    // mirrored inside it when flipped.
    Rect placeIn(const Size& size, bool flipX = false, bool flipY = false) const;

  private:
    SpriteFrame(Texture* texture, const Rect& pixelRect, const Size& originalSize,
                const Vec2& trimOffset)
        : texture_(texture),
          pixelRect_(pixelRect),
          originalSize_(originalSize),
          trimOffset_(trimOffset) {}

    RefPtr<Texture> texture_;
    Rect pixelRect_;
    Size originalSize_;
    Vec2 trimOffset_;
};

}  // namespace engine
