#pragma once

#include <string>

namespace engine {

// What plays the sounds: a device (the desktop's mixer, a phone's player) or nothing.
// Handles are positive; 0 means "not playing".
class AudioBackend {
  public:
    virtual ~AudioBackend() = default;

    // Readies the device once, before the first play; false when it cannot play.
    virtual bool init() { return true; }

    // Starts a file (already resolved to a full path); volume in [0, 1].
    virtual int play(const std::string& path, bool loop, float volume) = 0;
    virtual void stop(int handle) = 0;
    virtual void setVolume(int handle, float volume) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void stopAll() = 0;
    virtual void preload(const std::string& path) = 0;
    virtual bool isPlaying(int handle) const = 0;
};

}  // namespace engine
