/*
 * Builds the playing scene and turns each game state change into music, panel faces, ads and
 * results. createScene makes the physics scene, create and init build the bounds, the shaft, the
 * team and the panels, and onEnter then asks for the Wait state. From there control arrives
 * through the state listener in OnEventGameStateChange. End starts a delay that
 * ChangeGameStateToEndPause finishes, and EndPause evaluates the run through Result.
 * _bEndDelayPending tells whether that delay is still running. The listener has to be registered
 * before onEnter, and the screen and scroll managers initialised before the shaft and the team are
 * created.
 */
#include "Classes/Frame/MainScene.h"

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "Classes/Team/BodyMask.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/NodeTag.h"
#include "Classes/Team/Role.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIAchievement.h"
#include "Classes/UI/UIFBItf.h"
#include "Classes/UI/UIFriend.h"
#include "Classes/UI/UILeaderBoard.h"
#include "Classes/UI/UINewRole.h"
#include "Classes/UI/UINewbie.h"
#include "Classes/UI/UIRole.h"
#include "Classes/World/SegmentControler.h"
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

SegmentControler* MainScene::_poSegmentControler = nullptr;
MyRoleControler* MainScene::_poRoleControler = nullptr;

namespace {

// Names the scheduled delay, so that Wait and onExit can cancel exactly this call.
const char* const _SZ_END_DELAY_KEY = "ChangeGameStateToEndPause";
const int _SOUND_MENU_MUSIC = 1;
const int _SOUND_DEATH = 9;
const int _SOUND_TITLE_MUSIC = 28;

// After each result until the tutorial ends: its step 23 (index 22) with the guide flying.
int _iNewbieResultStep = 22;
int _iNewbieResultHint = 3;

}  // namespace

engine::Scene* MainScene::createScene() {
    engine::Scene* poScene = engine::Scene::createWithPhysics();
    poScene->getPhysicsWorld()->setGravity(engine::Vec2(0.0f, -1960.0f));
    MainScene* poLayer = MainScene::create();
    // Without a layer the bare physics scene is still returned, so the caller gets a scene in
    // either case, and the scene manager is not told of a main scene that does not exist.
    if (!poLayer) {
        MyDebug::Log(LogType_Scene, "MainScene::createScene can't build the main scene layer");
        return poScene;
    }
    poScene->addChild(poLayer);
    MySceneMgr::GetInstance()->ChangScene(SceneType_Main, poLayer);
    return poScene;
}

// Construction has two phases: a layer whose init fails is deleted here and never reaches
// autorelease. The destructor then also clears whatever static controller pointers init had
// already set.
MainScene* MainScene::create() {
    auto* poLayer = new MainScene();
    if (!poLayer->init()) {
        delete poLayer;
        return nullptr;
    }
    poLayer->autorelease();
    return poLayer;
}

// The controllers belong to the node tree that goes with this layer, so the static pointers are
// cleared to keep other classes from following them afterwards. Unregistering again covers a layer
// that was initialised but never left through onExit; if the handle is already null the call does
// nothing.
MainScene::~MainScene() {
    UnregistEventGameStateChange();
    _poSegmentControler = nullptr;
    _poRoleControler = nullptr;
}

int MainScene::CheckLastSelRole() {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    const auto& roRoles = MyRoleDataMgr::GetInstance()->GetDataMap();
    auto it = roRoles.find(static_cast<unsigned short>(poPlayer->_iLastSelRoleID));
    // The sign is tested on the full int because the lookup key is cut to 16 bits: a saved -1
    // would search for 65535. A role that is in the table but has no theme is refused as well.
    if (poPlayer->_iLastSelRoleID > 0 && it != roRoles.end() &&
        it->second->eThemeType != ThemeType_None) {
        return poPlayer->_iLastSelRoleID;
    }
    // A leader the table no longer has would leave the shaft without a theme and the run
    // without a team: the first role stands in, and the choice is kept.
    MyDebug::Log(LogType_Scene,
                 "MainScene: saved leader %d is not in the role table, role %d leads",
                 poPlayer->_iLastSelRoleID, MyPlayerDataMgr::_DEFAULT_ROLE_ID);
    // Has to follow the log call, which still reports the id that is overwritten here.
    poPlayer->_iLastSelRoleID = MyPlayerDataMgr::_DEFAULT_ROLE_ID;
    poPlayer->SaveData();
    return poPlayer->_iLastSelRoleID;
}

