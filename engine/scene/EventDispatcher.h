#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/events/EventListenerCustom.h"
#include "engine/events/Touch.h"

namespace engine {

class Node;

// Delivers custom events, touches and other listener kinds synchronously.
//
// Order within one key: fixed priorities below 0, then scene-graph listeners (top-most drawn
// node first), then fixed priorities above 0; equal fixed priorities run in registration order.
// Listeners added during a dispatch are first called by the next dispatch; a listener removed
// during a dispatch is not called again (its owner may be gone) and is dropped after it.
class EventDispatcher {
  public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher();

    // The dispatcher keeps a reference. `priority` must not be 0 (reserved for the scene graph).
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // Ordered by the node's draw order; paused and resumed with the node, removed on its clean-up.
    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // Shorthand: a custom listener with fixed priority 1. Returns the listener (not retained
    // for the caller).
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                EventListenerCustom::Callback callback);

    // Removed listeners are not called again; the dispatcher drops its reference at once, or
    // after the running dispatch. `recursive` also takes listeners of the node's descendants.
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(const Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();

    // Scene-graph listeners of `node` (and, with `recursive`, its descendants); nodes call these
    // from pause() and resume().
    void pauseEventListenersForTarget(const Node* node, bool recursive = false);
    void resumeEventListenersForTarget(const Node* node, bool recursive = false);

    // Calls the listeners of `eventName` now; `userData` is passed through, not owned.
    void dispatchCustomEvent(const std::string& eventName, void* userData = nullptr);
    // Routes one phase of touches through one-by-one then all-at-once listeners.
    void dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches);

    // Calls `visit(listener)` for every active listener of `key` in dispatch order, stopping when
    // it returns false. The other listener kinds (physics contacts) dispatch through this.
    template <typename Visit>
    void forEachListener(std::string_view key, Visit&& visit) {
        std::vector<EventListener*>* listeners = beginDispatch(key);
        if (listeners) {
            for (std::size_t i = 0; i < listeners->size(); ++i) {
                EventListener* listener = (*listeners)[i];
                if (!listener->isActive())
                    continue;
                if (!visit(listener))
                    break;
            }
        }
        endDispatch();
    }

    // Scene-graph listeners are ordered by their nodes' draw order under this root (the running
    // scene; the director hands it over as scenes change). Nodes outside it hear last. Not owned.
    void setSceneRoot(const Node* root) { sceneRoot_ = root; }
    const Node* getSceneRoot() const { return sceneRoot_; }

    bool isDispatching() const { return dispatchDepth_ > 0; }
    // Registered listeners of one key, pending additions included.
    std::size_t getListenerCount(std::string_view key) const;

  private:
    std::vector<EventListener*>* beginDispatch(std::string_view key);
    void endDispatch();
    // Drops removed listeners and inserts pending ones, unless a dispatch is running.
    void applyPendingChanges();
    // Retains the listener and files it now, or after the running dispatch.
    void registerListener(EventListener* listener);
    void insertListener(EventListener* listener);
    void sortSceneGraphListeners(std::vector<EventListener*>& listeners);
    // The running scene's nodes in draw order, built again only after the tree changed.
    const std::unordered_map<const Node*, int>& drawOrder();
    void unregister(EventListener* listener);
    void setPausedForTarget(const Node* node, bool recursive, bool paused);
    // Whether a listed or pending listener is tied to exactly this node.
    bool hasListenerTiedTo(const Node* node);
    void dispatchTouchOneByOne(TouchPhase phase, Touch* touch, bool& swallowed);
    // Drops an ended or cancelled touch from every one-by-one listener's claimed touches.
    void forgetTouch(const Touch* touch);

    using ListenerMap = std::map<std::string, std::vector<EventListener*>, std::less<>>;
    ListenerMap listeners_;
    std::vector<EventListener*> pendingAdditions_;
    const Node* sceneRoot_ = nullptr;
    int dispatchDepth_ = 0;
    bool hasRemovals_ = false;
    unsigned long nextSequence_ = 0;

    // The nodes listeners are tied to, sorted (at least those: a listener's node that may have
    // changed stays until the next build); built again after listeners were dropped.
    std::vector<const Node*> listenerNodes_;
    bool listenerNodesBuilt_ = false;

    std::unordered_map<const Node*, int> drawOrder_;
    const Node* drawOrderRoot_ = nullptr;
    std::uint64_t drawOrderTreeVersion_ = 0;
    bool drawOrderBuilt_ = false;
};

}  // namespace engine
