#pragma once

#include <functional>

#include "engine/core/RefPtr.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/math/Rect.h"
#include "engine/scene/Node.h"

namespace engine {

class SpriteFrame;

namespace ui {

enum class TouchEventType { Began, Moved, Ended, Canceled };

// Base of the interactive nodes. A touch-enabled widget hears a touch when it is the top-most
// widget under the finger that is running, visible together with all its ancestors, enabled,
// and inside every clipping ancestor; it then claims the touch and, when swallowing (the
// default), hides it from the listeners below. A touch that ends outside the widget, or that a
// scrolling list takes over, ends as Canceled instead of Ended.
class Widget : public Node {
  public:
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;

    static Widget* create();

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget ignores touches and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // A widget that is not bright shows its disabled look but still hears touches.
    virtual void setBright(bool bright);
    bool isBright() const { return bright_; }
    // True while a finger presses it.
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Replaces the touch callback; an empty function removes it.
    void addTouchEventListener(TouchCallback callback) { touchCallback_ = std::move(callback); }

    // Whether a world point lies inside the content rectangle.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether a touch at this world point can reach the widget: running, visible up the whole
    // chain, and inside every clipping ancestor.
    bool isReachableAt(const Vec2& worldPoint) const;
    // Whether the widget clips its children to its content rectangle.
    virtual bool isClippingChildren() const { return false; }

    // A copy of the widget and its subtree, with its pictures, texts and flags but without
    // callbacks; autoreleased.
    Widget* clone() const override;

    void onEnter() override;

    // Called by the scrolling list that took over a touch this widget had claimed.
    void cancelPress();
    // A descendant's touch passes through its widget ancestors (lists scroll with it).
    virtual void interceptTouch(TouchPhase, Widget*, Touch*) {}

  protected:
    Widget();
    ~Widget() override;

    virtual Widget* createCloneInstance() const;
    virtual void copySpecialProperties(const Widget& model);
    virtual void cloneChildrenInto(Widget& copy) const;

    // Appearance hooks.
    virtual void onPressStateChanged() {}
    virtual void onLookChanged() {}
    // A press released inside the widget, before the Ended callback.
    virtual void onReleasedInside() {}
    // Own touch handling of subclasses that act on touches themselves (lists).
    virtual bool onOwnTouchBegan(Touch*) { return true; }
    virtual void onOwnTouchMoved(Touch*) {}
    virtual void onOwnTouchEnded(Touch*, bool /*cancelled*/) {}

    // Draws a frame over the content rectangle (nothing when null); dimmed when `dim`.
    void drawFrame(Renderer& renderer, const DrawContext& context, const SpriteFrame* frame,
                   bool dim) const;

  private:
    void registerListener();
    bool handleBegan(Touch* touch);
    void handleMoved(Touch* touch);
    void handleEnded(Touch* touch, bool cancelled);
    void passToAncestors(TouchPhase phase, Touch* touch);
    void notify(TouchEventType type);

    RefPtr<EventListenerTouchOneByOne> listener_;
    TouchCallback touchCallback_;
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    bool swallowTouches_ = true;
    bool pressCancelled_ = false;
};

}  // namespace ui
}  // namespace engine
