/*
 * Game events, role hits and the speed manager's step callback drive this code. Roles enter
 * through TakeRole, which reuses a pooled role or builds one, then through Join and AddRole.
 * Joining and leaving only mark the team as changed; the next step renumbers it before the
 * children move. The team list and the leader are plain pointers, while the node holds its
 * children and the pool holds one reference of its own, so no entry may stay in the list once its
 * role is off the node.
 */
#include "Classes/Team/MyRoleControler.h"

#include <algorithm>
#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/Team/Role.h"
#include "Classes/World/WalkArea.h"
#include "engine/events/EventCustom.h"
#include "engine/physics/PhysicsBody.h"

namespace {

// The largest team the list keeps room for without growing during a run.
const std::size_t TEAM_RESERVE = 128;

}  // namespace

MyRoleControler::MyRoleControler() : _pbAlive(std::make_shared<bool>(true)) {
    setTag(_TAG);
    setLocalZOrder(_LOCAL_Z_ORDER);
    _vecTeam.reserve(TEAM_RESERVE);
    _vecRolePool.reserve(_ROLE_POOL_CEILING);
    _oFollowControler.ResetIndex();
    ClearMove();
    ClearTeam();
}

MyRoleControler::~MyRoleControler() {
    *_pbAlive = false;
    UnregistAll();
    ReleaseRolePool();
}

MyRoleControler* MyRoleControler::create() {
    MyRoleControler* poControler = new (std::nothrow) MyRoleControler();
    if (!poControler)
        return nullptr;
    if (!poControler->init()) {
        poControler->release();
        return nullptr;
    }
    poControler->autorelease();
    return poControler;
}

bool MyRoleControler::init() {
    if (!engine::Node::init())
        return false;
    // Tilting platforms push the leader through these.
    WalkArea::_pfnRoleHitSpeedChange = [](Role* poRole, float fDelta) {
        if (poRole)
            poRole->OnHitSpeedChange(fDelta);
    };
    WalkArea::_pfnRoleLeaveSpeedChange = [](Role* poRole) {
        if (poRole)
            poRole->OnLeaveSpeedChange();
    };
    // Captured by value, so the flag outlives the controller; reading _pbAlive through this after
    // destruction would touch freed memory.
    std::shared_ptr<bool> pbAlive = _pbAlive;
    MySpeedMgr::GetInstance()->AddPositionUpdateCallback([this, pbAlive](float fDt) {
        if (*pbAlive)
            OnEventUpdatePosition(fDt);
    });
    RegistEventGameStateChange();
    RegistEventRoleSelect();
    RegistEventLevelUpdate();
    return true;
}

void MyRoleControler::onExit() {
    engine::Node::onExit();
    UnregistAll();
    ClearTeam();
    _oFollowControler.ResetIndex();
    // The scene is ending: the roles kept for reuse go with it.
    ReleaseRolePool();
}

void MyRoleControler::UnregistAll() {
    UnregistEventGameStateChange();
    UnregistEventLevelUpdate();
    UnregistEventRoleSelect();
    UnregistEventControlUpdate();
}

