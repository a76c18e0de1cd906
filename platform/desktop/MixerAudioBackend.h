#pragma once

#include <SDL_mixer.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

// Plays sounds (.ogg, and anything else SDL_mixer decodes) on the desktop's audio device.
// Every start gets its own handle; a handle stays valid until its sound ends, is stopped, or
// its channel is taken by a newer sound.
class MixerAudioBackend : public engine::AudioBackend {
  public:
    // Null, with one log line saying why, when no audio device opens. Needs SDL's audio
    // subsystem to be initialised.
    static std::unique_ptr<MixerAudioBackend> create();
    ~MixerAudioBackend() override;
    MixerAudioBackend(const MixerAudioBackend&) = delete;
    MixerAudioBackend& operator=(const MixerAudioBackend&) = delete;

    int play(const std::string& path, bool loop, float volume) override;
    void stop(int handle) override;
    void setVolume(int handle, float volume) override;
    void pauseAll() override;
    void resumeAll() override;
    void stopAll() override;
    void preload(const std::string& path) override;
    bool isPlaying(int handle) const override;

    // Sounds played at once; a start beyond that takes no channel and is refused.
    static constexpr int kChannels = 32;

  private:
    MixerAudioBackend() = default;
    Mix_Chunk* load(const std::string& path);
    // The channel playing `handle`, or -1.
    int channelOf(int handle) const;

    std::map<std::string, Mix_Chunk*> chunks_;
    // Failed files are said once, not at every start.
    std::map<std::string, bool> failed_;
    std::vector<int> channelHandles_ = std::vector<int>(kChannels, 0);
    int nextHandle_ = 1;
    bool paused_ = false;
};
