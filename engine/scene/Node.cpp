/*
 * Implements a reference-counted tree of nodes with cached transforms, stage entry and exit, and
 * drawing by z-order. A parent holds references to its children, while the link back is a bare
 * pointer cleared on removal. Changes just mark the child order or the transforms as stale, and
 * the getters sort or compute when asked. Entering the stage runs down the subtree and ends in
 * resume(); leaving begins with pause(), and cleanup() is a separate step that drops actions,
 * callbacks and listeners. Those live in managers reached through the Director, which know a node
 * by its address.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/Create.h"
#include "engine/core/RefPtr.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Action.h"
#include "engine/scene/ActionManager.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "engine/scene/NodeBody.h"
#include "engine/scene/Scheduler.h"

namespace engine {
namespace {

// Counts from 1 over all nodes, so siblings get different values and the sort by z-order and
// arrival has no ties to settle.
unsigned long nextOrderOfArrival() {
    static unsigned long counter = 0;
    return ++counter;
}

// Treats 0 to 255 as 0 to 1 and rounds to the nearest step: 128 times 128 is 16384, plus 127 is
// 16511, and dividing by 255 gives 64. Multiplying by 255 returns the other value unchanged, so a
// chain of opaque parents loses nothing.
std::uint8_t multiply(std::uint8_t a, std::uint8_t b) {
    return static_cast<std::uint8_t>((static_cast<unsigned>(a) * b + 127) / 255);
}

Color3B multiply(const Color3B& a, const Color3B& b) {
    return Color3B(multiply(a.r, b.r), multiply(a.g, b.g), multiply(a.b, b.b));
}

// The anchor point in the node's own coordinates, from its fraction of the content size.
Vec2 anchorInPoints(const Vec2& anchor, const Size& size) {
    return Vec2(anchor.x * size.width, anchor.y * size.height);
}

Scheduler& scheduler() {
    return Director::getInstance().getScheduler();
}
ActionManager& actions() {
    return Director::getInstance().getActionManager();
}
EventDispatcher& dispatcher() {
    return Director::getInstance().getEventDispatcher();
}

// A copy of a node's children that keeps each one alive while the caller walks it: a
// callback on one child may remove, and so free, a sibling. Every walk copies onto one stack
// shared by all walks (nested ones included) and pops its part when it ends, so a warm stack
// never allocates: segments entering and leaving the stage every few steps cost no heap.
class ChildWalk {
  public:
    // begin_ is taken before the pushes and end_ after them, so a walk sees its own part alone and
    // not children added to the node later. Walks must end in the reverse order of their start,
    // which holds as long as they are local variables. The shared stack has no lock, so all walks
    // belong on one thread.
    explicit ChildWalk(const std::vector<Node*>& children) : begin_(stack().size()) {
        for (Node* child : children)
            stack().emplace_back(child);
        end_ = stack().size();
    }
    ChildWalk(const ChildWalk&) = delete;
    ChildWalk& operator=(const ChildWalk&) = delete;
    ~ChildWalk() {
        // One at a time, each released after it left the stack: freeing a child may start a
        // walk of its own, which pushes above this one and pops again before returning.
        while (stack().size() > begin_) {
            RefPtr<Node> last = std::move(stack().back());
            stack().pop_back();
        }
    }

    std::size_t size() const { return end_ - begin_; }
    // By index into the stack: a nested walk may grow (and so move) it meanwhile.
    Node* operator[](std::size_t i) const { return stack()[begin_ + i].get(); }

  private:
    // Never freed, so a walk during static destruction still finds it.
    static std::vector<RefPtr<Node>>& stack() {
        static auto* shared = new std::vector<RefPtr<Node>>();
        return *shared;
    }

    std::size_t begin_;
    std::size_t end_;
};

}  // namespace

// Static, so one count is shared by all nodes instead of being kept per tree.
std::uint64_t Node::treeVersion_ = 0;

Node::Node() = default;

Node::~Node() {
    // A child can outlive this node when someone else holds a reference. Its parent link is
    // cleared, and its world transform marked stale, before the release that may delete it.
    for (Node* child : children_) {
        child->parent_ = nullptr;
        child->markTransformChanged();
        child->release();
    }
    children_.clear();
    if (physicsBody_) {
        physicsBody_->onDetachedFromNode();
        physicsBody_->release();
    }
    // The managers refer to this node by address, so its entries must go with it. Once the
    // Director is gone, as can happen at shutdown, there is no manager left to ask.
    if (Director::hasInstance()) {
        actions().removeAllActionsFromTarget(this);
        scheduler().unscheduleAllForTarget(this);
        dispatcher().removeEventListenersForTarget(this);
    }
}

Node* Node::create() {
    return initAndAutorelease(new Node(), &Node::init);
}

// ---- children ----

void Node::addChild(Node* child) {
    // A null child gets 0 just to reach the next overload, which rejects it.
    addChild(child, child ? child->localZOrder_ : 0);
}

void Node::addChild(Node* child, int localZOrder) {
    assert(child && "addChild: child is null");
    assert(!child->parent_ && "addChild: the child already has a parent; remove it first");
    assert(child != this && "addChild: a node cannot be its own child");
    // With asserts compiled out, the same three cases end here and leave the tree as it was.
    if (!child || child->parent_ || child == this)
        return;
    insertChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (child)
        child->tag_ = tag;
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child)
        child->name_ = name;
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child, int localZOrder) {
    child->retain();
    child->localZOrder_ = localZOrder;
    child->orderOfArrival_ = nextOrderOfArrival();
    child->parent_ = this;
    child->markTransformChanged();
    children_.push_back(child);
    childrenSorted_ = false;
    treeChanged();
    // Comes last because onEnter() may look at or change the tree, so the parent link, the list
    // and the flags must be complete by then. Under a parent that is off stage nothing is called;
    // the child enters later along with it.
    if (running_)
        child->onEnter();
}

// Exit and cleanup run while the child still has its parent, so its callbacks can reach the rest
// of the tree. Without cleanup, its actions, callbacks and listeners stay registered but paused,
// and go on when it enters the stage again. The release comes last because it may delete the
// child.
void Node::detachChild(std::size_t index, bool cleanup) {
    Node* child = children_[index];
    if (child->running_)
        child->onExit();
    if (cleanup)
        child->cleanup();
    child->parent_ = nullptr;
    child->markTransformChanged();
    children_.erase(children_.begin() + static_cast<std::ptrdiff_t>(index));
    treeChanged();
    child->release();
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_)
        parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    // Null or a child of another parent is not found here, and the call then does nothing.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end())
        detachChild(static_cast<std::size_t>(it - children_.begin()), cleanup);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag))
        removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Taking the last child each time spares erase() from shifting the remaining ones.
    while (!children_.empty())
        detachChild(children_.size() - 1, cleanup);
}

// Searches in draw order, so among children with the same tag the one drawn first is returned.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : getChildren()) {
        if (child->tag_ == tag)
            return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name)
            return child;
    }
    return nullptr;
}

// Goes depth first: a child is compared before its own subtree, and that whole subtree before the
// next sibling. A match deep below the first child therefore wins over a direct match on the
// second.
Node* Node::findDescendantByName(const std::string& name) const {
    for (Node* child : getChildren()) {
        if (child->name_ == name)
            return child;
        if (Node* found = child->findDescendantByName(name))
            return found;
    }
    return nullptr;
}

const std::vector<Node*>& Node::getChildren() const {
    sortChildren();
    return children_;
}

// Const because the order alone changes, not the set of children. It rearranges the very vector
// getChildren() hands out by reference, so a loop over that reference must not run code that
// changes z-orders; loops that run callbacks take a ChildWalk instead.
void Node::sortChildren() const {
    if (childrenSorted_)
        return;
    // (z-order, arrival) is a strict order, so every sort gives the same result. Children are
    // mostly in order already (one added or moved since the last sort): an insertion sort is
    // linear then and, unlike std::stable_sort, takes no buffer from the heap.
    auto before = [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_)
            return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    };
    constexpr std::size_t kInsertionSortLimit = 64;
    if (children_.size() > kInsertionSortLimit) {
        std::sort(children_.begin(), children_.end(), before);
    } else {
        for (std::size_t i = 1; i < children_.size(); ++i) {
            // With z-orders 0, 2 and 1, the last child is held aside, the 2 moves up one place and
            // the 1 lands between the others.
            Node* child = children_[i];
            std::size_t at = i;
            for (; at > 0 && before(child, children_[at - 1]); --at)
                children_[at] = children_[at - 1];
            children_[at] = child;
        }
    }
    childrenSorted_ = true;
}

void Node::reorderChild(Node* child, int localZOrder) {
    if (!child || child->parent_ != this)
        return;
    child->localZOrder_ = localZOrder;
    // A new arrival number puts the child above siblings of equal z-order, even when its own
    // z-order stays the same. If A arrived first and B second, both at 0, setting A to 0 again
    // makes it draw after B.
    child->orderOfArrival_ = nextOrderOfArrival();
    childrenSorted_ = false;
    treeChanged();
}

void Node::setLocalZOrder(int z) {
    if (parent_) {
        parent_->reorderChild(this, z);
    } else {
        // Without a parent there is nothing to sort; the value waits for addChild(child), which
        // passes it on.
        localZOrder_ = z;
    }
}

// ---- geometry ----

void Node::markTransformChanged() {
    // Counts changes made on this node alone. A change in an ancestor does not raise it, as just
    // the stale mark travels down the tree.
    ++transformVersion_;
    toParentStale_ = true;
    markWorldTransformStale();
}

void Node::markWorldTransformStale() {
    // A stale node has a stale subtree, because a world transform is refreshed only after its
    // parent's. The walk can therefore stop here, which makes repeated changes between two reads
    // cheap.
    if (toWorldStale_)
        return;
    toWorldStale_ = true;
    for (Node* child : children_)
        child->markWorldTransformStale();
}

void Node::setPosition(const Vec2& position) {
    if (position == position_)
        return;
    position_ = position;
    markTransformChanged();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchor == anchorPoint_)
        return;
    anchorPoint_ = anchor;
    markTransformChanged();
}

void Node::setContentSize(const Size& size) {
    if (size == contentSize_)
        return;
    contentSize_ = size;
    markTransformChanged();
}

void Node::setScale(float scale) {
    scaleX_ = scaleY_ = scale;
    markTransformChanged();
}

void Node::setScaleX(float scale) {
    scaleX_ = scale;
    markTransformChanged();
}

void Node::setScaleY(float scale) {
    scaleY_ = scale;
    markTransformChanged();
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    markTransformChanged();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    if (!toParentStale_)
        return toParent_;
    // Translate to the position, rotate (clockwise), scale, then move the anchor to the origin.
    if (rotation_ != trigRotation_) {
        // Negated because a positive rotation_ turns clockwise, while cosine and sine count the
        // other way. Both are kept with the angle they belong to, so moving or scaling a node does
        // not compute them again.
        float radians = -rotation_ * 3.14159265358979f / 180.0f;
        cosine_ = std::cos(radians);
        sine_ = std::sin(radians);
        trigRotation_ = rotation_;
    }
    AffineTransform& t = toParent_;
    t.a = cosine_ * scaleX_;
    t.b = sine_ * scaleX_;
    t.c = -sine_ * scaleY_;
    t.d = cosine_ * scaleY_;
    Vec2 anchor = anchorInPoints(anchorPoint_, contentSize_);
    // Chosen so that the anchor lands exactly on the position. For size 100 by 50, anchor (0.5,
    // 0.5), scale 2, no rotation and position (200, 100), the anchor is (50, 25), tx is 200 - 100
    // = 100 and ty is 100 - 50 = 50; the point (50, 25) then maps to (200, 100).
    t.tx = position_.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = position_.y - (t.b * anchor.x + t.d * anchor.y);
    toParentStale_ = false;
    return t;
}

const AffineTransform& Node::getNodeToWorldTransform() const {
    if (!toWorldStale_)
        return toWorld_;
    // The parent is asked first and refreshes itself if needed, up to the nearest ancestor that is
    // still fresh. This keeps a fresh node from ever sitting under a stale one, which
    // markWorldTransformStale() relies on.
    toWorld_ = parent_ ? parent_->getNodeToWorldTransform().concat(getNodeToParentTransform())
                       : getNodeToParentTransform();
    toWorldStale_ = false;
    return toWorld_;
}

AffineTransform Node::getWorldToNodeTransform() const {
    // The inverse is not cached, so code converting many points does better to fetch it once and
    // apply it itself.
    return getNodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // Measures from the anchor instead of the node's origin: with size 100 by 50 and anchor (0.5,
    // 0.5), the node-space point (60, 25) becomes (10, 0).
    return convertToNodeSpace(worldPoint) - anchorInPoints(anchorPoint_, contentSize_);
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + anchorInPoints(anchorPoint_, contentSize_));
}

Rect Node::getBoundingBox() const {
    // The result is in the parent's coordinates and covers this node's content size alone, not its
    // children.
    return getNodeToParentTransform().apply(Rect(0, 0, contentSize_.width, contentSize_.height));
}

// ---- appearance ----

std::uint8_t Node::getDisplayedOpacity() const {
    std::uint8_t value = opacity_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeOpacity_)
            break;
        value = multiply(value, p->opacity_);
    }
    return value;
}

Color3B Node::getDisplayedColor() const {
    Color3B value = color_;
    for (const Node* p = parent_; p; p = p->parent_) {
        if (!p->cascadeColor_)
            break;
        value = multiply(value, p->color_);
    }
    return value;
}

// ---- stage ----

void Node::onEnter() {
    // Set before the children enter, so a child added by one of the callbacks below enters at once
    // through insertChild().
    running_ = true;
    treeChanged();
    if (physicsBody_)
        physicsBody_->onNodeEnter();
    // Copy: a child's onEnter may add or remove siblings.
    ChildWalk children(getChildren());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        // An earlier callback may have removed this child, so that its parent differs, or removed
        // and added it again, so that it has entered already.
        if (child->parent_ == this && !child->running_)
            child->onEnter();
    }
    // This also clears a pause() made off stage: entering always leaves the node's own paused_
    // flag to resume().
    resume();
}

void Node::onExit() {
    // Mirrors onEnter() in reverse: the node is paused first, then the children leave, then the
    // body. running_ stays true until they are done, so callbacks of the children still find this
    // node on stage.
    pause();
    ChildWalk children(getChildren());
    for (std::size_t i = 0; i < children.size(); ++i) {
        Node* child = children[i];
        if (child->parent_ == this && child->running_)
            child->onExit();
    }
    if (physicsBody_)
        physicsBody_->onNodeExit();
    running_ = false;
    treeChanged();
}

// Drops what onExit() merely paused. Each node clears its own entries and then calls its children,
// so the dispatcher call needs no recursive flag. running_ is not tested, so nodes off stage are
// cleaned up too.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    dispatcher().removeEventListenersForTarget(this);
    ChildWalk children(getChildren());
    for (std::size_t i = 0; i < children.size(); ++i)
        children[i]->cleanup();
}

// Reaches this node alone; its children keep running unless pauseSubtree() is used.
void Node::pause() {
    paused_ = true;
    scheduler().pauseTarget(this);
    actions().pauseTarget(this);
    dispatcher().pauseEventListenersForTarget(this);
}

void Node::resume() {
    paused_ = false;
    scheduler().resumeTarget(this);
    actions().resumeTarget(this);
    dispatcher().resumeEventListenersForTarget(this);
}

void Node::pauseSubtree() {
    walkInDrawOrder([](Node* node) { node->pause(); });
}

void Node::resumeSubtree() {
    walkInDrawOrder([](Node* node) { node->resume(); });
}

// ---- actions ----

Action* Node::runAction(Action* action) {
    assert(action && "runAction: action is null");
    if (!action)
        return nullptr;
    // On a node that is paused or off stage the action is added in paused state, and the resume()
    // call in onEnter() sets it going.
    actions().addAction(action, this, paused_ || !running_);
    return action;
}

void Node::stopAllActions() {
    actions().removeAllActionsFromTarget(this);
}
void Node::stopAction(Action* action) {
    actions().removeAction(action);
}
void Node::stopActionByTag(int tag) {
    actions().removeActionByTag(tag, this);
}
Action* Node::getActionByTag(int tag) const {
    return actions().getActionByTag(tag, this);
}
std::size_t Node::getNumberOfRunningActions() const {
    return actions().getNumberOfRunningActions(this);
}

// ---- scheduling ----

void Node::scheduleUpdate(int priority) {
    // The lambda holds a bare this, so the entry must not outlive the node; the destructor drops
    // it through unscheduleAllForTarget().
    scheduler().scheduleUpdate(this, priority, paused_ || !running_,
                               [this](float dt) { update(dt); });
}

void Node::unscheduleUpdate() {
    scheduler().unscheduleUpdate(this);
}

void Node::schedule(const std::function<void(float)>& callback, float interval,
                    const std::string& key) {
    schedule(callback, interval, Scheduler::kRepeatForever, 0.0f, key);
}

void Node::schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                    float delay, const std::string& key) {
    scheduler().schedule(key, this, interval, repeat, delay, paused_ || !running_, callback);
}

void Node::scheduleOnce(const std::function<void(float)>& callback, float delay,
                        const std::string& key) {
    // An interval and a repeat count of 0 leave the delay as the only timing that matters.
    schedule(callback, 0.0f, 0, delay, key);
}

void Node::unschedule(std::string_view key) {
    scheduler().unschedule(key, this);
}
bool Node::isScheduled(std::string_view key) const {
    return scheduler().isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    scheduler().unscheduleAllForTarget(this);
}

// ---- drawing ----

DrawContext Node::makeChildContext(const DrawContext& parent) const {
    DrawContext context;
    // Starts from the transform handed in, not from the cached world transform, so a subtree can
    // be drawn under a context other than its parent's.
    context.nodeToWorld = parent.nodeToWorld.concat(getNodeToParentTransform());
    context.opacity = multiply(parent.opacity, opacity_);
    context.color = multiply(parent.color, color_);
    return context;
}

// A hidden node hides its whole subtree. Children with negative z-order are drawn first, then the
// node, then the rest. walkInDrawOrder() and assignDrawOrder() in the event dispatcher make the
// same split and have to change together with this one.
void Node::visit(Renderer& renderer, const DrawContext& parent) {
    if (!visible_)
        return;
    DrawContext context = makeChildContext(parent);
    // Children see this node's values only when cascading is on.
    DrawContext inherited = context;
    if (!cascadeOpacity_)
        inherited.opacity = parent.opacity;
    if (!cascadeColor_)
        inherited.color = parent.color;
    // This is the live list, not a copy, so draw() must not add, remove or reorder children of a
    // node that is being visited.
    const auto& children = getChildren();
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->visit(renderer, inherited);
    }
    draw(renderer, context);
    for (; i < children.size(); ++i)
        children[i]->visit(renderer, inherited);
}

void Node::draw(Renderer&, const DrawContext&) {}

// Walks a copy because the visitor may change the tree. Unlike onEnter() it does not check the
// parent again, so a child removed during the walk is still visited.
void Node::walkInDrawOrder(const std::function<void(Node*)>& visitor) {
    ChildWalk children(getChildren());
    std::size_t i = 0;
    for (; i < children.size() && children[i]->localZOrder_ < 0; ++i) {
        children[i]->walkInDrawOrder(visitor);
    }
    visitor(this);
    for (; i < children.size(); ++i)
        children[i]->walkInDrawOrder(visitor);
}

// ---- physics ----

void Node::attachBody(NodeBody* body) {
    // Setting the same body again must not send it through a detach and a new attach.
    if (body == physicsBody_)
        return;
    // Taken before the old body is released, in case that one holds the last other reference to
    // the new body. A null body just detaches the present one.
    if (body)
        body->retain();
    if (physicsBody_) {
        // On stage, the old body is told to exit before it is detached, and the new one is
        // attached before it enters, so both get the stage calls while they belong to this node.
        if (running_)
            physicsBody_->onNodeExit();
        physicsBody_->onDetachedFromNode();
        physicsBody_->release();
    }
    physicsBody_ = body;
    if (physicsBody_) {
        physicsBody_->onAttachedToNode(this);
        if (running_)
            physicsBody_->onNodeEnter();
    }
}

}  // namespace engine