void MyRoleControler::RegistEventGameStateChange() {
    RegistCustomEvent(_poStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
}

void MyRoleControler::UnregistEventGameStateChange() {
    UnregistCustomEvent(_poStateListener);
}

void MyRoleControler::RegistEventLevelUpdate() {
    RegistCustomEvent(_poLevelListener, EVENT_LEVEL_UPDATE, 5,
                      [this](engine::EventCustom* poEvent) { OnEventLevelUpdate(poEvent); });
}

void MyRoleControler::UnregistEventLevelUpdate() {
    UnregistCustomEvent(_poLevelListener);
}

void MyRoleControler::RegistEventRoleSelect() {
    RegistCustomEvent(_poRoleSelectListener, EVENT_ROLE_SELECT, 1,
                      [this](engine::EventCustom* poEvent) { OnEventRoleSelect(poEvent); });
}

void MyRoleControler::UnregistEventRoleSelect() {
    UnregistCustomEvent(_poRoleSelectListener);
}

void MyRoleControler::RegistEventControlUpdate() {
    RegistCustomEvent(_poControlListener, EVENT_CONTROL_UPDATE, 3,
                      [this](engine::EventCustom* poEvent) { OnEventControlChange(poEvent); });
}

void MyRoleControler::UnregistEventControlUpdate() {
    UnregistCustomEvent(_poControlListener);
}

// A follower takes its place on the path from the current tail, so InitFollowerData runs before
// the push. The duplicate check matters because a free role keeps its free position until the next
// UpdateTeam, and a second contact before then asks to add it again.
void MyRoleControler::AddRole(Role* poRole) {
    if (!poRole || std::find(_vecTeam.begin(), _vecTeam.end(), poRole) != _vecTeam.end())
        return;
    if (!_vecTeam.empty()) {
        poRole->InitFollowerData(_vecTeam.back());
    } else {
        poRole->setPosition(MySetUp::_ROLE_START_POSITION);
        // Until the leader has written a whole history, followers read its starting point.
        engine::PhysicsBody* poBody = poRole->getPhysicsBody();
        _oFollowControler.Fill({poRole->GetFacing(), poRole->GetAction(),
                                poBody ? poBody->getVelocity().y : 0.0f, poRole->getPosition()});
    }
    // Each newcomer gets a lower order than the one before, 39999, 39998 and so on, so the roles
    // ahead are drawn in front of it.
    poRole->setLocalZOrder(_iNextZOrder);
    --_iNextZOrder;
    _vecTeam.push_back(poRole);
    if (!_poLeader)
        UpdateTeamLeader();
    GameState eState = MyGameStateMgr::GetInstance()->GetGameState();
    if (eState == GameState_Start || eState == GameState_Play || eState == GameState_Resume)
        MyPlayerDataMgr::GetInstance()->AddRescued();
    _bTeamChanged = true;
}

void MyRoleControler::AddRole(unsigned short usRoleID) {
    Join(TakeRole(MyRoleDataMgr::GetInstance()->GetData(usRoleID)));
}

// Each pass draws anew, so the same row can come up twice; the first role then has a parent and is
// no longer idle, and TakeRole gives a second one. A draw that yields nothing is not repeated, so
// fewer than ucCount may join.
void MyRoleControler::AddRoleByRandom(unsigned short usOriginMask, unsigned char ucCount) {
    for (unsigned char i = 0; i < ucCount; ++i)
        Join(TakeRole(MyRoleDataMgr::GetInstance()->GetDataByRandom(usOriginMask)));
}

// The parent is set before the role joins: AddRole expects a child, and having a parent stops
// IsIdle from offering the same role again.
void MyRoleControler::Join(Role* poRole) {
    if (!poRole)
        return;
    addChild(poRole);
    AddRole(poRole);
}

bool MyRoleControler::IsIdle(const Role* poRole) {
    // Off every parent, held by the pool alone (not waiting in the frame's release pool or in a
    // trap's list of victims), and out of the physics world for good: a body whose leaving
    // waits for the step in progress would stay in Chipmunk as it was if it joined again now.
    const engine::PhysicsBody* poBody = poRole->getPhysicsBody();
    return !poRole->getParent() && poRole->referenceCount() == 1 && poBody &&
           !poBody->isMembershipPending();
}

// Looks for an idle role of the same row, compared by pointer, and builds one only when none can
// be reused. A role that Reuse refuses is passed over and stays in the pool.
Role* MyRoleControler::TakeRole(const RoleData* poRoleData) {
    if (!poRoleData)
        return nullptr;
    float fScale = MyPlayerDataMgr::GetInstance()->_fRoleScale;
    for (std::size_t i = 0; i < _vecRolePool.size(); ++i) {
        PooledRole& roEntry = _vecRolePool[i];
        if (roEntry.poRoleData != poRoleData || !IsIdle(roEntry.poRole))
            continue;
        if (roEntry.poRole->GetBuiltScale() != fScale) {
            // Its box was made for another run's role scale: it cannot be played again.
            roEntry.poRole->SetPooled(false);
            roEntry.poRole->release();
            _vecRolePool.erase(_vecRolePool.begin() + static_cast<std::ptrdiff_t>(i));
            // The erase moved the next entry to this index. At i = 0 the unsigned value wraps to
            // its maximum and the loop's ++i brings it back to 0, so no entry is skipped.
            --i;
            continue;
        }
        if (roEntry.poRole->Reuse(poRoleData, this, &_oFollowControler))
            return roEntry.poRole;
    }
    Role* poRole = Role::createWithData(this, &_oFollowControler, poRoleData);
    if (poRole)
        KeepInPool(poRole, poRoleData);
    return poRole;
}

void MyRoleControler::KeepInPool(Role* poRole, const RoleData* poRoleData) {
    if (_vecRolePool.size() >= _ROLE_POOL_CEILING) {
        // Full: an idle role of another row makes room; with none idle the new role is not
        // kept and ends as roles did before there was a pool.
        auto it = std::find_if(_vecRolePool.begin(), _vecRolePool.end(),
                               [](const PooledRole& roEntry) { return IsIdle(roEntry.poRole); });
        if (it == _vecRolePool.end())
            return;
        it->poRole->SetPooled(false);
        it->poRole->release();
        _vecRolePool.erase(it);
    }
    // The retain is the pool's own reference. A new role also waits in the frame's release pool,
    // so its count is above one and IsIdle refuses it until that pool drains.
    poRole->SetPooled(true);
    poRole->retain();
    _vecRolePool.push_back(PooledRole{poRole, poRoleData});
}

void MyRoleControler::PrepareRolePool() {
    float fScale = MyPlayerDataMgr::GetInstance()->_fRoleScale;
    for (std::size_t i = 0; i < _vecRolePool.size(); ++i) {
        Role* poRole = _vecRolePool[i].poRole;
        if (IsIdle(poRole) && poRole->GetBuiltScale() != fScale) {
            poRole->SetPooled(false);
            poRole->release();
            _vecRolePool.erase(_vecRolePool.begin() + static_cast<std::ptrdiff_t>(i));
            --i;
        }
    }
    for (const auto& roEntry : MyRoleDataMgr::GetInstance()->GetDataMap()) {
        const RoleData* poRoleData = roEntry.second;
        // Once the pool is full the remaining rows get no role here, so the KeepInPool call below
        // does not have to evict one.
        if (!poRoleData || poRoleData->usID == 0 || _vecRolePool.size() >= _ROLE_POOL_CEILING)
            continue;
        bool bHeld = std::any_of(
            _vecRolePool.begin(), _vecRolePool.end(),
            [poRoleData](const PooledRole& roPooled) { return roPooled.poRoleData == poRoleData; });
        if (bHeld)
            continue;
        Role* poRole = Role::createWithData(this, &_oFollowControler, poRoleData);
        if (!poRole)
            continue;
        // Idle until it joins (Reuse runs its figure's timeline again): the frame's action walk
        // does not carry it meanwhile.
        if (poRole->GetFigure())
            poRole->GetFigure()->stopAllActions();
        KeepInPool(poRole, poRoleData);
    }
}

// The entries move to a local list first, so the pool is already empty while roles are released.
// Only the pool's reference is dropped: a role with a parent or another holder lives on, without
// this controller.
void MyRoleControler::ReleaseRolePool() {
    std::vector<PooledRole> vecPool;
    vecPool.swap(_vecRolePool);
    for (const PooledRole& roEntry : vecPool) {
        // A role carried off by a holder outlives the controller: it must not reach it later.
        if (roEntry.poRole->GetControler() == this)
            roEntry.poRole->ForgetControler();
        roEntry.poRole->SetPooled(false);
        roEntry.poRole->release();
    }
    // The swap carried the reserved storage away with the old list.
    _vecRolePool.reserve(_ROLE_POOL_CEILING);
}

// Empties the list directly and not through DeleteRole, which would find the team empty after the
// last member and end the run. Children that are not in the team stay where they are.
void MyRoleControler::SetFirstRole(unsigned short usRoleID) {
    for (Role* poRole : _vecTeam) {
        // A leader standing on a tilting platform gives its push back before it goes.
        poRole->OnLeaveSpeedChange();
        if (poRole->getParent() == this)
            removeChild(poRole, true);
    }
    _vecTeam.clear();
    _poLeader = nullptr;
    AddRole(usRoleID);
}

bool MyRoleControler::TakeOut(Role* poRole) {
    auto it = std::find(_vecTeam.begin(), _vecTeam.end(), poRole);
    if (it == _vecTeam.end())
        return false;
    _vecTeam.erase(it);
    return true;
}

void MyRoleControler::RemoveRole(Role* poRole) {
    if (!poRole)
        return;
    if (TakeOut(poRole))
        poRole->OnLeaveSpeedChange();
    if (poRole == _poLeader) {
        _poLeader = nullptr;
        UpdateTeamLeader();
    }
    _bTeamChanged = true;
}

// The order matters: the role leaves the list, returns its push while it still knows the
// controller, and stops being the leader before the removal, which can free it. A role that was
// not in the team only leaves the node, with no renumbering or handover.
void MyRoleControler::DeleteRole(Role* poRole, bool bCleanup) {
    if (!poRole)
        return;
    bool bShorter = TakeOut(poRole);
    bool bWasLeader = poRole == _poLeader;
    if (bShorter)
        poRole->OnLeaveSpeedChange();
    if (bWasLeader)
        _poLeader = nullptr;
    // The role may be destroyed here: it is not touched again.
    if (poRole->getParent() == this)
        removeChild(poRole, bCleanup);
    if (!bShorter)
        return;
    if (bWasLeader)
        UpdateTeamLeader();
    _bTeamChanged = true;
}

// The front of the list leads. A new leader is given the stored control value at once, because no
// control event comes while the player keeps holding the same direction. For an empty team the
// count becomes 0 before the state changes, so code reacting to the end already reads 0.
void MyRoleControler::UpdateTeamLeader() {
    if (!_vecTeam.empty()) {
        if (_vecTeam.front() == _poLeader)
            return;
        _poLeader = _vecTeam.front();
        _poLeader->SetControl(MyControlMgr::GetInstance()->_eControlType);
        return;
    }
    _poLeader = nullptr;
    MyPlayerDataMgr::GetInstance()->SetRoleNumber(0);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_End);
}

