/*
 * Runs a launcher whose arrows are armed and disarmed by one looping timeline. Init collects the
 * arrow bodies and moves the flying picture under a clipping node; UpdateAnim then starts the loop
 * with a random wait. When a wait ends OnActive arms the bodies, and the last frame calls
 * OnInactive, which sets the next wait. A hit disarms just the arrow that struck, until the next
 * OnActive.
 */
#include "Classes/Items/Surprise_Arrow.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Team/NodeTag.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/scene/ClippingRectangleNode.h"

bool Surprise_Arrow::Init() {
    if (!MyItem::Init() || !LoadFigure(_poTrapData->strPath, _poFigure, _poTimeline))
        return false;
    _fPeriod = Period();
    // These two callbacks drive the cycle: the last frame starts a wait, and the end of the wait
    // arms the arrows. FreezeThen calls OnActive itself when there is no wait to end.
    _poTimeline->setLastFrameCallFunc([this]() { OnInactive(); });
    _poTimeline->setFreezeCallFunc([this]() { OnActive(); });
    engine::Node* poFlying = nullptr;
    // A copy: the flying child leaves the list below.
    std::vector<engine::Node*> vecChildren = _poFigure->getChildren();
    // Sorts the figure's children: those with the part tag become arrows with a body each, the
    // others are raised to order 1. AttachPartBody would not do here, as it handles a single
    // child.
    for (engine::Node* poChild : vecChildren) {
        if (poChild->getTag() == _BODY_PART_TAG) {
            engine::PhysicsBody* poBody = MakeBody(_poTrapData->oSize, BodyKind_Surprise);
            if (!poBody)
                return false;
            poBody->setTag(BODY_TAG_SURPRISE_PART);
            poChild->setPhysicsBody(poBody);
            _vecBodies.push_back(poBody);
        } else {
            poChild->setLocalZOrder(1);
            // Only the first child with the flying tag is clipped; a later one stays directly on
            // the figure.
            if (poChild->getTag() == _FLYING_PART_TAG && !poFlying)
                poFlying = poChild;
        }
    }
    if (_vecBodies.empty()) {
        MyDebug::Log(LogType_Item, "Surprise::Init no child tagged %d in trap %d", _BODY_PART_TAG,
                     _poTrapData->usID);
        return false;
    }
    if (poFlying) {
        float fWidth = MyScreenMgr::GetInstance()->_oVisibleSize.width;
        _poClipping = engine::ClippingRectangleNode::create(
            engine::Rect(_CLIP_X, _CLIP_Y, fWidth, _CLIP_HEIGHT));
        _poClipping->setClippingEnabled(true);
        // Order 0 puts the clipped flight beneath the siblings raised to order 1, so the launcher
        // covers it.
        _poFigure->addChild(_poClipping, 0);
        // Leaving the figure drops the parent's reference, so this extra one keeps the picture
        // alive until the clipping node holds it.
        poFlying->retain();
        poFlying->removeFromParentAndCleanup(false);
        poFlying->setLocalZOrder(0);
        _poClipping->addChild(poFlying);
        poFlying->release();
    }
    scheduleUpdate();
    return true;
}

void Surprise_Arrow::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        float fSpeed = static_cast<float>(_poTrapData->iParam2);
        bool bMirrored = FaceScreenCentre();
        // The sign follows the mirroring: with iParam2 at 300, a launcher on the left pushes by
        // +300 and one on the right by -300.
        _oPushVelocity = engine::Vec2(bMirrored ? -fSpeed : fSpeed, 0.0f);
        // The clipping node takes the world box of its region, which turns with the mirrored
        // launcher, so the same region shows the flight on either side.
        if (_poClipping) {
            float fWidth = MyScreenMgr::GetInstance()->_oVisibleSize.width;
            _poClipping->setClippingRegion(engine::Rect(_CLIP_X, _CLIP_Y, fWidth, _CLIP_HEIGHT));
        }
        for (engine::PhysicsBody* poBody : _vecBodies)
            poBody->setEnabled(false);
        setVisible(true);
        _poTimeline->play(ANIM_START, true);
        // The random first wait keeps launchers that appear together from shooting in step; later
        // waits last the full period.
        FreezeThen(_poTimeline.get(), RandomPhase(), [this]() { OnActive(); });
    } else {
        _poTimeline->pause();
        for (engine::PhysicsBody* poBody : _vecBodies)
            poBody->setEnabled(false);
        HideWarning(_poFigure);
        setVisible(false);
    }
}

void Surprise_Arrow::OnActive() {
    MyAudioDataMgr* poAudio = MyAudioDataMgr::GetInstance();
    // Arms every body again, including those switched off by a hit in the previous flight.
    for (engine::PhysicsBody* poBody : _vecBodies) {
        poBody->setEnabled(true);
        poAudio->Play(_SOUND_INDEX, false);
    }
    HideWarning(_poFigure);
}

void Surprise_Arrow::OnInactive() {
    FreezeThen(_poTimeline.get(), _fPeriod, [this]() { OnActive(); });
}

void Surprise_Arrow::OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) {
    // A role that resists does not use up the arrow, which stays armed for the next one.
    if (Resists(poRole, TrapImmunity_Arrow) || !poBody || !poBody->isEnabled())
        return;
    // One arrow takes one role.
    poBody->setEnabled(false);
    ++MyPlayerDataMgr::GetInstance()->_usDeviceKills;
    // The push was fixed when the trap came into play, so the role is thrown the way the launcher
    // faces.
    poRole->OnHitDead_Move(_oPushVelocity);
}

void Surprise_Arrow::update(float) {
    UpdateWarning(_poFigure, _poTimeline.get());
}
