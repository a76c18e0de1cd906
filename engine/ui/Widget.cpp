/*
 * Turns raw touches into press states and callbacks for a node, and provides cloning and frame
 * drawing to the widgets built on it. A listener bound to the widget feeds handleBegan,
 * handleMoved and handleEnded. Each lets the subclass hook act first, then the widget ancestors,
 * then the widget's own callback, so an ancestor can take a move over through cancelPress before
 * the widget reports it. The listener exists only for touch-enabled widgets and is renewed on
 * entering the stage.
 */
#include "engine/ui/Widget.h"

#include "engine/core/Create.h"
#include "engine/render/QuadBuilder.h"
#include "engine/render/Renderer.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/NodeCloner.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {
namespace ui {

Widget::Widget() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

Widget::~Widget() {
    // The dispatcher must not keep a listener whose callbacks point to a dead widget. The Director
    // is tested first because widgets may outlive it, and asking for the instance is only right
    // while there is one.
    if (listener_ && Director::hasInstance()) {
        Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
    }
}

Widget* Widget::create() {
    return initAndAutorelease(new Widget(), &Widget::init);
}

void Widget::setTouchEnabled(bool enabled) {
    touchEnabled_ = enabled;
    if (enabled) {
        registerListener();
    } else if (listener_) {
        Director::getInstance().getEventDispatcher().removeEventListener(listener_.get());
        listener_.reset();
        // The highlight goes without a press hook or a Canceled callback, as no listener is left
        // to report the end of the touch.
        highlighted_ = false;
    }
}

void Widget::registerListener() {
    // A clean-up (removal from the parent) drops the listener; a widget added again gets a new
    // one when it enters the stage.
    if (listener_ && listener_->isRegistered())
        return;
    EventListenerTouchOneByOne* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallowTouches_);
    // The callbacks hold a plain pointer to this widget, not a reference, so they do not keep it
    // alive; the destructor has to remove the listener.
    listener->onTouchBegan = [this](Touch* touch) { return handleBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch) { handleMoved(touch); };
    listener->onTouchEnded = [this](Touch* touch) { handleEnded(touch, false); };
    listener->onTouchCancelled = [this](Touch* touch) { handleEnded(touch, true); };
    listener_.reset(listener);
    Director::getInstance().getEventDispatcher().addEventListenerWithSceneGraphPriority(listener,
                                                                                        this);
}

void Widget::onEnter() {
    Node::onEnter();
    // touchEnabled_ outlasts the listener, so it tells whether a widget added again needs a new
    // one.
    if (touchEnabled_)
        registerListener();
}

void Widget::setEnabled(bool enabled) {
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // A press under way loses its highlight here. The touch is still tracked, but handleMoved and
    // handleEnded test enabled_, so it ends as Canceled unless the widget is enabled again.
    if (!enabled)
        highlighted_ = false;
    onLookChanged();
}

void Widget::setBright(bool bright) {
    if (bright_ == bright)
        return;
    bright_ = bright;
    onLookChanged();
}

void Widget::setSwallowTouches(bool swallow) {
    swallowTouches_ = swallow;
    if (listener_)
        listener_->setSwallowTouches(swallow);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // The point is brought into the widget's own space, so the plain rectangle test also holds for
    // a moved, scaled or rotated widget.
    Vec2 local = convertToNodeSpace(worldPoint);
    const Size& size = getContentSize();
    return Rect(0.0f, 0.0f, size.width, size.height).containsPoint(local);
}

bool Widget::isReachableAt(const Vec2& worldPoint) const {
    if (!isRunning())
        return false;
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    // Starts at the parent, unlike the visibility loop: a widget's own clipping limits its
    // children and not itself. One clipping ancestor that misses the point is enough to refuse the
    // touch.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        if (auto* clip = dynamic_cast<const ClippingRectangleNode*>(node)) {
            if (clip->isClippingEnabled() &&
                !clip->getWorldClippingRegion().containsPoint(worldPoint)) {
                return false;
            }
        } else if (auto* widget = dynamic_cast<const Widget*>(node)) {
            if (widget->isClippingChildren() && !widget->hitTest(worldPoint))
                return false;
        }
    }
    return true;
}

void Widget::notify(TouchEventType type) {
    if (touchCallback_) {
        // The callback may drop the last other reference to this widget.
        TouchCallback callback = touchCallback_;
        callback(this, type);
    }
}

