#include "engine/audio/SilentAudioBackend.h"

namespace engine {

int SilentAudioBackend::play(const std::string& path, bool loop, float volume) {
    int handle = nextHandle_++;
    playing_.insert(handle);
    calls_.push_back({"play", path, handle, loop, volume});
    return handle;
}

void SilentAudioBackend::stop(int handle) {
    playing_.erase(handle);
    calls_.push_back({"stop", "", handle, false, 0.0f});
}

void SilentAudioBackend::setVolume(int handle, float volume) {
    calls_.push_back({"volume", "", handle, false, volume});
}

void SilentAudioBackend::pauseAll() {
    paused_ = true;
    calls_.push_back({"pauseAll", "", 0, false, 0.0f});
}

void SilentAudioBackend::resumeAll() {
    paused_ = false;
    calls_.push_back({"resumeAll", "", 0, false, 0.0f});
}

void SilentAudioBackend::stopAll() {
    playing_.clear();
    calls_.push_back({"stopAll", "", 0, false, 0.0f});
}

void SilentAudioBackend::preload(const std::string& path) {
    calls_.push_back({"preload", path, 0, false, 0.0f});
}

bool SilentAudioBackend::isPlaying(int handle) const {
    return playing_.count(handle) > 0;
}

}  // namespace engine
