/*
 * Builds one character, runs it step by step and carries out what happens when it is hit. Build
 * and init make the figure, the box body and private copies of the animations; Reuse puts a pooled
 * role back into a starting state. After that, update branches on the team position the controller
 * assigns: a free role only picks its animation, the leader moves and writes to the shared follow
 * buffer, and a follower reads that buffer at its own history index. The hit methods report joins,
 * pushes and losses to the controller, whose pointer is cleared when the role leaves the scene.
 */
#include "Classes/Team/Role.h"

#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/FollowControler.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/NodeTag.h"
#include "engine/layout/LayoutReader.h"
#include "engine/layout/Timeline.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/Action.h"

// Shared by all roles. With both bounds still at -1, a leader's step to the right would end at x =
// -1, so real bounds have to be in place before a leader moves.
float Role::POSITION_LEFT_BOUND = -1.0f;
float Role::POSITION_RIGHT_BOUND = -1.0f;

namespace {

const std::string* AnimationOf(RoleAction eAction) {
    switch (eAction) {
        case RoleAction_Stand:
            return &ANIM_STAND;
        case RoleAction_Run:
            return &ANIM_RUN;
        case RoleAction_Fly:
            return &ANIM_FLY;
        default:
            return nullptr;
    }
}

// A retained copy of a prototype, or null.
engine::Action* KeptCopy(const engine::Action* poPrototype) {
    engine::Action* poCopy = poPrototype ? poPrototype->clone() : nullptr;
    if (poCopy)
        poCopy->retain();
    return poCopy;
}

}  // namespace

Role::Role(const RoleData* poRoleData, MyRoleControler* poControler,
           FollowControler* poFollowControler)
    : _poRoleData(poRoleData), _poControler(poControler), _poFollowControler(poFollowControler) {
    setTag(NodeTag_Role);
}

Role::~Role() {
    if (_poTimeline)
        _poTimeline->release();
    for (engine::Action* poAction : {_poShineAnim, _poFlyAnim, _poDisappearAnim}) {
        if (poAction)
            poAction->release();
    }
}

Role* Role::create(MyRoleControler* poControler, FollowControler* poFollowControler,
                   unsigned short usRoleID) {
    return Build(MyRoleDataMgr::GetInstance()->GetData(usRoleID), poControler, poFollowControler);
}

Role* Role::createByRandom(MyRoleControler* poControler, FollowControler* poFollowControler,
                           unsigned short usOriginMask) {
    return Build(MyRoleDataMgr::GetInstance()->GetDataByRandom(usOriginMask), poControler,
                 poFollowControler);
}

Role* Role::createWithData(MyRoleControler* poControler, FollowControler* poFollowControler,
                           const RoleData* poRoleData) {
    return Build(poRoleData, poControler, poFollowControler);
}

Role* Role::Build(const RoleData* poRoleData, MyRoleControler* poControler,
                  FollowControler* poFollowControler) {
    Role* poRole = new (std::nothrow) Role(poRoleData, poControler, poFollowControler);
    if (!poRole)
        return nullptr;
    if (!poRole->init()) {
        poRole->release();
        return nullptr;
    }
    poRole->autorelease();
    return poRole;
}

