#pragma once

#include <string>

#include "engine/core/Ref.h"
#include "engine/math/Rect.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"

namespace engine {

// How the design area maps onto the frame (the window or the screen).
enum class ResolutionPolicy {
    // The whole design area is shown at its aspect ratio, with bars where the frame differs.
    ShowAll,
    // The design area is stretched to the frame.
    ExactFit,
};

// The surface the game draws into: its size in pixels and the design-area mapping.
class View : public Ref {
  public:
    // Autoreleased view of the given frame size in pixels.
    static View* create(const std::string& title, const Size& frameSize);

    const std::string& getTitle() const { return title_; }
    const Size& getFrameSize() const { return frameSize_; }
    void setFrameSize(const Size& frameSize);
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return designSize_; }
    // What the game sees: the design size, from the origin (0, 0), under ShowAll.
    Size getVisibleSize() const { return designSize_; }
    Vec2 getVisibleOrigin() const { return Vec2(); }
    // Where the design area lands in the frame, in pixels with the origin at the top left.
    const Rect& getViewport() const { return viewport_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // A frame pixel (origin top left, y down) to design points (origin bottom left, y up).
    Vec2 frameToDesign(const Vec2& pixel) const;

  private:
    View(const std::string& title, const Size& frameSize);
    void updateViewport();

    std::string title_;
    Size frameSize_;
    Size designSize_;
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    Rect viewport_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
};

}  // namespace engine
