#pragma once

#include "engine/scene/Node.h"

class Role;

// A platform the roles walk on: a node with a box body built over the pictures a road
// segment's layout puts under a platform marker. Every platform stands on one floor of its
// segment; the leader landing on it raises the run's level to that floor's level.
class WalkArea : public engine::Node {
  public:
    // Body masks come from the table in Classes/Team/BodyMask.h (BodyKind_WalkArea in play,
    // BodyKind_FallenWalkArea for a brick that fell).
    static constexpr float _PLATFORM_HEIGHT = 35.0f;
    // Local z-order given to a marker that carries a platform.
    static constexpr int _MARKER_Z_ORDER = 20003;

    // How a tilting platform pushes the leader: the team code points these at
    // Role::OnHitSpeedChange (adds the value to the walking speed and remembers it) and
    // Role::OnLeaveSpeedChange (removes what the role accumulated). Null: no push.
    static void (*_pfnRoleHitSpeedChange)(Role* poRole, float fDelta);
    static void (*_pfnRoleLeaveSpeedChange)(Role* poRole);

    // Factories: each builds the platform on the marker (it becomes the marker's child and
    // takes the marker's pictures); autoreleased, or null when its set-up fails.
    static WalkArea* CreatePlatForm(engine::Node* poMarker, int iFloorIndex);
    static WalkArea* CreateRotatePlatForm(engine::Node* poMarker, int iFloorIndex, bool bLeft);
    static WalkArea* CreateBricklePlatForm(engine::Node* poMarker, int iFloorIndex);

    // Node set-up, then the marker's z-order; subclasses move their pictures and build the body.
    virtual bool Init(engine::Node* poMarker);
    // The contact manager: the leader's body started / stopped touching this platform's body.
    // The base raises the run's level to this platform's level.
    virtual void OnLeaderHit(Role* poRole);
    virtual void OnLeaderLeave(Role* poRole);
    // With each new segment level: level = segment level + floor index, body enabled.
    virtual void Play(int iSegmentLevel);
    // When the segment ends: body disabled.
    virtual void Done();

    int GetFloorIndex() const { return _iFloorIndex; }
    int GetLevel() const { return _iLevel; }

  protected:
    explicit WalkArea(int iFloorIndex);

    // Moves a picture from the marker into this platform, keeping its place.
    void TakePicture(engine::Node* poPicture);
    // Attaches a static box body of the width with the platform masks; a size that cannot
    // make a body leaves the platform without one.
    void BuildStaticBody(float fWidth);
    // Hands a platform to the deferred release, or destroys it when Init failed.
    static WalkArea* Finish(WalkArea* poArea, engine::Node* poMarker);

    int _iFloorIndex = 0;
    int _iLevel = 0;
};
