/*
 * Builds a playable scene for the team tests, drives it and takes it down again. SetUp works from
 * the outside in: managers, then the running scene with its physics world, then the work frame,
 * the scroll layer inside it and the controller on that layer, each step using what the one before
 * created. The helpers then add platforms to the layer, steer through the control manager and step
 * frames. State changes reach a recorder, whose list CountState reads.
 */
#include "tests/Team/TeamFixture.h"

#include <algorithm>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Team/MyContactMgr.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/WalkArea.h"
#include "engine/events/EventCustom.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

void TeamFixture::SetUp() {
    EngineFixture::SetUp();
    engine::FileUtils::getInstance().setSearchPaths(SEARCH_FOLDERS);
    _poFigures = std::make_unique<StandInFigures>(std::vector<std::string>{
        CSB_DEAD_FIRE, CSB_DEAD_ELECTRIC, CSB_DEAD_CREAM, CSB_DEAD_WEB, CSB_PARTNER_RESCUE});

    // The game's start-up order: listeners of equal priority run in registration order.
    MySetUp::GetInstance();
    MyRoleDataMgr::GetInstance();
    MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr::GetInstance();
    MyGameStateMgr::GetInstance();
    MyItemMgr::GetInstance();
    MyControlMgr::GetInstance();
    MyContactMgr::GetInstance();

    engine::Director& roDirector = engine::Director::getInstance();
    _poScene = engine::Scene::createWithPhysics();
    roDirector.runWithScene(_poScene);
    roDirector.mainLoop(0.0f);
    // From here on the frame loop no longer advances the physics by itself.
    World()->setAutoStep(false);
    World()->setGravity(engine::Vec2(0.0f, -1960.0f));

    engine::Size oVisible = roDirector.getVisibleSize();
    MainScene::AddBounds(_poScene, oVisible);

    _poWorkFrame = engine::Node::create();
    _poScene->addChild(_poWorkFrame);
    MyScreenMgr::GetInstance()->Init(_poWorkFrame);
    _poLayer = engine::Node::create();
    _poWorkFrame->addChild(_poLayer);
    MyTimeMgr::GetInstance();
    MySpeedMgr::GetInstance()->Init(_poLayer);
    // The world simulates in the scroll layer's space, as the main scene sets it up.
    World()->setFrameNode(_poLayer);

    _poControler = MyRoleControler::create();
    _poLayer->addChild(_poControler);

    // Registered last, so state changes made earlier in the set-up are not counted.
    RegistCustomEvent(_poStateRecorder, EVENT_GAME_STATE_CHANGE, 100,
                      [this](engine::EventCustom* poEvent) {
                          _vecStates.push_back(MyGameStateMgr::GetEventGameState(poEvent));
                      });
}

void TeamFixture::TearDown() {
    // The callback captures this fixture and writes to its list, so it is removed before the
    // teardown can raise further events.
    UnregistCustomEvent(_poStateRecorder);
    // The scene goes first, so that nothing on it outlives the managers it calls.
    engine::Director::destroyInstance();
    MyContactMgr::Release();
    MyControlMgr::Release();
    MyItemMgr::Release();
    MySpeedMgr::Release();
    MyTimeMgr::Release();
    MyScreenMgr::Release();
    MyGameStateMgr::Release();
    MyRoleAchDataMgr::Release();
    MyPlayerDataMgr::Release();
    MyRoleDataMgr::Release();
    MySetUp::Release();
    // These are static and would carry this test's bounds into the next test of the same process.
    Role::POSITION_LEFT_BOUND = -1.0f;
    Role::POSITION_RIGHT_BOUND = -1.0f;
    EngineFixture::TearDown();
    _poFigures.reset();
}

void TeamFixture::ChangeState(GameState eState) {
    MyGameStateMgr::GetInstance()->ChangGameState(eState);
}

void TeamFixture::StartRun() {
    ChangeState(GameState_Wait);
    ChangeState(GameState_Start);
}

// Each frame lasts exactly one game step, so Step(90) plays 1.5 seconds.
void TeamFixture::Step(int iCount) {
    stepFrames(iCount, MySetUp::_TIME_SPEED);
}

// The marker gives the centre, so it sits half a thickness below fTop; the width comes from its
// child's content size. With fX 110 and fWidth 220 the platform spans x 0 to 220.
WalkArea* TeamFixture::AddPlatform(float fX, float fTop, float fWidth, int iLevel) {
    engine::Node* poMarker = engine::Node::create();
    poMarker->setPosition(fX, fTop - WalkArea::_PLATFORM_HEIGHT / 2);
    engine::Node* poPicture = engine::Node::create();
    poPicture->setContentSize(engine::Size(fWidth, WalkArea::_PLATFORM_HEIGHT));
    poMarker->addChild(poPicture);
    _poLayer->addChild(poMarker);
    WalkArea* poArea = WalkArea::CreatePlatForm(poMarker, 0);
    if (poArea)
        poArea->Play(iLevel);
    return poArea;
}

// The pieces are empty nodes without a size: only their number under the marker expresses iPieces.
WalkArea* TeamFixture::AddRotatePlatform(float fX, float fTop, int iPieces, bool bLeft,
                                         int iLevel) {
    engine::Node* poMarker = engine::Node::create();
    poMarker->setPosition(fX, fTop - WalkArea::_PLATFORM_HEIGHT / 2);
    for (int i = 0; i < iPieces; ++i)
        poMarker->addChild(engine::Node::create());
    _poLayer->addChild(poMarker);
    WalkArea* poArea = WalkArea::CreateRotatePlatForm(poMarker, 0, bLeft);
    if (poArea)
        poArea->Play(iLevel);
    return poArea;
}

WalkArea* TeamFixture::AddFloor(float fTop) {
    return AddPlatform(320.0f, fTop, 640.0f);
}

void TeamFixture::Steer(ControlType eControlType) {
    MyControlMgr::GetInstance()->UpdateControl(eControlType);
}

// Returns null past the end of the list, so a test should check TeamSize before using the result.
Role* TeamFixture::TeamAt(std::size_t i) const {
    const std::vector<Role*>& roTeam = _poControler->GetTeam();
    return i < roTeam.size() ? roTeam[i] : nullptr;
}

std::size_t TeamFixture::TeamSize() const {
    return _poControler->GetTeam().size();
}

// Takes the position as the body's centre and scales the data's height: at y 525, height 100 and
// scale 0.5 give 500.
float TeamFixture::BottomOf(const Role* poRole) const {
    return poRole->getPositionY() - poRole->GetRoleData()->oSize.height * poRole->getScaleY() / 2;
}

engine::PhysicsWorld* TeamFixture::World() const {
    return _poScene->getPhysicsWorld();
}

// The list is not cleared between runs, so a second StartRun in one test adds to the same counts.
int TeamFixture::CountState(GameState eState) const {
    return static_cast<int>(std::count(_vecStates.begin(), _vecStates.end(), eState));
}
