#include "Classes/Team/MyContactMgr.h"

#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Items/Surprise.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/NodeTag.h"
#include "Classes/Team/Role.h"
#include "Classes/World/WalkArea.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"

MyContactMgr* MyContactMgr::_poInstance = nullptr;

namespace {

// What a body's node is, checked: null when the node is gone or of another class.
template <class T>
T* NodeAs(engine::Node* poNode) {
    return poNode ? dynamic_cast<T*>(poNode) : nullptr;
}

// A role's node, checked the same way. A role resting in the team controller's pool (held by
// the pool alone) is one that would have been destroyed without the pool: its body may still
// be touching things until the step ends, and it is gone for contacts as a destroyed one is.
Role* RoleOf(engine::Node* poNode) {
    Role* poRole = NodeAs<Role>(poNode);
    return poRole && !poRole->IsIdleInPool() ? poRole : nullptr;
}

// The surprise a touching body belongs to: its own node, or for a body on a part of the
// surprise (body tag 2) the node two levels up.
Surprise* SurpriseOf(engine::PhysicsBody* poBody) {
    engine::Node* poNode = poBody->getNode();
    if (poNode && poBody->getTag() == BODY_TAG_SURPRISE_PART) {
        engine::Node* poParent = poNode->getParent();
        poNode = poParent ? poParent->getParent() : nullptr;
    }
    return NodeAs<Surprise>(poNode);
}

void LogUnsupported(unsigned uCategoryA, unsigned uCategoryB) {
    MyDebug::Log(LogType_Contact, "MyContactMgr::OnContactBegin unsupport type %d, %d",
                 static_cast<int>(uCategoryA), static_cast<int>(uCategoryB));
}

}  // namespace

MyContactMgr* MyContactMgr::GetInstance() {
    if (!_poInstance)
        _poInstance = new MyContactMgr();
    return _poInstance;
}

void MyContactMgr::Release() {
    delete _poInstance;
    _poInstance = nullptr;
}

MyContactMgr::MyContactMgr() {
    RegistEventGameStateChange();
}

MyContactMgr::~MyContactMgr() {
    UnregistEventGameStateChange();
    UnregistEventPhysicsContact();
}

