/*
 * Kills touching roles until a hit budget from the trap row runs out. UpdateAnim refills
 * _ucHitsLeft for each placement, and OnRoleHit spends it, ending the thorn with the last hit.
 */
#include "Classes/Items/Surprise_Thorn.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/Role.h"

bool Surprise_Thorn::Init() {
    if (!MyItem::Init() || !LoadFigure(_poTrapData->strPath, _poFigure, _poTimeline))
        return false;
    engine::PhysicsBody* poBody = MakeBody(_poTrapData->oSize, BodyKind_Surprise);
    if (!poBody)
        return false;
    setPhysicsBody(poBody);
    return true;
}

void Surprise_Thorn::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        // Only the low byte counts: 3 allows three victims, 258 allows two, and 0 allows none.
        _ucHitsLeft = static_cast<unsigned char>(_poTrapData->iParam1 & 0xFF);
        setVisible(true);
        _poTimeline->play(ANIM_GENERAL, true);
    } else {
        _poTimeline->pause();
        setVisible(false);
    }
}

void Surprise_Thorn::OnRoleHit(Role* poRole) {
    // Immune roles cost no hit, and a spent thorn ignores further touches.
    if (Resists(poRole, TrapImmunity_Thorn) || _ucHitsLeft == 0)
        return;
    if (--_ucHitsLeft == 0)
        ForceDone();
    MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
    ++MyPlayerDataMgr::GetInstance()->_usThornMineKills;
    // Spikes always send their victims up, whatever the row's death kind.
    poRole->OnHitDead_GoHeaven();
}
