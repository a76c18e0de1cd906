// Runs the shaft headless with the game's own classes, the way a run drives it: table managers,
// clock and speed managers, a physics scene stepped only by the time manager, the item pools and
// the segment controller on the scroll layer. For each theme (changed in the menu between runs,
// as the player does) it plays STEPS game steps at the highest scroll speed, then writes the
// screen as PREFIX_<theme folder>.png.
//
//   shaft-run RESOURCE_DIR PREFIX [STEPS [SEED]]
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/Data/MyOriginDataMgr.h"
#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/Frame/MyTimeMgr.h"
#include "Classes/Items/MyItemMgr.h"
#include "Classes/World/Segment.h"
#include "Classes/World/SegmentControler.h"
#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/OffscreenRenderer.h"

namespace {

const float WIDTH = 640.0f;
const float HEIGHT = 1136.0f;

void ReleaseAll() {
    MyItemMgr::Release();
    MySpeedMgr::Release();
    MyTimeMgr::Release();
    MyScreenMgr::Release();
    MySceneMgr::Release();
    MyGameStateMgr::Release();
    MyPlayerDataMgr::Release();
    ReleaseTableMgrs();
    MySetUp::Release();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: shaft-run RESOURCE_DIR PREFIX [STEPS [SEED]]\n");
        return 2;
    }
    const std::string szPrefix = argv[2];
    const int iSteps = argc > 3 ? std::atoi(argv[3]) : 600;
    srand48(argc > 4 ? std::atol(argv[4]) : 1);

    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    roFiles.setResourceRoot(argv[1]);
    roFiles.setSearchPaths(SEARCH_FOLDERS);
    char szPattern[] = "/tmp/cryptrail-shaft-run-XXXXXX";
    roFiles.setWritablePath(mkdtemp(szPattern));
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.setView(engine::View::create("shaft-run", engine::Size(WIDTH, HEIGHT)));
    roDirector.getView()->setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);

    MySetUp::GetInstance();
    CreateTableMgrs();
    MyPlayerDataMgr::GetInstance();
    MyGameStateMgr::GetInstance();
    MyItemMgr::GetInstance();
    MySceneMgr::GetInstance();
    MyScreenMgr::GetInstance();
    MyTimeMgr::GetInstance();
    MySpeedMgr::GetInstance();

    engine::Scene* poScene = engine::Scene::createWithPhysics();
    poScene->getPhysicsWorld()->setAutoStep(false);
    poScene->getPhysicsWorld()->setGravity(engine::Vec2(0.0f, -980.0f));
    engine::Node* poLayer = engine::Node::create();
    poScene->addChild(poLayer);
    MySceneMgr::GetInstance()->ChangScene(SceneType_Main, poLayer);
    MyScreenMgr::GetInstance()->InitCheck();
    MySpeedMgr::GetInstance()->InitCheck();
    poScene->getPhysicsWorld()->setFrameNode(MySpeedMgr::GetInstance()->_poScrollLayer);
    SegmentControler* poControler = SegmentControler::create();
    MySpeedMgr::GetInstance()->_poScrollLayer->addChild(poControler);
    roDirector.runWithScene(poScene);
    roDirector.mainLoop(0.0f);

    std::unique_ptr<OffscreenRenderer> poRenderer =
        OffscreenRenderer::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
    if (!poRenderer) {
        ReleaseAll();
        return 1;
    }
    poRenderer->setView(roDirector.getView());
    bool bOk = true;
    MyGameStateMgr* poState = MyGameStateMgr::GetInstance();
    // The theme of the player's last role is set before the main scene's first run.
    MyPlayerDataMgr::GetInstance()->SetThemeType(ThemeType_1);
    for (int eTheme : {ThemeType_1, ThemeType_2, ThemeType_3, ThemeType_4}) {
        poState->ChangGameState(GameState_Wait);
        MyPlayerDataMgr::GetInstance()->SetThemeType(static_cast<ThemeType>(eTheme));
        MyOriginDataMgr::GetInstance()->InitRandomList(static_cast<ThemeType>(eTheme), 0xFFFF);
        poState->ChangGameState(GameState_Start);
        MySpeedMgr::GetInstance()->_usSpeed = MySetUp::_FS_MAX_SPEED;
        for (int i = 0; i < iSteps; ++i)
            roDirector.mainLoop(MySetUp::_TIME_SPEED);
        const MyQueue<Segment*>& roRoads = poControler->GetRoadQueue();
        const MyQueue<Segment*>& roWalls = poControler->GetWallQueue();
        for (const MyQueue<Segment*>* poQueue : {&roWalls, &roRoads}) {
            if (poQueue->IsEmpty() || poQueue->GetFirst()->GetGlobalTopBound() < HEIGHT ||
                poQueue->GetLast()->GetGlobalBottomBound() >= poControler->GetSpawnLine()) {
                std::fprintf(stderr, "shaft-run: a stack does not cover the screen\n");
                bOk = false;
            }
        }
        std::printf("%s: %d road segments on screen, levels %d to %d\n",
                    MyThemeDataMgr::GetInstance()->GetCurrentData()->strLayer.c_str(),
                    roRoads.GetCount(), roRoads.GetFirst()->GetLevel(),
                    roRoads.GetLast()->GetLevel());
        poRenderer->beginFrame(engine::Color4B{0, 0, 0, 255});
        poScene->visit(*poRenderer, engine::DrawContext());
        poRenderer->endFrame();
        std::string szFile =
            szPrefix + "_" + MyThemeDataMgr::GetInstance()->GetCurrentData()->strLayer + ".png";
        bOk = poRenderer->savePng(szFile) && bOk;
        poState->ChangGameState(GameState_End);
        poState->ChangGameState(GameState_EndPause);
    }
    poRenderer.reset();
    ReleaseAll();
    engine::AutoreleasePool::getInstance().drain();
    engine::Director::destroyInstance();
    return bOk ? 0 : 1;
}
