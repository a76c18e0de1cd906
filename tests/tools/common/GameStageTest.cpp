/*
 * Checks that a GameStage cleans up after itself. The first test builds, plays and destroys a
 * stage in three set-ups, then looks at the global state left behind and at a second stage. The
 * second test covers the folder rule: a folder the stage made is removed, while one it was given
 * stays.
 */
#include "tools/common/GameStage.h"

#include <unistd.h>
#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/World/SegmentControler.h"
#include "engine/scene/Director.h"

namespace {

struct StageCase {
    const char* szName;
    bool bTeam;
    PlayAreaOptions::Bounds eBounds;
};

// strWritableDir is left unset, so the stage makes a folder of its own, which the test expects to
// be gone later.
GameStageOptions OptionsOf(const StageCase& roCase) {
    GameStageOptions oOptions;
    oOptions.strName = "stage-test";
    oOptions.strResourceRoot = CRYPTRAIL_RESOURCE_DIR;
    oOptions.oSeed = 5;
    oOptions.bTeam = roCase.bTeam;
    return oOptions;
}

PlayAreaOptions AreaOf(const StageCase& roCase) {
    PlayAreaOptions oArea;
    oArea.oGravity = engine::Vec2(0.0f, -1960.0f);
    oArea.eBounds = roCase.eBounds;
    oArea.bSegmentControler = true;
    oArea.bTeamControler = roCase.bTeam;
    return oArea;
}

}  // namespace

// Fixtures and benchmarks build one stage after another in one process: each must end what it
// made, or the next one inherits a run in play, a leader's stops and a temporary folder.
TEST(GameStageTest, EndsWhatItMadeSoTheNextStageStartsFresh) {
    const StageCase aCases[] = {
        {"shaft", false, PlayAreaOptions::Bounds_None},
        {"team, bounds on the layer", true, PlayAreaOptions::Bounds_OnWorkRoot},
        {"team, bounds on the scene", true, PlayAreaOptions::Bounds_OnScene},
    };
    for (const StageCase& roCase : aCases) {
        SCOPED_TRACE(roCase.szName);
        std::string strDir;
        {
            GameStage oStage(OptionsOf(roCase));
            oStage.BuildPlayArea(AreaOf(roCase));
            // Kept outside the block, because the path is checked once the stage no longer exists.
            strDir = oStage.GetWritableDir();
            ASSERT_TRUE(std::filesystem::is_directory(strDir));
            MyPlayerDataMgr::GetInstance()->SetThemeType(ThemeType_1);
            MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 1;
            MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
            MyGameStateMgr::GetInstance()->ChangGameState(GameState_Start);
            // Set to something other than the fresh value of 1, so the check on the next stage
            // shows a real reset.
            MyPlayerDataMgr::GetInstance()->_iNowLevel = 42;
            oStage.Step(30);
            ASSERT_EQ(MyGameStateMgr::GetInstance()->GetGameState(), GameState_Play);
            ASSERT_NE(oStage.GetSegmentControler(), nullptr);
            EXPECT_EQ(oStage.GetTeamControler() != nullptr, roCase.bTeam);
            if (roCase.bTeam) {
                EXPECT_FALSE(oStage.GetTeamControler()->GetTeam().empty());
            }
            // The role bounds are static and so outlive a stage. A positive left bound shows that
            // the play area set it; -1 is expected both without bounds and after the stage has
            // ended.
            EXPECT_EQ(Role::POSITION_LEFT_BOUND > 0.0f,
                      roCase.eBounds != PlayAreaOptions::Bounds_None);
        }
        EXPECT_FALSE(engine::Director::hasInstance());
        EXPECT_FALSE(std::filesystem::exists(strDir));
        EXPECT_EQ(Role::POSITION_LEFT_BOUND, -1.0f);
        EXPECT_EQ(Role::POSITION_RIGHT_BOUND, -1.0f);

        // Built while the loop is still in the same process, so a game state or level carried over
        // from oStage would show up here.
        GameStage oNext(OptionsOf(roCase));
        EXPECT_EQ(MyGameStateMgr::GetInstance()->GetGameState(), GameState_None);
        EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iNowLevel, 1);
    }
}

// A fixture hands its own writable folder in; the stage writes there and leaves it.
TEST(GameStageTest, KeepsAWritableFolderItWasGiven) {
    char szPattern[] = "/tmp/cryptrail-stage-kept-XXXXXX";
    ASSERT_NE(mkdtemp(szPattern), nullptr);
    // mkdtemp() writes the real name over the X's in szPattern, so the path is taken after that
    // call.
    const std::filesystem::path oDir = szPattern;
    {
        GameStageOptions oOptions;
        oOptions.strResourceRoot = CRYPTRAIL_RESOURCE_DIR;
        oOptions.strWritableDir = oDir.string();
        GameStage oStage(oOptions);
        EXPECT_EQ(oStage.GetWritableDir(), oDir.string());
    }
    EXPECT_TRUE(std::filesystem::is_directory(oDir));
    // The stage leaves this folder alone, so the test removes it itself.
    std::filesystem::remove_all(oDir);
}
