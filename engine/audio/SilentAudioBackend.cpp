/*
 * Stands in for a sound device by logging calls and keeping a set of handles that count as
 * playing. Pausing only changes a flag, so a paused loop still counts as playing.
 */
#include "engine/audio/SilentAudioBackend.h"

namespace engine {

void SilentAudioBackend::record(Call call) {
    // Trim by halves so that recording stays cheap on average.
    if (calls_.size() >= kMaxRecordedCalls) {
        // The oldest half goes first, so the log keeps the recent calls in order but positions in
        // it shift.
        calls_.erase(calls_.begin(), calls_.begin() + kMaxRecordedCalls / 2);
    }
    calls_.push_back(std::move(call));
}

int SilentAudioBackend::play(const std::string& path, bool loop, float volume) {
    int handle = nextHandle_++;
    // Only loops enter the set: a one-shot sound gets a valid handle yet is reported as not
    // playing straight away.
    if (loop)
        playing_.insert(handle);
    record({"play", path, handle, loop, volume});
    return handle;
}

void SilentAudioBackend::stop(int handle) {
    playing_.erase(handle);
    record({"stop", "", handle, false, 0.0f});
}

void SilentAudioBackend::setVolume(int handle, float volume) {
    record({"volume", "", handle, false, volume});
}

void SilentAudioBackend::pauseAll() {
    paused_ = true;
    record({"pauseAll", "", 0, false, 0.0f});
}

void SilentAudioBackend::resumeAll() {
    paused_ = false;
    record({"resumeAll", "", 0, false, 0.0f});
}

void SilentAudioBackend::stopAll() {
    playing_.clear();
    record({"stopAll", "", 0, false, 0.0f});
}

void SilentAudioBackend::preload(const std::string& path) {
    record({"preload", path, 0, false, 0.0f});
}

bool SilentAudioBackend::isPlaying(int handle) const {
    return playing_.count(handle) > 0;
}

}  // namespace engine
