/*
 * Plays a recorded trace into a bare Chipmunk space. Step takes the run of ops that belongs to one
 * step, hands each to Apply and then advances the space once. Join builds a body and its shapes
 * from the definition in the trace, and Leave frees them and clears the entry, so an id is in the
 * world just while its entry holds a body. Chipmunk calls Begin and Separate during a step and
 * also when touching shapes are removed; they reach the masks through the bodies' user data and
 * keep the contact count. Steps have to be played in order from 0, as each builds on the state the
 * last one left.
 */
#include "bench/Game/PlainShaft.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "Classes/Data/MySetUp.h"
#include "Classes/Team/BodyMask.h"

namespace {

// What the physics world carries instead of placing again (its kLargestCarriedMove).
constexpr double LARGEST_CARRIED_MOVE = 64.0;

// Stands in for Chipmunk's own velocity update: the space's gravity is dropped and zero passed on,
// while damping and forces still work.
void NoGravity(cpBody* poBody, cpVect, cpFloat fDamping, cpFloat fDt) {
    cpBodyUpdateVelocity(poBody, cpvzero, fDamping, fDt);
}

}  // namespace

// Keeps only a reference to the trace, which must outlive this object: Step, Apply and Dump read
// it.
PlainShaft::PlainShaft(const StepTrace& roTrace) : _roTrace(roTrace), _poSpace(cpSpaceNew()) {
    cpSpaceSetGravity(_poSpace, cpv(0, -1960));
    cpCollisionHandler* poHandler = cpSpaceAddDefaultCollisionHandler(_poSpace);
    poHandler->beginFunc = &PlainShaft::Begin;
    poHandler->separateFunc = &PlainShaft::Separate;
    poHandler->userData = this;
    int iIds = 0;
    // Ids index the vectors directly, so the highest one sets the size: ids 0 to 5 give 6 entries,
    // and a trace without ops gives none.
    for (const TraceOp& roOp : roTrace.vecOps)
        iIds = std::max(iIds, roOp.iId + 1);
    // Sized once: bodies point at their entries.
    _vecBodies.resize(static_cast<std::size_t>(iIds));
    _vecDef.assign(static_cast<std::size_t>(iIds), -1);
    _vecCarried.reserve(16);
    _vecTouches.reserve(64);
}

// cpSpaceFree frees neither bodies nor shapes, so each live body has to leave first. Separate may
// still run here, while the members it uses exist.
PlainShaft::~PlainShaft() {
    for (Body& roBody : _vecBodies) {
        if (roBody.poBody)
            Leave(roBody);
    }
    cpSpaceFree(_poSpace);
}

void PlainShaft::Step(std::size_t i) {
    // Carried last step and not this one: it stands still again.
    for (int iId : _vecCarried)
        _vecBodies[static_cast<std::size_t>(iId)].bCarried = false;
    if (i >= _roTrace.vecFirstOp.size()) {
        cpSpaceStep(_poSpace, MySetUp::_TIME_SPEED);  // the recorded run ended before
        return;
    }
    // The ops of a step end where the next step's begin, and the last step's run to the end. With
    // first ops 0, 3, 7 and nine ops in all, step 1 takes 3 to 6 and step 2 takes 7 and 8.
    std::size_t uEnd =
        i + 1 < _roTrace.vecFirstOp.size() ? _roTrace.vecFirstOp[i + 1] : _roTrace.vecOps.size();
    // Apply appends to the same list, so this count parts the old entries from the new. With 3 and
    // 5 carried before and only 5 carried now, the list becomes 3, 5, 5: body 3 is stopped, 5
    // keeps its new velocity, and dropping the first two leaves 5.
    std::size_t uCarriedBefore = _vecCarried.size();
    for (std::size_t k = _roTrace.vecFirstOp[i]; k < uEnd; ++k)
        Apply(_roTrace.vecOps[k]);
    // Those carried before that were not carried again.
    for (std::size_t k = 0; k < uCarriedBefore; ++k) {
        Body& roBody = _vecBodies[static_cast<std::size_t>(_vecCarried[k])];
        // The entry has no body if it left during this very step.
        if (!roBody.bCarried && roBody.poBody)
            cpBodySetVelocity(roBody.poBody, cpvzero);
    }
    _vecCarried.erase(_vecCarried.begin(),
                      _vecCarried.begin() + static_cast<std::ptrdiff_t>(uCarriedBefore));
    cpSpaceStep(_poSpace, MySetUp::_TIME_SPEED);
}

