/*
 * Runs a screen-wide beam that alternates between harmless waits and deadly passes. Init loads the
 * figure, hooks the cycle to the timeline and builds the body; UpdateAnim then starts or stops the
 * cycle. The body's enabled flag is what makes the beam deadly: OnActive turns it on when a wait
 * ends, and OnInactive turns it off at the last frame and starts the next wait.
 */
#include "Classes/Items/Surprise_Laser.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"

bool Surprise_Laser::Init() {
    if (!MyItem::Init() || !LoadFigure(_poTrapData->strPath, _poFigure, _poTimeline))
        return false;
    _fPeriod = Period();
    _poTimeline->setLastFrameCallFunc([this]() { OnInactive(); });
    _poTimeline->setFreezeCallFunc([this]() { OnActive(); });
    engine::Size oSize(MyScreenMgr::GetInstance()->_oVisibleSize.width, _poTrapData->oSize.height);
    engine::PhysicsBody* poBody = MakeBody(oSize, BodyKind_Surprise);
    if (!poBody)
        return false;
    setPhysicsBody(poBody);
    scheduleUpdate();
    return true;
}

void Surprise_Laser::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        setPositionX(MyScreenMgr::GetInstance()->_oVisibleSize.width / 2.0f);
        setVisible(true);
        // The first wait has to be harmless too, so the body stays off until OnActive.
        getPhysicsBody()->setEnabled(false);
        _poTimeline->play(ANIM_START, true);
        FreezeThen(_poTimeline.get(), RandomPhase(), [this]() { OnActive(); });
    } else {
        _poTimeline->pause();
        getPhysicsBody()->setEnabled(false);
        HideWarning(_poFigure);
        setVisible(false);
    }
}

void Surprise_Laser::OnActive() {
    MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
    getPhysicsBody()->setEnabled(true);
    HideWarning(_poFigure);
}

void Surprise_Laser::OnInactive() {
    getPhysicsBody()->setEnabled(false);
    FreezeThen(_poTimeline.get(), _fPeriod, [this]() { OnActive(); });
}

void Surprise_Laser::OnRoleHit(Role* poRole) {
    // An immune role passes through and isn't counted as a device kill.
    if (Resists(poRole, TrapImmunity_Laser))
        return;
    ++MyPlayerDataMgr::GetInstance()->_usDeviceKills;
    poRole->OnHitDead(_poTrapData->eDeadAnimType);
}

void Surprise_Laser::update(float) {
    UpdateWarning(_poFigure, _poTimeline.get());
}
