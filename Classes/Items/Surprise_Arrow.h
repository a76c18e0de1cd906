#pragma once

#include <vector>

#include "Classes/Items/Surprise.h"
#include "engine/math/Vec2.h"

namespace engine {
class ClippingRectangleNode;
}

// A launcher on a pillar that shoots an arrow across the screen on the laser's duty cycle. Each
// arrow (a figure child tagged 3000) takes at most one role per flight and pushes it sideways
// with "Trap_P2" points per second; the flying picture (tag 3001) is clipped so that it shows
// only once it has left the launcher.
class Surprise_Arrow : public Surprise {
  public:
    static constexpr int _TAG = 22;
    static constexpr int _SOUND_INDEX = 22;
    static constexpr int _FLYING_PART_TAG = 3001;
    // Where the flight shows, in the launcher's space: from the launcher's mouth, one screen
    // wide.
    static constexpr float _CLIP_X = 36.0f;
    static constexpr float _CLIP_Y = -65.0f;
    static constexpr float _CLIP_HEIGHT = 130.0f;

    Surprise_Arrow() { setTag(_TAG); }

    bool Init() override;
    // In play: facing the screen centre (push and clipping follow), shown, the duty cycle
    // started. Ended: paused, hidden.
    void UpdateAnim() override;
    void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) override;
    // Every arrow's body is armed and the flight sounds.
    void OnActive();
    // One period of waiting; an arrow that hit nobody stays armed.
    void OnInactive();
    void update(float fDt) override;

    const engine::Vec2& GetPushVelocity() const { return _oPushVelocity; }
    engine::ClippingRectangleNode* GetClipping() const { return _poClipping; }
    const std::vector<engine::PhysicsBody*>& GetArrowBodies() const { return _vecBodies; }
    engine::Timeline* GetTimeline() const { return _poTimeline.get(); }
    float GetPeriod() const { return _fPeriod; }

  private:
    engine::Node* _poFigure = nullptr;
    engine::RefPtr<engine::Timeline> _poTimeline;
    float _fPeriod = 0.0f;
    engine::Vec2 _oPushVelocity;
    engine::ClippingRectangleNode* _poClipping = nullptr;
    std::vector<engine::PhysicsBody*> _vecBodies;
};
