/*
 * Makes a platform from a row of pieces that share one static box, spins them during play and
 * changes the leader's speed through callbacks. Init clones the spins, the first Play starts them,
 * and after that Done pauses and Play resumes the pieces, so each spin goes on from where it
 * stopped.
 */
#include "Classes/World/RotatePlatForm.h"

#include "Classes/Data/MySetUp.h"
#include "engine/scene/Action.h"

RotatePlatForm::RotatePlatForm(int iFloorIndex, bool bLeft) : WalkArea(iFloorIndex), _bLeft(bLeft) {
    setTag(_TAG);
}

RotatePlatForm::~RotatePlatForm() {
    for (engine::Action* poSpin : _vecSpins)
        poSpin->release();
}

bool RotatePlatForm::Init(engine::Node* poMarker) {
    if (!WalkArea::Init(poMarker))
        return false;
    engine::Action* poPrototype =
        _bLeft ? MySetUp::_ROTATE_LEFT_PLATFORM_ANIM : MySetUp::_ROTATE_RIGHT_PLATFORM_ANIM;
    while (poMarker->getChildrenCount() > 0) {
        engine::Node* poPiece = poMarker->getChildren().front();
        TakePicture(poPiece);
        // Each piece needs its own clone, since a running action is bound to one node; the retain
        // keeps it until the first Play and beyond.
        engine::Action* poSpin = poPrototype ? poPrototype->clone() : nullptr;
        if (poSpin)
            poSpin->retain();
        _vecSpins.push_back(poSpin);
        ++_iPieceCount;
    }
    // Four pieces give a box 140 wide, whatever the size of their pictures.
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
    const std::vector<engine::Node*>& roPieces = getChildren();
    if (!_bSpinning) {
        // The first play starts the spins; from then on they pause and resume with the
        // platform, so playing again registers nothing new.
        _bSpinning = true;
        // Spin i belongs to child i, which holds only while the children stay in the order Init
        // took them.
        for (std::size_t i = 0; i < roPieces.size() && i < _vecSpins.size(); ++i) {
            if (_vecSpins[i])
                roPieces[i]->runAction(_vecSpins[i]);
        }
        return;
    }
    for (engine::Node* poPiece : roPieces)
        poPiece->resume();
}

void RotatePlatForm::Done() {
    WalkArea::Done();
    for (engine::Node* poPiece : getChildren())
        poPiece->pause();
}
