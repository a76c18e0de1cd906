/*
 * Calls the stored function at the first update after a start, whatever the progress.
 */
#include "engine/actions/CallFunc.h"

#include "engine/core/Create.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

void CallFunc::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    called_ = false;
}

void CallFunc::update(float) {
    if (called_ || !function_)
        return;
    // Set first, so a nested update cannot call again.
    called_ = true;
    function_();
}

}  // namespace engine
