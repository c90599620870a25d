#pragma once

#include <string>

// The static methods of the Android host application that the application shell, the board, the
// rules, the popups, the level scene, the boosts and the map call, one function each, named after
// the host method. Each reaches the host through host::JniCall with the host's class path, method
// name and JNI signature; a void call returns at once and nothing waits for the host to act on it.
// When the host has no such method the answer is its neutral value (0, false, "").
// Game thread only.
class HostInterface {
public:
    // --- plinvaro/zirir/main/PlinvaroOriginal ----------------------------------------------
    // The app's data directory.
    static std::string getDataDirPath();

    // --- plinvaro/zirir/tools/NativeSound: the host's sound-effect player -----------------
    // `file` is the effect's asset name ("sounds_ogg/pop1.ogg").
    static void playSoundEffect(const std::string& file, bool loop);
    static void stopSoundEffect(const std::string& file);
    static void stopAllEffects();
    static void pauseAllEffects();
    static void resumeAllEffects();

    // --- com/quorvix/global_module/Logger: the host's log ----------------------------------
    // One tagged line; both texts are passed as they are, never as a format.
    static void logmsgJni(const std::string& tag, const std::string& message);
    static void setJavaLogFlagEnable(bool enabled);

    // --- plinvaro/zirir/tools/RateUsController ---------------------------------------------
    // Opens the platform's rating dialog; the host answers with the rate-us finished callback.
    static void nativeRateUsInit(bool flag);

    // --- plinvaro/zirir/outsource/notifications/Notifications ------------------------------
    // Days named by the welcome-back notification the app was opened from; 0 when none.
    static int getIsFromWelcomeBackNotification();

    // --- com/quorvix/monetization/ads/AdsCppManager ----------------------------------------
    static void setUseNonPersonalizedAds(bool nonPersonalized);

    // --- com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge: remote values ---
    static int getVidVideoPerLevel();
    static int getGdprPopupsQuantity();
    static int getSessionsQuantityBeforeRepeatingGdprPopup();
    static int getVideoQuantityBeforeRepeatingGdprPopup();
    static int getRateUsWinLevelFromRemoteConfig();
    static int getLoosesBeforeEase();
    static int getUndoFeatureAmount();
    static int getSuperBoostMinActiveLevel();
    static int getSuperBoostMaxStep();
    static int getSuperBoostMaxTimesUsedPerLevel();
    // The video count of bucket step `step` (1, 2 or 3: "getBucketVid1" .. "getBucketVid3");
    // any other step is logged and answers 0 without asking the host.
    static int getBucketVid(int step);
    static bool getRateUsPopupFromRemoteConfig();
    static bool isEaseMechanismActive();
    static bool isEaseMechanismBestColor();
    static bool isEaseMechanismColorsDecreasing();
    static bool getCanShowNonTargetedAds();
    static bool getIsSuperBoosterEnabled();
    static bool getIsSuperBoosterV2Enabled();
};