void MyContactMgr::RegistEventGameStateChange() {
    RegistCustomEvent(_poStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
}

void MyContactMgr::UnregistEventGameStateChange() {
    UnregistCustomEvent(_poStateListener);
}

void MyContactMgr::RegistEventPhysicsContact() {
    if (_poContactListener)
        return;
    _poContactListener = engine::EventListenerPhysicsContact::create();
    _poContactListener->onContactBegin = [this](engine::PhysicsContact& roContact) {
        return OnContactBegin(roContact);
    };
    _poContactListener->onContactSeparate = [this](engine::PhysicsContact& roContact) {
        OnContactSeperate(roContact);
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        _poContactListener, 4);
}

void MyContactMgr::UnregistEventPhysicsContact() {
    if (!_poContactListener)
        return;
    // At exit the director may already be gone, and its dispatcher with every listener.
    if (engine::Director::hasInstance()) {
        engine::Director::getInstance().getEventDispatcher().removeEventListener(
            _poContactListener);
    }
    _poContactListener = nullptr;
}

void MyContactMgr::OnEventGameStateChange(engine::EventCustom* poEvent) {
    switch (MyGameStateMgr::GetEventGameState(poEvent)) {
        case GameState_Wait:
            RegistEventPhysicsContact();
            break;
        case GameState_End:
            UnregistEventPhysicsContact();
            break;
        default:
            break;
    }
}

bool MyContactMgr::OnContactBegin(engine::PhysicsContact& roContact) {
    engine::PhysicsBody* poBodyA = roContact.getBodyA();
    engine::PhysicsBody* poBodyB = roContact.getBodyB();
    if (!poBodyA || !poBodyB)
        return false;
    if (poBodyA->getCategoryBitmask() & PHYSICS_ROLE_MASK)
        return DispatchRoleContact(poBodyA, poBodyB, poBodyA, poBodyB);
    if (poBodyB->getCategoryBitmask() & PHYSICS_ROLE_MASK)
        return DispatchRoleContact(poBodyB, poBodyA, poBodyA, poBodyB);
    LogUnsupported(poBodyA->getCategoryBitmask(), poBodyB->getCategoryBitmask());
    return false;
}

bool MyContactMgr::DispatchRoleContact(engine::PhysicsBody* poRoleBody,
                                       engine::PhysicsBody* poOtherBody,
                                       engine::PhysicsBody* poBodyA, engine::PhysicsBody* poBodyB) {
    // Both nodes are read, and checked, before any handler runs: a handler may end either.
    Role* poRole = RoleOf(poRoleBody->getNode());
    engine::Node* poOtherNode = poOtherBody->getNode();
    std::uint32_t uOther = poOtherBody->getCategoryBitmask();
    auto fnUnsupported = [&]() {
        LogUnsupported(poBodyA->getCategoryBitmask(), poBodyB->getCategoryBitmask());
        return false;
    };
    if (!poRole || !poOtherNode)
        return fnUnsupported();

    switch (uOther) {
        case PhysicsCategory_Leader: {
            Role* poLeader = RoleOf(poOtherNode);
            if (!poLeader)
                return fnUnsupported();
            OnHitLeaver(poLeader, poRole);
            return false;
        }
        case PhysicsCategory_FreeRole: {
            Role* poFree = RoleOf(poOtherNode);
            if (!poFree)
                return fnUnsupported();
            OnHitLeaver(poRole, poFree);
            return false;
        }
        case PhysicsCategory_WalkArea: {
            WalkArea* poWalkArea = NodeAs<WalkArea>(poOtherNode);
            if (!poWalkArea)
                return fnUnsupported();
            return OnHitWalkArea(poWalkArea, poRole);
        }
        case PhysicsCategory_DeadLine:
            OnHitDeadLine(poRole);
            return false;
        case PhysicsCategory_LeaderPickup:
        case PhysicsCategory_Surprise: {
            Surprise* poSurprise = SurpriseOf(poOtherBody);
            if (!poSurprise)
                return fnUnsupported();
            if (poOtherBody->getTag() == BODY_TAG_SURPRISE_PART)
                OnHitSurprise(poSurprise, poRole, poOtherBody);
            else
                OnHitSurprise(poSurprise, poRole);
            return false;
        }
        default:
            return fnUnsupported();
    }
}

void MyContactMgr::OnContactSeperate(engine::PhysicsContact& roContact) {
    engine::PhysicsBody* poBodyA = roContact.getBodyA();
    engine::PhysicsBody* poBodyB = roContact.getBodyB();
    if (!poBodyA || !poBodyB)
        return;
    std::uint32_t uA = poBodyA->getCategoryBitmask();
    std::uint32_t uB = poBodyB->getCategoryBitmask();
    // A separation is also reported while a body's node is being destroyed: a node that is
    // gone, or not what its category says, is simply skipped.
    if ((uA & PHYSICS_ROLE_MASK) && uB == PhysicsCategory_WalkArea) {
        OnLeaveWalkArea(NodeAs<WalkArea>(poBodyB->getNode()), RoleOf(poBodyA->getNode()));
    } else if ((uB & PHYSICS_ROLE_MASK) && uA == PhysicsCategory_WalkArea) {
        OnLeaveWalkArea(NodeAs<WalkArea>(poBodyA->getNode()), RoleOf(poBodyB->getNode()));
    }
}

bool MyContactMgr::OnHitWalkArea(WalkArea* poWalkArea, Role* poRole) {
    if (!poWalkArea || !poRole)
        return false;
    poWalkArea->OnLeaderHit(poRole);
    return true;
}

void MyContactMgr::OnLeaveWalkArea(WalkArea* poWalkArea, Role* poRole) {
    if (poWalkArea && poRole)
        poWalkArea->OnLeaderLeave(poRole);
}

void MyContactMgr::OnHitDeadLine(Role* poRole) {
    if (poRole)
        poRole->OnHitDead();
}

void MyContactMgr::OnHitLeaver(Role* /*poLeader*/, Role* poOther) {
    if (poOther)
        poOther->OnHitLeader();
}

void MyContactMgr::OnHitSurprise(Surprise* poSurprise, Role* poRole) {
    if (poSurprise && poRole)
        poSurprise->OnRoleHit(poRole);
}

void MyContactMgr::OnHitSurprise(Surprise* poSurprise, Role* poRole, engine::PhysicsBody* poBody) {
    if (poSurprise && poRole)
        poSurprise->OnRoleHit(poBody, poRole);
}
