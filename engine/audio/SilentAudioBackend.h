#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace engine {

// Plays nothing but remembers every call, so tests can see what the game asked for.
class SilentAudioBackend : public AudioBackend {
  public:
    struct Call {
        std::string
            what;  // "play", "stop", "volume", "pauseAll", "resumeAll", "stopAll", "preload"
        std::string path;
        int handle = 0;
        bool loop = false;
        float volume = 0.0f;
    };

    bool init() override { return initResult_; }
    int play(const std::string& path, bool loop, float volume) override;
    void stop(int handle) override;
    void setVolume(int handle, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void preload(const std::string& path) override;
    bool isPlaying(int handle) const override;

    const std::vector<Call>& getCalls() const { return calls_; }
    void clearCalls() { calls_.clear(); }
    bool isPaused() const { return paused_; }
    // What init() answers, so tests can stand for a device that fails.
    void setInitResult(bool result) { initResult_ = result; }

  private:
    std::vector<Call> calls_;
    std::set<int> playing_;
    int nextHandle_ = 1;
    bool paused_ = false;
    bool initResult_ = true;
};

}  // namespace engine
