#pragma once

#include <chipmunk/chipmunk.h>

#include <vector>

#include "bench/Game/StepTrace.h"

// The same world in plain Chipmunk2D, in the scroll layer's frame, where only what really
// moves against the shaft moves: the roles and falling bricks (dynamic), the fence and walls
// beside the layer (kinematic, carried at the velocity of the frame's motion); everything on
// the shaft is a static body. It replays a trace step by step: the same bodies and shapes join
// and leave on the same steps, the same role motions are set, and its collision callbacks
// apply the same mask rules, each contact between two bodies heard once.
class PlainShaft {
  public:
    explicit PlainShaft(const StepTrace& roTrace);
    ~PlainShaft();
    PlainShaft(const PlainShaft&) = delete;
    PlainShaft& operator=(const PlainShaft&) = delete;

    // Does what the trace says of step i, then steps.
    void Step(std::size_t i);

    int BodyCount() const { return _iLive; }
    int ContactCallbacks() const { return _iContacts; }
    // The place of a body of the trace; false when it is not in the world.
    bool PlaceOf(int iId, double& dX, double& dY) const;
    void Dump(double dX, double dY, double dRange) const;

  private:
    struct Body {
        cpBody* poBody = nullptr;
        cpShape* apShapes[4] = {};
        int iShapes = 0;
        bool bCarried = false;
        std::uint32_t uCategory = 0, uContact = 0, uCollision = 0;
    };
    struct Touch {
        cpBody* poA;
        cpBody* poB;
        int iCount;
        bool bAllowed;
    };

    void Apply(const TraceOp& roOp);
    void Join(const TraceOp& roOp);
    void Leave(Body& roBody);
    static void SetType(Body& roBody, cpBodyType eType, const TraceBody& roDef);
    static void SetMasks(Body& roBody, const TraceOp& roOp);
    static cpBool Begin(cpArbiter* poArbiter, cpSpace* poSpace, cpDataPointer pData);
    static void Separate(cpArbiter* poArbiter, cpSpace* poSpace, cpDataPointer pData);

    const StepTrace& _roTrace;
    cpSpace* _poSpace;
    std::vector<Body> _vecBodies;  // by the trace's ids
    std::vector<int> _vecDef;      // each id's body definition
    std::vector<int> _vecCarried;
    std::vector<Touch> _vecTouches;
    int _iLive = 0;
    int _iContacts = 0;
};
