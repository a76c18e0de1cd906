/*
 * Paints a flat colour and then a picture over the content rectangle, and can confine everything
 * the panel draws to that rectangle. The setters only store state; draw reads it on the next pass,
 * colour first so that it shows through clear parts of the picture. With clipping on, visit
 * brackets the inherited traversal with a clip rectangle.
 */
#include "engine/ui/Panel.h"

#include "engine/core/Create.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"

namespace engine {
namespace ui {

Panel::Panel() {
    setAnchorPoint(Vec2());
}

Panel* Panel::create() {
    return initAndAutorelease(new Panel(), &Panel::init);
}

void Panel::setBackgroundImage(const std::string& picture, PictureSource source) {
    backgroundName_ = picture;
    backgroundSource_ = source;
    // An empty or missing picture gives null here, which drops the former picture; the name is
    // stored all the same.
    background_.reset(loadPicture(picture, source));
}

void Panel::visit(Renderer& renderer, const DrawContext& parent) {
    if (!isVisible())
        return;
    if (!clipping_) {
        Widget::visit(renderer, parent);
        return;
    }
    const Size& size = getContentSize();
    // The clip must be in place before anything in the subtree draws, so the panel's world
    // transform is worked out here. Widget::visit still gets the parent's context, not this one.
    // Each push needs its pop, so no return may come between them.
    AffineTransform toWorld = parent.nodeToWorld.concat(getNodeToParentTransform());
    renderer.pushClipRect(toWorld.apply(Rect(0.0f, 0.0f, size.width, size.height)));
    Widget::visit(renderer, parent);
    renderer.popClipRect();
}

void Panel::draw(Renderer& renderer, const DrawContext& context) {
    const Size& size = getContentSize();
    if (backgroundColor_.a > 0) {
        // Tint and opacity scale each channel, multiplying before the division so that little is
        // lost: 200 under a tint of 128 gives 25600 / 255 = 100.
        Color4B color(static_cast<std::uint8_t>(backgroundColor_.r * context.color.r / 255),
                      static_cast<std::uint8_t>(backgroundColor_.g * context.color.g / 255),
                      static_cast<std::uint8_t>(backgroundColor_.b * context.color.b / 255),
                      static_cast<std::uint8_t>(backgroundColor_.a * context.opacity / 255));
        renderer.drawQuad(makeQuad(context.nodeToWorld, Rect(0.0f, 0.0f, size.width, size.height),
                                   nullptr, Rect(), color));
    }
    drawFrame(renderer, context, background_.get(), !isBright());
}

Widget* Panel::createCloneInstance() const {
    return Panel::create();
}

void Panel::copySpecialProperties(const Widget& model) {
    const auto& other = static_cast<const Panel&>(model);
    backgroundColor_ = other.backgroundColor_;
    backgroundName_ = other.backgroundName_;
    backgroundSource_ = other.backgroundSource_;
    // The copy shares the model's frame, so nothing is loaded again.
    background_ = other.background_;
    clipping_ = other.clipping_;
}

}  // namespace ui
}  // namespace engine
