#pragma once

#include <string>
#include <unordered_set>

#include "engine/base/Ref.h"

// The one way the game plays sound: effects through the host's native sound player, music
// through the engine's audio engine. Effects play only while sound is on (SharedMembers'
// "isSound"); in the puzzle map (game mode 0) and in Revovo Razuv (mode 2) each effect plays at
// most once in each 0.2 s window, so a burst of equal events sounds once. Callers check the music
// switch themselves before starting music.
//
// Ownership: one process-wide instance made on first use and kept for the run.
// Threading: game thread only.
class BaseMediaPlayer : public eng::Ref {
public:
    // Made on first use. Its window timer (every 0.2 s) is scheduled with the director's
    // scheduler whenever it is not, so it survives a scheduler that was cleared.
    static BaseMediaPlayer* getInstance();
    // Unschedules and drops the instance (tests).
    static void destroyInstance();

    // `file` is the effect's asset name; null plays nothing.
    virtual void playSoundEffect(const char* file, bool loop);
    virtual void stopSoundEffect(const char* file);
    virtual void stopAllEffects();
    virtual void pauseAllEffects();
    virtual void resumeAllEffects();

    // The current music file resumes; any other starts from its beginning and becomes current.
    virtual void playMusic(std::string file, bool loop);
    // Pauses: the file stays current, so playing it again resumes it.
    virtual void stopMusic();
    virtual void pauseMusic();
    virtual void resumeMusic();
    virtual bool isBackgroundMusicPlaying();

    // Empties the window of effects played.
    void update(float dt);

protected:
    BaseMediaPlayer() = default;

private:
    static BaseMediaPlayer* instance;

    void scheduleWindow();

    std::string currentMusic_;
    // Effects played in the current window.
    std::unordered_set<std::string> played_;
};
