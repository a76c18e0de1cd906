/*
 * Keeps one list of reference-counted listeners per key and calls it synchronously, putting off
 * insertions and erasures while a dispatch is running. Adding goes through registerListener(),
 * which files the listener at once or parks it in pendingAdditions_; removing clears registered_
 * and leaves the entry to applyPendingChanges(). beginDispatch() and endDispatch() come in pairs,
 * because dispatchDepth_ decides whether the lists may change, and the outermost end applies what
 * has gathered. Scene-graph listeners are put in order when an outermost dispatch starts, from a
 * draw-order table cached until the root or the tree version changes.
 */
#include "engine/scene/EventDispatcher.h"

#include <algorithm>
#include <cassert>
#include <unordered_map>

#include "engine/events/EventListenerTouchAllAtOnce.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Climbs the parent links, so the cost follows the depth of the node, not the size of the
// ancestor's subtree. The links must still be in place: a detached node no longer counts as a
// descendant of its former parent.
bool isDescendantOrSelf(const Node* node, const Node* ancestor) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (n == ancestor)
            return true;
    }
    return false;
}

// A fixed-priority listener has no node and so matches no target, which keeps it out of node-wide
// pause, resume and removal.
bool matchesTarget(const EventListener* listener, const Node* node, bool recursive) {
    const Node* owner = listener->getAssociatedNode();
    if (!owner)
        return false;
    return recursive ? isDescendantOrSelf(owner, node) : owner == node;
}

// Fixed order between two listeners of the fixed-priority bands; scene-graph listeners are
// placed between the negative and the positive band.
int band(const EventListener* listener) {
    if (listener->getAssociatedNode())
        return 1;
    // Priority -5 gives 0 and priority 1 gives 2, on either side of the 1 that node listeners get.
    return listener->getFixedPriority() < 0 ? 0 : 2;
}

// Numbers a subtree in the order Node::visit() draws it. A node with children at z-order -1 and 0
// gives the first child 0, itself 1 and the second child 2. The two must stay in step, or a touch
// would reach a covered node before the one on top. Visibility is not looked at, so hidden nodes
// get a number too.
void assignDrawOrder(const Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    const auto& children = node->getChildren();
    std::size_t i = 0;
    // The children come sorted by z-order, so the first one at 0 or above ends the negative group,
    // and i carries on from there below.
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i) {
        assignDrawOrder(children[i], order, next);
    }
    order[node] = next++;
    for (; i < children.size(); ++i)
        assignDrawOrder(children[i], order, next);
}

}  // namespace

