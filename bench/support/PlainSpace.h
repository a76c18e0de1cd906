#pragma once

#include <chipmunk/chipmunk.h>

#include <cstdint>
#include <deque>
#include <vector>

// A body's masks as the plain world reads them.
struct PlainMasks {
    std::uint32_t category, contact, collision;
};

// A Chipmunk space driven by plain calls, for measuring our physics layer against: bodies carry
// their masks, shapes take them as filters (category; contact or collision), and a pair meets
// only when one of its bodies is dynamic and each body's category is in the other's collision
// mask, as the engine decides. Frees every body and shape it made.
class PlainSpace {
  public:
    explicit PlainSpace(cpVect gravity);
    ~PlainSpace();
    PlainSpace(const PlainSpace&) = delete;
    PlainSpace& operator=(const PlainSpace&) = delete;

    // A dynamic body of mass 1 and no rotation, or a kinematic one, at place.
    cpBody* addBody(const PlainMasks& masks, bool dynamic, cpVect place);
    cpShape* addShape(cpShape* shape, const PlainMasks& masks, cpFloat restitution,
                      cpFloat friction);
    void step(cpFloat dt) { cpSpaceStep(space_, dt); }

  private:
    cpSpace* space_;
    // Stable places for the bodies' user data.
    std::deque<PlainMasks> masks_;
    std::vector<cpBody*> bodies_;
    std::vector<cpShape*> shapes_;
};
