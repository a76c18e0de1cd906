// Scenario tests of the logo and title scenes: the game is launched as on the device and
// driven frame by frame, with touches queued in design points.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "Classes/Data/MyPlayerDataMgr.h"
#include "Classes/Frame/AppDelegate.h"
#include "Classes/Frame/HomeScene.h"
#include "Classes/Frame/LogoScene.h"
#include "Classes/Frame/MySceneMgr.h"
#include "Classes/Platform/MyPlatformInterface.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/RecordingJniItf.h"

namespace {

const char* const kShowAd = "MyPlatformInterface::ShowOClikInterstitialAd";
// Touch points in design coordinates: one on the start button, one well away from it. The title
// treats the two differently.
const engine::Vec2 kStartButton(320, 420);
const engine::Vec2 kAnywhere(100, 1000);

class TitleScenesTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        // The version must be in place before launch, because the app may ask the Java side for it
        // from then on.
        javaSide_.results["GetAppVersion"] = JavaValue::String("1.0.0");
        // A fixed seed, set before the app exists, makes each launch draw the same random numbers.
        AppDelegate::SetRandomSeed(7);
        app_ = new AppDelegate();
        ASSERT_TRUE(app_->applicationDidFinishLaunching());
    }
    void TearDown() override {
        delete app_;
        EngineFixture::TearDown();
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so the Java side
    // is there for the whole life of the app.
    RecordingJniItf javaSide_;

    // Steps frames until the condition holds; false after `limit` frames.
    bool stepUntil(const std::function<bool()>& condition, int limit) {
        // The condition is tested before each frame, so one that already holds costs no frame. The
        // last test after the loop sees the result of the final frame.
        for (int i = 0; i < limit; ++i) {
            if (condition())
                return true;
            stepFrames(1);
        }
        return condition();
    }
    // Finds the title as the first child of the running scene. While the logo or the main scene
    // runs, the cast gives null, and onTitle and find build on that.
    HomeScene* title() const {
        engine::Scene* scene = engine::Director::getInstance().getRunningScene();
        if (!scene || scene->getChildren().empty())
            return nullptr;
        return dynamic_cast<HomeScene*>(scene->getChildren().front());
    }
    bool onTitle() const { return title() != nullptr; }
    engine::Node* find(const char* name) const {
        return title() ? title()->findDescendantByName(name) : nullptr;
    }
    bool secondPageShown() const {
        engine::Node* page = find("headpage2");
        return page && page->isVisible();
    }
    // Press and release go into separate frames, so code that reacts to the press alone has a
    // frame to act before the release arrives.
    void tap(const engine::Vec2& point) {
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 1,
                                                                point);
        stepFrames(1);
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Ended, 1,
                                                                point);
        stepFrames(1);
    }
    // Opens the title and waits until its second page shows.
    void reachSecondPage() {
        // A failed ASSERT returns from the enclosing function, which has to be void for that; here
        // it ends only this helper.
        ASSERT_TRUE(stepUntil([this] { return onTitle(); }, 200));
        ASSERT_TRUE(stepUntil([this] { return secondPageShown(); }, 120));
    }

    AppDelegate* app_ = nullptr;
};

TEST_F(TitleScenesTest, TheLogoFadesInAndOutThenTheTitleFollows) {
    LogCapture log;
    // The launched scene becomes the running one only when a frame is stepped.
    stepFrames(1);
    engine::Scene* logoScene = engine::Director::getInstance().getRunningScene();
    ASSERT_NE(logoScene, nullptr);
    auto* logo = dynamic_cast<LogoScene*>(logoScene->getChildren().front());
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(MySceneMgr::GetInstance()->_eSceneType, SceneType_Logo);
    EXPECT_NE(logoScene->getPhysicsWorld(), nullptr);
    auto* sprite = dynamic_cast<engine::Sprite*>(logo->getChildren().front());
    ASSERT_NE(sprite, nullptr);
    ASSERT_NE(sprite->getSpriteFrame(), nullptr);  // "Logo.png" found through the search paths
    EXPECT_EQ(sprite->getPosition(), engine::Vec2(320, 568));
    // The ad is requested during the logo, well before the title can show it.
    EXPECT_EQ(log.count("MyPlatformInterface::RequestOClikInterstitialAd"), 1u);

    // After about 30 frames the fade is near half of 255. A range is used because the exact value
    // depends on the frame in which the fade began.
    stepFrames(30);
    EXPECT_GT(sprite->getOpacity(), 100);
    EXPECT_LT(sprite->getOpacity(), 160);
    // Some 90 frames in, the logo is fully opaque and still on screen: the fade out hasn't begun.
    stepFrames(60);
    EXPECT_EQ(sprite->getOpacity(), 255);
    EXPECT_FALSE(onTitle());
    ASSERT_TRUE(stepUntil([this] { return onTitle(); }, 100));
    EXPECT_EQ(MySceneMgr::GetInstance()->_eSceneType, SceneType_Home);
    EXPECT_EQ(engine::Director::getInstance().getRunningScene()->getPhysicsWorld(), nullptr);
    EXPECT_TRUE(log.contains("HomeScene: title scene entered"));
    // All six sheets, 0 to 5, have been handled by the time the title appears.
    for (int sheet = 0; sheet < 6; ++sheet)
        EXPECT_TRUE(log.contains("preload " + std::to_string(sheet)));
}