void MyRoleControler::UpdateTeam() {
    if (!_bTeamChanged)
        return;
    _bTeamChanged = false;
    MyPlayerDataMgr::GetInstance()->SetRoleNumber(static_cast<unsigned char>(_vecTeam.size()));
    // Front to back: the leader first sets the buffer's next index, and the followers then measure
    // their lag against it in SetTeamPosition.
    for (std::size_t i = 0; i < _vecTeam.size(); ++i)
        _vecTeam[i]->SetTeamPosition(static_cast<short>(i));
}

// Pushes are returned before the children go, because Role::onExit clears the pointer they are
// returned through. Unlike RemoveRole this does not call UpdateTeamLeader, so emptying the team
// here does not end the run.
void MyRoleControler::ClearTeam() {
    _bTeamChanged = false;
    for (Role* poRole : _vecTeam)
        poRole->OnLeaveSpeedChange();
    removeAllChildren();
    _vecTeam.clear();
    _poLeader = nullptr;
    _iNextZOrder = _FIRST_ROLE_Z_ORDER;
}

void MyRoleControler::ClearMove() {
    _fVelocity = 0.0f;
    _fDrift = 0.0f;
    _fRunSpeed = static_cast<float>(MySetUp::_RS_INIT_SPEED);
}

// Changing both keeps the steering part of the velocity. Running left at 200 without drift, a push
// of 30 turns -200 into -170, the same value OnEventControlChange would compute.
void MyRoleControler::AddDrift(float fDelta) {
    _fDrift += fDelta;
    _fVelocity += fDelta;
}

