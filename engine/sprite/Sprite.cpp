/*
 * Draws one sprite frame stretched over the node's content size. Each way of creating a sprite
 * goes through the empty create(); setSpriteFrame then stores the frame and takes the content size
 * from it. Drawing reads both afresh, so a content size changed after the frame was set scales the
 * picture.
 */
#include "engine/sprite/Sprite.h"

#include "engine/core/Create.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/NodeCloner.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

Sprite::Sprite() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Sprite* Sprite::create() {
    return initAndAutorelease(new Sprite(), &Sprite::init);
}

Sprite* Sprite::create(const std::string& pictureFile) {
    Texture* texture = TextureCache::getInstance().addImage(pictureFile);
    if (!texture)
        return nullptr;
    return createWithSpriteFrame(SpriteFrame::create(texture));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    Sprite* sprite = create();
    sprite->setSpriteFrame(frame);
    return sprite;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    frame_.reset(frame);
    setContentSize(frame ? frame->getOriginalSize() : Size());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

Sprite* Sprite::clone() const {
    Sprite* copy = create();
    // Both sprites share one frame. Assigning the field directly leaves the content size alone,
    // which setSpriteFrame would overwrite with the frame's original size.
    copy->frame_ = frame_;
    copy->flippedX_ = flippedX_;
    copy->flippedY_ = flippedY_;
    NodeCloner::copyNodeProperties(*this, *copy);
    NodeCloner::cloneChildren(*this, *copy);
    return copy;
}

void Sprite::draw(Renderer& renderer, const DrawContext& context) {
    if (!frame_)
        return;
    const Size& size = getContentSize();
    // When flipped, placeIn only moves the rectangle within the content size, so the flips go to
    // makeQuad as well.
    renderer.drawQuad(makeQuad(context.nodeToWorld, frame_->placeIn(size, flippedX_, flippedY_),
                               frame_->getTexture(), frame_->getPixelRect(),
                               Color4B(context.color, context.opacity), flippedX_, flippedY_));
}

}  // namespace engine
