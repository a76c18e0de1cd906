#include "Classes/World/RotatePlatForm.h"

#include "Classes/Data/MySetUp.h"
#include "engine/scene/Action.h"

RotatePlatForm::RotatePlatForm(int iFloorIndex, bool bLeft) : WalkArea(iFloorIndex), _bLeft(bLeft) {
    setTag(_TAG);
}

bool RotatePlatForm::Init(engine::Node* poMarker) {
    if (!WalkArea::Init(poMarker))
        return false;
    engine::Action* poPrototype =
        _bLeft ? MySetUp::_ROTATE_LEFT_PLATFORM_ANIM : MySetUp::_ROTATE_RIGHT_PLATFORM_ANIM;
    while (poMarker->getChildrenCount() > 0) {
        engine::Node* poPiece = poMarker->getChildren().front();
        TakePicture(poPiece);
        if (poPrototype)
            poPiece->runAction(poPrototype->clone());
        ++_iPieceCount;
    }
    BuildStaticBody(_iPieceCount * _PIECE_WIDTH);
    poMarker->addChild(this);
    return true;
}

void RotatePlatForm::OnLeaderHit(Role* poRole) {
    WalkArea::OnLeaderHit(poRole);
    if (_pfnRoleHitSpeedChange) {
        _pfnRoleHitSpeedChange(
            poRole, _bLeft ? -MySetUp::_ROTATE_PLATFORM_BUFF : MySetUp::_ROTATE_PLATFORM_BUFF);
    }
}

void RotatePlatForm::OnLeaderLeave(Role* poRole) {
    if (_pfnRoleLeaveSpeedChange)
        _pfnRoleLeaveSpeedChange(poRole);
}

void RotatePlatForm::Play(int iSegmentLevel) {
    WalkArea::Play(iSegmentLevel);
    for (engine::Node* poPiece : getChildren())
        poPiece->resume();
}

void RotatePlatForm::Done() {
    WalkArea::Done();
    for (engine::Node* poPiece : getChildren())
        poPiece->pause();
}
