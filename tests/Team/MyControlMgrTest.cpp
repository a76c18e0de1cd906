// Touch steering: two screen halves, the newest finger deciding, cancelled touches, states.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameDefine.h"
#include "Classes/Team/MyControlMgr.h"
#include "engine/events/EventCustom.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"

namespace {

// Touches go through the engine's input queue, one frame each, and every "eControlUpdate" is
// recorded with the value its payload points to.
class MyControlMgrTest : public EngineFixture {
  protected:
    // The recorder and the manager both exist before the first state is sent. Wait followed by
    // Start leaves the manager listening with no finger tracked and nothing recorded, which the
    // tests comparing the whole list of sent values rely on.
    void SetUp() override {
        EngineFixture::SetUp();
        runEmptyScene();
        MyControlMgr::GetInstance();
        RegistCustomEvent(_poListener, EVENT_CONTROL_UPDATE, 1,
                          [this](engine::EventCustom* poEvent) {
                              // The payload is a pointer, so the value is copied out while the
                              // event is being delivered.
                              _vecSent.push_back(*static_cast<int*>(poEvent->getUserData()));
                          });
        SendState(GameState_Wait);
        SendState(GameState_Start);
    }
    // The listener's callback captures this fixture, so it is unregistered before the fixture goes
    // away, and the manager is released while the engine is still up.
    void TearDown() override {
        UnregistCustomEvent(_poListener);
        MyControlMgr::Release();
        EngineFixture::TearDown();
    }

    // The event carries the address of this parameter, which is valid only until the call returns,
    // so receivers have to read the state during the dispatch.
    void SendState(int iState) { SendCustomEvent(EVENT_GAME_STATE_CHANGE, &iState); }
    // The height is fixed because only the horizontal position matters to these tests. Running a
    // frame after each queued touch lets its effect be checked as soon as the helper returns.
    void Touch(engine::TouchPhase ePhase, int iID, float fX) {
        engine::Director::getInstance().queueTouchInDesignSpace(ePhase, iID,
                                                                engine::Vec2(fX, 500.0f));
        stepFrames(1);
    }
    void Down(int iID, float fX) { Touch(engine::TouchPhase::Began, iID, fX); }
    void Move(int iID, float fX) { Touch(engine::TouchPhase::Moved, iID, fX); }
    void Up(int iID, float fX) { Touch(engine::TouchPhase::Ended, iID, fX); }
    void Cancel(int iID, float fX) { Touch(engine::TouchPhase::Cancelled, iID, fX); }
    ControlType Current() const { return MyControlMgr::GetInstance()->_eControlType; }