// New members are numbered before anyone moves. The value passed down is a distance: at 300 points
// per second and a step of 1/60 second each child gets 5 points, which Role::update uses for the
// leader alone.
void MyRoleControler::OnEventUpdatePosition(float fDt) {
    UpdateTeam();
    float fDx = fDt * _fVelocity;
    // By index: a role's update may take roles out of the team, never off this node.
    const std::vector<engine::Node*>& roChildren = getChildren();
    for (std::size_t i = 0; i < roChildren.size(); ++i)
        roChildren[i]->update(fDx);
}

void MyRoleControler::OnEventGameStateChange(engine::EventCustom* poEvent) {
    switch (MyGameStateMgr::GetEventGameState(poEvent)) {
        case GameState_Wait:
            ClearMove();
            ClearTeam();
            _oFollowControler.ResetIndex();
            SetFirstRole(
                static_cast<unsigned short>(MyPlayerDataMgr::GetInstance()->_iLastSelRoleID));
            // After the first role, which takes its own row's place in the pool.
            PrepareRolePool();
            break;
        case GameState_Start:
            RegistEventControlUpdate();
            break;
        case GameState_End:
            UnregistEventControlUpdate();
            break;
        default:
            break;
    }
}

float MyRoleControler::RunSpeedOfLevel(int iLevel) {
    // Wide integer arithmetic, capped before it becomes a float.
    long long llLevel = iLevel;
    long long llSpeed;
    if (llLevel < MySetUp::_RS_SEPERATE_FLOOR) {
        // The division comes first, so the speed rises in whole blocks: if a block were 10 floors,
        // floors 0 to 9 would add nothing and 10 to 19 one increment.
        llSpeed = llLevel / MySetUp::_RS_ADD_SPEED_FLOOR_NUM_1 * MySetUp::_RS_ADD_SPEED_1 +
                  MySetUp::_RS_INIT_SPEED;
    } else {
        llSpeed = MySetUp::_RS_INIT_SPEED +
                  MySetUp::_RS_SEPERATE_FLOOR / MySetUp::_RS_ADD_SPEED_FLOOR_NUM_1 *
                      MySetUp::_RS_ADD_SPEED_1 +
                  (llLevel - MySetUp::_RS_SEPERATE_FLOOR / MySetUp::_RS_ADD_SPEED_FLOOR_NUM_2) *
                      MySetUp::_RS_ADD_SPEED_2;
    }
    if (llSpeed > MySetUp::_RS_MAX_SPEED)
        llSpeed = MySetUp::_RS_MAX_SPEED;
    return static_cast<float>(llSpeed);
}

