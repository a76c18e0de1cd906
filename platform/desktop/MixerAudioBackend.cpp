/*
 * Plays sound files through SDL_mixer, handing out a number for each sound started. Files are
 * decoded once into chunks_ and kept until the destructor. A handle stays valid only while
 * channelHandles_ still holds it for some channel, so calls with an old handle find no channel and
 * do nothing.
 */
#include "platform/desktop/MixerAudioBackend.h"

#include <cmath>

#include "engine/core/Log.h"

namespace {

// Clamps to 0..1 before scaling to the mixer's range of 0 to 128: 0.5 gives 64, 1.7 gives 128.
int mixerVolume(float volume) {
    return static_cast<int>(std::lround(std::fmin(std::fmax(volume, 0.0f), 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

// Returns null when the decoder or the device is missing, undoing Mix_Init in the second case.
std::unique_ptr<MixerAudioBackend> MixerAudioBackend::create() {
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        engine::logf("audio: no .ogg decoder (%s), sounds are silent", Mix_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        engine::logf("audio: no audio device (%s), sounds are silent", Mix_GetError());
        Mix_Quit();
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    engine::logf("audio: playing through %s", SDL_GetCurrentAudioDriver());
    return std::unique_ptr<MixerAudioBackend>(new MixerAudioBackend());
}

MixerAudioBackend::~MixerAudioBackend() {
    // Playing channels still point into the chunks, so they are halted before the chunks are
    // freed, and the device is closed last.
    Mix_HaltChannel(-1);
    for (auto& entry : chunks_)
        Mix_FreeChunk(entry.second);
    Mix_CloseAudio();
    Mix_Quit();
}

Mix_Chunk* MixerAudioBackend::load(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end())
        return it->second;
    if (failed_.count(path))
        return nullptr;
    // The file is opened and closed here: on some undecodable files SDL_mixer does not close
    // a file it was asked to.
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    Mix_Chunk* chunk = file ? Mix_LoadWAV_RW(file, 0) : nullptr;
    if (file)
        SDL_RWclose(file);
    if (!chunk) {
        engine::logf("audio: cannot load %s: %s", path.c_str(), Mix_GetError());
        // Remembered so that a bad file is tried and logged once, not at every play.
        failed_[path] = true;
        return nullptr;
    }
    chunks_.emplace(path, chunk);
    return chunk;
}

// Returns 0 when nothing was started, which the other methods take as no sound.
int MixerAudioBackend::play(const std::string& path, bool loop, float volume) {
    Mix_Chunk* chunk = load(path);
    if (!chunk)
        return 0;
    // Channel -1 asks for any free one, and the call fails when all are busy; a loop count of -1
    // repeats without end.
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return 0;
    Mix_Volume(channel, mixerVolume(volume));
    // A sound started while everything is paused waits with the rest.
    if (paused_)
        Mix_Pause(channel);
    int handle = nextHandle_++;
    // Overwrites the handle of the sound that used this channel before, so a late stop for that
    // one cannot cut off the new one.
    channelHandles_[channel] = handle;
    return handle;
}

int MixerAudioBackend::channelOf(int handle) const {
    // 0 marks a channel without a handle, so it must not be looked up.
    if (handle <= 0)
        return -1;
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channelHandles_[channel] == handle)
            return channel;
    }
    return -1;
}

void MixerAudioBackend::stop(int handle) {
    int channel = channelOf(handle);
    if (channel < 0)
        return;
    Mix_HaltChannel(channel);
    channelHandles_[channel] = 0;
}

void MixerAudioBackend::setVolume(int handle, float volume) {
    int channel = channelOf(handle);
    if (channel >= 0)
        Mix_Volume(channel, mixerVolume(volume));
}

void MixerAudioBackend::pauseAll() {
    paused_ = true;
    Mix_Pause(-1);
}

void MixerAudioBackend::resumeAll() {
    paused_ = false;
    Mix_Resume(-1);
}

// Leaves paused_ as it is: sounds started after this during a pause still wait for resumeAll.
void MixerAudioBackend::stopAll() {
    Mix_HaltChannel(-1);
    channelHandles_.assign(kChannels, 0);
}

// Decodes ahead of time, so that the first play finds the chunk ready.
void MixerAudioBackend::preload(const std::string& path) {
    load(path);
}

bool MixerAudioBackend::isPlaying(int handle) const {
    int channel = channelOf(handle);
    // A paused sound still counts: it goes on when everything resumes.
    return channel >= 0 && Mix_Playing(channel) != 0;
}
