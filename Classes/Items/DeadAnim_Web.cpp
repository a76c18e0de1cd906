/*
 * Tags the node and loads the web death animation's file.
 */
#include "Classes/Items/DeadAnim_Web.h"

DeadAnim_Web::DeadAnim_Web() {
    setTag(_TAG);
}

bool DeadAnim_Web::Init() {
    return InitWithFile(CSB_DEAD_WEB);
}
