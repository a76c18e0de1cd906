#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Classes/Frame/MyGameDefine.h"
#include "engine/math/Vec2.h"

namespace engine {
class Node;
class PhysicsWorld;
class Scene;
}  // namespace engine
class MyRoleControler;
class SegmentControler;

// What a development program asks of the game's start-up (the defaults are the shaft viewer's).
struct GameStageOptions {
    // The view's title and the name of the temporary writable directory.
    std::string strName = "stage";
    // The content folder; empty keeps the one the file utils have.
    std::string strResourceRoot;
    std::vector<std::string> vecSearchPaths = SEARCH_FOLDERS;
    // Empty: a fresh directory under /tmp, removed with the stage.
    std::string strWritableDir;
    // Seeds the random generator first thing when set.
    std::optional<long> oSeed;
    // The team's managers besides the shaft's: role achievements, touch steering, contacts.
    bool bTeam = false;
    // Every table manager; false loads the role table only.
    bool bAllTables = true;
};

// How the play area on the stage's scene is built.
struct PlayAreaOptions {
    enum Bounds { Bounds_None, Bounds_OnScene, Bounds_OnWorkRoot };

    // Unset keeps the physics world's own gravity.
    std::optional<engine::Vec2> oGravity;
    // The fence, the side walls and the leader's stops, on the scene or on the scene manager's
    // layer.
    Bounds eBounds = Bounds_None;
    // The physics world simulates in the scroll layer's space, as the main scene sets it up.
    bool bPhysicsInScrollLayer = true;
    bool bSegmentControler = false;
    bool bTeamControler = false;
};

// The game's singletons as the application creates them, over a content folder and a writable
// directory, and the play area of the main scene without its panels: a physics scene that only
// the time manager steps, the scene manager's layer with the work frame and its scroll layer.
// Everything is released when the stage ends: the director (with the scene) first, then the
// managers in the reverse of the start-up order, then the temporary directory.
class GameStage {
  public:
    // Sets the file utils and a 640 x 1136 view, then creates the managers in start-up order.
    explicit GameStage(const GameStageOptions& roOptions);
    ~GameStage();
    GameStage(const GameStage&) = delete;
    GameStage& operator=(const GameStage&) = delete;

    // Builds the scene, runs it and enters it (one frame of 0 s). Call once.
    void BuildPlayArea(const PlayAreaOptions& roOptions);

    // Frames of one game step each.
    void Step(int iCount = 1);

    static constexpr float WIDTH = 640.0f;
    static constexpr float HEIGHT = 1136.0f;

    engine::Scene* GetScene() const { return _poScene; }
    engine::PhysicsWorld* GetWorld() const;
    // The scene manager's layer: the scene's child that holds the work frame.
    engine::Node* GetSceneLayer() const { return _poSceneLayer; }
    engine::Node* GetScrollLayer() const { return _poScrollLayer; }
    // Null unless asked for.
    SegmentControler* GetSegmentControler() const { return _poSegmentControler; }
    MyRoleControler* GetTeamControler() const { return _poTeamControler; }
    const std::string& GetWritableDir() const { return _strWritableDir; }

  private:
    GameStageOptions _oOptions;
    std::string _strWritableDir;
    bool _bOwnWritableDir = false;
    bool _bBounds = false;
    engine::Scene* _poScene = nullptr;
    engine::Node* _poSceneLayer = nullptr;
    engine::Node* _poScrollLayer = nullptr;
    SegmentControler* _poSegmentControler = nullptr;
    MyRoleControler* _poTeamControler = nullptr;
};
