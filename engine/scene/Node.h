#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawContext.h"

namespace engine {

class Action;
class NodeBody;
class Renderer;
class PhysicsBody;

// An element of the scene graph. A parent keeps one reference to each child. Children are
// ordered by local z-order, then by the order they were added.
class Node : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // Autoreleased empty node, or null when init() fails.
    static Node* create();
    // Set-up after construction; subclasses extend it and return false on failure.
    virtual bool init() { return true; }
    // An autoreleased copy of this node and its subtree (not running, no actions, callbacks or
    // listeners). Kinds that carry more than the node's own properties override it; the base
    // copies a plain node (engine/scene/NodeCloner.h).
    virtual Node* clone() const;

    // Children.
    void addChild(Node* child);
    void addChild(Node* child, int localZOrder);
    void addChild(Node* child, int localZOrder, int tag);
    void addChild(Node* child, int localZOrder, const std::string& name);
    // Clean-up stops the subtree's actions, scheduled callbacks and scene-graph listeners.
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // Depth-first search of the whole subtree (this node excluded).
    Node* findDescendantByName(const std::string& name) const;
    // Children in draw order (z-order, then arrival).
    const std::vector<Node*>& getChildren() const;
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    void reorderChild(Node* child, int localZOrder);

    // Identity.
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    const std::string& getName() const { return name_; }
    void setName(const std::string& name) { name_ = name; }

    // Geometry, in the parent's space; rotation in degrees, clockwise.
    const Vec2& getPosition() const { return position_; }
    void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    void setAnchorPoint(const Vec2& anchor);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setContentSize(const Size& size);
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    float getScale() const { return scaleX_; }
    void setScale(float scale);
    void setScaleX(float scale);
    void setScaleY(float scale);
    float getRotation() const { return rotation_; }
    void setRotation(float degrees);
    int getLocalZOrder() const { return localZOrder_; }
    void setLocalZOrder(int z);

    // Appearance.
    bool isVisible() const { return visible_; }
    virtual void setVisible(bool visible) { visible_ = visible; }
    std::uint8_t getOpacity() const { return opacity_; }
    virtual void setOpacity(std::uint8_t opacity) { opacity_ = opacity; }
    const Color3B& getColor() const { return color_; }
    virtual void setColor(const Color3B& color) { color_ = color; }
    // Whether children multiply this node's opacity and colour into theirs (on by default).
    void setCascadeOpacityEnabled(bool enabled) { cascadeOpacity_ = enabled; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled) { cascadeColor_ = enabled; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // Opacity and colour after cascading from the ancestors.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // Space conversion. Both transforms are kept and computed again only after the node (or,
    // for the world transform, an ancestor) changed.
    const AffineTransform& getNodeToParentTransform() const;
    const AffineTransform& getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Same, relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The node's content rectangle in its parent's space.
    Rect getBoundingBox() const;
    // Grows by one whenever this node's own transform changes (position, scale, rotation,
    // anchor, content size or parent); physics uses it to notice moved nodes cheaply.
    std::uint64_t getTransformVersion() const { return transformVersion_; }
    // Grows whenever the draw order of any tree may have changed: a child added or removed, a
    // z-order changed, a node entering or leaving the stage. Listeners ordered by the scene
    // keep their order until it moves.
    static std::uint64_t getTreeVersion() { return treeVersion_; }

    // Stage.
    bool isRunning() const { return running_; }
    virtual void onEnter();
    virtual void onExit();
    // Stops the subtree's actions, callbacks and scene-graph listeners.
    virtual void cleanup();

    // Pause and resume this node's actions, scheduled callbacks and scene-graph listeners.
    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    // The same for the whole subtree.
    void pauseSubtree();
    void resumeSubtree();

    // Actions. The action manager keeps a reference to a running action.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduling. update(dt) is called every frame after scheduleUpdate().
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    virtual void update(float) {}
    void schedule(const std::function<void(float)>& callback, float interval,
                  const std::string& key);
    void schedule(const std::function<void(float)>& callback, float interval, unsigned repeat,
                  float delay, const std::string& key);
    void scheduleOnce(const std::function<void(float)>& callback, float delay,
                      const std::string& key);
    // By view: naming a timer by a literal builds no string.
    void unschedule(std::string_view key);
    bool isScheduled(std::string_view key) const;
    void unscheduleAllCallbacks();

    // Drawing: children with negative z-order, then this node, then the rest.
    virtual void visit(Renderer& renderer, const DrawContext& parent);
    virtual void draw(Renderer& renderer, const DrawContext& context);
    // Calls `visitor` on this node and its subtree in draw order (hidden nodes included).
    void walkInDrawOrder(const std::function<void(Node*)>& visitor);

    // Physics: the node keeps a reference to its body; null removes it. Both are defined with
    // the physics (engine/physics/ScenePhysics.cpp); the node itself sees the body as a NodeBody.
    virtual void setPhysicsBody(PhysicsBody* body);
    PhysicsBody* getPhysicsBody() const;

    // Free slot for the game's own pointer (not owned).
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

  protected:
    Node();
    ~Node() override;

    DrawContext makeChildContext(const DrawContext& parent) const;
    void markTransformChanged();

  private:
    void attachBody(NodeBody* body);
    void insertChild(Node* child, int localZOrder);
    void detachChild(std::size_t index, bool cleanup);
    void sortChildren() const;
    // Marks the world transforms of this node and its subtree for recomputing. A node whose
    // world transform is stale has stale descendants too, so the walk stops at one.
    void markWorldTransformStale();
    static void treeChanged() { ++treeVersion_; }

    static std::uint64_t treeVersion_;

    Node* parent_ = nullptr;
    mutable std::vector<Node*> children_;
    mutable bool childrenSorted_ = true;
    unsigned long orderOfArrival_ = 0;

    int tag_ = kInvalidTag;
    std::string name_;
    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1.0f;
    float scaleY_ = 1.0f;
    float rotation_ = 0.0f;
    int localZOrder_ = 0;

    bool visible_ = true;
    std::uint8_t opacity_ = 255;
    Color3B color_ = Color3B::white();
    bool cascadeOpacity_ = true;
    bool cascadeColor_ = true;

    bool running_ = false;
    bool paused_ = false;
    std::uint64_t transformVersion_ = 0;
    mutable AffineTransform toParent_;
    mutable AffineTransform toWorld_;
    // The rotation whose cosine and sine are kept, so that moves and scales need no trigonometry.
    mutable float trigRotation_ = 0.0f;
    mutable float cosine_ = 1.0f;
    mutable float sine_ = 0.0f;
    mutable bool toParentStale_ = true;
    mutable bool toWorldStale_ = true;

    NodeBody* physicsBody_ = nullptr;
    void* userData_ = nullptr;
};

}  // namespace engine
