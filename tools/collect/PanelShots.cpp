// Shows the role, achievement and leaderboard panels headless with the game's own classes and
// writes a picture of each: PREFIX_role.png (a locked role of the Thriller tab), PREFIX_buy.png
// (its buy dialog), PREFIX_girly.png (the Girly tab with an owned role), PREFIX_achievement.png,
// PREFIX_records.png (the records tab), PREFIX_ranking_wait.png (waiting for the service) and
// PREFIX_ranking.png (a board of rows as the ranking service sends them).
//
//   panel-shots RESOURCE_DIR PREFIX
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleAchDataMgr.h"
#include "Classes/Data/MySetUp.h"
#include "Classes/Data/MyTableMgrs.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyScreenMgr.h"
#include "Classes/Platform/MyChartsMgr.h"
#include "Classes/UI/MyUIMgr.h"
#include "Classes/UI/UIAchievement.h"
#include "Classes/UI/UILeaderBoard.h"
#include "Classes/UI/UIRole.h"
#include "engine/app/View.h"
#include "engine/core/AutoreleasePool.h"
#include "engine/io/FileUtils.h"
#include "engine/render/DrawContext.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "platform/desktop/OffscreenRenderer.h"

namespace {

// The design size, the view and the pictures share these numbers, so one design unit is one pixel.
const float WIDTH = 640.0f;
const float HEIGHT = 1136.0f;

// Advances the game by a number of frames with a set time step instead of the clock, so a slow
// machine goes through the same steps.
void Step(int iFrames) {
    for (int i = 0; i < iFrames; ++i)
        engine::Director::getInstance().mainLoop(MySetUp::_TIME_SPEED);
}

// A finger down and up on the middle of a named node of the panel.
void Tap(engine::Node* poPanel, const char* szName) {
    // A name that isn't found is printed and the tap left out; the run goes on to the next
    // picture.
    engine::Node* poNode = poPanel->findDescendantByName(szName);
    if (!poNode) {
        std::fprintf(stderr, "panel-shots: no %s\n", szName);
        return;
    }
    // The middle is taken in the node's own space and then converted: a node of 100 by 40 is
    // touched at its local point (50, 20), wherever the panel has placed it.
    const engine::Size& roSize = poNode->getContentSize();
    engine::Vec2 oAt =
        poNode->convertToWorldSpace(engine::Vec2(roSize.width / 2, roSize.height / 2));
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Began, 1, oAt);
    roDirector.queueTouchInDesignSpace(engine::TouchPhase::Ended, 1, oAt);
    // Both halves of the tap are queued under the same touch id before this one frame is run.
    // Without a frame they would stay in the queue.
    Step(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: panel-shots RESOURCE_DIR PREFIX\n");
        return 2;
    }
    const std::string szPrefix = argv[2];
    // A fixed seed makes the random choices drawn from this generator the same in each run.
    srand48(1);
    engine::FileUtils& roFiles = engine::FileUtils::getInstance();
    // The folders are set before the managers are created, and the writable path is a new
    // directory, so no earlier player's data is there to be found.
    roFiles.setResourceRoot(argv[1]);
    roFiles.setSearchPaths(SEARCH_FOLDERS);
    char szPattern[] = "/tmp/cryptrail-panel-shots-XXXXXX";
    roFiles.setWritablePath(mkdtemp(szPattern));
    engine::Director& roDirector = engine::Director::getInstance();
    roDirector.setView(engine::View::create("panel-shots", engine::Size(WIDTH, HEIGHT)));
    roDirector.getView()->setDesignResolutionSize(WIDTH, HEIGHT, engine::ResolutionPolicy::ShowAll);

    // The managers are created in this order and released in the reverse order at the end.
    MySetUp::GetInstance();
    CreateTableMgrs();
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    MyRoleAchDataMgr* poAch = MyRoleAchDataMgr::GetInstance();
    MyScreenMgr::GetInstance();

    // A player some runs in: a few roles, one of them new, progress and fresh completions.
    poPlayer->_iDiamond = 45;
    for (int iRole : {3, 12, 16, 23, 34})
        poAch->AddOwnRole(iRole, NewRole_Summon);
    // Clears the new mark on all the roles added above except 12, which is left as the new one.
    for (int iRole : {3, 16, 23, 34})
        poAch->SetNewOwnRole(iRole, false);
    poAch->UpdateAchievement(AchType_Play, 7);
    poAch->UpdateAchievement(AchType_RescueA, 13);
    poAch->UpdateAchievement(AchType_RescueB, 5);
    poAch->UpdateAchievement(AchType_FloorB, 62);
    poAch->UpdateAchievement(AchType_FloorA, 412);
    poAch->UpdateAchievement(AchType_Keys, 64);
    poAch->SaveData();

