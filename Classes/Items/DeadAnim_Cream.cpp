/*
 * Gives the shared DeadAnim behaviour its cream layout file and tag.
 */
#include "Classes/Items/DeadAnim_Cream.h"

DeadAnim_Cream::DeadAnim_Cream() {
    setTag(_TAG);
}

bool DeadAnim_Cream::Init() {
    return InitWithFile(CSB_DEAD_CREAM);
}
