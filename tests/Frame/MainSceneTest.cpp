// Whole runs in the main scene with the real content and scripted touches, the advertising
// banner and interstitials by state, and the faults of the scene's state handling.
#include <gtest/gtest.h>

#include <filesystem>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Data/MyRoleDataMgr.h"
#include "Classes/Data/RoleData.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "Classes/Team/MyRoleControler.h"
#include "Classes/Team/Role.h"
#include "Classes/UI/UINewRole.h"
#include "Classes/UI/UIResult.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Button.h"
#include "tests/Frame/MainSceneFixture.h"

namespace {

// The design area is 640 points wide, so x = 100 lies well to the left of the middle at 320.
const engine::Vec2 kLeftHalf(100, 560);
// These two are counted in the captured log and not among the Java calls. Neither text contains
// the other, so showing and requesting are counted apart.
const char* const kInterstitial = "MyPlatformInterface::ShowOClikInterstitialAd";
const char* const kInterstitialRequest = "MyPlatformInterface::RequestOClikInterstitialAd";

class MainSceneTest : public MainSceneFixture {
  protected:
    // Plays until the results are ready, acknowledging new roles and declining offers.
    void PlayToResults() {
        // Nobody steers here, so the run has to end by itself. At 60 frames a second the limit of
        // 4000 allows about 67 seconds of play.
        ASSERT_TRUE(StepUntil([this] { return State() == GameState_End; }, 4000));
        ASSERT_TRUE(StepUntil([this] { return State() == GameState_EndPause; }, 200));
        UIResult* poResult = Main()->GetResult();
        ASSERT_NE(poResult, nullptr);
        // The dialogs are answered only once the result panel reports that it is ready.
        ASSERT_TRUE(StepUntil([&] { return poResult->_iState == UIResult::State_Ready; }, 200));
        // Several new roles may be announced one after another. The bound of ten keeps a panel
        // that does not close from looping forever.
        for (int i = 0; i < 10 && Shown(Main()->GetNewRole()); ++i)
            TapWidget("GetRole_OK");
        for (const char* szNo : {"AdvertisingMS_N", "AdvertisingMS2_N"}) {
            // TapWidget does not look at visibility, so without this check the tap would land on
            // whatever else lies at that spot.
            if (Shown(Find(szNo)))
                TapWidget(szNo);
        }
    }
    // Finds the first matching entry, so after several runs uFrom has to skip the earlier ones.
    // The result is -1 when the state was not sent.
    long FrameOf(GameState eState, std::size_t uFrom = 0) const {
        for (std::size_t i = uFrom; i < SentStates().size(); ++i) {
            if (SentStates()[i].eState == eState)
                return SentStates()[i].lFrame;
        }
        return -1;
    }
    // Tests note the size of the list before an action and pass it here, so that only the states
    // caused by that action are compared.
    std::vector<GameState> StatesFrom(std::size_t uFrom) const {
        std::vector<GameState> vecOut;
        for (std::size_t i = uFrom; i < SentStates().size(); ++i)
            vecOut.push_back(SentStates()[i].eState);
        return vecOut;
    }
};

TEST_F(MainSceneTest, TwoWholeRunsFromTheMenuThroughTheResultsAndBackHome) {
    Launch();
    EXPECT_EQ(StatesFrom(0), (std::vector<GameState>{GameState_Wait}));
    EXPECT_TRUE(Shown(Find("UI_Wait_Tw")));
    EXPECT_TRUE(Shown(Find("Play_B")));
    EXPECT_FALSE(Shown(Find("UI_GameScene")));
    EXPECT_EQ(TextOf("Money_MNB"), "20");

    ASSERT_TRUE(TapWidget("Play_B"));
    EXPECT_EQ(State(), GameState_Play);
    // One tap sends both: Start passes on to Play at once. Index 1 skips the Wait that was
    // recorded on entering the menu.
    EXPECT_EQ(StatesFrom(1), (std::vector<GameState>{GameState_Start, GameState_Play}));
    EXPECT_FALSE(Shown(Find("UI_Wait_Tw")));
    EXPECT_FALSE(Shown(Find("UI_Play")));
    EXPECT_TRUE(Shown(Find("UI_GameScene")));

    // Steering: a finger on the left half walks the leader left and lights the left arrow.
    Role* poLeader = MainScene::_poRoleControler->GetLeader();
    ASSERT_NE(poLeader, nullptr);
    float fStartX = poLeader->getPositionX();
    Press(1, kLeftHalf);
    // The condition is never true, so this holds the finger down for exactly 20 frames.
    StepUntil([] { return false; }, 20);
    auto* poLeft = dynamic_cast<engine::ui::Button*>(Find("Operating_Left"));
    ASSERT_NE(poLeft, nullptr);
    EXPECT_EQ(poLeft->getNormalPicture(), "Resource/UI/Game/control-L01.png");
    // The margin of 20 points tells real walking from a small drift.
    EXPECT_LT(poLeader->getPositionX(), fStartX - 20.0f);
    Release(1, kLeftHalf);
    EXPECT_EQ(poLeft->getNormalPicture(), "Resource/UI/Game/control-L00.png");

    // The death, 1.8 s of delay, the results.
    PlayToResults();
    long lEnd = FrameOf(GameState_End);
    long lResults = FrameOf(GameState_EndPause);
    // 1.8 seconds at 60 frames a second are 108 frames; one frame of tolerance covers the rounding
    // at the boundary.
    EXPECT_NEAR(lResults - lEnd, 108, 1);
    EXPECT_TRUE(Shown(Find("UI_GameOver_TW")));
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // Copied now, because the next run sets _iNowLevel back to 1.
    int iFirstFloors = poPlayer->_iNowLevel;
    EXPECT_EQ(TextOf("GameOver_Floors"), UIResult::FormatThousands(iFirstFloors));
    EXPECT_EQ(poPlayer->_iBestRecord, iFirstFloors);
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/Pdf.bin"));
    EXPECT_TRUE(std::filesystem::exists(dataDir() + "/Roach.bin"));
    // The recorded calls are not cleared in this test, so the totals of 1 here and 2 after the
    // second run mean one score update per run.
    EXPECT_EQ(CallCount("C2JUpdateScore"), 1u);

    // Again: a new run is set up and started at the closing animation's event.
    std::size_t uMark = SentStates().size();
    // The replay starts only after some frames of the closing animation, hence the wait for Play
    // below. The panel itself disappears later still.
    ASSERT_TRUE(TapWidget("GameOver_Again"));
    ASSERT_TRUE(StepUntil([this] { return State() == GameState_Play; }, 120));
    EXPECT_EQ(StatesFrom(uMark),
              (std::vector<GameState>{GameState_Wait, GameState_Start, GameState_Play}));
    EXPECT_EQ(poPlayer->_iNowLevel, 1);
    ASSERT_TRUE(StepUntil([this] { return !Main()->GetResult()->isVisible(); }, 30));

    PlayToResults();
    // The second run may be shorter or longer than the first. The record has to keep the larger
    // value: 12 floors followed by 8 would leave 12.
    int iBest = std::max(iFirstFloors, poPlayer->_iNowLevel);
    EXPECT_EQ(poPlayer->_iBestRecord, iBest);
    EXPECT_EQ(CallCount("C2JUpdateScore"), 2u);

    // Home: back to the menu, nothing starts.
    uMark = SentStates().size();
    ASSERT_TRUE(TapWidget("GameOver_Home"));
    ASSERT_TRUE(StepUntil([this] { return !Main()->GetResult()->isVisible(); }, 120));
    // Gives an unwanted start half a second to show itself before the list of states is compared.
    StepUntil([] { return false; }, 30);
    EXPECT_EQ(StatesFrom(uMark), (std::vector<GameState>{GameState_Wait}));
    EXPECT_TRUE(Shown(Find("UI_Wait_Tw")));
    EXPECT_TRUE(Shown(Find("Play_B")));

    // A new start reads what the runs saved.
    Quit();
    // Quit destroyed the old manager, so the earlier pointer is dead. This call builds a new one
    // that loads the saved data, and with no application left to release it, the test has to do
    // that itself.
    poPlayer = MyPlayerDataMgr::GetInstance();
    EXPECT_EQ(poPlayer->_iBestRecord, iBest);
    MyPlayerDataMgr::Release();
}

TEST_F(MainSceneTest, TheBannerFollowsTheStateUnlessAdsAreOffOrThePlayerIsNew) {
    Launch();
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    struct Case {
        bool bAdOn;
        bool bNewPlayer;
        bool bNoAd;
        int iState;
        const char* szCall;  // the banner call, or "" for none
    };
    const char* const kUp = "ShowAdBanner (Z)V true";
    const char* const kDown = "ShowAdBanner (Z)V false";
    // With ads on and a player who is not new, states 1, 4, 5 and 6 show the banner, 2, 3 and 7
    // hide it, and 9 makes no call. The no-ad flag turns the showing state 1 into a hiding call.
    // With ads off or a new player nothing is called at all, even when the no-ad flag is set.
    const Case aCases[] = {
        {true, false, false, 1, kUp},   {true, false, false, 2, kDown},
        {true, false, false, 3, kDown}, {true, false, false, 4, kUp},
        {true, false, false, 5, kUp},   {true, false, false, 6, kUp},
        {true, false, false, 7, kDown}, {true, false, false, 9, ""},
        {true, false, true, 1, kDown},  {true, false, true, 3, kDown},
        {false, false, false, 1, ""},   {true, true, false, 1, ""},
        {true, true, true, 4, ""},
    };
    for (const Case& c : aCases) {
        poPlayer->_bAdOn = c.bAdOn;
        poPlayer->_bNewPlayer = c.bNewPlayer;
        poPlayer->_bNoAd = c.bNoAd;
        // Leaves only the calls of this one case to be compared.
        _oJava.calls.clear();
        // Called directly with a number, so that a value like 9 can be tried without sending it
        // through the state manager.
        Main()->SwitchAdBanner(c.iState);
        std::vector<std::string> vecExpected;
        if (*c.szCall)
            vecExpected.push_back(c.szCall);
        // The whole list is compared, so a second or unrelated Java call fails the case too.
        EXPECT_EQ(_oJava.calls, vecExpected) << "ads " << c.bAdOn << " new " << c.bNewPlayer
                                             << " no-ad " << c.bNoAd << " state " << c.iState;
    }
}

TEST_F(MainSceneTest, InterstitialsComeWithTheMenuTheResultsAndThePause) {
    // The flag is cleared on the title, so the main scene already starts with a player who is not
    // new.
    Launch([] { MyPlayerDataMgr::GetInstance()->_bNewPlayer = false; });
    EXPECT_EQ(_oLog.count(kInterstitialRequest), 2u);  // the logo's and the menu's
    EXPECT_EQ(_oLog.count(kInterstitial), 1u);         // the title's start
    ASSERT_TRUE(TapWidget("Play_B"));
    ASSERT_TRUE(TapWidget("GameScene_Wait"));
    EXPECT_EQ(State(), GameState_Pause);
    // The log keeps growing through the test, so the counts are totals: one from the title, a
    // second from this pause and a third from the results.
    EXPECT_EQ(_oLog.count(kInterstitial), 2u);
    ASSERT_TRUE(StepUntil([this] { return !_oJava.calls.empty(); }, 1));
    // Play hides the banner, so a last call with true has to come from the pause.
    EXPECT_EQ(_oJava.calls.back(), "ShowAdBanner (Z)V true");
    // Resume takes effect at once; the panel closes while the run goes on.
    ASSERT_TRUE(TapWidget("Pause_Resume"));
    EXPECT_EQ(State(), GameState_Play);
    ASSERT_TRUE(StepUntil([this] { return !Shown(Find("UI_Pause")); }, 30));
    PlayToResults();
    EXPECT_EQ(_oLog.count(kInterstitial), 3u);
    EXPECT_EQ(_oLog.count(kInterstitialRequest), 2u);
}

TEST_F(MainSceneTest, PauseActsOnlyDuringARunAndReplayRestartsAtTheClosingEvent) {
    Launch();
    ASSERT_TRUE(TapWidget("Play_B"));
    // The end is forced here, which spares the test from playing until the team dies.
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_End);
    // The return value says only that the button exists. Whether the tap was ignored shows in the
    // state and the hidden panel.
    TapWidget("GameScene_Wait");
    EXPECT_EQ(State(), GameState_End);
    EXPECT_FALSE(Shown(Find("UI_Pause")));
    ASSERT_TRUE(StepUntil([this] { return State() == GameState_EndPause; }, 200));
    // Tried again in the second state after a run, because End and EndPause both have to refuse
    // the pause.
    TapWidget("GameScene_Wait");
    EXPECT_EQ(State(), GameState_EndPause);
    EXPECT_FALSE(Shown(Find("UI_Pause")));