bool Role::init() {
    if (!_poRoleData || _poRoleData->usID == 0) {
        MyDebug::Log(LogType_Role, "Role::init fial, ID = 0");
        return false;
    }
    if (!engine::Node::init()) {
        MyDebug::Log(LogType_Role, "Role::init fial, Node init fail");
        return false;
    }
    // A row size of 40 by 60 at a role scale of 0.5 gives a 20 by 30 box, while the node scale
    // shrinks the drawn figure to match.
    float fScale = MyPlayerDataMgr::GetInstance()->_fRoleScale;
    setScale(fScale);

    // A role without its figure or its body would be invisible or fall through everything:
    // it is not built at all.
    engine::Node* poFigure = engine::LayoutReader::createNode(_poRoleData->strPath);
    engine::Timeline* poTimeline = engine::LayoutReader::createTimeline(_poRoleData->strPath);
    if (!poFigure || !poTimeline) {
        MyDebug::Log(LogType_Role, "Role::init fial, figure %s", _poRoleData->strPath.c_str());
        return false;
    }
    // Shapes keep the size they were made with whatever their node's scale: the box is made
    // at the size the figure is drawn, the row's size times the role scale.
    engine::PhysicsBody* poBody = engine::PhysicsBody::createBox(
        engine::Size(_poRoleData->oSize.width * fScale, _poRoleData->oSize.height * fScale),
        MATERIAL_ROLE);
    if (!poBody) {
        MyDebug::Log(LogType_Role, "Role::init fial, body of role %d", _poRoleData->usID);
        return false;
    }

    // Members are filled only now that figure, timeline and body all exist, so the early returns
    // above leave nothing to undo. The built scale is kept because TakeRole compares it with the
    // current role scale.
    _fBuiltScale = fScale;
    _poFigure = poFigure;
    _fFigureScaleX = poFigure->getScaleX();
    addChild(_poFigure);
    _poTimeline = poTimeline;
    _poTimeline->retain();
    _poFigure->runAction(_poTimeline);
    // None differs from Stand, so SetAction sees a change and starts the loop instead of returning
    // early.
    _eAction = RoleAction_None;
    _iMoveState = RoleAction_Stand;
    SetAction(RoleAction_Stand);
    _iImmunity = _poRoleData->iImmunity;

    MySetUp::GetInstance();
    _poShineAnim = KeptCopy(MySetUp::_ROLE_SHINE_ANIM);
    _poFlyAnim = KeptCopy(MySetUp::_ROLE_FLY_ANIM);
    _poDisappearAnim = KeptCopy(MySetUp::_ROLE_DISAPPEAR_ANIM);

    poBody->setDynamic(true);
    poBody->setGravityEnable(true);
    poBody->setAngularVelocityLimit(0.0f);
    poBody->setRotationEnable(false);
    poBody->setMass(10.0f);
    BodyMask::Apply(poBody, BodyKind_FreeRole);
    setPhysicsBody(poBody);
    return true;
}

// Once out of the scene the role cannot reach the controller, even if a trap then keeps it as its
// own child. Reuse sets all three pointers again.
void Role::onExit() {
    engine::Node::onExit();
    ForgetControler();
}

void Role::ForgetControler() {
    _poRoleData = nullptr;
    _poControler = nullptr;
    _poFollowControler = nullptr;
}

// Refuses before changing anything, so a role still in use stays as it was. It then undoes what a
// life can leave behind: a dying role has lost gravity and may carry a velocity, and a fade can
// leave the opacity low.
bool Role::Reuse(const RoleData* poRoleData, MyRoleControler* poControler,
                 FollowControler* poFollowControler) {
    engine::PhysicsBody* poBody = getPhysicsBody();
    if (!poRoleData || poRoleData->usID == 0 || getParent() || isRunning() || !_poFigure ||
        !_poTimeline || !poBody) {
        return false;
    }
    _poRoleData = poRoleData;
    _poControler = poControler;
    _poFollowControler = poFollowControler;

    // Blinks, rises and fades of the last life, and the figure's timeline (run again below).
    stopAllActions();
    _poFigure->stopAllActions();
    setPosition(engine::Vec2());
    setRotation(0.0f);
    setScale(_fBuiltScale);
    setLocalZOrder(0);
    setVisible(true);
    setOpacity(255);
    setColor(engine::Color3B::white());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);

    _fSpeedBonus = 0.0f;
    _sTeamPosition = _TEAM_POSITION_FREE;
    _sHistoryIndex = 0;
    _sCatchUp = 0;
    _bNeedFollowerStart = false;
    _bFacing = true;
    _poFigure->setScaleX(_fFigureScaleX);
    _poFigure->runAction(_poTimeline);
    _eAction = RoleAction_None;
    _iMoveState = RoleAction_Stand;
    SetAction(RoleAction_Stand);
    _iImmunity = _poRoleData->iImmunity;

    poBody->setEnabled(true);
    poBody->setGravityEnable(true);
    poBody->setVelocity(engine::Vec2());
    poBody->setAngularVelocity(0.0f);
    BodyMask::Apply(poBody, BodyKind_FreeRole);
    return true;
}