// On false, dX and dY are left as they were.
bool PlainShaft::PlaceOf(int iId, double& dX, double& dY) const {
    if (iId < 0 || static_cast<std::size_t>(iId) >= _vecBodies.size())
        return false;
    const Body& roBody = _vecBodies[static_cast<std::size_t>(iId)];
    if (!roBody.poBody)
        return false;
    cpVect oAt = cpBodyGetPosition(roBody.poBody);
    dX = oAt.x;
    dY = oAt.y;
    return true;
}

void PlainShaft::Apply(const TraceOp& roOp) {
    Body& roBody = _vecBodies[static_cast<std::size_t>(roOp.iId)];
    if (roOp.eKind == TraceOp::Join) {
        Join(roOp);
        return;
    }
    if (!roBody.poBody)
        return;
    // A live body has been through Join, so its definition index is no longer -1.
    const TraceBody& roDef = _roTrace.vecBodies[static_cast<std::size_t>(_vecDef[roOp.iId])];
    cpBody* poBody = roBody.poBody;
    switch (roOp.eKind) {
        case TraceOp::Leave:
            Leave(roBody);
            break;
        case TraceOp::Masks:
            SetMasks(roBody, roOp);
            break;
        case TraceOp::Dynamic:
            // The type goes first: SetType gives a dynamic body its mass, and turning a body
            // static clears its velocity.
            SetType(roBody, roOp.bFlag ? CP_BODY_TYPE_DYNAMIC : CP_BODY_TYPE_STATIC, roDef);
            if (roOp.bFlag)
                cpBodySetVelocity(poBody, cpv(roOp.dVx, roOp.dVy));
            break;
        case TraceOp::Gravity:
            cpBodySetVelocityUpdateFunc(poBody, roOp.bFlag ? cpBodyUpdateVelocity : NoGravity);
            break;
        case TraceOp::Place: {
            // The game's world touches only what the game moved: a body already where the game
            // has it (a platform at rest, say) is left alone, as there.
            cpVect oAt = cpBodyGetPosition(poBody);
            if (oAt.x != roOp.dX || oAt.y != roOp.dY)
                cpBodySetPosition(poBody, cpv(roOp.dX, roOp.dY));
            // A difference too small to show in a float is no turn.
            if (static_cast<float>(roOp.dAngle) != static_cast<float>(cpBodyGetAngle(poBody)))
                cpBodySetAngle(poBody, roOp.dAngle);
            cpVect oVelocity = cpBodyGetVelocity(poBody);
            if (oVelocity.x != roOp.dVx || oVelocity.y != roOp.dVy)
                cpBodySetVelocity(poBody, cpv(roOp.dVx, roOp.dVy));
            break;
        }
        case TraceOp::Move:
            // Moving on the shaft: kinematic from now on, placed where it went.
            if (cpBodyGetType(poBody) == CP_BODY_TYPE_STATIC)
                SetType(roBody, CP_BODY_TYPE_KINEMATIC, roDef);
            cpBodySetPosition(poBody, cpv(roOp.dX, roOp.dY));
            cpBodySetAngle(poBody, roOp.dAngle);
            break;
        case TraceOp::Carry: {
            if (cpBodyGetType(poBody) == CP_BODY_TYPE_STATIC)
                SetType(roBody, CP_BODY_TYPE_KINEMATIC, roDef);
            cpVect oAt = cpBodyGetPosition(poBody);
            double dDx = roOp.dX - oAt.x, dDy = roOp.dY - oAt.y;
            // Compared as squares, so the limit is 4096: a move of (40, 40) gives 3200 and is
            // carried, one of (60, 30) gives 4500 and is placed.
            if (dDx * dDx + dDy * dDy <= LARGEST_CARRIED_MOVE * LARGEST_CARRIED_MOVE) {
                // The coming step multiplies this velocity by the same step time, which brings the
                // body to the recorded place. With a step of 0.02, a move of 4 becomes a velocity
                // of 200.
                cpBodySetVelocity(poBody,
                                  cpv(dDx / MySetUp::_TIME_SPEED, dDy / MySetUp::_TIME_SPEED));
                roBody.bCarried = true;
                _vecCarried.push_back(roOp.iId);
            } else {
                cpBodySetPosition(poBody, cpv(roOp.dX, roOp.dY));
                // It may still hold the velocity of an earlier carry, which would take it past the
                // place just set.
                cpBodySetVelocity(poBody, cpvzero);
            }
            break;
        }
        case TraceOp::Join:
            break;
    }
}

