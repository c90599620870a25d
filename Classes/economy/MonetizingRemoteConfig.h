#pragma once

#include <string>

// The monetization values of the remote configuration: each getter calls one static method of the
// host's remote-configuration bridge. Most keep the first answer for the run (a field or a static
// -1 until asked); the video-store values are kept in puzzle::SharedMembers' slots so the QA
// console can set them (-1, or the segment "NONE", until fetched); some are asked every time. A
// missing host method answers 0, false or ""; the interstitial minimum level (-1) and cool-down
// (90) look the method up themselves and use their own fallback.
//
// Ownership: a process-wide singleton created on first use, never destroyed by the game; its
// construction seeds the shared video-store slots. Threading: game thread only.
class MonetizingRemoteConfig {
public:
    static constexpr const char* kNoSegment = "NONE";
    static constexpr const char* kAllSegments = "ALL";
    static constexpr const char* kRvStoreTag = "Quorvix_rv_store";

    static MonetizingRemoteConfig* getInstance();
    // Forgets the singleton and every kept answer, the static ones included (tests).
    static void destroyInstance();

    // Interstitials.
    int getMinimumLevelToShowInterstitialFrom();
    int getInterstitialCoolDown();
    bool showInterAfterLevelFinishPop();
    bool shouldShowInterstitialOnExit() const;
    bool isInterstitialInactiveFireBase() const;
    int getSessionLimitInterstitialInactiveFireBase() const;

    // The video store.
    bool isRvStoreActiveFromRemoteConfig();
    // Upper case; "NONE" while the host has given none.
    std::string getSegmentToShowRvStore();
    int getMinLevelToShowRvStore();
    int getRvStoreBegginerVideoNum();
    int getRvStoreShooterVideoNum();
    int getRvStoreSuperVideoNum();

    // Out of moves: the consecutive offer holds only in the puzzle mode, its variant for acquired
    // users only while the offer holds.
    bool isConsecutiveOutOfMovesActiveFromRemoteConfig();
    bool isConsecutiveOOMForCpiActive();
    bool isOfflineGiftsFromRemoteConfig() const;

    // Weekly events on the map.
    bool isRevovoRazuvActiveInFB();
    bool isZavaviRiraActiveInFB();

    // Share button.
    bool isShareButtonActiveRC();
    int getShareButtonDailyLimitRC();
    int getNumberOfCoinsToRewardShareRC();
    // Opens the host's share sheet; a completed share comes back through the share callback.
    void shareButtonClicked() const;

    // The fireball video at level start.
    bool isShowRvOnStartGameActiveRM() const;
    int getNoOfTimesToShowRVonStartEachSession() const;
    int getMinLevelToShowRVonStartEachSession() const;
    // All five conditions are asked every time: the switch, the run's count below the limit, a
    // video ready, a connection, the greatest level at the minimum.
    bool shouldShowRvOnStartGameActiveRM();
    bool hasReachedLimitInThisSession() const;

    // Values nothing in the game reads.
    bool natievAdsRemoteConfigValueEnabled() const;
    int getSessionsQuantityBeforeRepeatingGdprPopup();
    int getGdprPopupsQuantity();
    int getVideoQuantityBeforeRepeatingGdprPopup();
    bool getCanShowNonTargetedAds() const;

private:
    MonetizingRemoteConfig();

    // The getter of one shared video-store slot; `what` names it in the log lines.
    int sharedSlot(int& slot, const char* method, const char* what);

    int afterLevelInterstitial_ = -1;
    int revovoRazuvActive_ = -1;
    int zavaviRiraActive_ = -1;
    int shareButtonActive_ = -1;
    int shareDailyLimit_ = -1;
    int shareReward_ = -1;
    int consecutiveOom_ = -1;
    int consecutiveOomForCpi_ = -1;
};
