// The mask table and contact dispatch: which bodies are reported and which push each other,
// the handler each contact reaches, its state reactions, and the contacts it refuses.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Items/Surprise.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/MyContactMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/NodeTag.h"
#include "Classes/Team/Role.h"
#include "Classes/World/WalkArea.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/physics/EventListenerPhysicsContact.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsContact.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/EventDispatcher.h"
#include "tests/Team/TeamFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// A surprise that records what touched it.
class RecordingSurprise : public Surprise {
  public:
    static RecordingSurprise* create() {
        RecordingSurprise* poItem = new RecordingSurprise();
        poItem->Init();
        poItem->autorelease();
        return poItem;
    }
    void OnRoleHit(Role* poRole) override { _vecHits.push_back({poRole, nullptr}); }
    void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) override {
        _vecHits.push_back({poRole, poBody});
    }
    struct Hit {
        Role* poRole;
        engine::PhysicsBody* poBody;
    };
    std::vector<Hit> _vecHits;
};

class MyContactMgrTest : public TeamFixture {
  protected:
    engine::PhysicsBody* Box(BodyKind eKind, bool bDynamic) {
        engine::PhysicsBody* poBody = engine::PhysicsBody::createBox(engine::Size(40, 40));
        BodyMask::Apply(poBody, eKind);
        poBody->setDynamic(bDynamic);
        poBody->setGravityEnable(false);
        return poBody;
    }
    engine::Node* NodeWith(engine::PhysicsBody* poBody, const engine::Vec2& oPosition) {
        engine::Node* poNode = engine::Node::create();
        poNode->setPosition(oPosition);
        poNode->setPhysicsBody(poBody);
        _poScene->addChild(poNode);
        return poNode;
    }
    // A surprise on the scroll layer with its own static body, centred at (x, y).
    RecordingSurprise* AddSurprise(float fX, float fY, BodyKind eKind) {
        RecordingSurprise* poSurprise = RecordingSurprise::create();
        poSurprise->setPosition(fX, fY);
        poSurprise->setPhysicsBody(Box(eKind, false));
        poSurprise->getPhysicsBody()->setDynamic(false);
        // A pooled item hands its own reference to the parent it is played on.
        poSurprise->Play(_poLayer);
        return poSurprise;
    }
    bool Begin(engine::PhysicsBody* poA, engine::PhysicsBody* poB) {
        engine::PhysicsContact oContact(engine::PhysicsContact::EventCode::Begin, poA->getShape(),
                                        poB->getShape());
        return MyContactMgr::GetInstance()->OnContactBegin(oContact);
    }
};