    // Home, a new run, then pause and replay.
    UIResult* poResult = Main()->GetResult();
    ASSERT_TRUE(StepUntil([&] { return poResult->_iState == UIResult::State_Ready; }, 200));
    for (int i = 0; i < 10 && Shown(Main()->GetNewRole()); ++i)
        TapWidget("GetRole_OK");
    ASSERT_TRUE(TapWidget("GameOver_Home"));
    ASSERT_TRUE(StepUntil([&] { return !poResult->isVisible(); }, 120));
    ASSERT_TRUE(TapWidget("Play_B"));
    ASSERT_TRUE(TapWidget("GameScene_Wait"));
    ASSERT_EQ(State(), GameState_Pause);
    std::size_t uMark = SentStates().size();
    ASSERT_TRUE(TapWidget("Pause_Replay"));
    // The tap alone must not restart anything: the state stays at Pause until the closing
    // animation reaches its event.
    EXPECT_EQ(State(), GameState_Pause);
    ASSERT_TRUE(StepUntil([this] { return State() == GameState_Play; }, 60));
    EXPECT_EQ(StatesFrom(uMark),
              (std::vector<GameState>{GameState_Wait, GameState_Start, GameState_Play}));
    ASSERT_TRUE(StepUntil([this] { return !Shown(Find("UI_Pause")); }, 30));
}

