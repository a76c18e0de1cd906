#pragma once

#include "Classes/Items/DeadAnim.h"

// A role covered in cream.
class DeadAnim_Cream : public DeadAnim {
  public:
    static constexpr int _TAG = 3003;

    DeadAnim_Cream();
    bool Init() override;
};
