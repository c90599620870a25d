#pragma once

#include <set>
#include <string>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Plays nothing and records what was asked, for tests and headless runs: the loaded keys, the
// music on and its state, and the effect voices sounding. With no clock it never ends a sound by
// itself: music plays until stopped, and a voice sounds until stopped or, when not looping, until
// the voices are full and a new one takes the oldest non-looping one's place. It accepts the bytes
// a real mixer would (an OGG or a RIFF/WAVE header) so bad files fail here too. Game thread.
class SilentBackend : public AudioBackend {
public:
    // As many voices as the desktop mixer has channels.
    static constexpr size_t kVoices = 32;

    struct Voice {
        unsigned id = 0;
        std::string key;
        bool loop = false;
        float pitch = 1.f;
        float pan = 0.f;
        float gain = 1.f;
        bool paused = false;
    };

    // The key of the music on (paused or not), "" when none.
    const std::string& getMusic() const { return music_; }
    bool isMusicLooping() const { return musicLoops_; }
    bool isMusicPaused() const { return musicPaused_; }
    float getMusicVolume() const { return musicVolume_; }
    // Oldest first.
    const std::vector<Voice>& getVoices() const { return voices_; }

    bool isMusicLoaded(const std::string& key) const override { return loadedMusic_.count(key) != 0; }
    bool loadMusic(const std::string& key, std::vector<uint8_t> bytes) override;
    void playMusic(const std::string& key, bool loop) override;
    void stopMusic() override;
    void pauseMusic() override;
    void resumeMusic() override;
    bool isMusicPlaying() const override { return !music_.empty() && !musicPaused_; }
    void setMusicVolume(float volume) override { musicVolume_ = volume; }

    bool isEffectLoaded(const std::string& key) const override { return loadedEffects_.count(key) != 0; }
    bool loadEffect(const std::string& key, std::vector<uint8_t> bytes) override;
    unsigned playEffect(const std::string& key, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned id) override;
    void stopEffects(const std::string& key) override;
    void stopAllEffects() override { voices_.clear(); }
    void pauseAllEffects() override;
    void resumeAllEffects() override;

private:
    // An OGG stream or a RIFF/WAVE file, by its first bytes; logs when not.
    static bool looksDecodable(const std::string& key, const std::vector<uint8_t>& bytes);

    std::set<std::string> loadedMusic_;
    std::set<std::string> loadedEffects_;
    std::string music_;
    bool musicLoops_ = false;
    bool musicPaused_ = false;
    float musicVolume_ = 1.f;
    std::vector<Voice> voices_;
    unsigned nextId_ = 1;
};

}  // namespace eng
