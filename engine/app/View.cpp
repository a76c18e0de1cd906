/*
 * Maps a fixed design area onto a frame measured in pixels. The scales and the viewport are
 * derived values, so each change of frame size, design size or policy ends in updateViewport. The
 * design size starts equal to the frame but does not follow later frame changes.
 */
#include "engine/app/View.h"

#include <algorithm>

#include "engine/core/Create.h"

namespace engine {

View::View(const std::string& title, const Size& frameSize)
    : title_(title), frameSize_(frameSize), designSize_(frameSize) {
    updateViewport();
}

View* View::create(const std::string& title, const Size& frameSize) {
    return autoreleased(new View(title, frameSize));
}

void View::setFrameSize(const Size& frameSize) {
    frameSize_ = frameSize;
    updateViewport();
}

void View::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    if (width <= 0.0f || height <= 0.0f)
        return;
    designSize_ = Size(width, height);
    policy_ = policy;
    updateViewport();
}

void View::updateViewport() {
    if (designSize_.width <= 0.0f || designSize_.height <= 0.0f)
        return;
    scaleX_ = frameSize_.width / designSize_.width;
    scaleY_ = frameSize_.height / designSize_.height;
    // A 480x320 design in a 960x960 frame scales by 2 and 3; ShowAll takes 2 for both, giving a
    // 960x640 viewport that starts at y = 160.
    if (policy_ == ResolutionPolicy::ShowAll)
        scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    float width = designSize_.width * scaleX_;
    float height = designSize_.height * scaleY_;
    viewport_ =
        Rect((frameSize_.width - width) * 0.5f, (frameSize_.height - height) * 0.5f, width, height);
}

Vec2 View::frameToDesign(const Vec2& pixel) const {
    // A frame with no area has zero scales, which must not be divided by.
    if (scaleX_ <= 0.0f || scaleY_ <= 0.0f)
        return Vec2();
    float x = (pixel.x - viewport_.origin.x) / scaleX_;
    float y = (pixel.y - viewport_.origin.y) / scaleY_;
    // Flips the axis: in that example pixel (480, 160) becomes (240, 320), the top edge of the
    // design.
    return Vec2(x, designSize_.height - y);
}

}  // namespace engine
