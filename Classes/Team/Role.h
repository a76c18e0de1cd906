#pragma once

#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/RoleAction.h"
#include "engine/math/Vec2.h"
#include "engine/scene/Node.h"

namespace engine {
class Action;
class Timeline;
}  // namespace engine
struct RoleData;
struct FollowRecord;
class FollowControler;
class MyRoleControler;

// One undead character: a node with its animated figure and a dynamic body, a child of the
// team controller. Its team position says what drives it each frame: the player (leader), the
// leader's recorded path (follower), physics alone (free), or nothing (dying).
class Role : public engine::Node {
  public:
    static constexpr short _TEAM_POSITION_FREE = -1;
    static constexpr short _TEAM_POSITION_LEADER = 0;
    static constexpr short _TEAM_POSITION_DYING = -2;
    // A follower this far above its recorded path is put back on it.
    static constexpr float _FOLLOW_SNAP_ABOVE = 5.0f;
    // A follower this far below its recorded path falls out of the team.
    static constexpr float _FOLLOW_FALL_BELOW = 40.0f;
    // Falling faster than this (points per second, downwards) plays "Fly".
    static constexpr float _FALL_FLY_VELOCITY = -500.0f;

    // The row of usRoleID; autoreleased, or null when the role cannot be built.
    static Role* create(MyRoleControler* poControler, FollowControler* poFollowControler,
                        unsigned short usRoleID);
    // The same with a random owned role of the current theme for the partner kinds.
    static Role* createByRandom(MyRoleControler* poControler, FollowControler* poFollowControler,
                                unsigned short usOriginMask);
    // The same with a row already chosen (the team controller's pool draws first).
    static Role* createWithData(MyRoleControler* poControler, FollowControler* poFollowControler,
                                const RoleData* poRoleData);

    // Set-up after creation: figure, timeline, body.
    bool init() override;
    // The per-frame update, called by the team controller with the horizontal step in points.
    void update(float fDx) override;
    // Clears the pointers to row, controller and buffer. The figure and its timeline stay with
    // the role (it owns both), so that the team controller's pool can play it again.
    void onExit() override;

    // An idle role of the pool (off every parent) made again as a new role of the row is: every
    // state a run gives a role (team place, path, steering, animation, pushes, fades, tints,
    // facing, actions, body motion and masks) back to where a new one starts. False, changing
    // nothing, for a role still in a scene, without its figure or body, or of another row.
    bool Reuse(const RoleData* poRoleData, MyRoleControler* poControler,
               FollowControler* poFollowControler);
    // The controller is going away while the role lives on elsewhere (carried by a holder):
    // the role forgets it and its buffer, as it would on leaving the stage.
    void ForgetControler();
    // Kept by the team controller's pool (which holds one reference) or not.
    void SetPooled(bool bPooled) { _bPooled = bPooled; }
    // Held by the pool alone: a role that would have been destroyed without the pool. It takes
    // part in nothing until the pool plays it again.
    bool IsIdleInPool() const { return _bPooled && referenceCount() == 1; }
    // The role scale its body's box was made for.
    float GetBuiltScale() const { return _fBuiltScale; }

    // -1 free, 0 leader, n >= 1 the n-th follower, -2 dying; sets the matching masks.
    void SetTeamPosition(short sTeamPosition);
    void SetControl(ControlType eControlType);
    void SetAction(RoleAction eAction);
    // The role joins behind poAhead, one follow delay behind it on the path.
    void InitFollowerData(Role* poAhead);
    void InitFollowerAction();
    void UpdateFollowerAction();
    void UpdateFreeAction();
    // True when the trap immunity bits and the role's share a bit.
    bool IsImmunity(int iMask) const { return (iMask & _iImmunity) != 0; }

    // A free role touched by the leader joins the team at its tail.
    void OnHitLeader();
    // A rescued partner: iCount random roles of the partner kinds join.
    void OnHitOrigin(unsigned short usOriginMask, unsigned char ucCount);
    // A treasure: the role joins.
    void OnHitTreasure(unsigned short usRoleID);
    // Tilting platforms: the push is added to the team's drift and remembered on the role.
    void OnHitSpeedChange(float fDelta);
    // Gives back every push the role received.
    void OnLeaveSpeedChange();
    // Touched the dead line.
    void OnHitDead();
    // Killed with a death animation.
    void OnHitDead(DeadAnimType eDeadAnimType);
    // Immune: blinks and survives.
    void OnHitDead_Shine();
    // Rises and fades out; stays, invisible, until the dead line or a team clear.
    void OnHitDead_GoHeaven();
    // Drifts away with a constant velocity until the dead line.
    void OnHitDead_Move(const engine::Vec2& oVelocity);
    // Carried off: becomes a child of the holder.
    void OnHitDead_Bind(engine::Node* poHolder);

    const RoleData* GetRoleData() const { return _poRoleData; }
    MyRoleControler* GetControler() const { return _poControler; }
    engine::Node* GetFigure() const { return _poFigure; }
    engine::Timeline* GetTimeline() const { return _poTimeline; }
    short GetTeamPosition() const { return _sTeamPosition; }
    short GetHistoryIndex() const { return _sHistoryIndex; }
    short GetCatchUpCounter() const { return _sCatchUp; }
    RoleAction GetAction() const { return _eAction; }
    int GetMoveState() const { return _iMoveState; }
    bool GetFacing() const { return _bFacing; }
    float GetSpeedBonus() const { return _fSpeedBonus; }
    bool NeedsFollowerStart() const { return _bNeedFollowerStart; }

    // The leader's horizontal limits in the controller's space; set by the main scene.
    static float POSITION_LEFT_BOUND;
    static float POSITION_RIGHT_BOUND;

  private:
    Role(const RoleData* poRoleData, MyRoleControler* poControler,
         FollowControler* poFollowControler);
    ~Role() override;
    static Role* Build(const RoleData* poRoleData, MyRoleControler* poControler,
                       FollowControler* poFollowControler);
    void UpdateLeaderAction(float fDx);
    void SetFacing(bool bFacing);
    // Plays the animation of eAction from its start; unknown values log szFailFormat.
    void PlayAction(RoleAction eAction, const char* szFailFormat);
    // The common start of every way of dying: any push given back, out of physics' control.
    void BecomeDying(const engine::Vec2& oVelocity);
    // Runs one of the role's own effects from its start (stopped first if it still runs).
    void RunOwn(engine::Action* poAction);

    const RoleData* _poRoleData = nullptr;
    MyRoleControler* _poControler = nullptr;
    FollowControler* _poFollowControler = nullptr;
    engine::Node* _poFigure = nullptr;
    float _fSpeedBonus = 0.0f;
    int _iImmunity = 0;
    short _sTeamPosition = _TEAM_POSITION_FREE;
    short _sHistoryIndex = 0;
    short _sCatchUp = 0;
    RoleAction _eAction = RoleAction_None;
    int _iMoveState = 1;
    bool _bFacing = true;
    // Retained while the role holds it.
    engine::Timeline* _poTimeline = nullptr;
    bool _bNeedFollowerStart = false;
    // The role's own copies of the blink, rise and fade prototypes, made with it and played
    // again in every life, so that no effect is built inside a step; retained, null without a
    // prototype.
    engine::Action* _poShineAnim = nullptr;
    engine::Action* _poFlyAnim = nullptr;
    engine::Action* _poDisappearAnim = nullptr;
    bool _bPooled = false;
    float _fBuiltScale = 1.0f;
    // The figure's own horizontal scale as its layout builds it (facing changes it).
    float _fFigureScaleX = 1.0f;
};