TEST_F(TitleScenesTest, TheTitleShowsTheVersionOnBothPagesAndStartsWithTheFirst) {
    ASSERT_TRUE(stepUntil([this] { return onTitle(); }, 200));
    char szVersion[260];
    std::memset(szVersion, 0, sizeof(szVersion));
    MyPlatformInterface::GetInstance()->GetAppVersion(szVersion, sizeof(szVersion));
    EXPECT_STREQ(szVersion, "1.0.0");
    // Both pages hold a text of the same name, so the search starts at each page; from the title
    // it would find the same text twice.
    for (const char* page : {"headpage", "headpage2"}) {
        auto* version =
            dynamic_cast<engine::ui::Text*>(find(page)->findDescendantByName("Version_Number"));
        ASSERT_NE(version, nullptr) << page;
        EXPECT_EQ(version->getString(), szVersion) << page;
    }
    EXPECT_TRUE(find("headpage")->isVisible());
    EXPECT_FALSE(find("headpage2")->isVisible());
    auto* button = dynamic_cast<engine::ui::Button*>(find("Home_ButtonStart"));
    ASSERT_NE(button, nullptr);
    // The button is disabled as long as the first page plays, and enabled once the second shows.
    EXPECT_FALSE(button->isEnabled());

    ASSERT_TRUE(stepUntil([this] { return secondPageShown(); }, 120));
    EXPECT_FALSE(find("headpage")->isVisible());
    EXPECT_TRUE(button->isEnabled());
    EXPECT_FALSE(find("Loading")->isVisible());
    // The second page's animation loops: the button keeps breathing.
    float scale = button->getScale();
    stepFrames(15);
    EXPECT_NE(button->getScale(), scale);
    // Left alone, the title stays: nothing but a touch leads on from it.
    stepFrames(200);
    EXPECT_TRUE(onTitle());
}

TEST_F(TitleScenesTest, TapsWaitForTheFirstPageThenTheFirstTapStartsOnce) {
    ASSERT_TRUE(stepUntil([this] { return onTitle(); }, 200));
    LogCapture log;
    // Early taps are dropped, not saved up: five frames later there is still no ad and no loading
    // sign.
    tap(kAnywhere);
    tap(kStartButton);  // hidden and disabled while the first page plays
    stepFrames(5);
    EXPECT_FALSE(log.contains(kShowAd));
    EXPECT_FALSE(find("Loading")->isVisible());

    ASSERT_TRUE(stepUntil([this] { return secondPageShown(); }, 120));
    // A touch outside the button acts on the press itself, so the loading sign and the ad are
    // checked before the finger lifts.
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 1,
                                                            kAnywhere);
    stepFrames(1);
    EXPECT_TRUE(find("Loading")->isVisible());
    EXPECT_EQ(log.count(kShowAd), 1u);
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Ended, 1,
                                                            kAnywhere);
    // A second finger presses the button in the frame in which the first one lifts. The start is
    // already under way, so this must not show another ad.
    engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 2,
                                                            kStartButton);
    stepFrames(1);
    EXPECT_TRUE(stepUntil([this] { return !onTitle(); }, 3));
    // This tap lands after the title has gone, and the ad count must still be one.
    tap(kAnywhere);
    stepFrames(3);
    EXPECT_EQ(log.count(kShowAd), 1u);
    EXPECT_EQ(MySceneMgr::GetInstance()->_eSceneType, SceneType_Main);
}

TEST_F(TitleScenesTest, TheStartButtonShowsTheInterstitialOnlyToReturningPlayers) {
    struct Case {
        bool newPlayer;
        std::size_t ads;
    };
    for (const Case& c : {Case{true, 0u}, Case{false, 1u}}) {
        // Each case needs a newly launched game, so the fixture is taken down and set up by hand.
        // The first pass discards the launch made for the test, and the framework's own TearDown
        // ends the last one.
        TearDown();
        SetUp();
        // Set after the launch and before the tap: this flag is the one difference between the two
        // cases.
        MyPlayerDataMgr::GetInstance()->_bNewPlayer = c.newPlayer;
        reachSecondPage();
        LogCapture log;
        // On the button, unlike elsewhere on the page, the press alone does nothing; the start
        // comes with the release.
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Began, 1,
                                                                kStartButton);
        stepFrames(1);
        EXPECT_FALSE(find("Loading")->isVisible()) << "the button waits for the touch to end";
        engine::Director::getInstance().queueTouchInDesignSpace(engine::TouchPhase::Ended, 1,
                                                                kStartButton);
        stepFrames(1);
        EXPECT_EQ(log.count(kShowAd), c.ads) << "new player " << c.newPlayer;
        // With or without the ad, the game goes on to the main scene within three frames.
        EXPECT_TRUE(stepUntil([this] { return !onTitle(); }, 3));
        EXPECT_EQ(MySceneMgr::GetInstance()->_eSceneType, SceneType_Main);
    }
}

}  // namespace