void PlainShaft::Join(const TraceOp& roOp) {
    Body& roBody = _vecBodies[static_cast<std::size_t>(roOp.iId)];
    // A second join would overwrite the pointers to a body the space still holds.
    if (roBody.poBody) {
        std::fprintf(stderr, "join of live id %d\n", roOp.iId);
        std::abort();
    }
    _vecDef[roOp.iId] = roOp.iBody;
    const TraceBody& roDef = _roTrace.vecBodies[static_cast<std::size_t>(roOp.iBody)];
    roBody.poBody = cpBodyNewKinematic();
    cpBody* poBody = roBody.poBody;
    cpBodySetUserData(poBody, &roBody);
    const engine::Vec2& roOff = roDef.oOffset;
    float fW = roDef.oSize.width / 2, fH = roDef.oSize.height / 2;
    switch (roDef.eKind) {
        case engine::PhysicsShape::Kind::Box:
            // The box is given by its bounds around the offset: size 40 by 20 at offset (0, 10)
            // spans (-20, 0) to (20, 20).
            roBody.apShapes[roBody.iShapes++] = cpBoxShapeNew2(
                poBody, cpBBNew(roOff.x - fW, roOff.y - fH, roOff.x + fW, roOff.y + fH), 0.0);
            break;
        case engine::PhysicsShape::Kind::EdgeBox: {
            // The first corner is repeated at the end so that four segments close the loop. They
            // fill apShapes completely.
            cpVect aCorner[5] = {cpv(roOff.x - fW, roOff.y - fH), cpv(roOff.x + fW, roOff.y - fH),
                                 cpv(roOff.x + fW, roOff.y + fH), cpv(roOff.x - fW, roOff.y + fH),
                                 cpv(roOff.x - fW, roOff.y - fH)};
            for (int i = 0; i < 4; ++i) {
                roBody.apShapes[roBody.iShapes++] =
                    cpSegmentShapeNew(poBody, aCorner[i], aCorner[i + 1], roDef.fThickness);
            }
            break;
        }
        case engine::PhysicsShape::Kind::EdgeSegment:
            roBody.apShapes[roBody.iShapes++] =
                cpSegmentShapeNew(poBody, cpv(roDef.oPointA.x, roDef.oPointA.y),
                                  cpv(roDef.oPointB.x, roDef.oPointB.y), roDef.fThickness);
            break;
    }
    for (int i = 0; i < roBody.iShapes; ++i) {
        cpShapeSetElasticity(roBody.apShapes[i], roDef.fElasticity);
        cpShapeSetFriction(roBody.apShapes[i], roDef.fFriction);
    }
    // Has to follow the making of the shapes, since the filter is set on each of them.
    SetMasks(roBody, roOp);
    // Dynamic wins over outside; only a body that is neither starts static.
    cpBodyType eType = roDef.bDynamic   ? CP_BODY_TYPE_DYNAMIC
                       : roDef.bOutside ? CP_BODY_TYPE_KINEMATIC
                                        : CP_BODY_TYPE_STATIC;
    SetType(roBody, eType, roDef);
    if (!roDef.bGravity)
        cpBodySetVelocityUpdateFunc(poBody, NoGravity);
    // Set before the shapes are added, because adding a shape computes its bounds from the body's
    // place at that moment.
    cpBodySetPosition(poBody, cpv(roOp.dX, roOp.dY));
    cpBodySetAngle(poBody, roOp.dAngle);
    if (eType == CP_BODY_TYPE_DYNAMIC)
        cpBodySetVelocity(poBody, cpv(roOp.dVx, roOp.dVy));
    cpSpaceAddBody(_poSpace, poBody);
    for (int i = 0; i < roBody.iShapes; ++i)
        cpSpaceAddShape(_poSpace, roBody.apShapes[i]);
    ++_iLive;
}

