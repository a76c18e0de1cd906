#include "engine/actions/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float) {
    if (called_ || !function_)
        return;
    called_ = true;
    function_();
}

}  // namespace engine
