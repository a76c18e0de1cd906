/*
 * Shared base of the platforms: the factories build a subclass and pass it through Finish, whose
 * virtual Init lets it take its pictures and body from the marker. After that Play and Done only
 * switch the body on and off and set the level, so one platform serves many plays.
 */
#include "Classes/World/WalkArea.h"

#include <new>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/World/BricklePlatForm.h"
#include "Classes/World/PlatForm.h"
#include "Classes/World/RotatePlatForm.h"
#include "engine/physics/PhysicsBody.h"

void (*WalkArea::_pfnRoleHitSpeedChange)(Role* poRole, float fDelta) = nullptr;
void (*WalkArea::_pfnRoleLeaveSpeedChange)(Role* poRole) = nullptr;

WalkArea::WalkArea(int iFloorIndex) : _iFloorIndex(iFloorIndex) {}

// Takes ownership of poArea, which may be null when the allocation failed. Init runs here and not
// in the constructor, so that the subclass's override is the one called.
WalkArea* WalkArea::Finish(WalkArea* poArea, engine::Node* poMarker) {
    if (!poArea)
        return nullptr;
    if (!poArea->Init(poMarker)) {
        delete poArea;
        return nullptr;
    }
    poArea->autorelease();
    return poArea;
}

WalkArea* WalkArea::CreatePlatForm(engine::Node* poMarker, int iFloorIndex) {
    return Finish(new (std::nothrow) PlatForm(iFloorIndex), poMarker);
}

WalkArea* WalkArea::CreateRotatePlatForm(engine::Node* poMarker, int iFloorIndex, bool bLeft) {
    return Finish(new (std::nothrow) RotatePlatForm(iFloorIndex, bLeft), poMarker);
}

WalkArea* WalkArea::CreateBricklePlatForm(engine::Node* poMarker, int iFloorIndex) {
    return Finish(new (std::nothrow) BricklePlatForm(iFloorIndex), poMarker);
}

bool WalkArea::Init(engine::Node* poMarker) {
    if (!poMarker || !engine::Node::init())
        return false;
    poMarker->setLocalZOrder(_MARKER_Z_ORDER);
    return true;
}

void WalkArea::TakePicture(engine::Node* poPicture) {
    // Removal drops the old parent's reference, which may be the last one, so the picture is held
    // until addChild has taken its own. Passing false keeps its running actions.
    poPicture->retain();
    poPicture->removeFromParentAndCleanup(false);
    addChild(poPicture);
    poPicture->release();
}

void WalkArea::BuildStaticBody(float fWidth) {
    engine::PhysicsBody* poBody =
        engine::PhysicsBody::createBox(engine::Size(fWidth, _PLATFORM_HEIGHT), MATERIAL_ITEM);
    if (!poBody)
        return;
    poBody->setDynamic(false);
    BodyMask::Apply(poBody, BodyKind_WalkArea);
    setPhysicsBody(poBody);
}

void WalkArea::OnLeaderHit(Role*) {
    MyPlayerDataMgr::GetInstance()->SetNowLevel(_iLevel);
}

void WalkArea::OnLeaderLeave(Role*) {}

void WalkArea::Play(int iSegmentLevel) {
    // Segment level 4 and floor index 2 give level 6, which OnLeaderHit later reports.
    _iLevel = iSegmentLevel + _iFloorIndex;
    if (getPhysicsBody())
        getPhysicsBody()->setEnabled(true);
}

void WalkArea::Done() {
    // A segment waiting for its next play must not take contacts.
    if (getPhysicsBody())
        getPhysicsBody()->setEnabled(false);
}
