#pragma once

#include "Classes/Items/Surprise.h"

// A burst of fire from a pillar towards the middle of the screen, on the same duty cycle as the
// laser; the flame's body sits on the figure's child tagged 3000.
class Surprise_FlameThrower : public Surprise {
  public:
    static constexpr int _TAG = 20;
    static constexpr int _SOUND_INDEX = 23;

    Surprise_FlameThrower() { setTag(_TAG); }

    bool Init() override;
    // In play: facing the screen centre, shown, the duty cycle started. Ended: paused, hidden.
    void UpdateAnim() override;
    void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) override;
    void OnActive();
    void OnInactive();
    void update(float fDt) override;

    engine::PhysicsBody* GetFlameBody() const { return _poFlameBody; }
    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }
    float GetPeriod() const { return _fPeriod; }

  private:
    engine::Node* _poFigure = nullptr;
    engine::PhysicsBody* _poFlameBody = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
    float _fPeriod = 0.0f;
};
