#pragma once

#include "Classes/Items/Surprise.h"

// A ball of fire that falls from the top edge of the screen after a warning sign. It hangs on
// the work-frame root, so it keeps its place on screen while the shaft scrolls, and ends itself
// after its one fall ("Start").
class Surprise_FireBall : public Surprise {
  public:
    static constexpr int _TAG = 23;
    static constexpr int _SOUND_INDEX = 24;

    Surprise_FireBall() { setTag(_TAG); }

    bool Init() override;
    // Put in play on the work-frame root at the top edge of the screen (x as placed); the given
    // parent is not used. False when already in play or there is no work-frame root.
    bool Play(engine::Node* poParent) override;
    // In play: the warning plays once, the ball waits hidden. Ended: paused, hidden.
    void UpdateAnim() override;
    void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) override;
    // The warning ended: the ball falls.
    void OnWarnEnd();

    engine::Node* GetWarning() const { return _poWarning; }
    engine::Node* GetBall() const { return _poBall; }
    engine::PhysicsBody* GetBallBody() const { return _poBallBody; }
    engine::Timeline* GetWarningTimeline() const { return _poWarningTimeline.get(); }
    engine::Timeline* GetBallTimeline() const { return _poBallTimeline.get(); }

  private:
    engine::Node* _poWarning = nullptr;
    engine::Node* _poBall = nullptr;
    engine::RefPtr<engine::Timeline> _poWarningTimeline;
    engine::RefPtr<engine::Timeline> _poBallTimeline;
    engine::PhysicsBody* _poBallBody = nullptr;
};