void PlainShaft::Leave(Body& roBody) {
    // Removing a touching shape calls Separate at once, which reads this entry through the user
    // data. So the entry is cleared only after the shapes and the body are gone.
    for (int i = 0; i < roBody.iShapes; ++i) {
        cpSpaceRemoveShape(_poSpace, roBody.apShapes[i]);
        cpShapeFree(roBody.apShapes[i]);
    }
    cpSpaceRemoveBody(_poSpace, roBody.poBody);
    cpBodyFree(roBody.poBody);
    roBody = Body();
    --_iLive;
}

void PlainShaft::SetType(Body& roBody, cpBodyType eType, const TraceBody& roDef) {
    cpBody* poBody = roBody.poBody;
    cpBodySetType(poBody, eType);
    if (eType != CP_BODY_TYPE_DYNAMIC)
        return;
    // Chipmunk accepts a mass only on a dynamic body, so this follows the type change, and the
    // other types stop above.
    cpBodySetMass(poBody, roDef.fMass);
    // An infinite moment keeps collisions from turning the body; only a box that may rotate gets a
    // finite one.
    double dMoment = INFINITY;
    if (roDef.bRotation && roDef.eKind == engine::PhysicsShape::Kind::Box) {
        float fW = roDef.oSize.width / 2, fH = roDef.oSize.height / 2;
        const engine::Vec2& roOff = roDef.oOffset;
        // Worked out for mass 1 and then scaled: a centred 40 by 20 box gives (1600 + 400) / 12,
        // about 166.7, so mass 2 gives about 333.3. An offset adds its squared length times the
        // mass.
        dMoment = roDef.fMass * cpMomentForBox2(1.0, cpBBNew(roOff.x - fW, roOff.y - fH,
                                                             roOff.x + fW, roOff.y + fH));
    }
    cpBodySetMoment(poBody, dMoment);
}

void PlainShaft::SetMasks(Body& roBody, const TraceOp& roOp) {
    roBody.uCategory = roOp.uCategory;
    roBody.uContact = roOp.uContact;
    roBody.uCollision = roOp.uCollision;
    // Chipmunk's filter has a single mask, so it gets both joined and lets through any pair that
    // might report or push. Begin tells the two apart with the masks kept in the entry.
    cpShapeFilter oFilter =
        cpShapeFilterNew(CP_NO_GROUP, roOp.uCategory, roOp.uContact | roOp.uCollision);
    for (int i = 0; i < roBody.iShapes; ++i)
        cpShapeSetFilter(roBody.apShapes[i], oFilter);
}

