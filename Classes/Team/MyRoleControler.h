#pragma once

#include <memory>
#include <vector>

#include "Classes/Team/FollowControler.h"
#include "engine/scene/Node.h"

namespace engine {
class EventCustom;
class EventListenerCustom;
}  // namespace engine
class Role;
struct RoleData;

// The team: every role is a child, the team list's first member leads. Turns steering into a
// horizontal velocity, moves the team once per game step (the leader records its path in the
// follow buffer, the followers replay it), renumbers the team when it changes, hands the lead
// on when the leader is lost and ends the run when nobody is left. Lives on the scroll layer,
// so positions and records are in the scroll layer's space.
class MyRoleControler : public engine::Node {
  public:
    static constexpr int _TAG = 9;
    static constexpr int _LOCAL_Z_ORDER = 30000;
    static constexpr int _FIRST_ROLE_Z_ORDER = 39999;
    // The most roles the pool keeps for reuse (in play or idle).
    static constexpr std::size_t _ROLE_POOL_CEILING = 256;

    // Autoreleased, or null.
    static MyRoleControler* create();

    // Registers the per-step callback with the speed manager and the event listeners.
    bool init() override;
    // Removes the listeners, clears the team and resets the history indices.
    void onExit() override;

    // The role (a child of this controller) joins at the tail; null is ignored.
    void AddRole(Role* poRole);
    // Builds the role of the identifier and adds it; nothing when it cannot be built.
    void AddRole(unsigned short usRoleID);
    // ucCount random roles of the partner kinds join.
    void AddRoleByRandom(unsigned short usOriginMask, unsigned char ucCount);
    // The team becomes this role alone.
    void SetFirstRole(unsigned short usRoleID);
    // Out of the team, still a child.
    void RemoveRole(Role* poRole);
    // Out of the team and off the node (destroyed with clean-up unless someone keeps it).
    void DeleteRole(Role* poRole, bool bCleanup);
    void UpdateTeam();
    void UpdateTeamLeader();
    void ClearTeam();
    void ClearMove();
    // A tilting-platform push (or its return): drift and velocity change together.
    void AddDrift(float fDelta);

    // The per-step callback: dt seconds.
    void OnEventUpdatePosition(float fDt);
    void OnEventGameStateChange(engine::EventCustom* poEvent);
    void OnEventLevelUpdate(engine::EventCustom* poEvent);
    void OnEventControlChange(engine::EventCustom* poEvent);
    void OnEventRoleSelect(engine::EventCustom* poEvent);

    void RegistEventGameStateChange();
    void UnregistEventGameStateChange();
    void RegistEventLevelUpdate();
    void UnregistEventLevelUpdate();
    void RegistEventRoleSelect();
    void UnregistEventRoleSelect();
    void RegistEventControlUpdate();
    void UnregistEventControlUpdate();

    // The steering speed of a level, in points per second.
    static float RunSpeedOfLevel(int iLevel);

    const std::vector<Role*>& GetTeam() const { return _vecTeam; }
    Role* GetLeader() const { return _poLeader; }
    bool IsTeamChanged() const { return _bTeamChanged; }
    int GetNextZOrder() const { return _iNextZOrder; }
    bool IsListeningControl() const { return _poControlListener != nullptr; }
    // Every role built by this controller and kept for reuse, in building order; one that has
    // left every parent is idle and joins again instead of a new one of its row.
    std::size_t GetRolePoolSize() const { return _vecRolePool.size(); }
    Role* GetPooledRole(std::size_t i) const { return _vecRolePool[i].poRole; }
    // Destroys the idle roles of the pool and forgets the rest.
    void ReleaseRolePool();
    // A load point (a new run): the idle roles made for another role scale go, and every row of
    // the role table without a role in the pool gets one, so that no role's figure is built
    // inside a game step when its row first joins. Draws nothing.
    void PrepareRolePool();

    // Points per second, negative to the left.
    float _fVelocity = 0.0f;
    float _fDrift = 0.0f;
    float _fRunSpeed = 0.0f;
    FollowControler _oFollowControler;

  private:
    MyRoleControler();
    ~MyRoleControler() override;
    struct PooledRole {
        Role* poRole;  // one reference held by the pool
        const RoleData* poRoleData;
    };

    // Removes the role from the list; true when it was there.
    bool TakeOut(Role* poRole);
    void UnregistAll();
    // An idle pooled role of the row made new again, else a new one (kept in the pool while it
    // has room); null when neither can be had. Draws nothing.
    Role* TakeRole(const RoleData* poRoleData);
    void KeepInPool(Role* poRole, const RoleData* poRoleData);
    static bool IsIdle(const Role* poRole);
    // Adds a role made by TakeRole as a child and to the team.
    void Join(Role* poRole);

    engine::EventListenerCustom* _poStateListener = nullptr;
    engine::EventListenerCustom* _poLevelListener = nullptr;
    engine::EventListenerCustom* _poRoleSelectListener = nullptr;
    engine::EventListenerCustom* _poControlListener = nullptr;
    std::vector<Role*> _vecTeam;
    std::vector<PooledRole> _vecRolePool;
    Role* _poLeader = nullptr;
    int _iNextZOrder = _FIRST_ROLE_Z_ORDER;
    bool _bTeamChanged = false;
    // The speed manager keeps its callbacks for good: the callback asks this flag whether the
    // controller still exists.
    std::shared_ptr<bool> _pbAlive;
};
