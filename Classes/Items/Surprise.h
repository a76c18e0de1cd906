#pragma once

#include <string>

#include "Classes/Data/RoleData.h"
#include "Classes/Items/MyItem.h"
#include "Classes/Items/MyItemZOrder.h"
#include "Classes/Team/BodyMask.h"
#include "engine/core/RefPtr.h"
#include "engine/layout/Timeline.h"
#include "engine/math/Size.h"

namespace engine {
class PhysicsBody;
}  // namespace engine
class Role;
struct OriginData;
struct TrapData;

// Trap kinds ("Trap_Type").
enum TrapType {
    TrapType_Thorn = 1,
    TrapType_Landmine = 2,
    TrapType_Trigger = 3,
    TrapType_Laser = 101,
    TrapType_Ghost = 102,
    TrapType_FlameThrower = 103,
    TrapType_Arrow = 104,
    TrapType_FireBall = 201,
};

// Base of every trap and pickup: a pooled item that reacts when a role's body touches one of
// its bodies. The contact dispatcher (MyContactMgr) calls the two hit handlers; each kind
// overrides the ones it needs.
class Surprise : public MyItem {
  public:
    // Tag of a figure's child that carries a body (a flame, a beam, an arrow, a ghost's hands).
    static constexpr int _BODY_PART_TAG = 3000;
    // Tag of a timed trap's optional child shown, blinking, just before the trap turns deadly.
    static constexpr int _WARNING_PART_TAG = 3002;
    // How long before turning deadly that child shows, in seconds.
    static constexpr float _WARNING_TIME = 0.6f;

    // The trap of the row's kind; null for an unknown kind (not logged) or a failed set-up
    // (logged). Autoreleased, hidden, idle.
    static Surprise* CreateTrap(const TrapData* poData);
    // Points the item pools' trap and pickup factories at the surprise kinds.
    static void RegistFactories();

    // A role touched the surprise's own body.
    virtual void OnRoleHit(Role* poRole) { (void)poRole; }
    // A role touched poBody, a body carried by a part two levels below the surprise node
    // (body tag 2).
    virtual void OnRoleHit(engine::PhysicsBody* poBody, Role* poRole) {
        (void)poBody;
        (void)poRole;
    }

    const TrapData* GetTrapData() const { return _poTrapData; }
    const OriginData* GetOriginData() const { return _poOriginData; }

  protected:
    Surprise() { setLocalZOrder(ITEM_Z_ORDER); }

    // A static box of the kind's masks with the items' material; null when it cannot be made.
    static engine::PhysicsBody* MakeBody(const engine::Size& oSize, BodyKind eKind);
    // Builds a studio file as a child of poParent (this node when null) with its timeline run
    // on it; false (logged with the file) when either is missing.
    bool LoadFigure(const std::string& szFile, engine::Node*& rpoFigure,
                    engine::RefPtr<engine::Timeline>& rpoTimeline,
                    engine::Node* poParent = nullptr);
    // The figure's direct child tagged 3000 given a trap body of the row's size and body tag 2;
    // null (logged with the trap's row) when the figure has no such child.
    engine::PhysicsBody* AttachPartBody(engine::Node* poFigure, const engine::Size& oSize);
    // True when the role resists the kind: it blinks and the trap does nothing else.
    static bool Resists(Role* poRole, int iImmunityBit);
    // The trap appears: its row's energy is spent from the run's.
    void SpendEnergy() const;
    // The pause between two active phases, from "Trap_P1" in milliseconds.
    float Period() const;
    // A random part of a period, [0, period).
    float RandomPhase() const;
    // Mirrors the node when its world x is at or right of the screen centre; true when mirrored.
    bool FaceScreenCentre();
    // Waits fFreeze seconds on the timeline before the active step; a wait that is not above 0
    // (a period of 0, a phase of exactly 0) runs the active step at once, since a freeze of 0
    // would mean "never frozen" and the step would never come.
    template <class F>
    void FreezeThen(engine::Timeline* poTimeline, float fFreeze, F fnActive) {
        poTimeline->setFreeze(fFreeze > 0.0f ? fFreeze : 0.0f);
        if (!(fFreeze > 0.0f))
            fnActive();
    }
    // Shows the figure's warning child while the timeline's freeze is about to end.
    void UpdateWarning(engine::Node* poFigure, engine::Timeline* poTimeline);
    // Hides the warning child (and stops updating it).
    void HideWarning(engine::Node* poFigure);
    // Kills the role with the row's death kind; kind 4 sends it to heaven when bHeaven.
    void KillWithRowDeath(Role* poRole, bool bHeaven);

    const TrapData* _poTrapData = nullptr;
    const OriginData* _poOriginData = nullptr;
};
