/*
 * Plays a generated tone through the real mixer and checks the handles that the backend gives out.
 * A handle above zero names one start of a sound, and zero means the start was refused. Pausing is
 * checked against the mixer's own channel count, and loading failures against the log. SDL's audio
 * has to be running before the backend is created and must outlive it, which sets the order in
 * SetUp and TearDown.
 */
#include "platform/desktop/MixerAudioBackend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/LogCapture.h"

namespace {

// Writes `seconds` of a quiet 16-bit mono tone as a WAV file.
void writeTone(const std::string& path, float seconds) {
    const std::uint32_t rate = 22050;
    std::vector<std::int16_t> samples(static_cast<std::size_t>(rate * seconds));
    // The sign flips every 50 samples, so one wave takes 100 samples, or about 220 Hz at this
    // rate.
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = (i / 50) % 2 ? 300 : -300;
    // Two bytes per sample: 2 s give 44100 samples and 88200 bytes.
    std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    // Writes the number as it lies in memory, which matches WAV's byte order on little-endian
    // machines only.
    auto put32 = [](std::FILE* f, std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
    auto put16 = [](std::FILE* f, std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
    std::FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite("RIFF", 1, 4, f);
    // The size counts what follows this field: 4 bytes for "WAVE", 8 + 16 for the format chunk and
    // 8 for the data chunk's header make 36, plus the samples.
    put32(f, 36 + dataBytes);
    std::fwrite("WAVEfmt ", 1, 8, f);
    put32(f, 16);
    put16(f, 1);  // PCM
    put16(f, 1);  // mono
    put32(f, rate);
    put32(f, rate * 2);
    put16(f, 2);
    put16(f, 16);
    std::fwrite("data", 1, 4, f);
    put32(f, dataBytes);
    std::fwrite(samples.data(), 2, samples.size(), f);
    std::fclose(f);
}

// The mixer on SDL's "dummy" audio driver: real mixing and timing, no sound card needed.
class MixerAudioBackendTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the variable when audio starts, so it has to be set before the next call.
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        backend_ = MixerAudioBackend::create();
        ASSERT_NE(backend_, nullptr);
        char pattern[] = "/tmp/cryptrail-audio-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir_ = pattern;
        tone_ = dir_ + "/tone.wav";
        writeTone(tone_, 2.0f);
    }
    void TearDown() override {
        backend_.reset();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        std::error_code error;
        std::filesystem::remove_all(dir_, error);
    }

    std::unique_ptr<MixerAudioBackend> backend_;
    std::string dir_;
    std::string tone_;
};

TEST_F(MixerAudioBackendTest, EveryStartHasItsOwnHandleUntilStopped) {
    int music = backend_->play(tone_, true, 0.5f);
    int effect = backend_->play(tone_, false, 1.0f);
    ASSERT_GT(music, 0);
    ASSERT_GT(effect, 0);
    EXPECT_NE(music, effect);
    EXPECT_TRUE(backend_->isPlaying(music));
    EXPECT_TRUE(backend_->isPlaying(effect));

    backend_->stop(effect);
    EXPECT_FALSE(backend_->isPlaying(effect));
    EXPECT_TRUE(backend_->isPlaying(music));
    backend_->stop(effect);  // twice: nothing
    // A volume change on a stopped handle must be ignored as well and leave the music alone.
    backend_->setVolume(effect, 0.2f);
    EXPECT_TRUE(backend_->isPlaying(music));

    // A stopped handle never names the sound that later takes its channel.
    int next = backend_->play(tone_, false, 1.0f);
    EXPECT_FALSE(backend_->isPlaying(effect));
    backend_->stop(effect);
    EXPECT_TRUE(backend_->isPlaying(next));

    backend_->stopAll();
    EXPECT_FALSE(backend_->isPlaying(music));
    EXPECT_FALSE(backend_->isPlaying(next));
}

TEST_F(MixerAudioBackendTest, PausedSoundsWaitAndResume) {
    int music = backend_->play(tone_, true, 1.0f);
    backend_->pauseAll();
    // A paused sound still counts as playing, so a caller does not take it for finished.
    EXPECT_TRUE(backend_->isPlaying(music));
    // With -1 the mixer returns the number of paused channels: 1 for the music, then 2 once the
    // late sound has joined.
    EXPECT_EQ(Mix_Paused(-1), 1);
    // Started while paused: it waits with the others.
    int late = backend_->play(tone_, false, 1.0f);
    EXPECT_EQ(Mix_Paused(-1), 2);
    backend_->resumeAll();
    EXPECT_EQ(Mix_Paused(-1), 0);
    EXPECT_TRUE(backend_->isPlaying(music));
    EXPECT_TRUE(backend_->isPlaying(late));
}

TEST_F(MixerAudioBackendTest, FilesThatCannotBeDecodedAreRefusedAndSaidOnce) {
    std::string broken = dir_ + "/broken.ogg";
    std::FILE* f = std::fopen(broken.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("not a sound", f);
    std::fclose(f);
    LogCapture log;
    backend_->preload(broken);
    EXPECT_EQ(backend_->play(broken, false, 1.0f), 0);
    EXPECT_EQ(backend_->play(dir_ + "/missing.ogg", true, 1.0f), 0);
    EXPECT_EQ(backend_->play(dir_ + "/missing.ogg", true, 1.0f), 0);
    // Four attempts on two files give two lines: the preload already reported the broken file, and
    // the second try of the missing one stays silent.
    EXPECT_EQ(log.count("audio: cannot load"), 2u);
    EXPECT_FALSE(backend_->isPlaying(0));
    EXPECT_FALSE(backend_->isPlaying(-3));
}

TEST_F(MixerAudioBackendTest, StartsBeyondTheChannelsAreRefused) {
    std::vector<int> handles;
    // The tones loop, so none of them can end and free its channel before the extra start is
    // tried.
    for (int i = 0; i < MixerAudioBackend::kChannels; ++i) {
        handles.push_back(backend_->play(tone_, true, 1.0f));
        ASSERT_GT(handles.back(), 0);
    }
    EXPECT_EQ(backend_->play(tone_, false, 1.0f), 0);
    // The refused start must not have taken a channel from a sound that was already playing.
    for (int handle : handles)
        EXPECT_TRUE(backend_->isPlaying(handle));
}

}  // namespace
