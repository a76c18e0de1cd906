#pragma once

#include "Classes/Items/Surprise.h"

// Spikes on a platform that break after a number of victims ("Trap_P1").
class Surprise_Thorn : public Surprise {
  public:
    static constexpr int _TAG = 16;
    static constexpr int _SOUND_INDEX = 18;

    Surprise_Thorn() { setTag(_TAG); }

    bool Init() override;
    // In play: the hits are counted afresh, shown, "General" looping. Ended: paused, hidden.
    void UpdateAnim() override;
    // Sends the role to heaven and uses up one hit; the last hit ends the thorn.
    void OnRoleHit(Role* poRole) override;

    unsigned char GetHitsLeft() const { return _ucHitsLeft; }
    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }

  private:
    unsigned char _ucHitsLeft = 0;
    engine::Node* _poFigure = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
};