// Each role kind moves into a body of each kind: whether a contact is reported and whether the
// two push each other, as the table of categories states it.
TEST_F(MyContactMgrTest, EveryRowOfTheMaskTableGivesTheStatedContactsAndCollisions) {
    struct Case {
        BodyKind eRole;
        BodyKind eOther;
        bool bContact;
        bool bCollide;
    };
    const BodyKind F = BodyKind_Follower, L = BodyKind_Leader, R = BodyKind_FreeRole,
                   D = BodyKind_DyingRole;
    const Case aCases[] = {
        // Only the leader triggers platforms, but every living role stands on them.
        {F, BodyKind_WalkArea, false, true},
        {L, BodyKind_WalkArea, true, true},
        {R, BodyKind_WalkArea, false, true},
        {D, BodyKind_WalkArea, false, false},
        // A fallen crumbling platform touches nothing.
        {L, BodyKind_FallenWalkArea, false, false},
        // Only the leader and dying roles are stopped by the side walls.
        {F, BodyKind_SideWall, false, false},
        {L, BodyKind_SideWall, false, true},
        {R, BodyKind_SideWall, false, false},
        {D, BodyKind_SideWall, false, true},
        // Every role, dying ones included, touches the dead line; nothing stops at it.
        {F, BodyKind_DeadLine, true, false},
        {L, BodyKind_DeadLine, true, false},
        {R, BodyKind_DeadLine, true, false},
        {D, BodyKind_DeadLine, true, false},
        // Partners and treasure are for the leader only.
        {F, BodyKind_LeaderPickup, false, false},
        {L, BodyKind_LeaderPickup, true, false},
        {R, BodyKind_LeaderPickup, false, false},
        {D, BodyKind_LeaderPickup, false, false},
        // Every living role touches traps and keys; a dying one passes through.
        {F, BodyKind_Surprise, true, false},
        {L, BodyKind_Surprise, true, false},
        {R, BodyKind_Surprise, true, false},
        {D, BodyKind_Surprise, false, false},
        // The leader and a free role see each other; no two roles push each other.
        {L, BodyKind_FreeRole, true, false},
        {F, BodyKind_FreeRole, false, false},
        {F, BodyKind_Leader, false, false},
        {F, BodyKind_Follower, false, false},
        {R, BodyKind_FreeRole, false, false},
        {D, BodyKind_Leader, false, false},
        {D, BodyKind_FreeRole, false, false},
    };
    int iBegins = 0;
    engine::EventListenerPhysicsContact* poListener = engine::EventListenerPhysicsContact::create();
    poListener->onContactBegin = [&iBegins](engine::PhysicsContact&) {
        ++iBegins;
        return true;
    };
    engine::Director::getInstance().getEventDispatcher().addEventListenerWithFixedPriority(
        poListener, 4);
    for (const Case& c : aCases) {
        iBegins = 0;
        engine::PhysicsBody* poMover = Box(c.eRole, true);
        bool bOtherIsRole = (BodyMask::Of(c.eOther).uCategory & PHYSICS_ROLE_MASK) != 0;
        engine::PhysicsBody* poOther = Box(c.eOther, bOtherIsRole);
        engine::Node* poMoverNode = NodeWith(poMover, engine::Vec2(200, 700));
        engine::Node* poOtherNode = NodeWith(poOther, engine::Vec2(300, 700));
        poMover->setVelocity(engine::Vec2(600, 0));
        for (int i = 0; i < 30; ++i)
            World()->step(1.0f / 60.0f);
        bool bCollided = poMoverNode->getPositionX() < poOtherNode->getPositionX();
        EXPECT_EQ(iBegins > 0, c.bContact) << c.eRole << " with " << c.eOther;
        EXPECT_EQ(bCollided, c.bCollide) << c.eRole << " with " << c.eOther;
        poMoverNode->removeFromParent();
        poOtherNode->removeFromParent();
    }
    engine::Director::getInstance().getEventDispatcher().removeEventListener(poListener);
}

TEST_F(MyContactMgrTest, ContactsAreHeardFromWaitUntilTheEnd) {
    MyContactMgr* poMgr = MyContactMgr::GetInstance();
    struct Case {
        GameState eState;
        bool bListening;
    };
    const Case aCases[] = {{GameState_Start, false},   {GameState_Wait, true},
                           {GameState_Play, true},     {GameState_Pause, true},
                           {GameState_Wait, true},     {GameState_End, false},
                           {GameState_EndPause, false}};
    for (const Case& c : aCases) {
        int iState = c.eState;
        SendCustomEvent(EVENT_GAME_STATE_CHANGE, &iState);
        EXPECT_EQ(poMgr->IsListeningContacts(), c.bListening) << c.eState;
    }
}

TEST_F(MyContactMgrTest, TheLeaderTriggersAPlatformAndStandsOnItAFreeRoleOnlyStands) {
    AddPlatform(320.0f, kFloorTop, 200.0f, 12);
    AddPlatform(560.0f, kFloorTop - 100, 150.0f, 30);
    StartRun();
    Role* poFree = Role::create(_poControler, &_poControler->_oFollowControler, 2);
    poFree->setPosition(560.0f, 600.0f);
    _poControler->addChild(poFree);
    Step(60);
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iNowLevel, 12);
    EXPECT_NEAR(BottomOf(TeamAt(0)), kFloorTop, 1.0f);
    EXPECT_NEAR(BottomOf(poFree), kFloorTop - 100, 1.0f);
}

TEST_F(MyContactMgrTest, TheLeaderTouchingAFreeRoleMakesItJoin) {
    AddFloor();
    StartRun();
    Step(40);
    Role* poFree = Role::create(_poControler, &_poControler->_oFollowControler, 2);
    poFree->setPosition(420.0f, TeamAt(0)->getPositionY());
    _poControler->addChild(poFree);
    Steer(ControlType_Right);
    for (int i = 0; i < 40 && TeamSize() < 2; ++i)
        Step(1);
    ASSERT_EQ(TeamSize(), 2u);
    EXPECT_EQ(TeamAt(1), poFree);
}