void MainScene::ApplyLeaderTheme() {
    int iRoleID = CheckLastSelRole();
    RoleData* poRole = MyRoleDataMgr::GetInstance()->GetData(static_cast<unsigned short>(iRoleID));
    if (poRole && poRole->eThemeType != ThemeType_None)
        MyPlayerDataMgr::GetInstance()->SetThemeType(poRole->eThemeType);
}

bool MainScene::init() {
    engine::Size oVisible = engine::Director::getInstance().getVisibleSize();
    setContentSize(oVisible);

    // Comes before SegmentControler::create, so the shaft is built with the leader's theme already
    // chosen.
    ApplyLeaderTheme();

    _poWorkFrame = engine::Node::create();
    addChild(_poWorkFrame);
    MyScreenMgr::GetInstance()->Init(_poWorkFrame);

    engine::Node* poScrollLayer = engine::Node::create();
    _poWorkFrame->addChild(poScrollLayer);
    MySpeedMgr::GetInstance()->Init(poScrollLayer);

    // The bounds hang on this layer and not on the scroll layer, so they keep their place on the
    // screen while the shaft scrolls.
    AddBounds(this, MyScreenMgr::GetInstance()->_oVisibleSize);

    MySpeedMgr::GetInstance()->InitCheck();
    engine::Node* poLayer = MySpeedMgr::GetInstance()->_poScrollLayer;
    _poSegmentControler = SegmentControler::create();
    if (_poSegmentControler && poLayer)
        poLayer->addChild(_poSegmentControler);
    _poRoleControler = MyRoleControler::create();
    if (_poRoleControler && poLayer)
        poLayer->addChild(_poRoleControler);
    // Returning false makes create delete the half-built layer, and createScene then returns its
    // scene without one.
    if (!_poSegmentControler || !_poRoleControler || !poLayer) {
        MyDebug::Log(LogType_Scene, "MainScene::init can't build the shaft or the team");
        return false;
    }

    MyChartsMgr* poCharts = MyChartsMgr::GetInstance();
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // The callback data is set up for everybody, the calls below only for a player with a name. A
    // player without one gets the tutorial from InitUI instead.
    poCharts->InitCallbackData();
    if (poPlayer->_szName[0] != '\0') {
        poCharts->InitData(poPlayer->_szChartsID, poPlayer->_szName);
        poCharts->AdOnRequest();
        poCharts->TavoLinkOnRequest();
    }

    InitUI();
    // Only these two panels are required. The state handler uses _poStayResident without a null
    // test, so the layer must not come into use without it.
    if (!_poStayResident || !_poNewRole)
        return false;
    // Registered once the panels exist, because the handler switches them, and before onEnter,
    // whose Wait event does the first switch.
    RegistEventGameStateChange();
    if (!poPlayer->_bNoAd)
        MyPlatformInterface::GetInstance()->PrepareAd();
    return true;
}

void MainScene::AddBounds(engine::Node* poParent, const engine::Size& oVisible) {
    const float fW = oVisible.width;
    const float fH = oVisible.height;
    struct Bound {
        int iTag;
        engine::Vec2 oPosition;
        engine::PhysicsBody* poBody;
        BodyKind eKind;
    };
    // On a 640 x 1136 screen the fence is 840 x 1336 around (320, 568), so its lines run 100
    // outside each edge, from x -100 to 740. The side walls stand at x -65 and 705, nearer than
    // the fence, and reach from y 0 to 1136.
    const Bound aBounds[] = {
        {NodeTag_DeadLine, engine::Vec2(fW / 2, fH / 2),
         engine::PhysicsBody::createEdgeBox(engine::Size(fW + 200, fH + 200),
                                            engine::kDefaultPhysicsMaterial, 100.0f),
         BodyKind_DeadLine},
        {NodeTag_LeftWall, engine::Vec2(-65, 0),
         engine::PhysicsBody::createEdgeSegment(engine::Vec2(0, 0), engine::Vec2(0, fH),
                                                engine::kDefaultPhysicsMaterial, 100.0f),
         BodyKind_SideWall},
        {NodeTag_RightWall, engine::Vec2(fW + 65, 0),
         engine::PhysicsBody::createEdgeSegment(engine::Vec2(0, 0), engine::Vec2(0, fH),
                                                engine::kDefaultPhysicsMaterial, 100.0f),
         BodyKind_SideWall},
    };
    for (const Bound& roBound : aBounds) {
        engine::Node* poNode = engine::Node::create();
        poNode->setTag(roBound.iTag);
        poNode->setPosition(roBound.oPosition);
        BodyMask::Apply(roBound.poBody, roBound.eKind);
        poNode->setPhysicsBody(roBound.poBody);
        poParent->addChild(poNode);
    }
    // The stops are static and so shared by every role. With a width of 640 they are 35 plus the
    // shift and 605 minus the shift, which keeps them inside the walls.
    Role::POSITION_LEFT_BOUND = 0 + 35 + MySetUp::_ROLE_RL_BOND_SHIFT;
    Role::POSITION_RIGHT_BOUND = fW - 35 - MySetUp::_ROLE_RL_BOND_SHIFT;
}

