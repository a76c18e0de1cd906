/*
 * Builds a pickup that only the leader can collect and that passes on the partner of its data row.
 * create stores the row before Init, because InitPickup reads its size and path; UpdatePickup then
 * arms or hides the item. On a touch, Collect decides and disarms, OnRoleHit gives the reward to
 * the role, and ForceDone ends the placement.
 */
#include "Classes/Items/Surprise_Origin.h"

#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/OriginData.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"

Surprise_Origin* Surprise_Origin::create(const OriginData* poData) {
    if (!poData)
        return nullptr;
    Surprise_Origin* poOrigin = new (std::nothrow) Surprise_Origin();
    if (!poOrigin)
        return nullptr;
    poOrigin->_poOriginData = poData;
    poOrigin->setLocalZOrder(ITEM_Z_ORDER + poData->ucImageShift);
    if (!poOrigin->Init()) {
        MyDebug::Log(LogType_Item, "Surprise_Origin::create init fail");
        Destroy(poOrigin);
        return nullptr;
    }
    poOrigin->UpdateAnim();
    poOrigin->autorelease();
    return poOrigin;
}

bool Surprise_Origin::Init() {
    return InitPickup(_SCALE);
}

bool Surprise_Origin::InitPickup(float fScale) {
    if (!MyItem::Init())
        return false;
    setScale(fScale);
    // With a height of 70 and a scale of 0.7 the half height is 35. The figure is shifted by -35 /
    // 0.7 = -50, which the node's scale brings back to -35, the anchor.
    float fHalfHeight = _poOriginData->oSize.height / 2.0f;
    setPositionY(fHalfHeight);
    if (!LoadFigure(_poOriginData->strPath, _poFigure, _poTimeline))
        return false;
    // The figure stands on the anchor while the node and its body sit half a height above it.
    _poFigure->setPositionY(-fHalfHeight / fScale);
    engine::PhysicsBody* poBody = MakeBody(_poOriginData->oSize, BodyKind_LeaderPickup);
    if (!poBody)
        return false;
    setPhysicsBody(poBody);
    return true;
}

void Surprise_Origin::UpdateAnim() {
    UpdatePickup();
}

void Surprise_Origin::UpdatePickup() {
    _bCollectable = bInPlay;
    if (bInPlay) {
        // Energy is added when the pickup is placed, whether or not the leader ever takes it.
        MyPlayerDataMgr::GetInstance()->AddEnergy(_poOriginData->ucEnergy);
        setVisible(true);
        _poTimeline->gotoFrameAndPlay(0, true);
    } else {
        _poTimeline->pause();
        setVisible(false);
        // The offset the pool adds to the next anchor.
        setPosition(0.0f, _poOriginData->oSize.height / 2.0f);
    }
}

bool Surprise_Origin::Collect(Role* poRole) {
    // Another role's touch leaves the flag set, so the leader can still collect later.
    if (!_bCollectable || poRole->GetTeamPosition() != Role::_TEAM_POSITION_LEADER)
        return false;
    _bCollectable = false;
    return true;
}

void Surprise_Origin::OnRoleHit(Role* poRole) {
    if (!Collect(poRole))
        return;
    poRole->OnHitOrigin(_poOriginData->usOrigin, 1);
    MyItemMgr::GetInstance()->LinkNinjaAnim(convertToWorldSpace(engine::Vec2()));
    ForceDone();
}
