/*
 * Creates a pause, which is nothing but a duration.
 */
#include "engine/actions/Delay.h"

#include "engine/core/Create.h"

namespace engine {

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

}  // namespace engine
