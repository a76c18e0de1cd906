/*
 * Tags the node and loads the fire death animation's file.
 */
#include "Classes/Items/DeadAnim_Fire.h"

DeadAnim_Fire::DeadAnim_Fire() {
    setTag(_TAG);
}

bool DeadAnim_Fire::Init() {
    return InitWithFile(CSB_DEAD_FIRE);
}
