// Runs a team down the shaft headless with the game's own classes, the way a run drives them:
// table managers, clock and speed managers, a physics scene stepped only by the time manager,
// the fence and side walls, the item pools, the segment controller and the team controller on
// the scroll layer, touch steering and contact dispatch. A bot holds one half of the screen and
// turns round at the bounds; after the leader has landed, four more roles join. Every EVERY
// steps the screen is written as PREFIX_NNNN.png and one line tells the team and the level.
//
//   team-run RESOURCE_DIR PREFIX [STEPS [EVERY [SEED]]]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameDefine.h"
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
#include "engine/physics/PhysicsBody.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/OffscreenRenderer.h"

namespace {

const float WIDTH = 640.0f;
const float HEIGHT = 1136.0f;

void ReleaseAll() {
    MyContactMgr::Release();
    MyControlMgr::Release();
    MyItemMgr::Release();
    MySpeedMgr::Release();
    MyTimeMgr::Release();
    MyScreenMgr::Release();
    MySceneMgr::Release();
    MyGameStateMgr::Release();
    MyRoleAchDataMgr::Release();
    MyPlayerDataMgr::Release();
    ReleaseTableMgrs();
    MySetUp::Release();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: team-run RESOURCE_DIR PREFIX [STEPS [EVERY [SEED]]]\n");
        return 2;
    }
    const std::string szPrefix = argv[2];
    const int iSteps = argc > 3 ? std::atoi(argv[3]) : 600;
    const int iEvery = argc > 4 && std::atoi(argv[4]) > 0 ? std::atoi(argv[4]) : 60;
    srand48(argc > 5 ? std::atol(argv[5]) : 1);

    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    roFiles.setResourceRoot(argv[1]);
    roFiles.setSearchPaths(SEARCH_FOLDERS);
    char szPattern[] = "/tmp/cryptrail-team-run-XXXXXX";
    roFiles.setWritablePath(mkdtemp(szPattern));
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.setView(engine::View::create("team-run", engine::Size(WIDTH, HEIGHT)));
    roDirector.getView()->setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);

    // The game's start-up order: listeners of equal priority run in registration order.
    MySetUp::GetInstance();
    CreateTableMgrs();
    MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr::GetInstance();
    MyGameStateMgr::GetInstance();
    MyItemMgr::GetInstance();
    MyControlMgr::GetInstance();
    MyContactMgr::GetInstance();
    MySceneMgr::GetInstance();
    MyScreenMgr::GetInstance();
    MyTimeMgr::GetInstance();
    MySpeedMgr::GetInstance();

    engine::Scene* poScene = engine::Scene::createWithPhysics();
    poScene->getPhysicsWorld()->setAutoStep(false);
    poScene->getPhysicsWorld()->setGravity(engine::Vec2(0.0f, -1960.0f));
    engine::Node* poLayer = engine::Node::create();
    poScene->addChild(poLayer);
    MainScene::AddBounds(poLayer, engine::Size(WIDTH, HEIGHT));
    MySceneMgr::GetInstance()->ChangScene(SceneType_Main, poLayer);
    MyScreenMgr::GetInstance()->InitCheck();
    MySpeedMgr::GetInstance()->InitCheck();
    engine::Node* poScroll = MySpeedMgr::GetInstance()->_poScrollLayer;
    poScene->getPhysicsWorld()->setFrameNode(poScroll);
    poScroll->addChild(SegmentControler::create());
    MyRoleControler* poTeam = MyRoleControler::create();
    poScroll->addChild(poTeam);
    roDirector.runWithScene(poScene);
    roDirector.mainLoop(0.0f);

    std::unique_ptr<OffscreenRenderer> poRenderer =
        OffscreenRenderer::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
    if (!poRenderer) {
        ReleaseAll();
        return 1;
    }
    poRenderer->setView(roDirector.getView());

    MyPlayerDataMgr::GetInstance()->SetThemeType(ThemeType_1);
    MyOriginDataMgr::GetInstance()->InitRandomList(ThemeType_1, 0xFFFF);
    MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 1;
    MyGameStateMgr* poState = MyGameStateMgr::GetInstance();
    poState->ChangGameState(GameState_Wait);
    poState->ChangGameState(GameState_Start);

    bool bOk = true;
    ControlType eSteer = ControlType_Right;
    int iAtBound = 0;
    for (int i = 1; i <= iSteps && poState->GetGameState() == GameState_Play; ++i) {
        if (i == 45) {
            for (unsigned short usID = 2; usID <= 5; ++usID)
                poTeam->AddRole(usID);
        }
        if (i > 60) {
            Role* poLeader = poTeam->GetLeader();
            float fX = poLeader ? poLeader->getPositionX() : WIDTH / 2;
            bool bBound = fX <= Role::POSITION_LEFT_BOUND || fX >= Role::POSITION_RIGHT_BOUND;
            iAtBound = bBound ? iAtBound + 1 : 0;
            if (iAtBound == 20)
                eSteer = eSteer == ControlType_Right ? ControlType_Left : ControlType_Right;
            MyControlMgr::GetInstance()->UpdateControl(eSteer);
        }
        roDirector.mainLoop(MySetUp::_TIME_SPEED);
        if (i % iEvery != 0)
            continue;
        Role* poLeader = poTeam->GetLeader();
        std::printf("step %d: team %zu, leader at (%.0f, %.0f), level %d\n", i,
                    poTeam->GetTeam().size(), poLeader ? poLeader->getPositionX() : 0.0f,
                    poLeader ? poLeader->convertToWorldSpace(engine::Vec2()).y : 0.0f,
                    MyPlayerDataMgr::GetInstance()->_iNowLevel);
        poRenderer->beginFrame(engine::Color4B{0, 0, 0, 255});
        poScene->visit(*poRenderer, engine::DrawContext());
        poRenderer->endFrame();
        char szFile[32];
        std::snprintf(szFile, sizeof(szFile), "_%04d.png", i);
        bOk = poRenderer->savePng(szPrefix + szFile) && bOk;
    }
    std::printf("state %d after the run\n", poState->GetGameState());
    poRenderer.reset();
    ReleaseAll();
    engine::AutoreleasePool::getInstance().drain();
    engine::Director::destroyInstance();
    return bOk ? 0 : 1;
}