// A panel that cannot be built is skipped and not registered; init decides afterwards whether the
// scene can do without it. The delegate is set so that the resident panel's clicks arrive at the
// on...Click methods below.
void MainScene::InitUI() {
    _poStayResident = UIStayResident::create();
    if (_poStayResident) {
        _poStayResident->_poDelegate = this;
        _poWorkFrame->addChild(_poStayResident, _RESIDENT_Z_ORDER);
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_StayResident, _poStayResident);
    }
    _poNewRole = UINewRole::create();
    if (_poNewRole) {
        _poNewRole->setVisible(false);
        _poWorkFrame->addChild(_poNewRole, _NEW_ROLE_Z_ORDER);
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_NewRole, _poNewRole);
    }
    _poFBItf = UIFBItf::create();
    if (_poFBItf) {
        _poFBItf->setVisible(false);
        _poWorkFrame->addChild(_poFBItf, _FBITF_Z_ORDER);
        MyUIMgr::GetInstance()->RegisterUI(UIIndex_FBItf, _poFBItf);
    }
    // The tutorial of a player without a name drives the role panel without asking for it.
    if (MyPlayerDataMgr::GetInstance()->_szName[0] == '\0')
        InitRoleUI();
    if (MyPlayerDataMgr::GetInstance()->_szName[0] == '\0')
        InitNewbieUI();
}

void MainScene::InitNewbieUI() {
    _poNewbie = UINewbie::create();
    if (!_poNewbie) {
        MyDebug::Log(LogType_Scene, "MainScene: the tutorial can't be built");
        return;
    }
    // At 60000, against 50003 for the highest of the other panels, the tutorial lies in front of
    // all its siblings in the work frame.
    _poWorkFrame->addChild(_poNewbie, _NEWBIE_Z_ORDER);
    MyUIMgr::GetInstance()->RegisterUI(UIIndex_Newbie, _poNewbie);
}

// Called by Result after each run. The first call builds the panel and later ones reuse it; after
// a failed build the pointer is still null, so the next run tries again.
void MainScene::InitResultUI() {
    if (_poResult)
        return;
    _poResult = UIResult::create();
    if (!_poResult)
        return;
    _poResult->_poDelegate = this;
    _poResult->setVisible(false);
    _poWorkFrame->addChild(_poResult, _RESULT_Z_ORDER);
    MyUIMgr::GetInstance()->RegisterUI(UIIndex_Result, _poResult);
}

// The role, achievement and leaderboard panels are built on their first request, hidden.
void MainScene::InitRoleUI() {
    // The cast makes the lambda return UIBase*. Returning UIRole* it would not convert to the
    // plain function pointer AddPanelOnce takes, and a capture would prevent the conversion too.
    AddPanelOnce(UIIndex_Role, [] { return static_cast<UIBase*>(UIRole::create()); });
}
void MainScene::InitAchievementUI() {
    AddPanelOnce(UIIndex_Achievement, [] { return static_cast<UIBase*>(UIAchievement::create()); });
}
void MainScene::InitLeaderBoardUI() {
    AddPanelOnce(UIIndex_LeaderBoard, [] { return static_cast<UIBase*>(UILeaderBoard::create()); });
}

void MainScene::InitFriendUI() {
    if (_poFriend)
        return;
    _poFriend = UIFriend::create();
    if (!_poFriend)
        return;
    _poFriend->setVisible(false);
    _poWorkFrame->addChild(_poFriend, _FRIEND_Z_ORDER);
    MyUIMgr::GetInstance()->RegisterUI(UIIndex_Friend, _poFriend);
}

