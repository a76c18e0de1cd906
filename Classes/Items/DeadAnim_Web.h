#pragma once

#include "Classes/Items/DeadAnim.h"

// A role caught in a web.
class DeadAnim_Web : public DeadAnim {
  public:
    static constexpr int _TAG = 3004;

    DeadAnim_Web();
    bool Init() override;
};
