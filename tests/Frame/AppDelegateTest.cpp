#include "Classes/Frame/AppDelegate.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "engine/scene/Director.h"
#include "tests/support/EngineFixture.h"

namespace {

class AppDelegateTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        audio_ = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override {
        engine::AudioEngine::getInstance().setBackend(nullptr);
        EngineFixture::TearDown();
    }

    engine::SilentAudioBackend* audio_ = nullptr;
};

TEST_F(AppDelegateTest, BackgroundStopsTheLoopAndPausesSoundForegroundRestartsBoth) {
    AppDelegate app;
    engine::Director& director = engine::Director::getInstance();
    runEmptyScene();
    std::uint64_t frames = director.getTotalFrames();

    app.applicationDidEnterBackground();
    EXPECT_FALSE(director.isAnimating());
    EXPECT_TRUE(audio_->isPaused());
    stepFrames(5);
    EXPECT_EQ(director.getTotalFrames(), frames);

    app.applicationWillEnterForeground();
    EXPECT_TRUE(director.isAnimating());
    EXPECT_FALSE(audio_->isPaused());
    stepFrames(5);
    EXPECT_EQ(director.getTotalFrames(), frames + 5);
}

}  // namespace