void Role::update(float fDx) {
    if (_sTeamPosition == _TEAM_POSITION_FREE) {
        UpdateFreeAction();
    } else if (_sTeamPosition == _TEAM_POSITION_LEADER) {
        UpdateLeaderAction(fDx);
    } else if (_sTeamPosition > 0) {
        if (_bNeedFollowerStart)
            InitFollowerAction();
        else
            UpdateFollowerAction();
    }
}

// Steering sets x, and y is left to physics. A step to the right is tested against the right
// bound, any other step against the left. The clamped position is what gets recorded, so followers
// replay where the leader really was.
void Role::UpdateLeaderAction(float fDx) {
    float fX = getPositionX() + fDx;
    if (fDx > 0.0f) {
        if (fX > POSITION_RIGHT_BOUND)
            fX = POSITION_RIGHT_BOUND;
    } else if (fX < POSITION_LEFT_BOUND) {
        fX = POSITION_LEFT_BOUND;
    }
    setPositionX(fX);

    if (_poFollowControler) {
        FollowControler& roBuffer = *_poFollowControler;
        short sIndex = FollowControler::Wrap(roBuffer._sNextIndex);
        FollowRecord& roRecord = roBuffer.At(sIndex);
        roRecord.bFacing = _bFacing;
        roRecord.eAction = _eAction;
        engine::PhysicsBody* poBody = getPhysicsBody();
        roRecord.fVelocityY = poBody ? poBody->getVelocity().y : 0.0f;
        roRecord.oPosition = getPosition();
        roBuffer._sLastIndex = sIndex;
        roBuffer._sNextIndex = FollowControler::Wrap(sIndex + 1);
        _sHistoryIndex = roBuffer._sNextIndex;
    }
    UpdateFreeAction();
}

void Role::UpdateFreeAction() {
    engine::PhysicsBody* poBody = getPhysicsBody();
    if (poBody && poBody->getVelocity().y < _FALL_FLY_VELOCITY)
        SetAction(RoleAction_Fly);
    else
        SetAction(static_cast<RoleAction>(_iMoveState));
}

void Role::SetTeamPosition(short sTeamPosition) {
    engine::PhysicsBody* poBody = getPhysicsBody();
    if (sTeamPosition == _TEAM_POSITION_FREE) {
        BodyMask::Apply(poBody, BodyKind_FreeRole);
        _iMoveState = RoleAction_Stand;
    } else if (sTeamPosition == _TEAM_POSITION_LEADER) {
        BodyMask::Apply(poBody, BodyKind_Leader);
        // A promoted follower writes on from where it was reading, so the lost leader's newer
        // records are overwritten. With a delay of 5, the next index at 100 and followers at 95
        // and 90, the next index becomes 95 and the second follower is 5 behind, as its new
        // position asks.
        if (_poFollowControler)
            _poFollowControler->_sNextIndex = _sHistoryIndex;
    } else if (sTeamPosition == _TEAM_POSITION_DYING) {
        BodyMask::Apply(poBody, BodyKind_DyingRole);
        SetAction(RoleAction_Fly);
    } else if (sTeamPosition > 0) {
        BodyMask::Apply(poBody, BodyKind_Follower);
        int iLag = _poFollowControler
                       ? FollowControler::Wrap(_poFollowControler->_sNextIndex - _sHistoryIndex)
                       : 0;
        // Records to make up, or steps to wait when negative. With a delay of 5, the next index at
        // 100 and this role at 90, moving up to position 1 gives 10 - 5 = 5. Wrap keeps the lag
        // right when the next index has passed the buffer's end and the role has not.
        _sCatchUp = static_cast<short>(iLag - sTeamPosition * MySetUp::_FOLLOW_DELAY_FRAME);
    } else {
        MyDebug::Log(LogType_Role, "Role::SetTeamPosition unsupport %d", sTeamPosition);
        return;
    }
    _sTeamPosition = sTeamPosition;
}

void Role::SetControl(ControlType eControlType) {
    switch (eControlType) {
        case ControlType_None:
            _iMoveState = RoleAction_Stand;
            break;
        case ControlType_Left:
            _iMoveState = RoleAction_Run;
            SetFacing(true);
            break;
        case ControlType_Right:
            _iMoveState = RoleAction_Run;
            SetFacing(false);
            break;
        default:
            MyDebug::Log(LogType_Role, "Role::SetControl unsupport eControlType_: %d",
                         eControlType);
            break;
    }
}

