#pragma once

#include <chrono>
#include <string>
#include <unordered_map>
#include <vector>

#include "Classes/Frame/MyGameDefine.h"
#include "bench/Game/StepTrace.h"

namespace engine {
class EventListenerPhysicsContact;
class Node;
class NullRenderer;
class PhysicsBody;
class PhysicsWorld;
class Scene;
}  // namespace engine
class MyRoleControler;

// The play area the way the team tests build it, with the real shaft: table managers, clock
// and speed managers, a physics scene stepped only by the time manager and simulating in the
// scroll layer's frame, the fence and side walls, the item pools, the segment controller and
// the team controller on the scroll layer, touch steering and contact dispatch, drawn by the
// null renderer. A careful bot steers: the leader stands while it is low on the screen and
// walks (turning at the bounds) to find a way down once the scroll has carried it high.
class PlayArea {
  public:
    // Seeded, in the play state, the team grown to iTeamSize (roles joining one every other
    // step behind the leader) and kept there.
    PlayArea(int iTeamSize, long lSeed);
    ~PlayArea();
    PlayArea(const PlayArea&) = delete;
    PlayArea& operator=(const PlayArea&) = delete;

    // One whole game step: partners joining, the bot's touch, then one engine frame of 1/60 s.
    void Step();
    // The same step, timed: the seconds it took without the bot's look at the shaft (a player's
    // finger costs the game nothing of the kind; the touch itself is timed).
    double TimedStep();
    // From the next step on, writes what each step does to the bodies into the trace, and the
    // dynamic bodies' places after the first iCheckedSteps steps.
    void StartRecording(StepTrace* poTrace, int iCheckedSteps);

    bool IsPlaying() const;
    std::size_t TeamSize() const;
    int Level() const;
    int ContactCallbacks() const { return _iContacts; }
    // The physics part of the last step: the world's step with its contact dispatch.
    double PhysicsSeconds() const { return _dPhysicsSeconds; }
    // Under callgrind (started with --collect-atstart=no), counts the instructions of each
    // step's physics part and dumps them, one dump per step.
    void SetCounted(bool bCounted) { _bCounted = bCounted; }
    // The run as it stands: the scroll, the team and its leader's place.
    std::string Fingerprint() const;

  private:
    struct Known {
        engine::PhysicsBody* poBody;
        int iSeen;
        std::uint32_t uCategory, uContact, uCollision;
        bool bDynamic, bGravity;
        double dX, dY, dAngle, dVx, dVy;
    };

    void JoinPartners();
    // What the bot holds for the next step.
    ControlType Steer();
    void RecordBeforeStep();
    void RecordAfterStep();
    // A body's place and turn in the scroll layer's space, its velocity, and whether it hangs
    // outside the layer.
    void FramePlace(engine::PhysicsBody* poBody, Known& roState, bool& bOutside) const;

    std::string _szDataDir;
    std::string _szFigureDir;
    engine::Scene* _poScene = nullptr;
    engine::PhysicsWorld* _poWorld = nullptr;
    engine::Node* _poLayer = nullptr;
    MyRoleControler* _poTeam = nullptr;
    engine::NullRenderer* _poRenderer = nullptr;
    engine::EventListenerPhysicsContact* _poCounter = nullptr;
    int _iContacts = 0;
    std::chrono::steady_clock::time_point _oPhysicsStart;
    double _dPhysicsSeconds = 0.0;
    bool _bPhysicsTimed = false;
    bool _bCounted = false;
    int _iFrame = 0;
    int _iTeamSize = 1;
    bool _bWalking = false;
    bool _bRight = true;
    int _iAtBound = 0;

    StepTrace* _poTrace = nullptr;
    int _iCheckedSteps = 0;
    int _iTraceStep = 0;
    int _iContactsBefore = 0;
    std::unordered_map<engine::PhysicsBody*, int> _mapIds;
    std::vector<Known> _vecKnown;
    std::vector<int> _vecLive;
    std::vector<int> _vecNowLive;
};