// The UI manager's registry is the only record of these panels, so its lookup is what prevents a
// second copy. A failed creation registers nothing and the next request tries again.
void MainScene::AddPanelOnce(int iUIIndex, UIBase* (*pfnCreate)()) {
    if (MyUIMgr::GetInstance()->GetUI(iUIIndex))
        return;
    UIBase* poPanel = pfnCreate();
    if (!poPanel)
        return;
    poPanel->setVisible(false);
    _poWorkFrame->addChild(poPanel, _PANEL_Z_ORDER);
    MyUIMgr::GetInstance()->RegisterUI(iUIIndex, poPanel);
}

// Only makes sure the panel exists; a newly built one is still hidden when this returns.
void MainScene::onRoleClick() {
    InitRoleUI();
}

void MainScene::onAchievementClick() {
    InitAchievementUI();
}

void MainScene::onLeaderBoardClick() {
    InitLeaderBoardUI();
}

void MainScene::onFriendClick() {
    InitFriendUI();
}

void MainScene::onResultAnimationFinish() {
    if (!MyPlayerDataMgr::GetInstance()->_bNewPlayer)
        return;
    // The tutorial panel exists only for a player who had no name at start-up.
    if (!MyUIMgr::GetInstance()->GetUI(UIIndex_Newbie))
        return;
    // The step goes before the hint. Both values are passed by address, which is why they are
    // variables at file scope and not literals.
    MyUIMgr::GetInstance()->RunUI(UIIndex_Newbie, UIRun_NewbieShowStep, &_iNewbieResultStep);
    MyUIMgr::GetInstance()->RunUI(UIIndex_Newbie, UIRun_NewbieShowHint, &_iNewbieResultHint);
}

void MainScene::onEnter() {
    engine::Node::onEnter();
    if (auto* poScene = dynamic_cast<engine::Scene*>(getParent())) {
        if (engine::PhysicsWorld* poWorld = poScene->getPhysicsWorld()) {
            // With the automatic step off, the world advances only when it is stepped explicitly.
            poWorld->setAutoStep(false);
            // The shaft then stands still in the world and only the fence and walls move.
            poWorld->setFrameNode(MySpeedMgr::GetInstance()->_poScrollLayer);
        }
    }
    MyAudioDataMgr::GetInstance()->Stop(_SOUND_TITLE_MUSIC);
    // Comes last because the Wait event starts the menu music and brings up the menu face, and the
    // title music has to be stopped by then.
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
}

// The delayed call captures this, so it is cancelled together with its flag before the layer
// leaves the stage.
void MainScene::onExit() {
    UnregistEventGameStateChange();
    unschedule(_SZ_END_DELAY_KEY);
    _bEndDelayPending = false;
    engine::Node::onExit();
}

void MainScene::RegistEventGameStateChange() {
    // The handler captures this, so the listener must be gone before the layer is; onExit and the
    // destructor both see to that.
    RegistCustomEvent(_poStateListener, EVENT_GAME_STATE_CHANGE, 1,
                      [this](engine::EventCustom* poEvent) { OnEventGameStateChange(poEvent); });
}

void MainScene::UnregistEventGameStateChange() {
    UnregistCustomEvent(_poStateListener);
}

// Each state sets up its own sound and panel face, then the shared call at the bottom sets the
// banner. Interstitial ads are requested in Wait and shown at EndPause and Pause.
void MainScene::OnEventGameStateChange(engine::EventCustom* poEvent) {
    const GameState eState = MyGameStateMgr::GetEventGameState(poEvent);
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    MyAudioDataMgr* poAudio = MyAudioDataMgr::GetInstance();
    switch (eState) {
        case GameState_Wait:
            // A run ended early (replay from the pause, a cloud take-over) must not reach
            // its results later.
            if (_bEndDelayPending) {
                unschedule(_SZ_END_DELAY_KEY);
                _bEndDelayPending = false;
            }
            // A cloud take-over may have changed the leader: the shaft follows it.
            ApplyLeaderTheme();
            poPlatform->RequestOClikInterstitialAd();
            _poStayResident->SwitchUI(StayResident_Wait);
            poAudio->Play(_SOUND_MENU_MUSIC, true);
            break;
        case GameState_Start:
            poPlatform->HideOClikBanner();
            _poStayResident->SwitchUI(StayResident_Game);
            poAudio->Stop(_SOUND_MENU_MUSIC);
            break;
        case GameState_Play:
            // A team that could not be built would never end its run.
            if (_poRoleControler && _poRoleControler->GetTeam().empty()) {
                MyDebug::Log(LogType_Scene, "MainScene: the run starts without a team, it ends");
                // The banner for Play is settled before the change to End, and the return skips
                // the shared call below. Otherwise Play could hide the banner after End had raised
                // it.
                SwitchAdBanner(eState);
                MyGameStateMgr::GetInstance()->ChangGameState(GameState_End);
                return;
            }
            break;
        case GameState_End:
            // EndPause follows 1.8 seconds later. If Wait arrives after 1 second, the flag tells
            // it to cancel the call, and the run never reaches its results.
            _bEndDelayPending = true;
            scheduleOnce([this](float fDelta) { ChangeGameStateToEndPause(fDelta); }, _END_DELAY,
                         _SZ_END_DELAY_KEY);
            poAudio->Play(_SOUND_DEATH, false);
            break;
        case GameState_EndPause:
            poPlatform->ShowOClikInterstitialAd();
            // Evaluates before showing, since Result builds the panel and gives it the record
            // mark. Without a panel the run is still evaluated and saved.
            Result();
            if (_poResult)
                _poResult->Show(true);
            _poStayResident->SwitchUI(StayResident_Result);
            break;
        case GameState_Pause:
            poPlatform->ShowOClikInterstitialAd();
            break;
        default:
            break;
    }
    SwitchAdBanner(eState);
}