void Widget::passToAncestors(TouchPhase phase, Touch* touch) {
    // Goes from the nearest ancestor to the root, passing over nodes that are not widgets.
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node))
            widget->interceptTouch(phase, this, touch);
    }
}

bool Widget::handleBegan(Touch* touch) {
    // The subclass hook stands last, so it runs only for a touch that has passed every other test.
    // Returning false leaves the touch unclaimed.
    if (!enabled_ || !touchEnabled_ || !hitTest(touch->getLocation()) ||
        !isReachableAt(touch->getLocation()) || !onOwnTouchBegan(touch)) {
        return false;
    }
    // The hooks and callbacks below may remove the widget from its parent; this reference keeps it
    // alive until the last member access.
    retain();
    highlighted_ = true;
    pressCancelled_ = false;
    onPressStateChanged();
    passToAncestors(TouchPhase::Began, touch);
    notify(TouchEventType::Began);
    release();
    return true;
}

void Widget::handleMoved(Touch* touch) {
    retain();
    onOwnTouchMoved(touch);
    passToAncestors(TouchPhase::Moved, touch);
    // Tested after the ancestors have run: if one of them cancelled the press on this very move,
    // no Moved follows the Canceled.
    if (!pressCancelled_) {
        bool inside =
            enabled_ && hitTest(touch->getLocation()) && isReachableAt(touch->getLocation());
        // Sliding off the widget drops the highlight and sliding back restores it. The hook runs
        // only on a change, while Moved is sent in both cases.
        if (inside != highlighted_) {
            highlighted_ = inside;
            onPressStateChanged();
        }
        notify(TouchEventType::Moved);
    }
    release();
}

void Widget::handleEnded(Touch* touch, bool cancelled) {
    retain();
    onOwnTouchEnded(touch, cancelled);
    passToAncestors(cancelled ? TouchPhase::Cancelled : TouchPhase::Ended, touch);
    // A press taken over earlier has already sent Canceled, so nothing more is reported for it.
    if (!pressCancelled_) {
        // The end point decides, even when no move was reported on the way out.
        bool inside = !cancelled && enabled_ && hitTest(touch->getLocation()) &&
                      isReachableAt(touch->getLocation());
        // The highlight is dropped before the release hook and the callback, so both see the
        // widget at rest.
        highlighted_ = false;
        onPressStateChanged();
        if (inside)
            onReleasedInside();
        notify(inside ? TouchEventType::Ended : TouchEventType::Canceled);
    }
    // Reset last, since the test above still needs the value.
    pressCancelled_ = false;
    release();
}

void Widget::cancelPress() {
    // Lets several ancestors cancel the same press while the callback hears it once.
    if (pressCancelled_)
        return;
    pressCancelled_ = true;
    highlighted_ = false;
    onPressStateChanged();
    notify(TouchEventType::Canceled);
}

Widget* Widget::createCloneInstance() const {
    return Widget::create();
}

void Widget::copySpecialProperties(const Widget&) {}

void Widget::cloneChildrenInto(Widget& copy) const {
    NodeCloner::cloneChildren(*this, copy);
}

Widget* Widget::clone() const {
    Widget* copy = createCloneInstance();
    NodeCloner::copyNodeProperties(*this, *copy);
    // These flags are written directly, without the setters' look hook; the single onLookChanged
    // at the end covers them once the special properties and children are in place.
    copy->enabled_ = enabled_;
    copy->bright_ = bright_;
    copy->swallowTouches_ = swallowTouches_;
    copy->copySpecialProperties(*this);
    // Goes through the setter because the copy needs a listener of its own, or has to lose the one
    // its constructor made.
    copy->setTouchEnabled(touchEnabled_);
    cloneChildrenInto(*copy);
    copy->onLookChanged();
    return copy;
}

void Widget::drawFrame(Renderer& renderer, const DrawContext& context, const SpriteFrame* frame,
                       bool dim) const {
    if (!frame)
        return;
    Color3B color = context.color;
    // Halves the colour and keeps the opacity: a channel of 255 becomes 127.
    if (dim)
        color = Color3B(color.r / 2, color.g / 2, color.b / 2);
    const Size& size = getContentSize();
    renderer.drawQuad(makeQuad(context.nodeToWorld, frame->placeIn(size), frame->getTexture(),
                               frame->getPixelRect(), Color4B(color, context.opacity)));
}

}  // namespace ui
}  // namespace engine
