/*
 * Brings the game's managers up around a scene for development programs and takes them down again.
 * The constructor seeds, points the file utils at their folders, gives the director a view and
 * only then creates the managers; BuildPlayArea hangs a layer and the requested controllers on a
 * physics scene and runs it, and Step advances the director. The destructor reads the same options
 * as the constructor, so optional managers are released exactly when they were created. The stage
 * works on process-wide state (singletons, file paths, role bounds), so two stages must not be
 * alive at once.
 */
#include "tools/common/GameStage.h"

#include <cstdlib>
#include <filesystem>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Team/MyContactMgr.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/SegmentControler.h"
#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

GameStage::GameStage(const GameStageOptions& roOptions) : _oOptions(roOptions) {
    // This seeds the drand48 family only, and before any manager exists, so that draws made while
    // they are created repeat as well.
    if (_oOptions.oSeed)
        srand48(*_oOptions.oSeed);
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    if (!_oOptions.strResourceRoot.empty())
        roFiles.setResourceRoot(_oOptions.strResourceRoot);
    roFiles.setSearchPaths(_oOptions.vecSearchPaths);
    _strWritableDir = _oOptions.strWritableDir;
    if (_strWritableDir.empty()) {
        std::string strPattern = "/tmp/cryptrail-" + _oOptions.strName + "-XXXXXX";
        // mkdtemp replaces the X's inside strPattern itself. If it fails, the path stays empty and
        // the flag false, so the destructor removes only a directory that was made here.
        if (mkdtemp(strPattern.data())) {
            _strWritableDir = strPattern;
            _bOwnWritableDir = true;
        }
    }
    roFiles.setWritablePath(_strWritableDir);
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.setView(engine::View::create(_oOptions.strName, engine::Size(WIDTH, HEIGHT)));
    roDirector.getView()->setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);

    // The game's start-up order: listeners of equal priority run in registration order.
    MySetUp::GetInstance();
    if (_oOptions.bAllTables)
        CreateTableMgrs();
    else
        MyRoleDataMgr::GetInstance();
    MyPlayerDataMgr::GetInstance();
    if (_oOptions.bTeam)
        MyRoleAchDataMgr::GetInstance();
    MyGameStateMgr::GetInstance();
    MyItemMgr::GetInstance();
    if (_oOptions.bTeam) {
        MyControlMgr::GetInstance();
        MyContactMgr::GetInstance();
    }
    MySceneMgr::GetInstance();
    MyScreenMgr::GetInstance();
    MyTimeMgr::GetInstance();
    MySpeedMgr::GetInstance();
}

GameStage::~GameStage() {
    // The scene goes first, so that nothing on it outlives the managers it calls.
    engine::Director::destroyInstance();
    if (_oOptions.bTeam) {
        MyContactMgr::Release();
        MyControlMgr::Release();
    }
    MyItemMgr::Release();
    MySpeedMgr::Release();
    MyTimeMgr::Release();
    MyScreenMgr::Release();
    MySceneMgr::Release();
    MyGameStateMgr::Release();
    if (_oOptions.bTeam)
        MyRoleAchDataMgr::Release();
    MyPlayerDataMgr::Release();
    if (_oOptions.bAllTables)
        ReleaseTableMgrs();
    else
        MyRoleDataMgr::Release();
    MySetUp::Release();
    // Drained after the managers, so that objects they leave in the pool while being released are
    // freed too.
    engine::AutoreleasePool::getInstance().drain();
    // The bounds are static members of Role and would carry over into a later stage of the same
    // process.
    if (_bBounds) {
        Role::POSITION_LEFT_BOUND = -1.0f;
        Role::POSITION_RIGHT_BOUND = -1.0f;
    }
    if (_bOwnWritableDir) {
        // The error_code form reports a failed removal instead of throwing, which would end the
        // program from inside a destructor.
        std::error_code oError;
        std::filesystem::remove_all(_strWritableDir, oError);
    }
}

void GameStage::BuildPlayArea(const PlayAreaOptions& roOptions) {
    _poScene = engine::Scene::createWithPhysics();
    engine::PhysicsWorld* poWorld = _poScene->getPhysicsWorld();
    poWorld->setAutoStep(false);
    if (roOptions.oGravity)
        poWorld->setGravity(*roOptions.oGravity);
    const engine::Size oScreen(WIDTH, HEIGHT);
    if (roOptions.eBounds == PlayAreaOptions::Bounds_OnScene)
        MainScene::AddBounds(_poScene, oScreen);
    _poSceneLayer = engine::Node::create();
    _poScene->addChild(_poSceneLayer);
    if (roOptions.eBounds == PlayAreaOptions::Bounds_OnWorkRoot)
        MainScene::AddBounds(_poSceneLayer, oScreen);
    _bBounds = roOptions.eBounds != PlayAreaOptions::Bounds_None;
    MySceneMgr::GetInstance()->ChangScene(SceneType_Main, _poSceneLayer);
    MyScreenMgr::GetInstance()->InitCheck();
    MySpeedMgr::GetInstance()->InitCheck();
    // Read only after the scene manager has its layer and both InitCheck calls are done; the
    // controllers and the physics frame below all depend on this pointer.
    _poScrollLayer = MySpeedMgr::GetInstance()->_poScrollLayer;
    if (roOptions.bPhysicsInScrollLayer)
        poWorld->setFrameNode(_poScrollLayer);
    if (roOptions.bSegmentControler) {
        _poSegmentControler = SegmentControler::create();
        _poScrollLayer->addChild(_poSegmentControler);
    }
    if (roOptions.bTeamControler) {
        _poTeamControler = MyRoleControler::create();
        _poScrollLayer->addChild(_poTeamControler);
    }
    engine::Director& roDirector = engine::Director::getInstance();
    // The controllers are already attached when the scene starts, so they enter together with it.
    roDirector.runWithScene(_poScene);
    roDirector.mainLoop(0.0f);
}

void GameStage::Step(int iCount) {
    for (int i = 0; i < iCount; ++i)
        engine::Director::getInstance().mainLoop(MySetUp::_TIME_SPEED);
}

engine::PhysicsWorld* GameStage::GetWorld() const {
    // Null until BuildPlayArea has run.
    return _poScene ? _poScene->getPhysicsWorld() : nullptr;
}