// The physics world's rules: two bodies that never move by themselves neither report nor
// push; a contact is heard when each category is in the other's contact mask, and the game's
// contact handler lets only a role and a platform push; an edge box's four edges touching one
// body are one contact.
cpBool PlainShaft::Begin(cpArbiter* poArbiter, cpSpace*, cpDataPointer pData) {
    auto* poSelf = static_cast<PlainShaft*>(pData);
    CP_ARBITER_GET_BODIES(poArbiter, poA, poB);
    cpArbiterSetUserData(poArbiter, nullptr);
    if (cpBodyGetType(poA) != CP_BODY_TYPE_DYNAMIC && cpBodyGetType(poB) != CP_BODY_TYPE_DYNAMIC)
        return cpFalse;
    const Body& roA = *static_cast<const Body*>(cpBodyGetUserData(poA));
    const Body& roB = *static_cast<const Body*>(cpBodyGetUserData(poB));
    bool bReport = (roA.uCategory & roB.uContact) && (roB.uCategory & roA.uContact);
    bool bPush = (roA.uCategory & roB.uCollision) && (roB.uCategory & roA.uCollision);
    // A pair that only pushes goes to the solver uncounted, and its arbiter stays unmarked.
    if (!bReport)
        return bPush ? cpTrue : cpFalse;
    // The mark tells Separate that this touch was reported, as Chipmunk calls it for refused pairs
    // too.
    cpArbiterSetUserData(poArbiter, poSelf);
    bool bAllowed = false;
    // Two bodies of one shape each can meet in one arbiter only, so they need no entry in the
    // list.
    bool bShared = roA.iShapes > 1 || roB.iShapes > 1;
    if (bShared) {
        for (Touch& roTouch : poSelf->_vecTouches) {
            if ((roTouch.poA == poA && roTouch.poB == poB) ||
                (roTouch.poA == poB && roTouch.poB == poA)) {
                // A further edge of a pair already touching: a body on two edges of a box has
                // count 2 but was counted once, and this edge takes the answer given to the first.
                ++roTouch.iCount;
                return bPush && roTouch.bAllowed ? cpTrue : cpFalse;
            }
        }
    }
    ++poSelf->_iContacts;
    bool bRoleA = (roA.uCategory & PHYSICS_ROLE_MASK) != 0;
    bool bRoleB = (roB.uCategory & PHYSICS_ROLE_MASK) != 0;
    // Any role bit makes a role, but a platform's category must be exactly WalkArea.
    bAllowed = (bRoleA && roB.uCategory == PhysicsCategory_WalkArea) ||
               (bRoleB && roA.uCategory == PhysicsCategory_WalkArea);
    if (bShared)
        poSelf->_vecTouches.push_back(Touch{poA, poB, 1, bAllowed});
    return bPush && bAllowed ? cpTrue : cpFalse;
}

void PlainShaft::Separate(cpArbiter* poArbiter, cpSpace*, cpDataPointer pData) {
    auto* poSelf = static_cast<PlainShaft*>(pData);
    // Begin did not report this pair, so its end is not counted either.
    if (cpArbiterGetUserData(poArbiter) != poSelf)
        return;
    cpArbiterSetUserData(poArbiter, nullptr);
    CP_ARBITER_GET_BODIES(poArbiter, poA, poB);
    const Body& roA = *static_cast<const Body*>(cpBodyGetUserData(poA));
    const Body& roB = *static_cast<const Body*>(cpBodyGetUserData(poB));
    if (roA.iShapes > 1 || roB.iShapes > 1) {
        auto& vecTouches = poSelf->_vecTouches;
        for (std::size_t i = 0; i < vecTouches.size(); ++i) {
            Touch& roTouch = vecTouches[i];
            if ((roTouch.poA == poA && roTouch.poB == poB) ||
                (roTouch.poA == poB && roTouch.poB == poA)) {
                // Other edges still touch; only the last one to part ends the contact.
                if (--roTouch.iCount > 0)
                    return;
                vecTouches.erase(vecTouches.begin() + static_cast<std::ptrdiff_t>(i));
                break;
            }
        }
    }
    // Begins and ends share one counter, so a full touch adds 2.
    ++poSelf->_iContacts;
}

void PlainShaft::Dump(double dX, double dY, double dRange) const {
    for (std::size_t i = 0; i < _vecBodies.size(); ++i) {
        const Body& roBody = _vecBodies[i];
        if (!roBody.poBody)
            continue;
        cpVect oAt = cpBodyGetPosition(roBody.poBody);
        // The range is a square around the point, edges included, not a circle.
        if (std::fabs(oAt.x - dX) > dRange || std::fabs(oAt.y - dY) > dRange)
            continue;
        const TraceBody& roDef = _roTrace.vecBodies[static_cast<std::size_t>(_vecDef[i])];
        std::printf(
            "  id %zu at (%.2f, %.2f) angle %.3f type %d size %.0fx%.0f cat %x con %x col %x\n", i,
            oAt.x, oAt.y, cpBodyGetAngle(roBody.poBody), cpBodyGetType(roBody.poBody),
            roDef.oSize.width, roDef.oSize.height, roBody.uCategory, roBody.uContact,
            roBody.uCollision);
    }
}
