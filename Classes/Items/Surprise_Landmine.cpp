/*
 * Runs a mine that goes off once per use and kills by distance rather than by touch. UpdateAnim
 * arms it with a looping idle animation; the first touch by a role that does not resist disarms
 * it, plays the explosion and calls Blast, which picks the victims in range and then kills them.
 * The explosion's last frame ends the item.
 */
#include "Classes/Items/Surprise_Landmine.h"

#include <vector>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

bool Surprise_Landmine::Init() {
    if (!MyItem::Init() || !LoadFigure(_poTrapData->strPath, _poFigure, _poTimeline))
        return false;
    engine::PhysicsBody* poBody = MakeBody(_poTrapData->oSize, BodyKind_Surprise);
    if (!poBody)
        return false;
    // The body sits on the mine's own node, so touches arrive at the OnRoleHit that takes only a
    // role.
    setPhysicsBody(poBody);
    _vecVictims.reserve(_VICTIMS_RESERVE);
    return true;
}

void Surprise_Landmine::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        _bArmed = true;
        setVisible(true);
        // A former explosion leaves ForceDone on the timeline; kept, it would end the mine after
        // one round of the idle loop.
        _poTimeline->clearLastFrameCallFunc();
        _poTimeline->play(ANIM_GENERAL, true);
    } else {
        _bArmed = false;
        _poTimeline->clearLastFrameCallFunc();
        _poTimeline->pause();
        setVisible(false);
    }
}

void Surprise_Landmine::OnRoleHit(Role* poRole) {
    if (Resists(poRole, TrapImmunity_Landmine) || !_bArmed)
        return;
    // Disarmed before anything else, so another touch during the blast cannot set it off again.
    _bArmed = false;
    _poTimeline->setLastFrameCallFunc([this]() { ForceDone(); });
    _poTimeline->play(ANIM_START, false);
    Blast();
    MyAudioDataMgr::GetInstance()->Play(_SOUND_INDEX, false);
}

void Surprise_Landmine::Blast() {
    engine::Scene* poScene = engine::Director::getInstance().getRunningScene();
    engine::PhysicsWorld* poWorld = poScene ? poScene->getPhysicsWorld() : nullptr;
    // Without a running scene or a physics world nobody is hurt, but the explosion still plays and
    // ends the item.
    if (!poWorld)
        return;
    engine::Vec2 oCentre = convertToWorldSpace(engine::Vec2());
    // iParam1 is already a squared distance: 10000 reaches 100 points, so a role 60 across and 80
    // up (3600 + 6400) is just inside.
    float fRadiusSquared = static_cast<float>(_poTrapData->iParam1);
    // Killing removes bodies from the world's list, so the victims are chosen first, in the
    // list's order. Roles already dying (carried off, flying to heaven) are past harm. The list
    // is the mine's own and keeps its room from blast to blast.
    std::vector<engine::RefPtr<Role>>& vecVictims = _vecVictims;
    vecVictims.clear();
    for (engine::PhysicsBody* poBody : poWorld->getAllBodies()) {
        // The category mask skips other bodies cheaply before the cast, which still has to confirm
        // that the node is a Role.
        if (!(poBody->getCategoryBitmask() & PHYSICS_ROLE_MASK))
            continue;
        Role* poRole = dynamic_cast<Role*>(poBody->getNode());
        if (!poRole || poRole->GetTeamPosition() == Role::_TEAM_POSITION_DYING)
            continue;
        engine::Vec2 oDelta = poRole->convertToWorldSpace(engine::Vec2()) - oCentre;
        if (oDelta.x * oDelta.x + oDelta.y * oDelta.y <= fRadiusSquared)
            vecVictims.emplace_back(poRole);
    }
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The RefPtr entries keep each chosen role alive through the deaths of the others, so its
    // state can still be read here.
    for (const engine::RefPtr<Role>& roVictim : vecVictims) {
        Role* poRole = roVictim.get();
        // An earlier death may have taken this role out of the scene already.
        if (!poRole->getParent() || poRole->GetTeamPosition() == Role::_TEAM_POSITION_DYING)
            continue;
        // A role in range that resists shines and survives, and is not counted as a kill.
        if (Resists(poRole, TrapImmunity_Landmine))
            continue;
        ++poPlayer->_usThornMineKills;
        poRole->OnHitDead(_poTrapData->eDeadAnimType);
    }
    // Drops the references now, as the member list would otherwise keep dead roles alive until the
    // next blast.
    vecVictims.clear();
}
