/*
 * Runs a two-stage trap: a warning figure plays first, then a ball with a deadly body. The stages
 * are chained by last-frame callbacks, the warning's calling OnWarnEnd and the ball's ending the
 * item. UpdateAnim resets both stages, so a reused item starts again from the warning.
 */
#include "Classes/Items/Surprise_FireBall.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"

bool Surprise_FireBall::Init() {
    // Stops at the first failure, so the callbacks below can rely on both timelines being there.
    if (!MyItem::Init() || !LoadFigure(CSB_WARNING, _poWarning, _poWarningTimeline) ||
        !LoadFigure(_poTrapData->strPath, _poBall, _poBallTimeline)) {
        return false;
    }
    _poWarningTimeline->setLastFrameCallFunc([this]() { OnWarnEnd(); });
    _poBallTimeline->setLastFrameCallFunc([this]() { ForceDone(); });
    _poBallBody = AttachPartBody(_poBall, _poTrapData->oSize);
    return _poBallBody != nullptr;
}

bool Surprise_FireBall::Play(engine::Node*) {
    MyScreenMgr* poScreen = MyScreenMgr::GetInstance();
    if (bInPlay || !poScreen->_poRoot)
        return false;
    // Only the height is set; x stays as the caller placed it.
    setPositionY(poScreen->_oVisibleSize.height);
    return MyItem::Play(poScreen->_poRoot);
}

void Surprise_FireBall::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        setVisible(true);
        _poWarning->setVisible(true);
        _poWarningTimeline->gotoFrameAndPlay(0, false);
        // The ball's last frame calls ForceDone, so letting its timeline run now could end the
        // item before the fall.
        _poBallTimeline->pause();
        _poBall->setVisible(false);
        _poBallBody->setEnabled(false);
    } else {
        _poWarningTimeline->pause();
        _poBallTimeline->pause();
        _poBallBody->setEnabled(false);
        setVisible(false);
    }
}

void Surprise_FireBall::OnWarnEnd() {
    _poWarningTimeline->pause();
    _poWarning->setVisible(false);
    _poBall->setVisible(true);
    // The body is enabled only here, so touching the ball's place during the warning harms nobody.
    _poBallBody->setEnabled(true);
    _poBallTimeline->play(ANIM_START, false);
    MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
}

void Surprise_FireBall::OnRoleHit(engine::PhysicsBody*, Role* poRole) {
    if (Resists(poRole, TrapImmunity_FireBall))
        return;
    ++MyPlayerDataMgr::GetInstance()->_usGhostFireballKills;
    // Passing true lets a row of the heaven kind send the role to heaven.
    KillWithRowDeath(poRole, true);
}