void MainScene::SwitchAdBanner(int iState) {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // With ads off or for a new player the banner is left untouched, whereas _bNoAd below hides it
    // actively in whatever state comes.
    if (!poPlayer->_bAdOn || poPlayer->_bNewPlayer)
        return;
    MyPlatformInterface* poPlatform = MyPlatformInterface::GetInstance();
    if (poPlayer->_bNoAd) {
        poPlatform->ShowAdBanner(false);
        return;
    }
    switch (iState) {
        case GameState_Wait:
        case GameState_End:
        case GameState_EndPause:
        case GameState_Pause:
            poPlatform->ShowAdBanner(true);
            break;
        case GameState_Start:
        case GameState_Play:
        case GameState_Resume:
            poPlatform->ShowAdBanner(false);
            break;
        default:
            break;
    }
}

void MainScene::ChangeGameStateToEndPause(float) {
    // Cleared before the state change, so the delay no longer counts as pending while EndPause is
    // handled.
    _bEndDelayPending = false;
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_EndPause);
}

// The order matters: record and achievements change the data first, then both stores are saved,
// and the upload comes last.
void MainScene::Result() {
    InitResultUI();
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    bool bNewRecord = poPlayer->CheckAndSetBestRecord(poPlayer->_iNowLevel);
    if (_poResult)
        _poResult->ShowNewRecord(bNewRecord);
    UpdateAchievement();
    poPlayer->SaveData();
    MyRoleAchDataMgr::GetInstance()->SaveData();
    MyChartsMgr::GetInstance()->UploadLocalData();
}

// Reads the counters of the run just finished. Call it once per run, as a second call would report
// the same run again.
void MainScene::UpdateAchievement() {
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    poAch->UpdateAchievement(AchType_RescueA, poPlayer->_usRescued);
    poAch->UpdateAchievement(AchType_RescueB, poPlayer->_usRescued);
    // Compares the whole value, not single bits: 4 is ThemeType_3 and reports AchType_PlayUSA,
    // while 0 or a mix of bits reports no theme.
    switch (poPlayer->_eThemeType) {
        case ThemeType_1:
            poAch->UpdateAchievement(AchType_PlayThriller, 1);
            break;
        case ThemeType_2:
            poAch->UpdateAchievement(AchType_PlayGirly, 1);
            break;
        case ThemeType_3:
            poAch->UpdateAchievement(AchType_PlayUSA, 1);
            break;
        case ThemeType_4:
            poAch->UpdateAchievement(AchType_PlayKUSO, 1);
            break;
        default:
            break;
    }
    poAch->UpdateAchievement(AchType_Play, 1);
    poAch->UpdateAchievement(AchType_Keys, poPlayer->_usKeys);
    poAch->UpdateAchievement(AchType_FloorA, poPlayer->_iNowLevel);
    poAch->UpdateAchievement(AchType_FloorB, poPlayer->_iNowLevel);
    poAch->UpdateAchievement(AchType_ThornMineKills, poPlayer->_usThornMineKills);
    poAch->UpdateAchievement(AchType_DeviceKills, poPlayer->_usDeviceKills);
    poAch->UpdateAchievement(AchType_GhostFireballKills, poPlayer->_usGhostFireballKills);
    poAch->UpdateAchievement(AchType_Deaths, poPlayer->_usDeadCount);
}
