#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace eng {

// The desktop's sound: SDL_mixer on the default audio device, 44.1 kHz stereo, one music stream
// and kChannels effect channels. Effects are decoded whole at load; music stays as the file's bytes
// and is decoded while it plays. Pitch is not supported (voices play as recorded). Only one may be
// open at a time: it owns SDL's audio subsystem while it lives. Game thread.
class SdlMixerBackend : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the device and the mixer; null, with a logged line, when either cannot be opened or
    // one is open already.
    static std::unique_ptr<SdlMixerBackend> open();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    bool isMusicLoaded(const std::string& key) const override { return music_.count(key) != 0; }
    bool loadMusic(const std::string& key, std::vector<uint8_t> bytes) override;
    void playMusic(const std::string& key, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override;
    void setMusicVolume(float volume) override;

    bool isEffectLoaded(const std::string& key) const override { return effects_.count(key) != 0; }
    bool loadEffect(const std::string& key, std::vector<uint8_t> bytes) override;
    unsigned playEffect(const std::string& key, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopEffects(const std::string& key) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    // A music stream reads its file's bytes while it plays, so they live together.
    struct Music {
        std::vector<uint8_t> bytes;
        _Mix_Music* stream = nullptr;
        ~Music();
    };
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const;
    };
    // What a channel was last started with; a channel is reused once its voice ends.
    struct Channel {
        unsigned id = 0;
        std::string key;
    };

    SdlMixerBackend();
    // The channel still playing voice `id`, or -1.
    int channelOf(unsigned id) const;

    std::unordered_map<std::string, std::unique_ptr<Music>> music_;
    std::unordered_map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> effects_;
    std::vector<Channel> channels_;
    unsigned nextId_ = 1;
};

}  // namespace eng
