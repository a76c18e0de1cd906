/*
 * Tags the node and loads the electric death animation's file.
 */
#include "Classes/Items/DeadAnim_Electric.h"

DeadAnim_Electric::DeadAnim_Electric() {
    setTag(_TAG);
}

bool DeadAnim_Electric::Init() {
    return InitWithFile(CSB_DEAD_ELECTRIC);
}
