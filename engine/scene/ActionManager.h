#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node. Holds one reference to each running action; a finished or
// stopped action is released. Safe against changes made by the actions themselves.
class ActionManager {
  public:
    ActionManager() = default;
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;
    ~ActionManager();

    // An action runs on one node at a time; run a clone on another.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(const Node* target);
    void removeActionByTag(int tag, const Node* target);
    void removeAll();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActions(const Node* target) const;

    void pauseTarget(const Node* target);
    void resumeTarget(const Node* target);

    void update(float dt);

  private:
    // One node's actions in the order they started. A stopped action leaves an empty slot until
    // the next tidy-up, so that indices held by the actions stay valid meanwhile.
    struct TargetActions {
        const Node* target = nullptr;
        std::vector<Action*> actions;
        std::size_t running = 0;
        bool paused = false;
        // All its actions were removed at once: it no longer answers for its node.
        bool dropped = false;
    };

    TargetActions* find(const Node* target) const;
    void detach(TargetActions& entry, std::size_t index);
    // After an update: drops emptied and dropped targets and closes the empty slots, one pass
    // for everything removed since the last one.
    void tidy();

    static constexpr std::size_t kActionsPerTarget = 4;
    using Map = std::unordered_map<const Node*, TargetActions*>;
    // Takes the target out of the map, keeping its node for the next target.
    void forget(Map::iterator it);

    Map byTarget_;
    std::vector<Map::node_type> spareKeys_;
    // Actions being stopped by removeAllActionsFromTarget (nested calls stack theirs above).
    std::vector<Action*> stopping_;
    // Update order: targets in the order they got their first action.
    std::vector<std::unique_ptr<TargetActions>> order_;
    std::vector<std::unique_ptr<TargetActions>> spare_;
    // Nesting depth of update(): slots close only once the outermost one ends.
    int updating_ = 0;
    bool untidy_ = false;
};

}  // namespace engine
