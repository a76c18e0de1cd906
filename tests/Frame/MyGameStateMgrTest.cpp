/*
 * Checks which states the game-state manager sends, in what order, and what it holds afterwards.
 * The fixture listens at priority 1 and collects each state as a number, while the tests set a
 * starting state, request a change and compare the collected list. Sending is synchronous, so a
 * listener may change the state in the middle of a send, and the list is complete as soon as the
 * call returns.
 */
#include <gtest/gtest.h>

#include <vector>

#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/events/EventCustom.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

// Records every state sent, read from the payload as listeners do.
class MyGameStateMgrTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        RegistCustomEvent(_poListener, EVENT_GAME_STATE_CHANGE, 1,
                          [this](engine::EventCustom* poEvent) {
                              // The game sends the manager itself as the payload, so this read
                              // depends on the state lying at the very start of the manager
                              // object.
                              _oSent.push_back(*static_cast<int*>(poEvent->getUserData()));
                          });
    }
    void TearDown() override {
        // The listener leaves while the engine's dispatcher still exists, and the manager is
        // released so that the next test begins with a new one.
        UnregistCustomEvent(_poListener);
        MyGameStateMgr::Release();
        EngineFixture::TearDown();
    }
    void StartFrom(GameState eState) {
        // Written straight into the field, so nothing is sent and no transition rule applies.
        // Clearing the list then drops whatever came before.
        MyGameStateMgr::GetInstance()->_eGameState = eState;
        _oSent.clear();
    }

    engine::EventListenerCustom* _poListener = nullptr;
    std::vector<int> _oSent;
};

TEST_F(MyGameStateMgrTest, TransientStatesPassOnToPlayInTwoSends) {
    struct Case {
        GameState eFrom;
        GameState eTo;
        std::vector<int> oSends;
        GameState eEnd;
    };
    // Start (2) and Resume (7) are sent and then followed by Play (3), which is where the manager
    // ends up. Asking for the state already held sends nothing, and End (4) and Wait (1) are sent
    // once and stay.
    const Case aCases[] = {
        {GameState_Wait, GameState_Start, {2, 3}, GameState_Play},
        {GameState_Pause, GameState_Resume, {7, 3}, GameState_Play},
        {GameState_Play, GameState_Play, {}, GameState_Play},
        {GameState_Play, GameState_End, {4}, GameState_End},
        {GameState_None, GameState_Wait, {1}, GameState_Wait},
    };
    for (const Case& c : aCases) {
        StartFrom(c.eFrom);
        MyGameStateMgr::GetInstance()->ChangGameState(c.eTo);
        EXPECT_EQ(_oSent, c.oSends) << c.eFrom << " -> " << c.eTo;
        EXPECT_EQ(MyGameStateMgr::GetInstance()->_eGameState, c.eEnd);
    }
}

TEST_F(MyGameStateMgrTest, ReplayFromPauseSendsWaitStartPlayInOrder) {
    StartFrom(GameState_Pause);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Wait);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Start);
    // Two requests give three sends, because Start moves on to Play by itself.
    EXPECT_EQ(_oSent, (std::vector<int>{1, 2, 3}));
}

TEST_F(MyGameStateMgrTest, UnsupportedStateIsLoggedStoredAndSentOnce) {
    LogCapture oLog;
    StartFrom(GameState_Play);
    MyGameStateMgr::GetInstance()->ChangGameState(static_cast<GameState>(9));
    EXPECT_TRUE(oLog.contains("MyGameStateMgr::ChangGameState unsupport 9"));
    EXPECT_EQ(_oSent, (std::vector<int>{9}));
    // An unknown value is not rejected: the log line is the only difference from a normal state
    // that stays where it is.
    EXPECT_EQ(MyGameStateMgr::GetInstance()->_eGameState, 9);
}

