/*
 * Turns a node linearly from the angle it has at the start, either by a relative amount or to an
 * absolute angle.
 */
#include "engine/actions/Rotate.h"

#include "engine/core/Create.h"
#include "engine/scene/Node.h"

namespace engine {

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return create(duration_, degrees_);
}
RotateBy* RotateBy::reverse() const {
    return create(duration_, -degrees_);
}

void RotateBy::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // From 30 by 90 degrees, t = 0.5 gives 75.
    if (target_)
        target_->setRotation(start_ + degrees_ * t);
}

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo* RotateTo::clone() const {
    return create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    // Follows the plain numeric difference, not the shortest way round: from 350 to 10 it turns by
    // -340 and passes 180 at the halfway point.
    if (target_)
        target_->setRotation(start_ + (end_ - start_) * t);
}

}  // namespace engine
