/*
 * Fires a timed beam when a role steps on a plate. The plate and the beam have separate figures,
 * timelines and bodies, and _cState ties them together. The plate touch makes the first call of
 * UpdateState; after that, the end of each beam pass calls it again through the last-frame
 * callback. UpdateAnim resets all of this for a placement and shuts it down at the end.
 */
#include "Classes/Items/Surprise_Trigger.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"

bool Surprise_Trigger::Init() {
    if (!MyItem::Init() || !LoadFigure(_poTrapData->strPath, _poPlate, _poPlateTimeline))
        return false;
    engine::PhysicsBody* poBody = MakeBody(_poTrapData->oSize, BodyKind_Surprise);
    if (!poBody)
        return false;
    setPhysicsBody(poBody);
    if (!LoadFigure(_poTrapData->strPath2, _poBeam, _poBeamTimeline))
        return false;
    _poBeam->setPositionY(static_cast<float>(_poTrapData->iParam1));
    engine::Size oBeamSize(MyScreenMgr::GetInstance()->_oVisibleSize.width,
                           static_cast<float>(_poTrapData->iParam2));
    _poBeamBody = AttachPartBody(_poBeam, oBeamSize);
    // Without a beam body the set-up fails, so UpdateAnim and UpdateState can use the pointer
    // without a null check.
    return _poBeamBody != nullptr;
}

void Surprise_Trigger::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        _cState = 0;
        setVisible(true);
        getPhysicsBody()->setEnabled(true);
        _poPlateTimeline->play(ANIM_GENERAL, true);
        // A callback left from a sequence cut short would otherwise advance the state with no
        // plate touch.
        _poBeamTimeline->clearLastFrameCallFunc();
        _poBeamTimeline->pause();
        _poBeam->setVisible(false);
        _poBeamBody->setEnabled(false);
    } else {
        _poBeamTimeline->clearLastFrameCallFunc();
        _poPlateTimeline->pause();
        _poBeamTimeline->pause();
        _poBeamBody->setEnabled(false);
        setVisible(false);
    }
}

void Surprise_Trigger::OnRoleHit(Role*) {
    if (_cState == 0)
        UpdateState();
}

void Surprise_Trigger::OnRoleHit(engine::PhysicsBody*, Role* poRole) {
    if (Resists(poRole, TrapImmunity_Trigger))
        return;
    ++MyPlayerDataMgr::GetInstance()->_usDeviceKills;
    poRole->OnHitDead(_poTrapData->eDeadAnimType);
}

// Each call acts on the current state, then steps it: the touch in state 0 starts "Ready", its end
// in state 1 starts the deadly "Start" pass, state 2 starts "leave", and state 3 stops the beam's
// timeline.
void Surprise_Trigger::UpdateState() {
    MyAudioDataMgr* poAudio = MyAudioDataMgr::GetInstance();
    switch (_cState) {
        case 0:
            poAudio->Play(_SOUND_SWITCH, false);
            _poPlateTimeline->play(ANIM_START, false);
            getPhysicsBody()->setEnabled(false);
            // The beam spans the screen, so it is centred on the screen, not on the plate.
            _poBeam->setPositionX(convertToNodeSpace(MyScreenMgr::GetInstance()->_oCenter).x);
            _poBeam->setVisible(true);
            _poBeamTimeline->setLastFrameCallFunc([this]() { UpdateState(); });
            _poBeamTimeline->play(ANIM_READY, true);
            break;
        case 1:
            poAudio->Play(_SOUND_BEAM, false);
            _poBeamTimeline->play(ANIM_START, true);
            _poBeamBody->setEnabled(true);
            break;
        case 2:
            _poBeamTimeline->play(ANIM_LEAVE, true);
            _poBeamBody->setEnabled(false);
            break;
        default:
            _poBeamTimeline->clearLastFrameCallFunc();
            _poBeamTimeline->pause();
            break;
    }
    // Stops at 127, the top of a signed char, so the state can't wrap to a negative value.
    if (_cState < 127)
        ++_cState;
}
