#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"

namespace eng {

// Background music and sound effects by file name. Names resolve through FileUtils (search paths,
// then the asset root) and are read with it, so packaged files play from memory; each file is read
// and decoded once, at preload or first play. A missing or undecodable file logs a line and plays
// nothing. Drives one AudioBackend: the silent one until useBackend() installs another.
// Singleton, game thread.
class AudioEngine {
public:
    static AudioEngine* getInstance();
    // Deletes the instance and its back end (tests, shutdown).
    static void destroyInstance();

    // Takes `backend` over (null installs a SilentBackend); the old back end and whatever it
    // played are dropped. Call once at start-up; the music volume carries over.
    void useBackend(std::unique_ptr<AudioBackend> backend);
    // Owned by the engine; never null.
    AudioBackend* getBackend() const { return backend_.get(); }

    // --- Background music: one stream -------------------------------------------------------
    void preloadBackgroundMusic(const std::string& file);
    // Replaces any music on. Nothing plays when the file cannot be loaded.
    void playBackgroundMusic(const std::string& file, bool loop = false);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    // 0..1, clamped.
    void setBackgroundMusicVolume(float volume);
    float getBackgroundMusicVolume() const { return musicVolume_; }

    // --- Effects: any number of voices --------------------------------------------------------
    void preloadEffect(const std::string& file);
    // Pitch is a rate factor, pan -1 (left) .. 1 (right), gain 0..1. Returns the voice id, 0 when
    // nothing plays.
    unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.f, float pan = 0.f,
                        float gain = 1.f);
    void stopEffect(unsigned id);
    // Stops every voice playing `file`.
    void stopEffectsByFile(const std::string& file);
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();

private:
    using IsLoaded = bool (AudioBackend::*)(const std::string&) const;
    using Load = bool (AudioBackend::*)(const std::string&, std::vector<uint8_t>);

    AudioEngine();
    // The back end's key for `file` once loaded, or "" (logged) when it cannot be read or decoded.
    std::string load(const std::string& file, IsLoaded isLoaded, Load loadBytes);
    std::string loadMusic(const std::string& file);
    std::string loadEffect(const std::string& file);

    std::unique_ptr<AudioBackend> backend_;
    float musicVolume_ = 1.f;
};

}  // namespace eng
