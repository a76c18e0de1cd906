/*
 * Gives DeadAnim a tag and set-up for the fire death.
 */
#pragma once

#include "Classes/Items/DeadAnim.h"

// A role burnt.
class DeadAnim_Fire : public DeadAnim {
  public:
    static constexpr int _TAG = 3001;

    DeadAnim_Fire();
    bool Init() override;
};
