#pragma once

#include <atomic>
#include <cstdint>
#include <functional>

// The ad mediation service: the interstitial gate (minimum level, the free first one of a run,
// the cool-down since the last one let through, the connection), the continuation parked while an
// interstitial shows, the banner, the four special ad locations and the host's video-widget flag.
//
// Locations by index: 0 "MAP", 1 "LEVEL_CLEAR", 2 "LEVEL_START", 3 "LEVEL_FAIL"; their ad type is
// always "banner". Settings key "last_interstitial_show_time" (int, wall-clock second the host
// last reported an interstitial, default 0).
//
// Ownership: a process-wide singleton created on first use (safely from any thread), never
// destroyed by the game. Threading: game thread, except the video-widget flag (atomic).
class MediationManager {
public:
    static constexpr int kLocationCount = 4;
    static constexpr const char* AD_TYPE_BANNER_NAME = "banner";

    static MediationManager* getInstance();
    // Forgets the singleton, the parked continuation and the run's gate state (tests).
    static void destroyInstance();

    // The interstitial gate: below the remote minimum level, or when the rules refuse one (not the
    // first of the run and the cool-down not passed since the last one let through, or no
    // connection), `callback` runs at once; otherwise it waits until the host reports the ad
    // closed. `force` changes nothing. `layer` is the requesting screen's ELayersType; `isExit`
    // asks for the exit interstitial.
    void showFullScreenAdPopup(std::function<void()> callback, bool force, int layer, bool isExit);
    // Parks `callback` (dropping any parked one unrun) and asks the host for the interstitial.
    void showInterstitial(std::function<void()> callback, bool isExit);
    // The host reported the interstitial closed: the parked continuation runs unless the level
    // scene (layer 3) or the map (layers 3 and 7) that asked has gone. An exception it throws is
    // caught and logged.
    void CheckAdStatusFinished();
    // Whether the wall-clock seconds since "last_interstitial_show_time" exceed the remote
    // cool-down (strictly).
    bool hasCoolDownTimeFromLastInterstitialPassed() const;
    // "last_interstitial_show_time" := now.
    void updateLastInterstitialTime();

    void showBanner();
    void hideBanner();
    // The banner's height in pixels, 0 without a banner; the flag does not change the answer.
    int getBannerHeight(bool withSafeArea) const;

    // Special ad locations; an index outside 0..3 is logged and asks nothing.
    bool getIfSpecificAdLocationIsActive(int location) const;
    bool getIfHasFillForSpecificAdLocation(int location) const;
    void createSpecificAd(int location, int x, int y, int width, int height, bool visible);
    void changeVisibilityToSpecificAd(int location, bool visible);
    void changeVisibiltyToAllSpecialLocationAds(bool visible);

    // The host's video-widget flag, written by the host's thread.
    bool isShowingVideoWidget() const { return videoWidgetShowing_.load(); }
    static void setShowingVideoWidget(bool showing) { videoWidgetShowing_.store(showing); }

    void showMediationTest();
    void MoreGamesClicked();
    // The remote minimum-level cool-down, asked once it is known (0 or more).
    int getMinLevelCooldownInt();
    bool canShowInterstitialByLevelCoolDown() const { return true; }

private:
    MediationManager() = default;

    static const char* locationName(int location);

    int pendingLayer_ = 0;
    int minLevelCooldown_ = -1;
    bool allowedThisRun_ = false;
    int64_t lastAllowedSecond_ = 0;
    std::function<void()> callback_;

    static std::atomic<bool> videoWidgetShowing_;
};
