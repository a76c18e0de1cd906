#pragma once

#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

// A node that draws its content rectangle as one quad (flat or with a picture), optionally
// inside a clip rectangle in design points: enough to see what a renderer makes of node
// transforms, cascading and clipping.
class QuadNode : public engine::Node {
  public:
    static QuadNode* create(const engine::Size& size, engine::Texture* texture = nullptr) {
        auto* node = new QuadNode();
        node->setContentSize(size);
        node->texture_ = texture;
        if (texture)
            texture->retain();
        node->autorelease();
        return node;
    }
    // The node's children are drawn inside `rect` (world design points).
    void setClip(const engine::Rect& rect) {
        clip_ = rect;
        clipped_ = true;
    }

    void visit(engine::Renderer& renderer, const engine::DrawContext& parent) override {
        if (clipped_)
            renderer.pushClipRect(clip_);
        engine::Node::visit(renderer, parent);
        if (clipped_)
            renderer.popClipRect();
    }

    void draw(engine::Renderer& renderer, const engine::DrawContext& context) override {
        const engine::Size& size = getContentSize();
        engine::Rect pixels;
        if (texture_)
            pixels = engine::Rect(engine::Vec2(), texture_->getContentSize());
        renderer.drawQuad(engine::makeQuad(
            context.nodeToWorld, engine::Rect(0, 0, size.width, size.height), texture_, pixels,
            engine::Color4B{context.color.r, context.color.g, context.color.b, context.opacity}));
    }

  protected:
    ~QuadNode() override {
        if (texture_)
            texture_->release();
    }

  private:
    engine::Texture* texture_ = nullptr;
    engine::Rect clip_;
    bool clipped_ = false;
};
