/*
 * Turns a trap's data row into a ready, idle item and holds steps that the trap kinds share.
 * RegistFactories gives the item manager its creation functions; the trap one leads to CreateTrap,
 * which picks the class, stores the row, then runs the kind's Init and UpdateAnim. During Init a
 * kind can build its picture with LoadFigure and its touchable box with MakeBody or
 * AttachPartBody. Later the energy, timing and death helpers read that same stored row.
 */
#include "Classes/Items/Surprise.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/Surprise_Arrow.h"
#include "Classes/Items/Surprise_FireBall.h"
#include "Classes/Items/Surprise_FlameThrower.h"
#include "Classes/Items/Surprise_Ghost.h"
#include "Classes/Items/Surprise_Landmine.h"
#include "Classes/Items/Surprise_Laser.h"
#include "Classes/Items/Surprise_Money.h"
#include "Classes/Items/Surprise_Origin.h"
#include "Classes/Items/Surprise_Thorn.h"
#include "Classes/Items/Surprise_Treasure.h"
#include "Classes/Items/Surprise_Trigger.h"
#include "Classes/Team/NodeTag.h"
#include "Classes/Team/Role.h"
#include "engine/layout/LayoutReader.h"
#include "engine/physics/PhysicsBody.h"

namespace {

// Only constructs the object; it has no row yet, so nothing may read _poTrapData before CreateTrap
// sets it. A value outside the listed kinds, such as 4, and a failed allocation both give null.
Surprise* NewTrap(int eType) {
    switch (eType) {
        case TrapType_Thorn:
            return new (std::nothrow) Surprise_Thorn();
        case TrapType_Landmine:
            return new (std::nothrow) Surprise_Landmine();
        case TrapType_Trigger:
            return new (std::nothrow) Surprise_Trigger();
        case TrapType_Laser:
            return new (std::nothrow) Surprise_Laser();
        case TrapType_Ghost:
            return new (std::nothrow) Surprise_Ghost();
        case TrapType_FlameThrower:
            return new (std::nothrow) Surprise_FlameThrower();
        case TrapType_Arrow:
            return new (std::nothrow) Surprise_Arrow();
        case TrapType_FireBall:
            return new (std::nothrow) Surprise_FireBall();
        default:
            return nullptr;
    }
}

// The wrappers exist because C++ treats a function returning Surprise* as a different type from
// one returning MyItem*, even though the objects convert.
MyItem* CreateTrapItem(TrapData* poData) {
    return Surprise::CreateTrap(poData);
}
MyItem* CreateOriginItem(OriginData* poData) {
    return Surprise_Origin::create(poData);
}
MyItem* CreateTreasureItem(OriginData* poData) {
    return Surprise_Treasure::create(poData);
}
MyItem* CreateMoneyItem() {
    return Surprise_Money::create();
}

}  // namespace

Surprise* Surprise::CreateTrap(const TrapData* poData) {
    if (!poData)
        return nullptr;
    Surprise* poTrap = NewTrap(poData->eType);
    if (!poTrap)
        return nullptr;
    // Must come before Init, where the kinds read the row's path and size without a null check.
    poTrap->_poTrapData = poData;
    poTrap->setLocalZOrder(ITEM_Z_ORDER + poData->ucImageShift);
    if (!poTrap->Init()) {
        MyDebug::Log(LogType_Item, "Surprise::CreateTrap init fail id %d type %d", poData->usID,
                     poData->eType);
        // The trap is not autoreleased yet, so it is destroyed here directly.
        Destroy(poTrap);
        return nullptr;
    }
    // LoadFigure has already set the timeline running, so this idle pass is what pauses and hides
    // a new trap.
    poTrap->UpdateAnim();
    poTrap->autorelease();
    return poTrap;
}

void Surprise::RegistFactories() {
    MyItemMgr::_pfnCreateTrap = CreateTrapItem;
    MyItemMgr::_pfnCreateOrigin = CreateOriginItem;
    MyItemMgr::_pfnCreateTreasure = CreateTreasureItem;
    MyItemMgr::_pfnCreateMoney = CreateMoneyItem;
}

engine::PhysicsBody* Surprise::MakeBody(const engine::Size& oSize, BodyKind eKind) {
    engine::PhysicsBody* poBody = engine::PhysicsBody::createBox(oSize, MATERIAL_ITEM);
    if (!poBody)
        return nullptr;
    // A body that is not dynamic is not moved by gravity or contacts; it stays where its node puts
    // it.
    poBody->setDynamic(false);
    BodyMask::Apply(poBody, eKind);
    return poBody;
}

