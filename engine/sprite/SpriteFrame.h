#pragma once

#include "engine/core/Ref.h"
#include "engine/core/RefPtr.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture.h"

namespace engine {

// A named piece of a texture: a rectangle in the texture's pixels (origin top left).
class SpriteFrame : public Ref {
  public:
    // Autoreleased; null when the texture is null or the rectangle leaves it.
    static SpriteFrame* create(Texture* texture, const Rect& pixelRect);
    // The whole texture.
    static SpriteFrame* create(Texture* texture);

    Texture* getTexture() const { return texture_.get(); }
    const Rect& getPixelRect() const { return pixelRect_; }
    // The size the frame shows at scale 1, in points (one pixel is one point).
    Size getOriginalSize() const { return pixelRect_.size; }

  private:
    SpriteFrame(Texture* texture, const Rect& pixelRect)
        : texture_(texture), pixelRect_(pixelRect) {}

    RefPtr<Texture> texture_;
    Rect pixelRect_;
};

}  // namespace engine