// Stores only the new run speed; the velocity takes it up at the next control change.
void MyRoleControler::OnEventLevelUpdate(engine::EventCustom* poEvent) {
    const void* pvLevel = poEvent ? poEvent->getUserData() : nullptr;
    if (!pvLevel)
        return;
    _fRunSpeed = RunSpeedOfLevel(*static_cast<const int*>(pvLevel));
}

// With a drift of 30 and a run speed of 200, left gives -170, right 230 and no finger 30, so a
// push still carries a standing team. An unknown value leaves the velocity alone and is passed to
// the leader, which logs it.
void MyRoleControler::OnEventControlChange(engine::EventCustom* poEvent) {
    const void* pvControl = poEvent ? poEvent->getUserData() : nullptr;
    if (!pvControl)
        return;
    ControlType eControlType = static_cast<ControlType>(*static_cast<const int*>(pvControl));
    switch (eControlType) {
        case ControlType_Left:
            _fVelocity = _fDrift - _fRunSpeed;
            break;
        case ControlType_Right:
            _fVelocity = _fDrift + _fRunSpeed;
            break;
        case ControlType_None:
            _fVelocity = _fDrift;
            break;
        default:
            break;
    }
    if (_poLeader)
        _poLeader->SetControl(eControlType);
}

void MyRoleControler::OnEventRoleSelect(engine::EventCustom* poEvent) {
    const void* pvRole = poEvent ? poEvent->getUserData() : nullptr;
    if (!pvRole)
        return;
    // Senders send an int; the role identifier is its low 16 bits.
    SetFirstRole(static_cast<unsigned short>(*static_cast<const int*>(pvRole)));
}
