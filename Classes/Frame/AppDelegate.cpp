/*
 * Brings the game up and takes it down. Launch sets the search paths, view, frame rate and random
 * seed, then calls the managers' GetInstance in turn so that they exist before the first scene
 * runs; the destructor releases them. The order of creation matters: data managers come before the
 * play, UI and scene managers, and the logo scene uses several of them while it is built. The seed
 * is kept in statics because it has to be chosen before launch reads it. Going to the background
 * stops the frame loop and the sound together, and coming back restarts both.
 */
#include "Classes/Frame/AppDelegate.h"
#include "Classes/Frame/MyGameDefine.h"

#include <cstdlib>
#include <ctime>

#include "Classes/Data/MyAudioDataMgr.h"
#include "Classes/Data/MyLevelDataMgr.h"
#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/MySegmentDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTextDataMgr.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Data/MyTrapDataMgr.h"
#include "Classes/Frame/LogoScene.h"
#include "Classes/Frame/MyDebug.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MyResourceMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/Items/Surprise.h"
#include "Classes/Platform/FacebookPlugin.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/Platform/MyFBMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "Classes/Team/MyContactMgr.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/UI/MyNewbieFlowMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "engine/app/View.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

bool AppDelegate::_bFixedSeed = false;
long AppDelegate::_lSeed = 0;

AppDelegate::AppDelegate() = default;

// Frame, play and UI managers go first and the data tables after them, so the tables still exist
// while their users are released. MyDebug goes last, which keeps logging available until then. A
// manager added at launch needs its own line here.
AppDelegate::~AppDelegate() {
    MySpeedMgr::Release();
    MyTimeMgr::Release();
    MyScreenMgr::Release();
    MySceneMgr::Release();
    MyItemMgr::Release();
    MyGameStateMgr::Release();
    MyUIMgr::Release();
    MyContactMgr::Release();
    MyControlMgr::Release();
    MyPlatformInterface::Release();
    MyNewbieFlowMgr::Release();
    MyChartsMgr::Release();
    MyResourceMgr::Release();
    MyFBMgr::Release();
    MyPlayerDataMgr::Release();
    MySegmentDataMgr::Release();
    MyRoleDataMgr::Release();
    MyRoleAchDataMgr::Release();
    MyAudioDataMgr::Release();
    MyOriginDataMgr::Release();
    MyTrapDataMgr::Release();
    MyLevelDataMgr::Release();
    MyThemeDataMgr::Release();
    MyTextDataMgr::Release();
    MySetUp::Release();
    MyDebug::Release();
}

// Has to be called before applicationDidFinishLaunching, which reads the seed once; a later call
// does not reseed a running game. The separate flag lets 0 serve as a fixed seed too.
void AppDelegate::SetRandomSeed(long lSeed) {
    _bFixedSeed = true;
    _lSeed = lSeed;
}

void AppDelegate::initContextAttributes() {
    engine::ContextAttributes oAttributes;
    oAttributes.red = 8;
    oAttributes.green = 8;
    oAttributes.blue = 8;
    oAttributes.alpha = 8;
    oAttributes.depth = 24;
    oAttributes.stencil = 8;
    setContextAttributes(oAttributes);
}

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director& roDirector = engine::Director::getInstance();

    if (FacebookPlugin* poFacebook = FacebookPlugin::GetBinding())
        poFacebook->init();

    // Set before the managers are created, because the data tables go by relative names such as
    // "Data/Trap.json".
    engine::FileUtils::getInstance().setSearchPaths(SEARCH_FOLDERS);

    // A view that is already set is kept; the design resolution below applies to either one.
    if (!roDirector.getView()) {
        roDirector.setView(engine::View::create("Cryptrail", engine::Size(640, 1136)));
    }
    roDirector.getView()->setDesignResolutionSize(640, 1136, engine::ResolutionPolicy::ShowAll);

    roDirector.setDisplayStats(false);
    roDirector.setAnimationInterval(static_cast<double>(1.0f / 60.0f));

    // Seeding precedes the managers, so with a fixed seed any numbers drawn during their creation
    // repeat as well. The clock counts whole seconds, so two launches within the same second get
    // the same sequence.
    srand48(_bFixedSeed ? _lSeed : static_cast<long>(std::time(nullptr)));

    MySetUp::GetInstance();
    MyOriginDataMgr::GetInstance();
    MyRoleDataMgr::GetInstance();
    MyRoleAchDataMgr::GetInstance();
    MyTrapDataMgr::GetInstance();
    MySegmentDataMgr::GetInstance();
    MyThemeDataMgr::GetInstance();
    MyAudioDataMgr::GetInstance();
    MyPlayerDataMgr::GetInstance();
    MyLevelDataMgr::GetInstance();
    MyTextDataMgr::GetInstance();
    MyGameStateMgr::GetInstance();
    MyItemMgr::GetInstance();
    Surprise::RegistFactories();
    MyControlMgr::GetInstance();
    MyContactMgr::GetInstance();
    MyUIMgr::GetInstance();
    MySceneMgr::GetInstance();
    MyScreenMgr::GetInstance();
    MyTimeMgr::GetInstance();
    MySpeedMgr::GetInstance();
    MyPlatformInterface::GetInstance();
    MyNewbieFlowMgr::GetInstance();
    MyChartsMgr::GetInstance();
    MyResourceMgr::GetInstance();
    MyFBMgr::GetInstance();

    roDirector.runWithScene(LogoScene::createScene());
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance().stopAnimation();
    MyAudioDataMgr::GetInstance()->PauseAll();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::getInstance().startAnimation();
    MyAudioDataMgr::GetInstance()->ResumeAll();
}
