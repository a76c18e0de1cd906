#pragma once

#include <string>

#include "engine/core/RefPtr.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

// A node that shows one sprite frame at its content size. Without a frame it draws nothing.
class Sprite : public Node {
  public:
    // Autoreleased, or null when the picture file cannot be loaded.
    static Sprite* create(const std::string& pictureFile);
    // Autoreleased; a missing frame name is logged once and gives an empty sprite.
    static Sprite* createWithSpriteFrameName(const std::string& frameName);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    // An empty sprite.
    static Sprite* create();

    // Sets the content size to the frame's size; null clears the picture.
    void setSpriteFrame(SpriteFrame* frame);
    // Frame by name from the sprite-frame cache; unknown names clear the picture.
    void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setFlippedX(bool flipped) { flippedX_ = flipped; }
    bool isFlippedX() const { return flippedX_; }
    void setFlippedY(bool flipped) { flippedY_ = flipped; }
    bool isFlippedY() const { return flippedY_; }

    // A copy of this sprite and its subtree; autoreleased.
    Sprite* clone() const override;

    void draw(Renderer& renderer, const DrawContext& context) override;

  protected:
    Sprite();

  private:
    RefPtr<SpriteFrame> frame_;
    bool flippedX_ = false;
    bool flippedY_ = false;
};

}  // namespace engine