    engine::EventListenerCustom* _poListener = nullptr;
    std::vector<int> _vecSent;
};

// In the expected lists 1 means no steering, 2 left and 3 right. An event is expected only when
// the direction changes, so a list can be shorter than its steps.
TEST_F(MyControlMgrTest, TheNewestHeldFingerDecidesAndTheMiddleSteersLeft) {
    struct Step {
        char cKind;  // 'd' down, 'm' move, 'u' up
        int iID;
        float fX;
    };
    struct Case {
        const char* szName;
        std::vector<Step> vecSteps;
        std::vector<int> vecSent;
    };
    // The sliding case shows the rule: down at 100 sends 2, moving to 300 stays in the left half
    // and sends nothing, 400 sends 3, 50 sends 2, and lifting sends 1. The split lies at 320,
    // which itself still counts as left.
    const Case aCases[] = {
        {"exactly on the middle", {{'d', 1, 320.0f}, {'u', 1, 320.0f}}, {2, 1}},
        {"just right of the middle", {{'d', 1, 320.5f}, {'u', 1, 320.5f}}, {3, 1}},
        {"left, then right, lift right, lift left",
         {{'d', 1, 100.0f}, {'d', 2, 500.0f}, {'u', 2, 500.0f}, {'u', 1, 100.0f}},
         {2, 3, 2, 1}},
        {"the same half again sends nothing",
         {{'d', 1, 100.0f}, {'d', 2, 200.0f}, {'u', 2, 200.0f}, {'u', 1, 100.0f}},
         {2, 1}},
        {"a finger sliding across the middle flips",
         {{'d', 1, 100.0f}, {'m', 1, 300.0f}, {'m', 1, 400.0f}, {'m', 1, 50.0f}, {'u', 1, 50.0f}},
         {2, 3, 2, 1}},
        {"the older finger decides again after the newer lifts",
         {{'d', 1, 500.0f}, {'d', 2, 100.0f}, {'u', 2, 100.0f}, {'u', 1, 500.0f}},
         {3, 2, 3, 1}},
        {"a third finger is ignored, lifting it changes nothing",
         {{'d', 1, 100.0f},
          {'d', 2, 200.0f},
          {'d', 3, 600.0f},
          {'m', 3, 10.0f},
          {'u', 3, 10.0f},
          {'u', 2, 200.0f},
          {'u', 1, 100.0f}},
         {2, 1}},
    };
    // All cases share one manager, so each one has to lift every finger it puts down. The checks
    // after the steps confirm that the next case starts with no direction and no tracked touch.
    for (const Case& c : aCases) {
        _vecSent.clear();
        for (const Step& s : c.vecSteps) {
            if (s.cKind == 'd')
                Down(s.iID, s.fX);
            else if (s.cKind == 'm')
                Move(s.iID, s.fX);
            else
                Up(s.iID, s.fX);
        }
        EXPECT_EQ(_vecSent, c.vecSent) << c.szName;
        EXPECT_EQ(Current(), ControlType_None) << c.szName;
        EXPECT_TRUE(MyControlMgr::GetInstance()->GetTrackedTouches().empty()) << c.szName;
    }
}

// The handlers are called directly here, because the Touch helper queues one finger per frame and
// could not deliver three in a single call.
TEST_F(MyControlMgrTest, ThreeFingersInOneCallOnlyTheFirstTwoCount) {
    engine::Touch oLeft(1, engine::Vec2(100, 10));
    engine::Touch oRight(2, engine::Vec2(600, 10));
    engine::Touch oThird(3, engine::Vec2(10, 10));
    MyControlMgr* poMgr = MyControlMgr::GetInstance();
    poMgr->onTouchesBegan({&oLeft, &oRight, &oThird});
    ASSERT_EQ(poMgr->GetTrackedTouches().size(), 2u);
    // Finger 2 at 600 is the newer of the two that count. Had the third, at 10, been accepted, the
    // direction would be left.
    EXPECT_EQ(Current(), ControlType_Right);
    poMgr->onTouchesEnded({&oThird});
    EXPECT_EQ(Current(), ControlType_Right);
    EXPECT_EQ(poMgr->GetTrackedTouches().size(), 2u);
}

// A call or a system gesture cancels the touches: they must stop steering and must not block
// new fingers.
TEST_F(MyControlMgrTest, CancelledTouchesEndLikeLiftedOnes) {
    Down(1, 100.0f);
    Down(2, 500.0f);
    Cancel(2, 500.0f);
    EXPECT_EQ(Current(), ControlType_Left);
    Cancel(1, 100.0f);
    EXPECT_EQ(Current(), ControlType_None);
    EXPECT_TRUE(MyControlMgr::GetInstance()->GetTrackedTouches().empty());
    Down(3, 600.0f);
    EXPECT_EQ(Current(), ControlType_Right);
    // The final 3 proves that both cancelled fingers gave up their places: only two touches are
    // tracked at once, so leftovers would have shut out finger 3.
    EXPECT_EQ(_vecSent, (std::vector<int>{2, 3, 2, 1, 3}));
}

// The engine drops its touch object when the finger ends; the tracked list holds copies.
TEST_F(MyControlMgrTest, TrackedTouchesAreCopiesThatFollowMoves) {
    MyControlMgr* poMgr = MyControlMgr::GetInstance();
    {
        // The inner block destroys the touch before the list is read, so a tracker that kept the
        // pointer would be reading a dead object.
        engine::Touch oTouch(7, engine::Vec2(100, 20));
        poMgr->onTouchesBegan({&oTouch});
        oTouch.moveTo(engine::Vec2(500, 30));
        poMgr->onTouchesMoved({&oTouch});
    }
    // Asserting the size stops the test before the index below could run past an empty list.
    ASSERT_EQ(poMgr->GetTrackedTouches().size(), 1u);
    const MyControlMgr::TrackedTouch& roTracked = poMgr->GetTrackedTouches()[0];
    EXPECT_EQ(roTracked.iID, 7);
    EXPECT_EQ(roTracked.oStart, engine::Vec2(100, 20));
    // The previous position is the one before the latest move; after a single move it still equals
    // the start.
    EXPECT_EQ(roTracked.oPrevious, engine::Vec2(100, 20));
    EXPECT_EQ(roTracked.oLocation, engine::Vec2(500, 30));
    EXPECT_EQ(Current(), ControlType_Right);
}

TEST_F(MyControlMgrTest, PausingStopsTheTeamAndForgetsHeldFingers) {
    Down(1, 500.0f);
    ASSERT_EQ(Current(), ControlType_Right);
    SendState(GameState_Pause);
    EXPECT_EQ(Current(), ControlType_None);
    // Pausing must announce the stop as well as forget the fingers, otherwise listeners to the
    // event would go on steering right.
    EXPECT_EQ(_vecSent.back(), ControlType_None);
    EXPECT_TRUE(MyControlMgr::GetInstance()->GetTrackedTouches().empty());
    EXPECT_FALSE(MyControlMgr::GetInstance()->IsListeningTouches());

    SendState(GameState_Resume);
    _vecSent.clear();
    // The finger held through the pause has no effect until it is put down again.
    Move(1, 100.0f);
    // Lifting a forgotten finger must not send even the no-steering value, since the pause already
    // sent it.
    Up(1, 100.0f);
    EXPECT_TRUE(_vecSent.empty());
    Down(2, 100.0f);
    EXPECT_EQ(_vecSent, std::vector<int>{ControlType_Left});
}

// The states run in sequence on one manager, so each expectation depends on the row before. Play
// comes once after End, where listening stays off, and once after Start, where it stays on.
TEST_F(MyControlMgrTest, TouchesSteerOnlyFromStartToEnd) {
    MyControlMgr* poMgr = MyControlMgr::GetInstance();
    struct Case {
        int iState;
        bool bListening;
    };
    // Play and the end pause leave the listener as it is.
    const Case aCases[] = {{GameState_End, false},     {GameState_Play, false},
                           {GameState_Start, true},    {GameState_Play, true},
                           {GameState_EndPause, true}, {GameState_Pause, false},
                           {GameState_Resume, true},   {GameState_End, false}};
    for (const Case& c : aCases) {
        SendState(c.iState);
        EXPECT_EQ(poMgr->IsListeningTouches(), c.bListening) << c.iState;
    }
    _vecSent.clear();
    // The last row was End, so this touch goes through the input queue without reaching the
    // manager.
    Down(1, 100.0f);
    EXPECT_TRUE(_vecSent.empty());
    EXPECT_EQ(Current(), ControlType_None);
}

TEST_F(MyControlMgrTest, WaitForgetsTheSteeringWithoutAnEvent) {
    Down(1, 100.0f);
    // Clearing here removes the event from finger 1, so the later check for an empty list covers
    // the Wait state alone. Unlike a pause, Wait resets the direction silently.
    _vecSent.clear();
    SendState(GameState_Wait);
    EXPECT_EQ(Current(), ControlType_None);
    EXPECT_TRUE(MyControlMgr::GetInstance()->GetTrackedTouches().empty());
    EXPECT_TRUE(_vecSent.empty());
    // Registering twice keeps one listener: one finger, one event.
    SendState(GameState_Start);
    SendState(GameState_Resume);
    // Finger 1 was never lifted, but Wait dropped it, so finger 2 steers from a clean start and
    // gives a single right event.
    Down(2, 600.0f);
    EXPECT_EQ(_vecSent, std::vector<int>{ControlType_Right});
}

}  // namespace