    engine::Scene* poScene = engine::Scene::create();
    roDirector.runWithScene(poScene);
    // One frame of zero length after the scene is set, so the director runs once without game time
    // passing.
    roDirector.mainLoop(0.0f);
    std::unique_ptr<OffscreenRenderer> poRenderer =
        OffscreenRenderer::create(static_cast<int>(WIDTH), static_cast<int>(HEIGHT));
    // Without a renderer there is nothing to take pictures with, so the tool stops before building
    // the panels.
    if (!poRenderer)
        return 1;
    poRenderer->setView(roDirector.getView());
    bool bOk = true;
    // Draws the scene as it stands and advances no time, so the frames a panel needs must be
    // stepped before the call.
    auto Shot = [&](const char* szName) {
        poRenderer->beginFrame(engine::Color4B{30, 24, 44, 255});
        poScene->visit(*poRenderer, engine::DrawContext());
        poRenderer->endFrame();
        // savePng stands first in the expression so that it runs even after an earlier failure;
        // with bOk first, one failed picture would skip the rest.
        bOk = poRenderer->savePng(szPrefix + "_" + szName + ".png") && bOk;
    };

    UIRole* poRole = UIRole::create();
    UIAchievement* poAchievement = UIAchievement::create();
    UILeaderBoard* poBoard = UILeaderBoard::create();
    if (!poRole || !poAchievement || !poBoard) {
        std::fprintf(stderr, "panel-shots: a panel could not be built\n");
        return 1;
    }
    MyUIMgr* poUI = MyUIMgr::GetInstance();
    // Follows the order of the panels in the loop: the role panel gets UIIndex_Role, the next
    // UIIndex_Achievement and the third UIIndex_LeaderBoard.
    int iIndex = UIIndex_Role;
    for (UIBase* poPanel : {static_cast<UIBase*>(poRole), static_cast<UIBase*>(poAchievement),
                            static_cast<UIBase*>(poBoard)}) {
        poPanel->SetUIIndex(iIndex);
        // The panels share one scene, so they start hidden and are shown one at a time.
        poPanel->setVisible(false);
        poScene->addChild(poPanel);
        poUI->RegisterUI(iIndex, poPanel);
        iIndex = iIndex == UIIndex_Role ? UIIndex_Achievement : UIIndex_LeaderBoard;
    }

    // RunUI takes its argument by address, so the flags need to be variables.
    bool bShow = true;
    bool bHide = false;
    poUI->RunUI(UIIndex_Role, UIRun_Show, &bShow);
    int iPosition = 8;  // the Grim Reaper: locked, immune to thorns and flames
    poUI->RunUI(UIIndex_Role, UIRun_SelectRole, &iPosition);
    Step(20);
    Shot("role");
    Tap(poRole, "ReplaceL_Unlock");
    Step(5);
    Shot("buy");
    // The dialog is answered before the tab is changed, as it was opened over the Thriller tab.
    Tap(poRole, "BuyRoleMS_N");
    Tap(poRole, "ReplaceL_Girly_B");
    iPosition = 5;
    poUI->RunUI(UIIndex_Role, UIRun_SelectRole, &iPosition);
    Step(20);
    Shot("girly");
    // Hidden before the next panel is shown, or both would be in the next picture.
    poUI->RunUI(UIIndex_Role, UIRun_Show, &bHide);

    poUI->RunUI(UIIndex_Achievement, UIRun_ShowAchievementPanel, &bShow);
    Step(15);
    Shot("achievement");
    Tap(poAchievement, "Achieve_RECORD");
    Step(15);
    Shot("records");
    poUI->RunUI(UIIndex_Achievement, UIRun_ShowAchievementPanel, &bHide);

    poUI->RunUI(UIIndex_LeaderBoard, UIRun_ShowLeaderBoard, &bShow);
    Step(20);
    // Taken before a response is passed in below, which is what keeps the board waiting.
    Shot("ranking_wait");
    struct Row {
        int iPlace;
        const char* szName;
        int iRecord;
        int iRole;
    };
    // Made-up rows in the order of their places, with records falling from 412 to 121.
    const Row aRows[] = {{1, "GraveDigger", 412, 9}, {2, "Mina", 388, 20},
                         {3, "BoneJones", 351, 30},  {4, "Lulu", 297, 15},
                         {5, "ZombieFan", 240, 0},   {6, "Skelly", 199, 34},
                         {7, "Nightshade", 160, 3},  {8, "Count Crumb", 121, 40}};
    // Plays the part of the service: the rows, then the player's own rank, then the finish call
    // that closes the list. The frames stepped afterwards let the panel take them up before the
    // picture.
    for (const Row& roRow : aRows)
        MyChartsMgr::GetInstance()->ListResponse(0, roRow.iPlace, roRow.szName, roRow.iRecord,
                                                 roRow.iRole);
    MyChartsMgr::GetInstance()->RankResponse(0, 57, "You", 23, 1);
    MyChartsMgr::GetInstance()->ListFinishResponse(0);
    Step(20);
    Shot("ranking");

    // The renderer was given the director's view, so it goes before the director is destroyed.
    poRenderer.reset();
    MyChartsMgr::Release();
    MyUIMgr::Release();
    MyScreenMgr::Release();
    MyRoleAchDataMgr::Release();
    MyPlayerDataMgr::Release();
    ReleaseTableMgrs();
    MySetUp::Release();
    engine::Director::destroyInstance();
    // Drained last, when the managers and the director have let go of their objects.
    engine::AutoreleasePool::getInstance().drain();
    std::printf("panel-shots: %s\n", bOk ? "pictures written" : "a picture failed");
    return bOk ? 0 : 1;
}
