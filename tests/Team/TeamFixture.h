#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Classes/Frame/MyGameDefine.h"
#include "engine/math/Vec2.h"
#include "tests/support/EngineFixture.h"
#include "tools/common/StandInFigures.h"

namespace engine {
class EventListenerCustom;
class Node;
class PhysicsWorld;
class Scene;
}  // namespace engine
class MyRoleControler;
class Role;
class WalkArea;

// The play area as the main scene builds it: a physics scene stepped by hand by the game's
// clock (gravity (0, -1960)), the fence 100 points beyond every screen edge, the two side
// walls, the work frame with its scroll layer (the frame the physics world simulates in), and
// the team controller on the scroll layer, with the real data pack. Managers are created in the
// game's start-up order. A role figure or effect file that the content does not have yet is
// stood in for by a small rig with the three animations.
class TeamFixture : public EngineFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Through the state machine, as the game does.
    void ChangeState(GameState eState);
    // Wait, then start (which passes on to play).
    void StartRun();
    // Game steps of 1/60 s (one engine frame each).
    void Step(int iCount = 1);

    // A plain platform on the scroll layer, centred on x, its top at fTop (layer space),
    // played at iLevel (its floor index is 0).
    WalkArea* AddPlatform(float fX, float fTop, float fWidth, int iLevel = 0);
    // A tilting platform of iPieces pieces.
    WalkArea* AddRotatePlatform(float fX, float fTop, int iPieces, bool bLeft, int iLevel = 0);
    // A platform under the whole screen width, its top just below the start position's role.
    WalkArea* AddFloor(float fTop = kFloorTop);

    // Steering as the touch controls send it.
    void Steer(ControlType eControlType);
    // The role of the team list at i.
    Role* TeamAt(std::size_t i) const;
    std::size_t TeamSize() const;
    // The bottom of a role's body in layer space.
    float BottomOf(const Role* poRole) const;
    engine::PhysicsWorld* World() const;
    // Counts "eGameStateChange" events by state from now on.
    int CountState(GameState eState) const;

    static constexpr float kFloorTop = 500.0f;

    engine::Scene* _poScene = nullptr;
    engine::Node* _poWorkFrame = nullptr;
    engine::Node* _poLayer = nullptr;
    MyRoleControler* _poControler = nullptr;

  private:
    std::unique_ptr<StandInFigures> _poFigures;
    engine::EventListenerCustom* _poStateRecorder = nullptr;
    std::vector<int> _vecStates;
};
