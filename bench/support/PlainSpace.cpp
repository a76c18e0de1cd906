/*
 * Builds and owns a bare Chipmunk space where pairs are sifted twice: first by the shape filters,
 * then by a begin callback that reads the masks through each body's user data.
 */
#include "bench/support/PlainSpace.h"

namespace {

cpBool meetByMasks(cpArbiter* arbiter, cpSpace*, cpDataPointer) {
    CP_ARBITER_GET_BODIES(arbiter, a, b);
    if (cpBodyGetType(a) != CP_BODY_TYPE_DYNAMIC && cpBodyGetType(b) != CP_BODY_TYPE_DYNAMIC)
        return cpFalse;
    // Both bodies must come from addBody, which sets this pointer.
    const PlainMasks& ma = *static_cast<const PlainMasks*>(cpBodyGetUserData(a));
    const PlainMasks& mb = *static_cast<const PlainMasks*>(cpBodyGetUserData(b));
    // Categories 1 and 2 with collision masks 2 and 1 meet; if either mask is 0, they pass through
    // each other.
    return (ma.category & mb.collision) && (mb.category & ma.collision);
}

}  // namespace

PlainSpace::PlainSpace(cpVect gravity) : space_(cpSpaceNew()) {
    cpSpaceSetGravity(space_, gravity);
    cpSpaceAddDefaultCollisionHandler(space_)->beginFunc = meetByMasks;
}

PlainSpace::~PlainSpace() {
    // Shapes go before the bodies they are attached to, and the space last.
    for (cpShape* shape : shapes_) {
        cpSpaceRemoveShape(space_, shape);
        cpShapeFree(shape);
    }
    for (cpBody* body : bodies_) {
        cpSpaceRemoveBody(space_, body);
        cpBodyFree(body);
    }
    cpSpaceFree(space_);
}

cpBody* PlainSpace::addBody(const PlainMasks& masks, bool dynamic, cpVect place) {
    cpBody* body = dynamic ? cpBodyNew(1, INFINITY) : cpBodyNewKinematic();
    masks_.push_back(masks);
    // A deque's push_back leaves earlier elements in place, so pointers already handed out stay
    // valid.
    cpBodySetUserData(body, &masks_.back());
    cpBodySetPosition(body, place);
    cpSpaceAddBody(space_, body);
    bodies_.push_back(body);
    return body;
}

cpShape* PlainSpace::addShape(cpShape* shape, const PlainMasks& masks, cpFloat restitution,
                              cpFloat friction) {
    cpShapeSetFilter(
        shape, cpShapeFilterNew(CP_NO_GROUP, masks.category, masks.contact | masks.collision));
    cpShapeSetElasticity(shape, restitution);
    cpShapeSetFriction(shape, friction);
    cpSpaceAddShape(space_, shape);
    shapes_.push_back(shape);
    return shape;
}
