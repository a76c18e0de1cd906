/*
 * Stands between the game and a replaceable sound backend, resolving file names and limiting
 * arguments before passing calls on. A backend is present from construction onwards, so the
 * methods use it without a null check. Handles come from the backend that was current when play
 * was called.
 */
#include "engine/audio/AudioEngine.h"

#include <algorithm>

#include "engine/audio/SilentAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/io/FileUtils.h"

namespace engine {

AudioEngine& AudioEngine::getInstance() {
    static AudioEngine instance;
    return instance;
}

AudioEngine::AudioEngine() : backend_(std::make_unique<SilentAudioBackend>()) {}

void AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    // Null is replaced here, which keeps backend_ non-null. The new backend is not initialised by
    // this call; init has to be called for it.
    backend_ = backend ? std::move(backend) : std::make_unique<SilentAudioBackend>();
}

bool AudioEngine::init() {
    return backend_->init();
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (path.empty()) {
        logf("audio: %s not found", file.c_str());
        return 0;
    }
    // Backends expect a volume in [0, 1], so 1.5 is passed on as 1.
    return backend_->play(path, loop, std::clamp(volume, 0.0f, 1.0f));
}

void AudioEngine::stop(int handle) {
    // Handle 0 is what play returns for a missing file, so callers may pass that result back
    // without checking it.
    if (handle > 0)
        backend_->stop(handle);
}

void AudioEngine::setVolume(int handle, float volume) {
    if (handle > 0)
        backend_->setVolume(handle, std::clamp(volume, 0.0f, 1.0f));
}

void AudioEngine::pauseAll() {
    backend_->pauseAll();
}
void AudioEngine::resumeAll() {
    backend_->resumeAll();
}
void AudioEngine::stopAll() {
    backend_->stopAll();
}

void AudioEngine::preload(const std::string& file) {
    std::string path = FileUtils::getInstance().fullPathForFilename(file);
    if (!path.empty())
        backend_->preload(path);
}

bool AudioEngine::isPlaying(int handle) const {
    return handle > 0 && backend_->isPlaying(handle);
}

}  // namespace engine
