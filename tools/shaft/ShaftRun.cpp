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
#include "Classes/Data/MyThemeDataMgr.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Frame/MySpeedMgr.h"
#include "Classes/World/Segment.h"
#include "Classes/World/SegmentControler.h"
#include "engine/scene/Scene.h"
#include "tools/common/FrameShots.h"
#include "tools/common/GameStage.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: shaft-run RESOURCE_DIR PREFIX [STEPS [SEED]]\n");
        return 2;
    }
    const std::string szPrefix = argv[2];
    const int iSteps = argc > 3 ? std::atoi(argv[3]) : 600;

    GameStageOptions oOptions;
    oOptions.strName = "shaft-run";
    oOptions.strResourceRoot = argv[1];
    oOptions.oSeed = argc > 4 ? std::atol(argv[4]) : 1;
    GameStage oStage(oOptions);
    PlayAreaOptions oArea;
    oArea.oGravity = engine::Vec2(0.0f, -980.0f);
    oArea.bSegmentControler = true;
    oStage.BuildPlayArea(oArea);
    SegmentControler* poControler = oStage.GetSegmentControler();

    std::unique_ptr<FrameShots> poShots =
        FrameShots::create(static_cast<int>(GameStage::WIDTH), static_cast<int>(GameStage::HEIGHT));
    if (!poShots)
        return 1;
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
        oStage.Step(iSteps);
        const MyQueue<Segment*>& roRoads = poControler->GetRoadQueue();
        const MyQueue<Segment*>& roWalls = poControler->GetWallQueue();
        for (const MyQueue<Segment*>* poQueue : {&roWalls, &roRoads}) {
            if (poQueue->IsEmpty() ||
                poQueue->GetFirst()->GetGlobalTopBound() < GameStage::HEIGHT ||
                poQueue->GetLast()->GetGlobalBottomBound() >= poControler->GetSpawnLine()) {
                std::fprintf(stderr, "shaft-run: a stack does not cover the screen\n");
                bOk = false;
            }
        }
        std::printf("%s: %d road segments on screen, levels %d to %d\n",
                    MyThemeDataMgr::GetInstance()->GetCurrentData()->strLayer.c_str(),
                    roRoads.GetCount(), roRoads.GetFirst()->GetLevel(),
                    roRoads.GetLast()->GetLevel());
        std::string szFile =
            szPrefix + "_" + MyThemeDataMgr::GetInstance()->GetCurrentData()->strLayer + ".png";
        bOk = poShots->Write(oStage.GetScene(), szFile) && bOk;
        poState->ChangGameState(GameState_End);
        poState->ChangGameState(GameState_EndPause);
    }
    return bOk ? 0 : 1;
}
