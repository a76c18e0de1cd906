/*
 * Sets the position from a recorded start plus a share of an offset, so updates do not accumulate
 * error.
 */
#include "engine/actions/Move.h"

#include "engine/core/Create.h"
#include "engine/scene/Node.h"

namespace engine {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const {
    return create(duration_, delta_);
}
MoveBy* MoveBy::reverse() const {
    return create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Read anew at each start, so repeated rounds add up.
    start_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (target_)
        target_->setPosition(start_ + delta_ * t);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo* MoveTo::clone() const {
    return create(duration_, end_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Needs start_ from the base call first: from x = 10 to 30 the offset is 20, and t = 0.5 gives
    // 20.
    delta_ = end_ - start_;
}

}  // namespace engine