EventDispatcher::~EventDispatcher() {
    for (auto& [key, listeners] : listeners_) {
        for (EventListener* listener : listeners)
            listener->release();
    }
    // A listener removed and added again during a dispatch can be in both containers. Each entry
    // has its own reference, so each is released.
    for (EventListener* listener : pendingAdditions_)
        listener->release();
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    assert(listener && !listener->registered_ && "a listener can be added once only");
    assert(priority != 0 && "fixed priority 0 is reserved for scene-graph listeners");
    listener->fixedPriority_ = priority;
    listener->node_ = nullptr;
    registerListener(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    assert(listener && node && !listener->registered_ && "a listener can be added once only");
    listener->fixedPriority_ = 0;
    // A bare pointer that keeps no reference to the node; the Node destructor asks for the removal
    // of the listeners tied to it.
    listener->node_ = node;
    // The listener starts with the node's present state, because the node reports later changes
    // only. One added while the node is off stage starts paused and is woken by the resume() at
    // the end of Node::onEnter().
    listener->paused_ = !node->isRunning() || node->isPaused();
    registerListener(listener);
}

void EventDispatcher::registerListener(EventListener* listener) {
    // The nodes listeners are tied to only grow here (removals build them again when next
    // asked), so adding listeners one by one stays as cheap as it was.
    if (listener->node_ && listenerNodesBuilt_) {
        listenerNodes_.insert(std::upper_bound(listenerNodes_.begin(), listenerNodes_.end(),
                                               listener->node_, std::less<const Node*>()),
                              listener->node_);
    }
    listener->registered_ = true;
    // Each registration takes a larger number, so a listener removed and added again goes behind
    // the others of equal priority.
    listener->sequence_ = nextSequence_++;
    // This reference belongs to the new entry, not to the listener as a whole: whatever drops an
    // entry releases once for it.
    listener->retain();
    // Inserting now could shift entries under a loop that walks the same vector by index, so the
    // listener waits until the outermost dispatch has ended.
    if (dispatchDepth_ > 0) {
        listener->pending_ = true;
        pendingAdditions_.push_back(listener);
    } else {
        insertListener(listener);
    }
}

EventListenerCustom* EventDispatcher::addCustomEventListener(
    const std::string& eventName, EventListenerCustom::Callback callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

// Finds the place by binary search, so the list must already be in band order. With fixed
// priorities -3, 1 and 2 in the list, a new listener of priority 1 passes the older 1, whose
// sequence is lower, and stops before the 2.
void EventDispatcher::insertListener(EventListener* listener) {
    auto& listeners = listeners_[listener->getListenerKey()];
    auto position =
        std::upper_bound(listeners.begin(), listeners.end(), listener,
                         [](const EventListener* a, const EventListener* b) {
                             int bandA = band(a), bandB = band(b);
                             if (bandA != bandB)
                                 return bandA < bandB;
                             // Node listeners are filed by sequence alone;
                             // sortSceneGraphListeners() puts them in draw order when a dispatch
                             // needs it.
                             if (bandA != 1 && a->getFixedPriority() != b->getFixedPriority()) {
                                 return a->getFixedPriority() < b->getFixedPriority();
                             }
                             return a->sequence_ < b->sequence_;
                         });
    listeners.insert(position, listener);
}

// Changes flags and no list, so callers may use it while looping over the entries. The entry and
// its reference stay until applyPendingChanges() runs outside a dispatch; a second call for the
// same listener does nothing.
void EventDispatcher::unregister(EventListener* listener) {
    if (!listener->registered_)
        return;
    listener->registered_ = false;
    hasRemovals_ = true;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (listener)
        unregister(listener);
    applyPendingChanges();
}

// Gathers the tied nodes once and then answers by binary search; a node with several listeners
// appears several times, which does not disturb it. A yes may be out of date while removed
// listeners wait to be dropped, and costs the caller a needless scan. A no can be relied on to
// skip the scan.
bool EventDispatcher::hasListenerTiedTo(const Node* node) {
    if (!listenerNodesBuilt_) {
        listenerNodes_.clear();
        for (auto& [key, listeners] : listeners_) {
            for (const EventListener* listener : listeners) {
                if (listener->getAssociatedNode())
                    listenerNodes_.push_back(listener->getAssociatedNode());
            }
        }
        for (const EventListener* listener : pendingAdditions_) {
            if (listener->getAssociatedNode())
                listenerNodes_.push_back(listener->getAssociatedNode());
        }
        // std::less orders pointers to unrelated objects, which plain < does not promise.
        // Insertion in registerListener() and the search below must use the same order.
        std::sort(listenerNodes_.begin(), listenerNodes_.end(), std::less<const Node*>());
        listenerNodesBuilt_ = true;
    }
    return std::binary_search(listenerNodes_.begin(), listenerNodes_.end(), node,
                              std::less<const Node*>());
}

void EventDispatcher::removeEventListenersForTarget(const Node* node, bool recursive) {
    // Every node that enters, leaves or is cleaned up asks; most have no listener of their own.
    if (!recursive && !hasListenerTiedTo(node)) {
        applyPendingChanges();
        return;
    }
    // A recursive request cannot use the node index, which answers for one exact node, so it
    // compares the owner of each listener with the subtree.
    for (auto& [key, listeners] : listeners_) {
        for (EventListener* listener : listeners) {
            if (matchesTarget(listener, node, recursive))
                unregister(listener);
        }
    }
    for (EventListener* listener : pendingAdditions_) {
        if (matchesTarget(listener, node, recursive))
            unregister(listener);
    }
    applyPendingChanges();
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    auto it = listeners_.find(eventName);
    if (it != listeners_.end()) {
        for (EventListener* listener : it->second)
            unregister(listener);
    }
    // Pending listeners are not filed by key yet, so the name is compared one by one.
    for (EventListener* listener : pendingAdditions_) {
        if (listener->getListenerKey() == eventName)
            unregister(listener);
    }
    applyPendingChanges();
}

void EventDispatcher::removeAllEventListeners() {
    for (auto& [key, listeners] : listeners_) {
        for (EventListener* listener : listeners)
            unregister(listener);
    }
    for (EventListener* listener : pendingAdditions_)
        unregister(listener);
    applyPendingChanges();
}

// Sets a flag and moves no entry, so it need not wait for a running dispatch to end. Pending
// listeners are included; otherwise one added and then paused in the same dispatch would be filed
// with the old flag.
void EventDispatcher::setPausedForTarget(const Node* node, bool recursive, bool paused) {
    if (!recursive && !hasListenerTiedTo(node))
        return;
    for (auto& [key, listeners] : listeners_) {
        for (EventListener* listener : listeners) {
            if (matchesTarget(listener, node, recursive))
                listener->paused_ = paused;
        }
    }
    for (EventListener* listener : pendingAdditions_) {
        if (matchesTarget(listener, node, recursive))
            listener->paused_ = paused;
    }
}

void EventDispatcher::pauseEventListenersForTarget(const Node* node, bool recursive) {
    setPausedForTarget(node, recursive, true);
}

void EventDispatcher::resumeEventListenersForTarget(const Node* node, bool recursive) {
    setPausedForTarget(node, recursive, false);
}

// Raises the depth even when the key has no listeners, so endDispatch() has to follow a null
// result as well. The returned pointer survives nested dispatches because no list is inserted,
// erased or resized until the depth is back at 0.
std::vector<EventListener*>* EventDispatcher::beginDispatch(std::string_view key) {
    ++dispatchDepth_;
    auto it = listeners_.find(key);
    if (it == listeners_.end())
        return nullptr;
    // Only the outermost dispatch may reorder: an inner one must not move entries under it.
    if (dispatchDepth_ == 1)
        sortSceneGraphListeners(it->second);
    return &it->second;
}

// With two nested dispatches, the inner end takes the depth from 2 to 1 and the pending changes
// stay put; the outer end reaches 0 and they are made.
void EventDispatcher::endDispatch() {
    if (dispatchDepth_ > 0)
        --dispatchDepth_;
    applyPendingChanges();
}

void EventDispatcher::applyPendingChanges() {
    if (dispatchDepth_ > 0)
        return;
    if (hasRemovals_) {
        hasRemovals_ = false;
        listenerNodesBuilt_ = false;
        for (auto it = listeners_.begin(); it != listeners_.end();) {
            auto& listeners = it->second;
            // The stable partition keeps the survivors in dispatch order and leaves the removed
            // pointers intact behind them for release(); std::remove_if would leave unspecified
            // values there.
            auto kept = std::stable_partition(listeners.begin(), listeners.end(),
                                              [](EventListener* l) { return l->registered_; });
            for (auto dropped = kept; dropped != listeners.end(); ++dropped)
                (*dropped)->release();
            listeners.erase(kept, listeners.end());
            // An empty list goes together with its key, so names nobody listens to any more do not
            // pile up in the map.
            it = listeners.empty() ? listeners_.erase(it) : std::next(it);
        }
    }
    if (!pendingAdditions_.empty()) {
        std::vector<EventListener*> additions;
        additions.swap(pendingAdditions_);
        for (EventListener* listener : additions) {
            listener->pending_ = false;
            // Removed again before it could be filed, so just the reference taken by
            // registerListener() has to go.
            if (!listener->registered_) {
                listener->release();
                continue;
            }
            // Removed and added again during the dispatch: the old entry was kept because the
            // listener is registered again; it gives way to the new one (and its reference).
            auto found = listeners_.find(listener->getListenerKey());
            if (found != listeners_.end()) {
                auto& listeners = found->second;
                auto old = std::find(listeners.begin(), listeners.end(), listener);
                if (old != listeners.end()) {
                    listeners.erase(old);
                    listener->release();
                }
            }
            insertListener(listener);
        }
    }
}

// The table holds as long as the root and the tree version are the ones it was built for. A null
// root gives an empty table, and all scene-graph listeners then share the same place.
const std::unordered_map<const Node*, int>& EventDispatcher::drawOrder() {
    const Node* root = sceneRoot_;
    if (drawOrderBuilt_ && root == drawOrderRoot_ &&
        Node::getTreeVersion() == drawOrderTreeVersion_) {
        return drawOrder_;
    }
    drawOrder_.clear();
    int next = 0;
    if (root)
        assignDrawOrder(root, drawOrder_, next);
    drawOrderRoot_ = root;
    // Read after the walk: sorting children on the way does not change the tree.
    drawOrderTreeVersion_ = Node::getTreeVersion();
    drawOrderBuilt_ = true;
    return drawOrder_;
}

// Sorts just the slice of node listeners, which insertListener() keeps as one block between the
// two fixed bands.
void EventDispatcher::sortSceneGraphListeners(std::vector<EventListener*>& listeners) {
    auto first = std::find_if(listeners.begin(), listeners.end(),
                              [](const EventListener* l) { return band(l) == 1; });
    if (first == listeners.end())
        return;
    auto last =
        std::find_if(first, listeners.end(), [](const EventListener* l) { return band(l) != 1; });
    const auto& order = drawOrder();
    // A node missing from the table gets -1, below the lowest real place of 0, and so sorts behind
    // the whole scene.
    auto placeOf = [&order](const EventListener* listener) {
        auto found = order.find(listener->getAssociatedNode());
        return found == order.end() ? -1 : found->second;
    };
    // Places 0, 2 and 1 come out as 2, 1, 0. Listeners on one node compare equal, and the stable
    // sort leaves them in the order they had.
    auto onTop = [&placeOf](const EventListener* a, const EventListener* b) {
        return placeOf(a) > placeOf(b);  // drawn last is on top, so it hears first
    };
    // Usually nothing moved since the last dispatch: one pass confirms the order.
    if (!std::is_sorted(first, last, onTop))
        std::stable_sort(first, last, onTop);
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* userData) {
    // The event lives in this stack frame, so a callback must not keep its address after
    // returning.
    EventCustom event(eventName, userData);
    forEachListener(eventName, [&event](EventListener* listener) {
        static_cast<EventListenerCustom*>(listener)->invoke(&event);
        return true;
    });
}

// A listener earns the later phases of a touch by returning true from onTouchBegan; the touch is
// then noted in claimedTouches_, and moves, ends and cancels go to claimants only. A swallowing
// listener that takes part in a phase stops the loop and tells the caller through swallowed.
void EventDispatcher::dispatchTouchOneByOne(TouchPhase phase, Touch* touch, bool& swallowed) {
    forEachListener(EventListenerTouchOneByOne::kListenerKey, [&](EventListener* base) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(base);
        auto& claimed = listener->claimedTouches_;
        if (phase == TouchPhase::Began) {
            if (!listener->onTouchBegan || !listener->onTouchBegan(touch))
                return true;
            // onTouchBegan may have removed this very listener, which then must not claim a touch
            // whose later phases it will not hear.
            if (listener->isRegistered())
                claimed.push_back(touch);
        } else {
            auto it = std::find(claimed.begin(), claimed.end(), touch);
            if (it == claimed.end())
                return true;
            // Erased before the handler runs, because a handler may dispatch touches itself and
            // change the claimed list, which would invalidate the iterator.
            if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
                claimed.erase(it);
            auto& handler = phase == TouchPhase::Moved   ? listener->onTouchMoved
                            : phase == TouchPhase::Ended ? listener->onTouchEnded
                                                         : listener->onTouchCancelled;
            if (handler)
                handler(touch);
        }
        if (listener->isSwallowTouches()) {
            swallowed = true;
            return false;
        }
        return true;
    });
    if (phase == TouchPhase::Ended || phase == TouchPhase::Cancelled)
        forgetTouch(touch);
}

void EventDispatcher::forgetTouch(const Touch* touch) {
    // A listener that was paused or disabled when its touch ended never heard the end; the
    // finished touch must not stay claimed, or a later touch at the same address would reach
    // it without a began.
    auto forget = [touch](EventListener* base) {
        // pendingAdditions_ mixes listeners of different kinds, so the kind is checked before the
        // cast.
        if (base->getKind() != EventListener::Kind::TouchOneByOne)
            return;
        auto& claimed = static_cast<EventListenerTouchOneByOne*>(base)->claimedTouches_;
        claimed.erase(std::remove(claimed.begin(), claimed.end(), touch), claimed.end());
    };
    auto it = listeners_.find(EventListenerTouchOneByOne::kListenerKey);
    if (it != listeners_.end())
        std::for_each(it->second.begin(), it->second.end(), forget);
    std::for_each(pendingAdditions_.begin(), pendingAdditions_.end(), forget);
}

// Sends touches singly through the one-by-one listeners, in input order, and passes on as one
// batch what was not swallowed. With touches A, B and C and B swallowed, the all-at-once handlers
// get A and C together; with all three swallowed they are not called.
void EventDispatcher::dispatchTouches(TouchPhase phase, const std::vector<Touch*>& touches) {
    std::vector<Touch*> remaining;
    for (Touch* touch : touches) {
        bool swallowed = false;
        dispatchTouchOneByOne(phase, touch, swallowed);
        if (!swallowed)
            remaining.push_back(touch);
    }
    if (remaining.empty())
        return;
    forEachListener(EventListenerTouchAllAtOnce::kListenerKey, [&](EventListener* base) {
        auto* listener = static_cast<EventListenerTouchAllAtOnce*>(base);
        auto& handler = phase == TouchPhase::Began   ? listener->onTouchesBegan
                        : phase == TouchPhase::Moved ? listener->onTouchesMoved
                        : phase == TouchPhase::Ended ? listener->onTouchesEnded
                                                     : listener->onTouchesCancelled;
        if (handler)
            handler(remaining);
        return true;
    });
}

std::size_t EventDispatcher::getListenerCount(std::string_view key) const {
    std::size_t count = 0;
    auto it = listeners_.find(key);
    if (it != listeners_.end()) {
        // A listener removed and added again during a dispatch still has its old entry here;
        // pending_ leaves it out, and the loop over pending additions counts it instead.
        for (const EventListener* listener : it->second)
            count += listener->registered_ && !listener->pending_ ? 1 : 0;
    }
    for (const EventListener* listener : pendingAdditions_) {
        if (listener->registered_ && listener->getListenerKey() == key)
            ++count;
    }
    return count;
}

}  // namespace engine
