#pragma once

#include "Classes/Items/Surprise.h"

// A ghost by a pillar: it shows up after a random part of its period ("Trap_P1" ms), stays, and
// carries off the first role it touches (its hands, the figure's child tagged 3000, hold it).
class Surprise_Ghost : public Surprise {
  public:
    static constexpr int _TAG = 21;
    static constexpr int _SOUND_APPEAR = 25;
    static constexpr int _SOUND_CATCH = 26;

    Surprise_Ghost() { setTag(_TAG); }

    bool Init() override;
    // In play: facing the screen centre, hidden, "General" looping after its wait. Ended:
    // paused, hidden, back at (0, 0), and any role it still carries is gone with it.
    void UpdateAnim() override;
    void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) override;
    // The wait ended: the ghost shows up and can catch.
    void OnActive();

    engine::PhysicsBody* GetCatchBody() const { return _poCatchBody; }
    engine::Node* GetCatchNode() const;
    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }
    float GetPeriod() const { return _fPeriod; }

  private:
    // Removes every role still below the catching node.
    void DropCaptives();

    engine::Node* _poFigure = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
    float _fPeriod = 0.0f;
    engine::PhysicsBody* _poCatchBody = nullptr;
};
