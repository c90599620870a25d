#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// A sound output the AudioEngine drives: one music stream and a set of effect voices, mixed
// together. Sounds are identified by a key (the engine passes the resolved file path) and handed
// over once as the file's bytes, OGG or WAV, with a load call before they are played. Game thread.
class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // --- Music -----------------------------------------------------------------------------
    virtual bool isMusicLoaded(const std::string& key) const = 0;
    // Keeps `bytes` under `key` for playing; false (logged) when they cannot be decoded.
    virtual bool loadMusic(const std::string& key, std::vector<uint8_t> bytes) = 0;
    // Replaces any music on with `key` (already loaded) from its start, once or looping.
    virtual void playMusic(const std::string& key, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void pauseMusic() = 0;
    virtual void resumeMusic() = 0;
    // Started, and neither stopped, paused nor run to its end.
    virtual bool isMusicPlaying() const = 0;
    // 0 (silent) .. 1 (full).
    virtual void setMusicVolume(float volume) = 0;

    // --- Effects ---------------------------------------------------------------------------
    virtual bool isEffectLoaded(const std::string& key) const = 0;
    // As loadMusic, for an effect.
    virtual bool loadEffect(const std::string& key, std::vector<uint8_t> bytes) = 0;
    // Starts a voice of `key` (already loaded). Pitch is a rate factor (1 = as recorded), pan
    // -1 (left) .. 1 (right), gain 0..1. Returns the voice id (> 0), or 0 when nothing plays.
    virtual unsigned playEffect(const std::string& key, bool loop, float pitch, float pan, float gain) = 0;
    // Stopping a voice that has ended or was never started does nothing.
    virtual void stopEffect(unsigned id) = 0;
    // Stops every voice of `key`.
    virtual void stopEffects(const std::string& key) = 0;
    virtual void stopAllEffects() = 0;
    // Pauses or resumes the voices on now; voices started later play.
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
};

}  // namespace eng
