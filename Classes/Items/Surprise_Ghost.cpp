/*
 * Runs a hidden catcher that appears after one random wait and takes a single role. UpdateAnim
 * starts the wait, OnActive shows the ghost and enables its hands, and OnRoleHit disables them,
 * binds the role to them and plays the carrying animation. Ending the item undoes this, so that it
 * can be used again.
 */
#include "Classes/Items/Surprise_Ghost.h"

#include <vector>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/TrapData.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/Role.h"
#include "engine/physics/PhysicsBody.h"

bool Surprise_Ghost::Init() {
    if (!MyItem::Init() || !LoadFigure(_poTrapData->strPath, _poFigure, _poTimeline))
        return false;
    _fPeriod = Period();
    // No last-frame callback is set here, so once shown the ghost does not go back to waiting.
    _poTimeline->setFreezeCallFunc([this]() { OnActive(); });
    _poCatchBody = AttachPartBody(_poFigure, _poTrapData->oSize);
    return _poCatchBody != nullptr;
}

engine::Node* Surprise_Ghost::GetCatchNode() const {
    return _poCatchBody ? _poCatchBody->getNode() : nullptr;
}

void Surprise_Ghost::UpdateAnim() {
    if (bInPlay) {
        SpendEnergy();
        FaceScreenCentre();
        setVisible(false);
        _poCatchBody->setEnabled(false);
        _poTimeline->play(ANIM_GENERAL, true);
        FreezeThen(_poTimeline.get(), RandomPhase(), [this]() { OnActive(); });
    } else {
        _poTimeline->pause();
        _poCatchBody->setEnabled(false);
        setVisible(false);
        // OnRoleHit moves the ghost to the place of the catch, so the position is reset for the
        // next use.
        setPosition(0.0f, 0.0f);
        DropCaptives();
    }
}

void Surprise_Ghost::DropCaptives() {
    engine::Node* poHands = GetCatchNode();
    if (!poHands)
        return;
    // From the last child down: removing one leaves those before it where they are, so no copy
    // of the list is needed (a ghost ends every time its segment scrolls away).
    const std::vector<engine::Node*>& roChildren = poHands->getChildren();
    for (std::size_t i = roChildren.size(); i-- > 0;) {
        // Only Role children go; the figure's own parts under the hands stay. The index is checked
        // again because removing one child could shorten the list by more than one.
        if (i < roChildren.size() && dynamic_cast<Role*>(roChildren[i]))
            roChildren[i]->removeFromParentAndCleanup(true);
    }
}

void Surprise_Ghost::OnActive() {
    setVisible(true);
    _poCatchBody->setEnabled(true);
    MyAudioDataMgr::GetInstance()->Play(_SOUND_APPEAR, false);
}

void Surprise_Ghost::OnRoleHit(engine::PhysicsBody*, Role* poRole) {
    if (Resists(poRole, TrapImmunity_Ghost) || !_poCatchBody->isEnabled())
        return;
    // The ghost catches one role.
    _poCatchBody->setEnabled(false);
    MyAudioDataMgr::GetInstance()->Play(_SOUND_CATCH, false);
    engine::Node* poHands = GetCatchNode();
    // Taken before the pose changes, because "Start" may hold the hands elsewhere; the ghost
    // itself is then moved to this point, converted to its parent's space.
    engine::Vec2 oCatch = poHands->convertToWorldSpace(engine::Vec2());
    if (getParent())
        setPosition(getParent()->convertToNodeSpace(oCatch));
    _poTimeline->pause();
    float fRoleX = poRole->convertToWorldSpace(engine::Vec2()).x;
    // Turns towards the victim: with the catch at x 300, a role at 250 gives -1 and one at 300 or
    // beyond gives 1.
    setScaleX(fRoleX < oCatch.x ? -1.0f : 1.0f);
    ++MyPlayerDataMgr::GetInstance()->_usGhostFireballKills;
    poRole->OnHitDead_Bind(poHands);
    _poTimeline->play(ANIM_START, false);
}
