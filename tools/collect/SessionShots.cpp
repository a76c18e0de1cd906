// Plays a short session through the whole game headless, with the desktop's Java side and its
// local ranking service, and writes a picture at each step: PREFIX_menu.png, the role panel
// from the menu (PREFIX_roles.png), a bought role's reveal (PREFIX_reveal.png), the menu after
// the new leader changed the theme (PREFIX_newtheme.png), the achievements
// (PREFIX_achievements.png), the leaderboard as the local service answers it (PREFIX_ranking.png)
// and the next run in the new theme (PREFIX_run.png).
//
//   session-shots RESOURCE_DIR PREFIX
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Frame/AppDelegate.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Platform/JniItfBridge.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "engine/app/View.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/DesktopJniItf.h"
#include "platform/desktop/OffscreenRenderer.h"

namespace {

const float WIDTH = 640.0f;
const float HEIGHT = 1136.0f;

engine::Node* Running() {
    return engine::Director::getInstance().getRunningScene();
}

MainScene* Main() {
    engine::Node* poScene = Running();
    if (!poScene)
        return nullptr;
    for (engine::Node* poChild : poScene->getChildren())
        if (auto* poMain = dynamic_cast<MainScene*>(poChild))
            return poMain;
    return nullptr;
}

void Step(int iFrames) {
    for (int i = 0; i < iFrames; ++i)
        engine::Director::getInstance().mainLoop(MySetUp::_TIME_SPEED);
}

void TapAt(const engine::Vec2& oAt) {
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Began, 1, oAt);
    Step(1);
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Ended, 1, oAt);
    Step(1);
}

// A tap on the middle of the named node of the running scene; false when there is none.
bool Tap(const char* szName) {
    engine::Node* poNode = Running() ? Running()->findDescendantByName(szName) : nullptr;
    if (!poNode) {
        std::fprintf(stderr, "session-shots: no %s\n", szName);
        return false;
    }
    TapAt(poNode->convertToWorldSpaceAR(engine::Vec2()));
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: session-shots RESOURCE_DIR PREFIX\n");
        return 2;
    }
    const std::string szPrefix = argv[2];
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    roFiles.setResourceRoot(argv[1]);
    char szPattern[] = "/tmp/cryptrail-session-shots-XXXXXX";
    const std::string szData = mkdtemp(szPattern);
    roFiles.setWritablePath(szData);
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.setView(engine::View::create("session-shots", engine::Size(WIDTH, HEIGHT)));
    roDirector.getView()->setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);
    DesktopJniItf::Settings oJava;
    oJava.databasePath = szData + "/services.sqlite";
    oJava.version = "1.0.0";
    DesktopJniItf oJavaSide(oJava);
    JniItfBridge::SetBinding(&oJavaSide);

    AppDelegate::SetRandomSeed(7);
    auto* poApp = new AppDelegate();
    if (!poApp->applicationDidFinishLaunching())
        return 1;
    std::unique_ptr<OffscreenRenderer> poRenderer =
        OffscreenRenderer::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
    if (!poRenderer)
        return 1;
    poRenderer->setView(roDirector.getView());
    bool bOk = true;
    auto Shot = [&](const char* szName) {
        poRenderer->beginFrame(engine::Color4B{0, 0, 0, 255});
        Running()->visit(*poRenderer, engine::DrawContext());
        poRenderer->endFrame();
        bOk = poRenderer->savePng(szPrefix + "_" + szName + ".png") && bOk;
    };

    // Through the title into the menu.
    for (int i = 0; i < 600 && !Main(); ++i) {
        Step(10);
        TapAt(engine::Vec2(320, 700));
    }
    if (!Main()) {
        std::fprintf(stderr, "session-shots: the main scene never came\n");
        return 1;
    }
    Step(60);
    // Diamonds earned earlier, and two earlier runs for the local board.
    MyPlayerDataMgr::GetInstance()->AddDiamond(30);
    MyChartsMgr::GetInstance()->InitData("", "Player");
    MyChartsMgr::GetInstance()->UpdateScore(48, 48, 3, 1);
    MyChartsMgr::GetInstance()->UpdateScore(73, 73, 5, 1);
    Step(2);
    Shot("menu");

    Tap("Wait_RL");
    Step(20);
    Shot("roles");
    Tap("ReplaceL_USA_B");
    Tap("ReplaceL_Unlock");
    Tap("BuyRoleMS_Y");
    Step(30);
    Shot("reveal");
    Tap("GetRole_OK");
    Tap("ReplaceL_OK");
    Step(30);
    Shot("newtheme");

    Tap("Wait_Tools");
    Step(80);
    Tap("Tools_Achieve");
    Step(20);
    Shot("achievements");
    Tap("Achieve_Close");
    Step(10);
    Tap("Wait_Tools");
    Step(80);
    Tap("Tools_Ranking");
    Step(20);
    Shot("ranking");
    Tap("Ranking_Close");
    Step(10);

    Tap("Play_B");
    Step(120);
    Shot("run");
    std::printf("session-shots: leader %d, theme %d, state %d\n",
                MyPlayerDataMgr::GetInstance()->_iLastSelRoleID,
                static_cast<int>(MyPlayerDataMgr::GetInstance()->_eThemeType),
                static_cast<int>(MyGameStateMgr::GetInstance()->GetGameState()));

    poRenderer.reset();
    engine::Director::destroyInstance();
    delete poApp;
    JniItfBridge::SetBinding(nullptr);
    return bOk ? 0 : 1;
}
