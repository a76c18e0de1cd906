#pragma once

#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Runs the actions of every node. Holds one reference to each running action; a finished or
// stopped action is released. Safe against changes made by the actions themselves.
class ActionManager {
  public:
    ~ActionManager();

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
    struct TargetActions {
        std::vector<Action*> actions;
        bool paused = false;
    };
    void detach(TargetActions& entry, std::size_t index);

    std::unordered_map<const Node*, TargetActions> targets_;
    std::vector<const Node*> updateOrder_;
    std::vector<const Node*> orderScratch_;
    std::vector<Action*> stepping_;
};

}  // namespace engine