TEST_F(MyContactMgrTest, LivingRolesReachTheSurpriseDyingOnesPassThrough) {
    AddFloor();
    StartRun();
    _poControler->AddRole(2);
    Step(60);
    RecordingSurprise* poTrap = AddSurprise(420.0f, kFloorTop + 30, BodyKind_Surprise);
    RecordingSurprise* poPickup = AddSurprise(420.0f, kFloorTop + 30, BodyKind_LeaderPickup);
    Role* poLeader = TeamAt(0);
    Role* poFollower = TeamAt(1);
    Steer(ControlType_Right);
    Step(40);
    std::vector<Role*> vecTrapHits, vecPickupHits;
    for (const auto& roHit : poTrap->_vecHits)
        vecTrapHits.push_back(roHit.poRole);
    for (const auto& roHit : poPickup->_vecHits)
        vecPickupHits.push_back(roHit.poRole);
    EXPECT_EQ(vecTrapHits, (std::vector<Role*>{poLeader, poFollower}));
    EXPECT_EQ(vecPickupHits, std::vector<Role*>{poLeader});

    // A dying role drifting through a trap reaches nothing.
    poTrap->_vecHits.clear();
    Role* poDying = Role::create(_poControler, &_poControler->_oFollowControler, 3);
    poDying->setPosition(300.0f, kFloorTop + 30);
    _poControler->addChild(poDying);
    poDying->OnHitDead_Move(engine::Vec2(300, 0));
    Step(40);
    EXPECT_TRUE(poTrap->_vecHits.empty());
}

// A trap's body on a part two levels below the trap node (body tag 2) reaches the trap with
// that body.
TEST_F(MyContactMgrTest, ATaggedPartReachesItsSurpriseWithTheBody) {
    AddFloor();
    StartRun();
    Step(60);
    RecordingSurprise* poTrap = RecordingSurprise::create();
    poTrap->setPosition(420.0f, kFloorTop + 30);
    engine::Node* poFigure = engine::Node::create();
    engine::Node* poPart = engine::Node::create();
    engine::PhysicsBody* poBody = Box(BodyKind_Surprise, false);
    poBody->setTag(BODY_TAG_SURPRISE_PART);
    poPart->setPhysicsBody(poBody);
    poFigure->addChild(poPart);
    poTrap->addChild(poFigure);
    poTrap->Play(_poLayer);
    Steer(ControlType_Right);
    Step(40);
    ASSERT_EQ(poTrap->_vecHits.size(), 1u);
    EXPECT_EQ(poTrap->_vecHits[0].poRole, TeamAt(0));
    EXPECT_EQ(poTrap->_vecHits[0].poBody, poBody);
}

TEST_F(MyContactMgrTest, TheDeadLineKillsARole) {
    AddFloor();
    StartRun();
    _poControler->AddRole(2);
    Step(60);
    Role* poFollower = TeamAt(1);
    engine::PhysicsBody* poFence = _poScene->getChildByTag(NodeTag_DeadLine)->getPhysicsBody();
    EXPECT_FALSE(Begin(poFollower->getPhysicsBody(), poFence));
    EXPECT_EQ(TeamSize(), 1u);
}