TEST_F(MainSceneTest, AStateOneCancelsTheEndDelayAndTakesTheLeadersTheme) {
    Launch();
    ASSERT_TRUE(TapWidget("Play_B"));
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_End);
    EXPECT_TRUE(Main()->IsEndDelayPending());
    // A cloud take-over picks a leader of another theme and sends the game to the menu.
    RoleData* poOther = nullptr;
    for (const auto& roEntry : MyRoleDataMgr::GetInstance()->GetDataMap()) {
        // The theme has to differ from the current one, otherwise the later check could not tell a
        // new theme from an unchanged one.
        if (roEntry.second->eThemeType != MyPlayerDataMgr::GetInstance()->_eThemeType &&
            roEntry.second->eThemeType != ThemeType_None) {
            poOther = roEntry.second;
            break;
        }
    }
    ASSERT_NE(poOther, nullptr);
    // Only the role id is set. Taking over the matching theme is left to the change to Wait that
    // follows.
    MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = poOther->usID;
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
    EXPECT_FALSE(Main()->IsEndDelayPending());
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_eThemeType, poOther->eThemeType);
    // 150 frames are longer than the end delay of 108, so a delay that had survived would have
    // moved the state to EndPause by now.
    StepUntil([] { return false; }, 150);
    EXPECT_EQ(State(), GameState_Wait);
}