TEST_F(MyGameStateMgrTest, ListenerChangingTheStateDecidesWhatFollows) {
    engine::EventListenerCustom* poDiverter = nullptr;
    // Priority 2 runs after the fixture's listener, so the 2 is recorded before this one diverts
    // the game to End.
    RegistCustomEvent(poDiverter, EVENT_GAME_STATE_CHANGE, 2, [](engine::EventCustom* poEvent) {
        if (*static_cast<int*>(poEvent->getUserData()) == GameState_Start) {
            MyGameStateMgr::GetInstance()->ChangGameState(GameState_End);
        }
    });
    StartFrom(GameState_Wait);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Start);
    // After the send of Start the manager no longer finds Start as its state and does not go on to
    // Play; otherwise a 3 would follow the 4.
    EXPECT_EQ(_oSent, (std::vector<int>{2, 4}));
    EXPECT_EQ(MyGameStateMgr::GetInstance()->_eGameState, GameState_End);
    UnregistCustomEvent(poDiverter);
}

TEST_F(MyGameStateMgrTest, RegisteringTwiceLeavesOneListener) {
    // The handle is already set, so this call has to leave the first listener in place. If it took
    // over instead, FAIL would fire and nothing would be recorded.
    RegistCustomEvent(_poListener, EVENT_GAME_STATE_CHANGE, 1,
                      [](engine::EventCustom*) { FAIL(); });
    StartFrom(GameState_Wait);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_End);
    EXPECT_EQ(_oSent, (std::vector<int>{4}));
}

TEST_F(MyGameStateMgrTest, EarlierRegisteredListenersOfEqualPriorityRunFirst) {
    std::vector<int> oOrder;
    engine::EventListenerCustom* poA = nullptr;
    engine::EventListenerCustom* poB = nullptr;
    engine::EventListenerCustom* poLow = nullptr;
    RegistCustomEvent(poA, EVENT_GAME_STATE_CHANGE, 1,
                      [&](engine::EventCustom*) { oOrder.push_back(1); });
    // Registered between the two listeners of priority 1 but expected last, which separates the
    // effect of priority from that of registration order.
    RegistCustomEvent(poLow, EVENT_GAME_STATE_CHANGE, 2,
                      [&](engine::EventCustom*) { oOrder.push_back(3); });
    RegistCustomEvent(poB, EVENT_GAME_STATE_CHANGE, 1,
                      [&](engine::EventCustom*) { oOrder.push_back(2); });
    StartFrom(GameState_Play);
    MyGameStateMgr::GetInstance()->ChangGameState(GameState_Pause);
    EXPECT_EQ(oOrder, (std::vector<int>{1, 2, 3}));
    // The callbacks hold a reference to the local list, so they have to be removed before the test
    // returns; the fixture removes only its own listener.
    UnregistCustomEvent(poA);
    UnregistCustomEvent(poB);
    UnregistCustomEvent(poLow);
}

// Listeners get the manager from the game and a bare int from tests and tools; an event sent
// without a payload must not be read at all.
TEST_F(MyGameStateMgrTest, EventStateIsReadFromEitherPayloadAndIsNoneWithout) {
    // The manager holds Pause while the plain number says End, so each result shows which payload
    // was really read.
    StartFrom(GameState_Pause);
    int iState = GameState_End;
    const engine::EventCustom oFromMgr(EVENT_GAME_STATE_CHANGE, MyGameStateMgr::GetInstance());
    const engine::EventCustom oFromInt(EVENT_GAME_STATE_CHANGE, &iState);
    const engine::EventCustom oEmpty(EVENT_GAME_STATE_CHANGE, nullptr);
    EXPECT_EQ(MyGameStateMgr::GetEventGameState(&oFromMgr), GameState_Pause);
    EXPECT_EQ(MyGameStateMgr::GetEventGameState(&oFromInt), GameState_End);
    EXPECT_EQ(MyGameStateMgr::GetEventGameState(&oEmpty), GameState_None);
    EXPECT_EQ(MyGameStateMgr::GetEventGameState(nullptr), GameState_None);
}

}  // namespace
