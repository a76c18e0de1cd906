/*
 * Runs a flame that switches between deadly and harmless on a looping timeline. UpdateAnim starts
 * the loop with a random wait, OnActive turns the flame's body on when a wait ends, and OnInactive
 * turns it off at the last frame and sets the next wait. Meanwhile update blinks the warning as
 * each wait runs out.
 */
#include "Classes/Items/Surprise_FlameThrower.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"

bool Surprise_FlameThrower::Init() {
    if (!MyItem::Init() || !LoadFigure(_poTrapData->strPath, _poFigure, _poTimeline))
        return false;
    _fPeriod = Period();
    _poTimeline->setLastFrameCallFunc([this]() { OnInactive(); });
    _poTimeline->setFreezeCallFunc([this]() { OnActive(); });
    _poFlameBody = AttachPartBody(_poFigure, _poTrapData->oSize);
    if (!_poFlameBody)
        return false;
    scheduleUpdate();
    return true;
}

void Surprise_FlameThrower::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        FaceScreenCentre();
        setVisible(true);
        // The trap starts harmless; FreezeThen arms it at once only if the random wait is 0.
        _poFlameBody->setEnabled(false);
        _poTimeline->play(ANIM_START, true);
        FreezeThen(_poTimeline.get(), RandomPhase(), [this]() { OnActive(); });
    } else {
        _poTimeline->pause();
        _poFlameBody->setEnabled(false);
        HideWarning(_poFigure);
        setVisible(false);
    }
}

void Surprise_FlameThrower::OnActive() {
    _poFlameBody->setEnabled(true);
    MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
    HideWarning(_poFigure);
}

void Surprise_FlameThrower::OnInactive() {
    // Must precede FreezeThen, which with a period of 0 calls OnActive directly; the other order
    // would leave the flame off.
    _poFlameBody->setEnabled(false);
    FreezeThen(_poTimeline.get(), _fPeriod, [this]() { OnActive(); });
}

void Surprise_FlameThrower::OnRoleHit(engine::PhysicsBody*, Role* poRole) {
    if (Resists(poRole, TrapImmunity_FlameThrower))
        return;
    // The body stays enabled after a kill, so one burst can take several roles.
    ++MyPlayerDataMgr::GetInstance()->_usDeviceKills;
    KillWithRowDeath(poRole, true);
}

void Surprise_FlameThrower::update(float) {
    UpdateWarning(_poFigure, _poTimeline.get());
}