// The two output references are written only once both parts are loaded, so a failed call leaves
// the caller's members as they were.
bool Surprise::LoadFigure(const std::string& szFile, engine::Node*& rpoFigure,
                          engine::RefPtr<engine::Timeline>& rpoTimeline, engine::Node* poParent) {
    engine::Node* poFigure = engine::LayoutReader::createNode(szFile);
    engine::Timeline* poTimeline =
        poFigure ? engine::LayoutReader::createTimeline(szFile) : nullptr;
    if (!poFigure || !poTimeline) {
        MyDebug::Log(LogType_Item, "Surprise::LoadFigure can't build %s", szFile.c_str());
        return false;
    }
    (poParent ? poParent : this)->addChild(poFigure);
    rpoFigure = poFigure;
    // The caller's RefPtr holds a reference of its own, so the timeline can be paused and replayed
    // for as long as the trap lives.
    rpoTimeline.reset(poTimeline);
    poFigure->runAction(poTimeline);
    return true;
}

engine::PhysicsBody* Surprise::AttachPartBody(engine::Node* poFigure, const engine::Size& oSize) {
    engine::Node* poPart = poFigure ? poFigure->getChildByTag(_BODY_PART_TAG) : nullptr;
    if (!poPart) {
        MyDebug::Log(LogType_Item, "Surprise::Init no child tagged %d in trap %d", _BODY_PART_TAG,
                     _poTrapData ? _poTrapData->usID : 0);
        return nullptr;
    }
    engine::PhysicsBody* poBody = MakeBody(oSize, BodyKind_Surprise);
    if (!poBody)
        return nullptr;
    // The tag marks the body as a part's, which leads a touch to the OnRoleHit that also takes the
    // body.
    poBody->setTag(BODY_TAG_SURPRISE_PART);
    poPart->setPhysicsBody(poBody);
    return poBody;
}

// Has a visible effect as well as an answer, so call it once per hit and stop when it returns
// true.
bool Surprise::Resists(Role* poRole, int iImmunityBit) {
    if (!poRole->IsImmunity(iImmunityBit))
        return false;
    poRole->OnHitDead_Shine();
    return true;
}

void Surprise::SpendEnergy() const {
    if (_poTrapData)
        MyPlayerDataMgr::GetInstance()->AddEnergy(-static_cast<int>(_poTrapData->ucEnergy));
}

float Surprise::Period() const {
    // An iParam1 of 2500 gives 2.5 seconds; without a row the period is 0, which FreezeThen treats
    // as no wait.
    return _poTrapData ? static_cast<float>(_poTrapData->iParam1) / 1000.0f : 0.0f;
}

float Surprise::RandomPhase() const {
    // A random 31-bit integer scaled into [0, 1).
    double dUnit = static_cast<double>(lrand48()) / 2147483648.0;
    // With a period of 2.5 seconds, a draw of 1073741824 is half the range and gives 1.25 seconds.
    return static_cast<float>(dUnit * Period());
}

bool Surprise::FaceScreenCentre() {
    // Uses the world position, so the item must already hang at its final place when this is
    // called. With the centre at x 320, an item at 320 or 500 is mirrored and one at 100 is not.
    float fX = convertToWorldSpace(engine::Vec2()).x;
    bool bMirrored = fX >= MyScreenMgr::GetInstance()->_oCenter.x;
    setScaleX(bMirrored ? -1.0f : 1.0f);
    return bMirrored;
}

void Surprise::UpdateWarning(engine::Node* poFigure, engine::Timeline* poTimeline) {
    engine::Node* poWarning = poFigure ? poFigure->getChildByTag(_WARNING_PART_TAG) : nullptr;
    if (!poWarning || !poTimeline)
        return;
    float fFreeze = poTimeline->getFreeze();
    // A freeze of 0 means the trap is not waiting, so it must not count as about to end.
    bool bSoon = bInPlay && fFreeze > 0.0f && fFreeze <= _WARNING_TIME;
    // Blinks five times a second, faster than any trap's phase, so it reads as an alarm.
    poWarning->setVisible(bSoon && std::fmod(fFreeze, 0.2f) > 0.1f);
}

void Surprise::HideWarning(engine::Node* poFigure) {
    if (engine::Node* poWarning = poFigure ? poFigure->getChildByTag(_WARNING_PART_TAG) : nullptr)
        poWarning->setVisible(false);
}

// A row of the heaven kind with bHeaven false still kills, through the ordinary OnHitDead with
// that same kind.
void Surprise::KillWithRowDeath(Role* poRole, bool bHeaven) {
    DeadAnimType eDead = _poTrapData ? _poTrapData->eDeadAnimType : DeadAnimType_None;
    if (bHeaven && eDead == DeadAnimType_GoHeaven)
        poRole->OnHitDead_GoHeaven();
    else
        poRole->OnHitDead(eDead);
}