// Contact dispatch checks what it casts: anything that is not what its category says is
// logged with both categories and reaches no handler.
TEST_F(MyContactMgrTest, ContactsWithBodiesOfTheWrongKindAreLoggedAndRefused) {
    AddFloor();
    StartRun();
    Step(30);
    Role* poLeader = TeamAt(0);
    engine::PhysicsBody* poRole = poLeader->getPhysicsBody();

    engine::PhysicsBody* poUnknown = Box(BodyKind_Surprise, false);
    poUnknown->setCategoryBitmask(0x200);
    NodeWith(poUnknown, engine::Vec2(0, 0));
    engine::PhysicsBody* poNoNode = Box(BodyKind_WalkArea, false);
    engine::PhysicsBody* poFakeWalk = Box(BodyKind_WalkArea, false);
    NodeWith(poFakeWalk, engine::Vec2(0, 0));
    engine::PhysicsBody* poFakeRole = Box(BodyKind_FreeRole, true);
    NodeWith(poFakeRole, engine::Vec2(0, 0));
    engine::PhysicsBody* poOrphanPart = Box(BodyKind_Surprise, false);
    poOrphanPart->setTag(BODY_TAG_SURPRISE_PART);
    engine::Node* poHolder = engine::Node::create();
    engine::Node* poPart = engine::Node::create();
    poPart->setPhysicsBody(poOrphanPart);
    poHolder->addChild(poPart);
    _poScene->addChild(poHolder);
    engine::PhysicsBody* poPlainSurprise = Box(BodyKind_Surprise, false);
    NodeWith(poPlainSurprise, engine::Vec2(0, 0));
    engine::PhysicsBody* poWalkA = Box(BodyKind_WalkArea, true);
    NodeWith(poWalkA, engine::Vec2(0, 0));

    struct Case {
        const char* szWhat;
        engine::PhysicsBody* poA;
        engine::PhysicsBody* poB;
        const char* szLog;
    };
    const Case aCases[] = {
        {"unknown category", poRole, poUnknown, "unsupport type 2, 512"},
        {"unknown category, role second", poUnknown, poRole, "unsupport type 512, 2"},
        {"two bodies that are not roles", poWalkA, poPlainSurprise, "unsupport type 8, 128"},
        {"a walk area whose node is gone", poRole, poNoNode, "unsupport type 2, 8"},
        {"a walk-area category on a plain node", poRole, poFakeWalk, "unsupport type 2, 8"},
        {"a role category on a plain node", poFakeRole, poRole, "unsupport type 4, 2"},
        {"a tagged part without a surprise above it", poRole, poOrphanPart,
         "unsupport type 2, 128"},
        {"a surprise category on a plain node", poRole, poPlainSurprise, "unsupport type 2, 128"},
    };
    for (const Case& c : aCases) {
        LogCapture oLog;
        EXPECT_FALSE(Begin(c.poA, c.poB)) << c.szWhat;
        EXPECT_TRUE(oLog.contains(std::string("MyContactMgr::OnContactBegin ") + c.szLog))
            << c.szWhat;
    }
    EXPECT_EQ(TeamSize(), 1u);
    EXPECT_EQ(_poControler->GetLeader(), poLeader);

    // A separation from a body whose node is gone is simply skipped.
    engine::PhysicsContact oSeparate(engine::PhysicsContact::EventCode::Separate,
                                     poRole->getShape(), poNoNode->getShape());
    MyContactMgr::GetInstance()->OnContactSeperate(oSeparate);
}

// A role that died into the team's pool may still touch things until the step ends, as a
// destroyed role's body did: it is gone for contacts, refused and logged like one, and reaches
// nothing; played again, it is heard again.
TEST_F(MyContactMgrTest, ARoleRestingInThePoolIsGoneForContacts) {
    AddFloor();
    StartRun();
    _poControler->AddRole(2);
    Step(60);
    RecordingSurprise* poTrap = AddSurprise(100.0f, kFloorTop + 30, BodyKind_Surprise);
    Role* poFollower = TeamAt(1);
    const RoleData* poRow = poFollower->GetRoleData();
    poFollower->OnHitDead(DeadAnimType_Fire);
    engine::AutoreleasePool::getInstance().drain();
    ASSERT_TRUE(poFollower->IsIdleInPool());
    LogCapture oLog;
    EXPECT_FALSE(Begin(poFollower->getPhysicsBody(), poTrap->getPhysicsBody()));
    EXPECT_TRUE(poTrap->_vecHits.empty());
    EXPECT_EQ(oLog.count("MyContactMgr::OnContactBegin unsupport type"), 1u);

    ASSERT_TRUE(poFollower->Reuse(poRow, _poControler, &_poControler->_oFollowControler));
    _poControler->addChild(poFollower);
    Begin(poFollower->getPhysicsBody(), poTrap->getPhysicsBody());
    ASSERT_EQ(poTrap->_vecHits.size(), 1u);
    EXPECT_EQ(poTrap->_vecHits[0].poRole, poFollower);
}

TEST_F(MyContactMgrTest, HandlersIgnoreMissingObjects) {
    MyContactMgr* poMgr = MyContactMgr::GetInstance();
    EXPECT_FALSE(poMgr->OnHitWalkArea(nullptr, nullptr));
    poMgr->OnLeaveWalkArea(nullptr, nullptr);
    poMgr->OnHitDeadLine(nullptr);
    poMgr->OnHitLeaver(nullptr, nullptr);
    poMgr->OnHitSurprise(nullptr, nullptr);
    poMgr->OnHitSurprise(nullptr, nullptr, nullptr);
}

}  // namespace
