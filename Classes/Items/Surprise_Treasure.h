#pragma once

#include "Classes/Items/Surprise_Origin.h"

// The theme's treasure: the leader that touches it brings one of the theme's two treasure
// roles into the team, and the player owns that role from then on.
class Surprise_Treasure : public Surprise_Origin {
  public:
    static constexpr int _TAG = 15;

    // Null (logged) when the set-up fails.
    static Surprise_Treasure* create(const OriginData* poData);

    // Like a partner's, without the scaling.
    bool Init() override;
    void OnRoleHit(Role* poRole) override;

  protected:
    Surprise_Treasure() { setTag(_TAG); }
};
