#pragma once

#include <functional>

// The ad mediation service: interstitials with their level and cool-down rules, the banner and
// the special ad locations.
//
// This body shows no interstitial and asks the host only for the banner height; the rules are
// added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class MediationManager {
public:
    static MediationManager* getInstance();

    // Runs `callback` once the interstitial has closed, or at once when none is shown (this body
    // never shows one). `layer` is the requesting screen's popup-layer type; `isExit` asks for the
    // exit interstitial.
    void showFullScreenAdPopup(std::function<void()> callback, bool force, int layer, bool isExit);
    // The banner's height in pixels, 0 without a banner (the host's "getBannerHeight"); the flag
    // does not change the answer.
    int getBannerHeight(bool withSafeArea) const;

private:
    MediationManager() = default;
};