void Role::SetFacing(bool bFacing) {
    _bFacing = bFacing;
    if (_poFigure)
        _poFigure->setScaleX(bFacing ? 1.0f : -1.0f);
}

// UpdateFreeAction calls this every step, so an unchanged action must return here or its loop
// would restart each time.
void Role::SetAction(RoleAction eAction) {
    if (eAction == _eAction)
        return;
    _eAction = eAction;
    PlayAction(eAction, "Role::SetAction unsupport eRoleAction_: %d");
}

void Role::PlayAction(RoleAction eAction, const char* szFailFormat) {
    const std::string* poName = AnimationOf(eAction);
    if (!poName) {
        MyDebug::Log(LogType_Role, szFailFormat, eAction);
        return;
    }
    if (_poTimeline)
        _poTimeline->play(*poName, true);
}

// Starts one delay behind the role ahead: with a delay of 5 and that role at 95 it reads from 90,
// and Wrap handles a result below zero. Only the position is set now; InitFollowerAction takes
// velocity, facing and animation from the record at the first update as a follower.
void Role::InitFollowerData(Role* poAhead) {
    if (!poAhead || !_poFollowControler)
        return;
    _sHistoryIndex = FollowControler::Wrap(poAhead->_sHistoryIndex - MySetUp::_FOLLOW_DELAY_FRAME);
    _bNeedFollowerStart = true;
    setPosition(_poFollowControler->At(_sHistoryIndex).oPosition);
}

void Role::InitFollowerAction() {
    _bNeedFollowerStart = false;
    if (!_poFollowControler)
        return;
    const FollowRecord& roRecord = _poFollowControler->At(_sHistoryIndex);
    setPosition(roRecord.oPosition);
    if (engine::PhysicsBody* poBody = getPhysicsBody())
        poBody->setVelocity(engine::Vec2(0.0f, roRecord.fVelocityY));
    SetFacing(roRecord.bFacing);
    _eAction = roRecord.eAction;
    PlayAction(roRecord.eAction, "Role::SetAction unsupport _eAction: %d");
}

// x comes straight from the record while y stays with physics and is corrected only at the
// extremes: too far above, the role is put at the recorded height; too far below, it leaves the
// team as a free role. A negative catch-up makes it skip that many steps without reading.
void Role::UpdateFollowerAction() {
    if (_sCatchUp < 0) {
        ++_sCatchUp;
        return;
    }
    if (!_poFollowControler)
        return;
    const FollowRecord& roRecord = _poFollowControler->At(_sHistoryIndex);
    float fDistance = getPositionY() - roRecord.oPosition.y;
    if (fDistance > _FOLLOW_SNAP_ABOVE) {
        setPositionY(roRecord.oPosition.y);
        if (engine::PhysicsBody* poBody = getPhysicsBody())
            poBody->setVelocity(engine::Vec2(0.0f, roRecord.fVelocityY));
    } else if (fDistance < -_FOLLOW_FALL_BELOW) {
        if (_poControler)
            _poControler->RemoveRole(this);
        SetTeamPosition(_TEAM_POSITION_FREE);
        return;
    }
    setPositionX(roRecord.oPosition.x);
    SetFacing(roRecord.bFacing);
    if (roRecord.eAction != _eAction) {
        _eAction = roRecord.eAction;
        PlayAction(roRecord.eAction, "Role::SetAction unsupport _eAction: %d");
    }
    if (_sCatchUp > 0) {
        --_sCatchUp;
        // Two records per step against the one the leader writes closes the gap by one each step,
        // so a catch-up of 5 is gone after five steps.
        _sHistoryIndex = FollowControler::Wrap(_sHistoryIndex + 2);
    } else {
        _sHistoryIndex = FollowControler::Wrap(_sHistoryIndex + 1);
    }
}

void Role::OnHitLeader() {
    if (_sTeamPosition == _TEAM_POSITION_FREE && _poControler)
        _poControler->AddRole(this);
}

void Role::OnHitOrigin(unsigned short usOriginMask, unsigned char ucCount) {
    if (_poControler)
        _poControler->AddRoleByRandom(usOriginMask, ucCount);
}

