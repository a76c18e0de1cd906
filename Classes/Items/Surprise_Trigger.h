#pragma once

#include "Classes/Items/Surprise.h"

// A plate on a platform that, once stepped on, fires a beam across the whole screen
// ("Trap_P1" above the plate, "Trap_P2" thick): one pass of warning ("Ready"), one deadly pass
// ("Start"), one pass retracting ("leave"); then it stays spent until it is ended.
class Surprise_Trigger : public Surprise {
  public:
    static constexpr int _TAG = 18;
    static constexpr int _SOUND_SWITCH = 20;
    static constexpr int _SOUND_BEAM = 21;

    Surprise_Trigger() { setTag(_TAG); }

    bool Init() override;
    // In play: the sequence reset, the plate live and looping, the beam hidden and harmless.
    void UpdateAnim() override;
    // The plate: starts the sequence, once per placement.
    void OnRoleHit(Role* poRole) override;
    // The beam.
    void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) override;
    // Advances the sequence (the plate touch, then the end of each beam pass).
    void UpdateState();

    signed char GetState() const { return _cState; }
    engine::Node* GetBeam() const { return _poBeam; }
    engine::PhysicsBody* GetBeamBody() const { return _poBeamBody; }
    engine::Timeline* GetPlateTimeline() const { return _poPlateTimeline.get(); }
    engine::Timeline* GetBeamTimeline() const { return _poBeamTimeline.get(); }

  private:
    engine::Node* _poPlate = nullptr;
    engine::Node* _poBeam = nullptr;
    engine::RefPtr<engine::Timeline> _poPlateTimeline;
    engine::RefPtr<engine::Timeline> _poBeamTimeline;
    engine::PhysicsBody* _poBeamBody = nullptr;
    signed char _cState = 0;
};
