#pragma once

#include "Classes/Items/Surprise.h"

// A beam across the whole screen width between two pillars: deadly during each run of its
// "Start" animation, harmless for one period ("Trap_P1" ms) between runs, with a random phase
// per placement.
class Surprise_Laser : public Surprise {
  public:
    static constexpr int _TAG = 19;
    static constexpr int _SOUND_INDEX = 21;

    Surprise_Laser() { setTag(_TAG); }

    bool Init() override;
    // In play: centred on the screen, shown, the duty cycle started. Ended: paused, hidden.
    void UpdateAnim() override;
    void OnRoleHit(Role* poRole) override;
    // The freeze ended: the beam turns deadly.
    void OnActive();
    // The beam's run ended: harmless for one period.
    void OnInactive();
    // Shows the warning child shortly before the beam turns deadly.
    void update(float fDt) override;

    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }
    float GetPeriod() const { return _fPeriod; }

  private:
    engine::Node* _poFigure = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
    float _fPeriod = 0.0f;
};
