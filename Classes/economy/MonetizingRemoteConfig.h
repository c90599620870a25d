#pragma once

// The monetization values of the remote configuration, each one static method of the host's
// remote-configuration bridge; most are asked once and kept for the run.
//
// This body serves the values that the application shell, the loading screen and the puzzle
// members read; the others are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class MonetizingRemoteConfig {
public:
    static MonetizingRemoteConfig* getInstance();
    // Forgets the singleton and its kept answers (tests; the game never calls it).
    static void destroyInstance();

    // Seconds between interstitials; asked once.
    int getInterstitialCoolDown();
    // Asked on every call.
    bool shouldShowInterstitialOnExit() const;
    // The share button's switch and its reward in coins; asked once each.
    bool isShareButtonActiveRC();
    int getNumberOfCoinsToRewardShareRC();
    // The escalating out-of-moves offer ("isConsecutiveOOMActive"), only in the puzzle mode, and
    // its video variant ("isConsecutiveOOMForCpiActive"), only while the offer is on; asked once.
    bool isConsecutiveOutOfMovesActiveFromRemoteConfig();
    bool isConsecutiveOOMForCpiActive();

private:
    MonetizingRemoteConfig() = default;

    // -1 until the host was asked.
    int interstitialCoolDown_ = -1;
    int shareButtonActive_ = -1;
    int shareReward_ = -1;
    int consecutiveOom_ = -1;
    int consecutiveOomForCpi_ = -1;
};
