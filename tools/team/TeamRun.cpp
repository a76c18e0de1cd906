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
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Team/MyControlMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "engine/scene/Scene.h"
#include "tools/common/FrameShots.h"
#include "tools/common/GameStage.h"

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: team-run RESOURCE_DIR PREFIX [STEPS [EVERY [SEED]]]\n");
        return 2;
    }
    const std::string szPrefix = argv[2];
    const int iSteps = argc > 3 ? std::atoi(argv[3]) : 600;
    const int iEvery = argc > 4 && std::atoi(argv[4]) > 0 ? std::atoi(argv[4]) : 60;

    GameStageOptions oOptions;
    oOptions.strName = "team-run";
    oOptions.strResourceRoot = argv[1];
    oOptions.oSeed = argc > 5 ? std::atol(argv[5]) : 1;
    oOptions.bTeam = true;
    GameStage oStage(oOptions);
    PlayAreaOptions oArea;
    oArea.oGravity = engine::Vec2(0.0f, -1960.0f);
    oArea.eBounds = PlayAreaOptions::Bounds_OnWorkRoot;
    oArea.bSegmentControler = true;
    oArea.bTeamControler = true;
    oStage.BuildPlayArea(oArea);
    MyRoleControler* poTeam = oStage.GetTeamControler();

    std::unique_ptr<FrameShots> poShots =
        FrameShots::create(static_cast<int>(GameStage::WIDTH), static_cast<int>(GameStage::HEIGHT));
    if (!poShots)
        return 1;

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
            float fX = poLeader ? poLeader->getPositionX() : GameStage::WIDTH / 2;
            bool bBound = fX <= Role::POSITION_LEFT_BOUND || fX >= Role::POSITION_RIGHT_BOUND;
            iAtBound = bBound ? iAtBound + 1 : 0;
            if (iAtBound == 20)
                eSteer = eSteer == ControlType_Right ? ControlType_Left : ControlType_Right;
            MyControlMgr::GetInstance()->UpdateControl(eSteer);
        }
        oStage.Step();
        if (i % iEvery != 0)
            continue;
        Role* poLeader = poTeam->GetLeader();
        std::printf("step %d: team %zu, leader at (%.0f, %.0f), level %d\n", i,
                    poTeam->GetTeam().size(), poLeader ? poLeader->getPositionX() : 0.0f,
                    poLeader ? poLeader->convertToWorldSpace(engine::Vec2()).y : 0.0f,
                    MyPlayerDataMgr::GetInstance()->_iNowLevel);
        bOk = poShots->Write(oStage.GetScene(), FrameShots::NumberedName(szPrefix, i)) && bOk;
    }
    std::printf("state %d after the run\n", poState->GetGameState());
    return bOk ? 0 : 1;
}
