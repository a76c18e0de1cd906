/*
 * Gives DeadAnim a tag and set-up for the electric death.
 */
#pragma once

#include "Classes/Items/DeadAnim.h"

// A role electrocuted.
class DeadAnim_Electric : public DeadAnim {
  public:
    static constexpr int _TAG = 3002;

    DeadAnim_Electric();
    bool Init() override;
};