void Role::OnHitTreasure(unsigned short usRoleID) {
    if (_poControler)
        _poControler->AddRole(usRoleID);
}

void Role::OnHitSpeedChange(float fDelta) {
    // A role out of its team (carried off, being destroyed) pushes nobody.
    if (!_poControler)
        return;
    // The total is remembered so that the same amount goes back: pushes of 30 and 20 are returned
    // as -50.
    _fSpeedBonus += fDelta;
    _poControler->AddDrift(fDelta);
}

// Zeroing the bonus makes a repeated call do nothing, which callers rely on: OnHitDead calls this
// and DeleteRole then calls it again.
void Role::OnLeaveSpeedChange() {
    if (_fSpeedBonus == 0.0f)
        return;
    if (_poControler)
        _poControler->AddDrift(-_fSpeedBonus);
    _fSpeedBonus = 0.0f;
}

// A role already dying, or without a controller, only leaves its parent and does not raise the
// dead count.
void Role::OnHitDead() {
    OnLeaveSpeedChange();
    if (_sTeamPosition == _TEAM_POSITION_DYING || !_poControler) {
        if (getParent())
            removeFromParentAndCleanup(true);
        return;
    }
    ++MyPlayerDataMgr::GetInstance()->_usDeadCount;
    // May destroy this role: nothing follows.
    _poControler->DeleteRole(this, true);
}

void Role::OnHitDead(DeadAnimType eDeadAnimType) {
    OnLeaveSpeedChange();
    // The place is read and the effect handed over before the role goes, since DeleteRole can
    // destroy it.
    MyItemMgr::GetInstance()->LinkDeadAnim(eDeadAnimType, convertToWorldSpace(engine::Vec2()));
    if (_poControler)
        _poControler->DeleteRole(this, true);
    else if (getParent())
        removeFromParentAndCleanup(true);
}

void Role::RunOwn(engine::Action* poAction) {
    if (!poAction)
        return;
    // A target means the action is still running, and one action object cannot run twice at once;
    // the role's own reference keeps it alive while it is stopped.
    if (poAction->getTarget())
        stopAction(poAction);
    runAction(poAction);
}

void Role::OnHitDead_Shine() {
    setCascadeOpacityEnabled(true);
    // A role blinking already blinks again from the start.
    RunOwn(_poShineAnim);
}

// The push goes back while the controller is still known. Gravity is switched off so that it does
// not bend the given velocity; with a zero velocity the role hangs where it is.
void Role::BecomeDying(const engine::Vec2& oVelocity) {
    OnLeaveSpeedChange();
    SetTeamPosition(_TEAM_POSITION_DYING);
    if (engine::PhysicsBody* poBody = getPhysicsBody()) {
        poBody->setGravityEnable(false);
        poBody->setVelocity(oVelocity);
    }
}

void Role::OnHitDead_GoHeaven() {
    BecomeDying(engine::Vec2());
    if (_poControler)
        _poControler->RemoveRole(this);
    setCascadeOpacityEnabled(true);
    RunOwn(_poFlyAnim);
    RunOwn(_poDisappearAnim);
}

void Role::OnHitDead_Move(const engine::Vec2& oVelocity) {
    BecomeDying(oVelocity);
    if (_poControler)
        _poControler->RemoveRole(this);
}

// The world place is read before the role is detached, and the extra reference keeps it alive
// between parents. Detaching without clean-up leaves its actions in place. With the role at (300,
// 200) in the world and an unscaled, unrotated holder whose origin is at (250, 180), the new
// position is (50, 20). Without a holder the final release may destroy the role.
void Role::OnHitDead_Bind(engine::Node* poHolder) {
    BecomeDying(engine::Vec2());
    // The role keeps its place on screen when it changes parent.
    engine::Vec2 oWorld = convertToWorldSpace(engine::Vec2());
    retain();
    if (_poControler)
        _poControler->DeleteRole(this, false);
    else if (getParent())
        removeFromParentAndCleanup(false);
    if (poHolder) {
        setPosition(poHolder->convertToNodeSpace(oWorld));
        poHolder->addChild(this);
    }
    release();
}
