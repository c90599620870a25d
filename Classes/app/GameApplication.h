#pragma once

#include "engine/director/Application.h"

// The game's application object: what the engine calls when the game starts, goes to the
// background and comes back.
//
// Ownership: exactly one, made and owned by the library entry (LibraryEntry) for the whole run.
// Threading: every handler runs on the game thread.
class GameApplication : public eng::Application {
public:
    // Seeds rand() with the clock's whole seconds (eng::Clock).
    GameApplication();
    ~GameApplication() override;

    // Brings up the services in their fixed order and runs the splash scene. Always true.
    bool applicationDidFinishLaunching() override;
    // Marks the start of play, drops unused textures, stops drawing and pauses the music.
    void applicationDidEnterBackground() override;
    // Pays a pending share reward, then (with a scene running) counts the time away as played,
    // settles a return from the rating page, restarts drawing and music and, on the map, may show
    // the cross-promotion carousel.
    void applicationWillEnterForeground() override;

    // The host bridge never calls these two: only the background and foreground handlers above
    // are reached. Resigning pauses the music; becoming active resumes it when music is on.
    virtual void applicationWillResignActive();
    virtual void applicationDidBecomeActive();

    // A level to start in place of the splash (1 and up; 0, the default, runs the splash): the
    // start-up then reads the level sets and stored results, preloads the level scene and runs
    // level N of the puzzle map (past the set's end its last level, logged).
    void setStartLevel(int level) { startLevel_ = level; }

    // Seconds after coming back at which the time away is added to the played time.
    static constexpr float kPlayedTimeDelay = 0.5f;
    // A return from the rating page within this many seconds of pressing rate means the player
    // did not rate.
    static constexpr long long kRateReturnSeconds = 10;

private:
    // Pays the share reward the host reported, once the map is showing with its share button.
    void handleShareStatus();
    // Clears "rated" when the player came back from the rating page too soon to have rated.
    void handleRateUsReturn();
    // On the map (not the first time after start-up): rebuilds the loading screen's state and
    // asks the cross-promotion service for its carousel.
    void handleMapForeground();
    // The level scene of the start level as the first scene.
    void runStartLevel();

    int startLevel_ = 0;
};
