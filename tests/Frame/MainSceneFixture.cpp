/*
 * Runs the complete game for tests and steers it by queued touches. Launch starts the application,
 * steps to the title and taps until the main scene waits in its menu; from there tests act through
 * the tap helpers and read results by widget name, game state or recorded Java call. The touch
 * helpers and waits all advance through Step, which keeps the frame number that the state recorder
 * stamps on each entry. Quit undoes Launch and may be called by a test before the teardown does
 * so.
 */
#include "tests/Frame/MainSceneFixture.h"

#include <cstring>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/AppDelegate.h"
#include "Classes/Frame/HomeScene.h"
#include "Classes/Frame/MainScene.h"
#include "Classes/Frame/MyEventHelper.h"
#include "Classes/Frame/MyGameStateMgr.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/Widget.h"

void MainSceneFixture::SetUp() {
    EngineFixture::SetUp();
    // These answers are in place before any launch, so start-up code that asks the Java side
    // already finds them.
    _oJava.results["GetAppVersion"] = JavaValue::String("1.0.0");
    _oJava.results["C2JIsNetworkLink"] = JavaValue::Bool(true);
}

void MainSceneFixture::TearDown() {
    // A test may have quit already; the application pointer is then null and the engine and
    // application are not torn down twice.
    Quit();
    EngineFixture::TearDown();
}

void MainSceneFixture::Quit() {
    // The recorder goes first, while the director and its dispatcher still exist.
    UnregistCustomEvent(_poRecorder);
    if (_poApp) {
        // The scene goes first, so nothing on it outlives the managers it calls.
        engine::Director::destroyInstance();
        delete _poApp;
        _poApp = nullptr;
    }
}

void MainSceneFixture::Launch(const std::function<void()>& beforeMain) {
    AppDelegate::SetRandomSeed(7);
    _poApp = new AppDelegate();
    ASSERT_TRUE(_poApp->applicationDidFinishLaunching());
    // Smaller numbers run first, so at 100 the recorder sees a state after the listeners with
    // lower numbers. It is added after the launch call, so states sent inside that call are not in
    // the list.
    RegistCustomEvent(_poRecorder, EVENT_GAME_STATE_CHANGE, 100,
                      [this](engine::EventCustom* poEvent) {
                          _vecSent.push_back({MyGameStateMgr::GetEventGameState(poEvent), _lFrame});
                      });
    auto onTitle = [] {
        engine::Scene* poScene = engine::Director::getInstance().getRunningScene();
        // The list of children has to be checked for being empty before front() may be used.
        return poScene && !poScene->getChildren().empty() &&
               dynamic_cast<HomeScene*>(poScene->getChildren().front());
    };
    ASSERT_TRUE(StepUntil(onTitle, 400));
    MyPlayerDataMgr* poPlayer = MyPlayerDataMgr::GetInstance();
    // A name that was loaded is kept; only an empty one is filled in.
    if (_bNamedPlayer && poPlayer->_szName[0] == '\0')
        std::strcpy(poPlayer->_szName, "Tester");
    if (beforeMain)
        beforeMain();
    // The first page's animation has to end before a tap counts.
    for (int i = 0; i < 60 && !Main(); ++i) {
        Tap(engine::Vec2(320, 700));
        StepUntil([this] { return Main() != nullptr; }, 20);
    }
    ASSERT_NE(Main(), nullptr);
    ASSERT_TRUE(StepUntil([this] { return State() == GameState_Wait; }, 5));
    Step();
}

void MainSceneFixture::Step() {
    // Counted before the frame runs, so a state sent during the frame carries that frame's own
    // number. One sent between two steps carries the number of the last frame.
    ++_lFrame;
    stepFrames(1);
}

MainScene* MainSceneFixture::Main() const {
    engine::Scene* poScene = engine::Director::getInstance().getRunningScene();
    if (!poScene)
        return nullptr;
    for (engine::Node* poChild : poScene->getChildren()) {
        if (auto* poMain = dynamic_cast<MainScene*>(poChild))
            return poMain;
    }
    return nullptr;
}

engine::Node* MainSceneFixture::Find(const char* szName) const {
    MainScene* poMain = Main();
    return poMain ? poMain->findDescendantByName(szName) : nullptr;
}

// A visible widget inside a hidden panel does not count as shown. A null node gives false too, so
// expecting false also passes when a name is not found at all.
bool MainSceneFixture::Shown(const engine::Node* poNode) {
    if (!poNode)
        return false;
    for (; poNode; poNode = poNode->getParent()) {
        if (!poNode->isVisible())
            return false;
    }
    return true;
}

void MainSceneFixture::Press(int iId, const engine::Vec2& oPoint) {
    // The touch is only queued here; it is the step that follows which delivers it.
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, iId, oPoint);
    Step();
}

void MainSceneFixture::Release(int iId, const engine::Vec2& oPoint) {
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Ended, iId, oPoint);
    Step();
}

void MainSceneFixture::Tap(const engine::Vec2& oPoint) {
    // The id differs from the one tests use for a held finger, so a tap can be made while that
    // finger stays down.
    Press(9, oPoint);
    Release(9, oPoint);
}

bool MainSceneFixture::TapWidget(const char* szName) {
    auto* poWidget = dynamic_cast<engine::ui::Widget*>(Find(szName));
    if (!poWidget)
        return false;
    // The zero vector stands for the widget's anchor point. Visibility is not checked, so a hidden
    // widget is tapped as well and true is returned.
    Tap(poWidget->convertToWorldSpaceAR(engine::Vec2()));
    return true;
}

bool MainSceneFixture::StepUntil(const std::function<bool()>& fnCondition, int iLimit) {
    for (int i = 0; i < iLimit; ++i) {
        // Tested before each step, so a condition that already holds costs no frame. One that
        // never holds runs exactly iLimit frames, which tests use as a plain wait.
        if (fnCondition())
            return true;
        Step();
    }
    return fnCondition();
}

GameState MainSceneFixture::State() const {
    return MyGameStateMgr::GetInstance()->GetGameState();
}

std::string MainSceneFixture::TextOf(const char* szName) const {
    auto* poText = dynamic_cast<engine::ui::Text*>(Find(szName));
    // The marker makes a failed comparison name the missing widget, which an empty string would
    // not do.
    return poText ? poText->getString() : std::string("<no text ") + szName + ">";
}

std::size_t MainSceneFixture::CallCount(const std::string& strPrefix) const {
    std::size_t uCount = 0;
    // A call shorter than the prefix does not match, and an empty prefix counts every call.
    for (const std::string& strCall : _oJava.calls)
        uCount += strCall.compare(0, strPrefix.size(), strPrefix) == 0 ? 1 : 0;
    return uCount;
}