TEST_F(MainSceneTest, ALeaderMissingFromTheRoleTableFallsBackToRoleOneAndIsSaved) {
    // Set on the title, so the main scene meets the unknown id while it builds its first team.
    Launch([] { MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 4321; });
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    EXPECT_EQ(poPlayer->_iLastSelRoleID, 1);
    EXPECT_EQ(poPlayer->_eThemeType, MyRoleDataMgr::GetInstance()->GetData(1)->eThemeType);
    ASSERT_EQ(MainScene::_poRoleControler->GetTeam().size(), 1u);
    Quit();
    // Read from a newly built manager after the application is gone, which shows that the
    // replacement id was saved and not just changed in memory.
    EXPECT_EQ(MyPlayerDataMgr::GetInstance()->_iLastSelRoleID, 1);
    MyPlayerDataMgr::Release();
}

TEST_F(MainSceneTest, ARunWithoutATeamEndsAtOnce) {
    Launch();
    // A leader whose figure cannot be built leaves the team empty.
    MyPlayerDataMgr::GetInstance()->_iLastSelRoleID = 4321;
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
    // An unknown id can be replaced by role one, as in the test above, so the team is also emptied
    // by hand to be sure of the starting point.
    MainScene::_poRoleControler->ClearTeam();
    ASSERT_TRUE(MainScene::_poRoleControler->GetTeam().empty());
    ASSERT_TRUE(TapWidget("Play_B"));
    // Checked right after the tap with no further waiting, so the run has to end within the frames
    // of the tap itself.
    EXPECT_EQ(State(), GameState_End);
    // An empty run still goes through the usual end delay; 200 frames leave room for its 108.
    ASSERT_TRUE(StepUntil([this] { return State() == GameState_EndPause; }, 200));
}

}  // namespace
