/*
 * Tests the audio engine on a silent backend that records its calls and makes no sound. The
 * fixture installs the backend and keeps a plain pointer to it, so tests can drive it directly or
 * see what the engine asked of it.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/SilentAudioBackend.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/LogCapture.h"

namespace {

class AudioEngineTest : public EngineFixture {
  protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto backend = std::make_unique<engine::SilentAudioBackend>();
        // Taken before the move, since afterwards the engine is the owner.
        silent_ = backend.get();
        engine::AudioEngine::getInstance().setBackend(std::move(backend));
    }
    void TearDown() override {
        // Removes the backend from the shared engine, so silent_ is not to be used after this.
        engine::AudioEngine::getInstance().setBackend(nullptr);
        EngineFixture::TearDown();
    }
    engine::SilentAudioBackend* silent_ = nullptr;
};

TEST_F(AudioEngineTest, MissingFilePlaysNothingAndSaysWhich) {
    LogCapture log;
    // 0 stands for nothing playing, and the empty call list shows that the backend was not even
    // asked.
    EXPECT_EQ(engine::AudioEngine::getInstance().play("Sound/none.ogg"), 0);
    EXPECT_TRUE(log.contains("Sound/none.ogg"));
    EXPECT_TRUE(silent_->getCalls().empty());
}

TEST_F(AudioEngineTest, SilentLoopsPlayUntilStoppedAndOneShotsEndAtOnce) {
    engine::SilentAudioBackend& backend = *silent_;
    int loop = backend.play("/music.ogg", true, 1.0f);
    int once = backend.play("/tap.ogg", false, 1.0f);
    EXPECT_TRUE(backend.isPlaying(loop));
    EXPECT_FALSE(backend.isPlaying(once));
    backend.stop(loop);
    EXPECT_FALSE(backend.isPlaying(loop));
}

TEST_F(AudioEngineTest, SilentBackendKeepsOnlyTheLatestCalls) {
    engine::SilentAudioBackend& backend = *silent_;
    int last = 0;
    for (int i = 0; i < 10000; ++i)
        last = backend.play("/tap.ogg", false, 0.5f);
    EXPECT_LE(backend.getCalls().size(), engine::SilentAudioBackend::kMaxRecordedCalls);
    // Reaching the limit has to drop the oldest calls, so the newest handle is still the last
    // entry.
    EXPECT_EQ(backend.getCalls().back().handle, last);
}

}  // namespace
