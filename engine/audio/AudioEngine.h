#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace engine {

// The game's access to sound. File names are resolved through the search paths; a file that
// is not found plays nothing and returns handle 0. Without a backend set, a silent one is used.
class AudioEngine {
  public:
    static AudioEngine& getInstance();

    // The host installs the device backend; null goes back to silence.
    void setBackend(std::unique_ptr<AudioBackend> backend);
    AudioBackend& getBackend() { return *backend_; }

    // Readies the backend; false when it cannot play, and sounds then fail to start.
    bool init();
    int play(const std::string& file, bool loop = false, float volume = 1.0f);
    void stop(int handle);
    void setVolume(int handle, float volume);
    void pauseAll();
    void resumeAll();
    void stopAll();
    void preload(const std::string& file);
    bool isPlaying(int handle) const;

  private:
    AudioEngine();
    std::unique_ptr<AudioBackend> backend_;
};

}  // namespace engine
