#pragma once

#include <cstdint>
#include <vector>

#include "engine/math/Size.h"
#include "engine/math/Vec2.h"
#include "engine/physics/PhysicsShape.h"

// What the game world did to its bodies before each physics step, in the scroll layer's frame,
// so that a plain Chipmunk world can do the same: bodies joining (with their shapes) and
// leaving, masks, kinds and gravity switched, and every place or velocity the game set itself
// (the roles' motions) or that the frame's motion gave a body beside the layer.

struct TraceBody {
    engine::PhysicsShape::Kind eKind;
    engine::Size oSize;
    engine::Vec2 oOffset;
    float fThickness;
    engine::Vec2 oPointA, oPointB;
    float fElasticity, fFriction, fMass;
    bool bDynamic, bGravity, bRotation;
    // Not carried by the scroll layer (the fence and walls).
    bool bOutside;
};

struct TraceOp {
    enum Kind : std::uint8_t {
        Join,  // iBody (index into the bodies), with masks, place and velocity
        Leave,
        Masks,
        Dynamic,  // bFlag: dynamic or not, with the velocity
        Gravity,  // bFlag
        Place,    // a dynamic body the game put somewhere: place, angle, velocity
        Move,     // a body on the layer moved against it: place and angle
        Carry,    // a body beside the layer, where the frame's motion takes it: place and angle
    };
    Kind eKind;
    bool bFlag;
    int iId;
    int iBody;
    std::uint32_t uCategory, uContact, uCollision;
    double dX, dY, dAngle, dVx, dVy;
};

// A dynamic body's place after a step, to compare the two worlds.
struct TracePlace {
    int iId;
    double dX, dY;
};

struct StepTrace {
    std::vector<TraceBody> vecBodies;
    std::vector<TraceOp> vecOps;
    // Ops of step i: [vecFirstOp[i], vecFirstOp[i + 1]).
    std::vector<std::size_t> vecFirstOp;
    // Per step: bodies in play before the step, contact callbacks during it.
    std::vector<int> vecBodyCount;
    std::vector<int> vecContacts;
    // Per checked step: the dynamic bodies' places after it.
    std::vector<std::size_t> vecFirstPlace;
    std::vector<TracePlace> vecPlaces;

    std::size_t Steps() const { return vecBodyCount.size(); }
};
