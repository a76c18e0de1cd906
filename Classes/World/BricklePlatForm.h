#pragma once

#include "Classes/World/WalkArea.h"
#include "engine/math/Vec2.h"

// A crumbling brick: falls away a fixed time after the leader first lands on it and is back
// in place, solid and armed, when its segment is played again.
class BricklePlatForm : public WalkArea {
  public:
    static constexpr int _TAG = 13;
    static constexpr float _BRICK_WIDTH = 59.0f;
    // Scheduler key of the fall.
    static const char* const _FALL_KEY;

    explicit BricklePlatForm(int iFloorIndex);
    // Takes the marker's first child that is not already a platform as the brick.
    bool Init(engine::Node* poMarker) override;
    // The first landing while armed raises the level and starts the fall delay.
    void OnLeaderHit(Role* poRole) override;
    // Back home, solid and armed.
    void Play(int iSegmentLevel) override;
    // Body off, fall cancelled, still.
    void Done() override;
    void onExit() override;
    // The fall: gravity on, touches nothing.
    void OnTrick(float fDelta);

    bool IsArmed() const { return _bArmed; }
    const engine::Vec2& GetHomePosition() const { return _oHomePosition; }

  private:
    engine::Vec2 _oHomePosition;
    bool _bArmed = false;
};
