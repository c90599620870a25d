/*
 * Builds the table of static host methods with the desktop's answer or action for each. Entries
 * are written in a compact form: m() takes a fixed answer, act() takes an action, and both expand
 * the short signature through jni(). build() lists the entries by class, and hostMethods() runs it
 * once and hands out the same table from then on. The table only describes the actions and carries
 * none of them out.
 */
#include "host/substitute/HostMethods.h"

namespace host {
namespace {

// Class paths are in JNI's slash form, without the leading L and closing semicolon that a class
// has inside a signature. Each path is kept in one constant, so all entries of a class share the
// same spelling. The text is copied into HostMethod::className, so a changed constant changes
// every entry that uses it.
const char* const kMain = "plinvaro/zirir/main/PlinvaroOriginal";
const char* const kSound = "plinvaro/zirir/tools/NativeSound";
const char* const kLogger = "com/quorvix/global_module/Logger";
const char* const kRateUs = "plinvaro/zirir/tools/RateUsController";
const char* const kNotifications = "plinvaro/zirir/outsource/notifications/Notifications";
const char* const kAds = "com/quorvix/monetization/ads/AdsCppManager";
const char* const kVideos = "com/quorvix/monetization/ads/VideoAds";
// A separate class path from the one above, although both end in VideoAds: Show is listed under
// the other and Hide under this one. The two must not be merged, as each entry carries the full
// path.
const char* const kOldVideos = "plinvaro/zirir/ads/VideoAds";
const char* const kPurchases = "plinvaro/zirir/outsource/InAppPurchases";
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
const char* const kAnalytics = "plinvaro/zirir/analytics/FireBaseAnalytics";
const char* const kInfoblock = "plinvaro/zirir/tools/Infoblock";
const char* const kAttribution = "plinvaro/zirir/analytics/AppsFlyerAnalytics";
const char* const kFacebook = "plinvaro/zirir/outsource/Facebook";
const char* const kGameCenter = "plinvaro/zirir/outsource/gamecenter/GameCenter";
const char* const kPlayServices = "plinvaro/zirir/outsource/gamecenter/GooglePlayServices";
const char* const kCrossPromotion = "com/quorvix/crosspromotion/CrossPromotionBridge";
const char* const kEmail = "plinvaro/zirir/outsource/SendEmail";

// Signatures are written with S for java.lang.String.
std::string jni(const char* shortSignature) {
    // The text is copied character by character, with only S expanded: "(SZ)V" becomes
    // "(Ljava/lang/String;Z)V", and "()S" becomes "()Ljava/lang/String;". Parentheses, primitive
    // codes and written-out class types pass through unchanged. Nothing is validated here, so a
    // mistyped short signature ends up in the table as it stands.
    std::string out;
    for (const char* c = shortSignature; *c; ++c) {
        // Every capital S is replaced, wherever it stands. A class path written out in a short
        // signature must therefore contain no capital S, or a string type would be spliced into
        // the middle of its name. JNI's own code for short is also S, so a short parameter or
        // result cannot be expressed in this notation.
        if (*c == 'S') {
            out += "Ljava/lang/String;";
        } else {
            out += *c;
        }
    }
    return out;
}

HostMethod m(const char* cls, const char* method, const char* signature, HostValue desktop = {},
             DesktopAction action = DesktopAction::None) {
    // The values follow the member order of HostMethod. Class, method and signature are all
    // strings there, so swapping two of them would still compile. `desktop` was taken by value and
    // is moved on, which spares a second copy of a text answer.
    return HostMethod{cls, method, jni(signature), std::move(desktop), action};
}

// Makes an entry whose behaviour lies in its action; the answer is left empty. This also holds for
// entries that return something: getDataDirPath and getIfNewUser have no value in the table,
// because the data directory and the new-user state are known only at run time.
HostMethod act(const char* cls, const char* method, const char* signature, DesktopAction action) {
    return m(cls, method, signature, {}, action);
}

// Makes a fresh table on each call, expanding every signature and copying the entries from the
// initializer list into the vector. That is too much work to repeat per host call, so
// hostMethods() keeps the result.
std::vector<HostMethod> build() {
    using A = DesktopAction;
    // One text feeds three answers, so they cannot drift apart: the version name of the main
    // activity, the same method of the infoblock class, and the longer "Version 0.1.0 (desktop)".
    // The version code beside it is a separate number and has to be changed by hand.
    const std::string version = "0.1.0";
    // A method name alone does not identify an entry. ShareOnFacebook appears twice, with six
    // texts and no result and with five texts and a boolean, while setJavaLogFlagEnable and
    // getCurrentAppVersionName each appear under two classes. Class, method and signature together
    // tell the entries apart, so a new overload needs its own line. Answers are written as
    // int32_t, double, bool or std::string to match the result codes I, D, Z and S.
    return {
        // The main activity.
        act(kMain, "getDataDirPath", "()S", A::DataDirectory),
        act(kMain, "getIfNewUser", "()Z", A::NewUser),
        m(kMain, "crashlyticsLog", "(S)V"),
        m(kMain, "getCurrentAppVersionCode", "()I", int32_t{1}),
        m(kMain, "getCurrentAppVersionName", "()S", version),
        m(kMain, "getPriceMultiplier", "()D", 1.0),
        m(kMain, "getUserCountry", "()S", std::string("US")),
        act(kMain, "shareButtonClicked", "()V", A::ShareSheet),
        m(kMain, "getBannerId", "()S", std::string("test")),
        m(kMain, "getRewardedVideoId", "()S", std::string("test")),
        m(kMain, "getInterstitialId", "()S", std::string("test")),
        m(kMain, "clearCache", "()V"),
        m(kMain, "getAppId", "()S"),
        m(kMain, "setJavaLogFlagEnable", "(Z)V"),
        m(kMain, "submitScore", "(I)V"),
        m(kMain, "getIfFromUpdateWithDateLimit", "(III)Z"),
        m(kMain, "getDeviceName", "()S"),
        // Sound effects.
        act(kSound, "playSoundEffect", "(SZ)V", A::PlaySound),
        act(kSound, "stopSoundEffect", "(S)V", A::StopSound),
        act(kSound, "stopAllEffects", "()V", A::StopAllSounds),
        act(kSound, "pauseAllEffects", "()V", A::PauseAllSounds),
        act(kSound, "resumeAllEffects", "()V", A::ResumeAllSounds),
        // The host's logger.
        act(kLogger, "logmsgJni", "(SS)V", A::PrintLog),
        m(kLogger, "setJavaLogFlagEnable", "(Z)V"),
        // Rating.
        act(kRateUs, "nativeRateUsInit", "(Z)V", A::RateUsFinished),
        m(kRateUs, "rateUsClicked", "()V"),
        // Notifications.
        m(kNotifications, "getIsFromWelcomeBackNotification", "()I"),
        m(kNotifications, "getIfFromNotificationOnce", "()Z"),
        act(kNotifications, "ScheduleNotification", "(IIIISS)V", A::ScheduleNotice),
        act(kNotifications, "ClearNotifications", "(II)V", A::ClearNotices),
        act(kNotifications, "ClearAllNotifications", "()V", A::ClearAllNotices),
        // The ads manager.
        // A device counts its ads as non-personalised until the game says otherwise, so a video
        // that starts before any answer never uses personal data.
        m(kAds, "setUseNonPersonalizedAds", "(Z)V"),
        m(kAds, "setMobileAdsMute", "(Z)V"),
        m(kAds, "getBannerHeight", "()I"),
        act(kAds, "showFullScreenAdPopup", "()V", A::InterstitialFinished),
        act(kAds, "showExitFullScreenAdPopup", "()V", A::InterstitialFinished),
        m(kAds, "showAdPopup", "()V"),
        m(kAds, "removeAds", "()V"),
        m(kAds, "hasFillForInter", "()Z"),
        m(kAds, "getIfHasFillForSpecificAdLocation", "(SS)Z"),
        m(kAds, "createSpecificAd", "(SSIIII)V"),
        m(kAds, "changeVisibilityToSpecificAd", "(SSZ)V"),
        m(kAds, "startAdmobMediationTestMenu", "()V"),
        m(kAds, "setLocationToEEA", "(Z)V"),
        m(kAds, "moreGamesClicked", "()V"),
        // Rewarded videos.
        act(kVideos, "Show", "(S)V", A::VideoFinished),
        m(kOldVideos, "Hide", "()V"),
        // Purchases.
        act(kPurchases, "Buy", "(I)V", A::PurchaseCompleted),
        act(kPurchases, "RestorePurchases", "()V", A::RestoreCompleted),
        m(kPurchases, "GetLocalePrice", "(I)S", std::string("$0.99")),
        m(kPurchases, "GetCurrency", "()S", std::string("USD")),
        // Remote configuration.
        m(kRemote, "getVidVideoPerLevel", "()I"),
        m(kRemote, "getGdprPopupsQuantity", "()I"),
        m(kRemote, "getSessionsQuantityBeforeRepeatingGdprPopup", "()I"),
        m(kRemote, "getVideoQuantityBeforeRepeatingGdprPopup", "()I", int32_t{-1}),
        m(kRemote, "getRateUsWinLevelFromRemoteConfig", "()I"),
        m(kRemote, "getLoosesBeforeEase", "()I"),
        m(kRemote, "getUndoFeatureAmount", "()I", int32_t{-1}),
        m(kRemote, "getSuperBoostMinActiveLevel", "()I", int32_t{20}),
        m(kRemote, "getSuperBoostMaxStep", "()I", int32_t{5}),
        m(kRemote, "getSuperBoostMaxTimesUsedPerLevel", "()I", int32_t{2}),
        m(kRemote, "getBucketVid1", "()I", int32_t{1}),
        m(kRemote, "getBucketVid2", "()I", int32_t{2}),
        m(kRemote, "getBucketVid3", "()I", int32_t{3}),
        m(kRemote, "getRateUsPopupFromRemoteConfig", "()Z"),
        m(kRemote, "isEaseMechanismActive", "()Z"),
        m(kRemote, "isEaseMechanismBestColor", "()Z"),
        m(kRemote, "isEaseMechanismColorsDecreasing", "()Z"),
        m(kRemote, "getCanShowNonTargetedAds", "()Z", true),
        m(kRemote, "getIsSuperBoosterEnabled", "()Z"),
        m(kRemote, "getIsSuperBoosterV2Enabled", "()Z"),
        m(kRemote, "getMinimumLevelToShowInterstitialFrom", "()I"),
        m(kRemote, "getInterstitialCoolDown", "()I"),
        m(kRemote, "showInterAfterLevelFinishPop", "()Z"),
        m(kRemote, "shouldShowInterstitialOnExit", "()Z"),
        m(kRemote, "getInactiveUserInter", "()Z"),
        m(kRemote, "getInactiveUserInterSessionLimit", "()I"),
        m(kRemote, "getIfSpecificAdLocationIsActive", "(SS)Z"),
        m(kRemote, "isRvStoreActiveFromRemoteConfig", "()Z"),
        m(kRemote, "getSegmentToShowRvStore", "()S", std::string("ALL")),
        m(kRemote, "getMinLevelToShowRvStore", "()I"),
        m(kRemote, "getRvStoreBegginerVideoNum", "()I", int32_t{3}),
        m(kRemote, "getRvStoreShooterVideoNum", "()I", int32_t{3}),
        m(kRemote, "getRvStoreSuperVideoNum", "()I", int32_t{3}),
        m(kRemote, "isConsecutiveOOMActive", "()Z"),
        m(kRemote, "isConsecutiveOOMForCpiActive", "()Z"),
        m(kRemote, "isOfflineGiftsFromRemoteConfig", "()Z"),
        m(kRemote, "isShowRvOnStartGameActiveRM", "()Z"),
        m(kRemote, "getNoOfTimesToShowRVonStartEachSession", "()I"),
        m(kRemote, "getMinLevelToShowRVonStartEachSession", "()I"),
        m(kRemote, "isMapRvActive", "()Z"),
        m(kRemote, "getStartPresentMove", "()I"),
        m(kRemote, "isRevovoRazuvActiveInFB", "()Z", true),
        m(kRemote, "isZavaviRiraActiveInFB", "()Z", true),
        m(kRemote, "isShareButtonActiveRC", "()Z"),
        m(kRemote, "getShareButtonDailyLimitRC", "()I"),
        m(kRemote, "getNumberOfCoinsToRewardShareRC", "()I"),
        m(kRemote, "getDailyBonusActiveController", "()S", std::string("1")),
        m(kRemote, "getQuestActiveController", "()S", std::string("1")),
        m(kRemote, "nativeAdsRemoteConfigValueEnabled", "()Z"),
        m(kRemote, "getVideoPopupPlaces", "()S"),
        m(kRemote, "getMinLevelCooldownInt", "()I"),
        // Analytics, version information and attribution.
        m(kAnalytics, "firebaseEvent", "(SS)V"),
        m(kAnalytics, "setSegmentationType", "(S)V"),
        m(kAnalytics, "getFirebaseToken", "()V"),
        m(kInfoblock, "getCurrentAppVersionName", "()S", version),
        m(kInfoblock, "getVersionInfo", "()S", std::string("Version " + version + " (desktop)")),
        m(kAttribution, "trackEventAppsFlyerLevel", "(II)V"),
        m(kAttribution, "trackEventAppsFlyerStarterPack", "(I)V"),
        m(kAttribution, "trackEventAppsFlyerLevelStarted", "(III)V"),
        m(kAttribution, "trackEventAppsFlyerLevelReached", "(I)V"),
        m(kAttribution, "trackEventAppsFlyerLevelUp", "(IIIIIS)V"),
        m(kAttribution, "trackEventAppsFlyerDailyBonusPopup", "(IIIIIISS)V"),
        // The social network.
        act(kFacebook, "Login", "(S)V", A::LoginFailed),
        m(kFacebook, "Logout", "()Z", true),
        m(kFacebook, "IsLoggedIn", "()Z"),
        m(kFacebook, "GetAccessToken", "()S"),
        m(kFacebook, "InviteFriends", "()V"),
        m(kFacebook, "ShareOnFacebook", "(SSSSSS)V"),
        m(kFacebook, "ShareOnFacebook", "(SSSSS)Z"),
        m(kFacebook, "SendRequest", "(SSSSSSSS)V"),
        // Game services.
        m(kGameCenter, "isGooglePlayGamesInstalled", "()Z"),
        m(kGameCenter, "submitAchievement", "(I)V"),
        m(kGameCenter, "increaseAchieve", "(I)V"),
        m(kGameCenter, "submitScoreForAchievePuzzle", "(I)V"),
        m(kGameCenter, "SubmitScoreForAchieve", "(I)V"),
        m(kGameCenter, "showAchievements", "()V"),
        m(kGameCenter, "submitScorePuzzle", "(I)V"),
        m(kGameCenter, "showPuzzleLeaderBoard", "()V"),
        m(kGameCenter, "submitScoreClassic", "(I)V"),
        m(kGameCenter, "showClassicLeaderBoard", "()V"),
        m(kGameCenter, "submitScoreLevels", "(I)V"),
        m(kGameCenter, "showLevelsLeaderBoard", "()V"),
        m(kPlayServices, "connect", "()V"),
        m(kPlayServices, "updateApp", "()V"),
        // Cross-promotion.
        m(kCrossPromotion, "startCpCarousel", "()V"),
        m(kCrossPromotion, "getCpCarouseleInActiveTime", "()I", int32_t{60}),
        m(kCrossPromotion, "getNumberOfPromotionalAds", "()I"),
        m(kCrossPromotion, "hasAdForUnit", "(S)Z"),
        m(kCrossPromotion, "showButtonAd", "(SS)Z"),
        m(kCrossPromotion, "openLink", "(SS)V"),
        m(kCrossPromotion, "adShown", "(SS)V"),
        m(kCrossPromotion, "setPromotionalAdsEnabled", "(Z)V"),
        m(kCrossPromotion, "adDissmissed", "()V"),
        m(kCrossPromotion, "gameResumed", "(Z)Lcom/quorvix/crosspromotion/PromotionalAd;"),
        m(kCrossPromotion, "getPromotionalAdsEnabled", "()Z"),
        m(kCrossPromotion, "adClicked", "(SS)V"),
        m(kCrossPromotion, "extraDelay", "()V"),
        m(kCrossPromotion, "getVersionUpdateData", "()Lcom/quorvix/crosspromotion/VersionUpdateData;"),
        // E-mail.
        m(kEmail, "sendSimpleEmail", "(SSS)V"),
    };
}

}  // namespace

// Hands out a reference to the one shared table, so callers need no copy and may keep references
// to its entries while the program runs. The table is const and does not grow after it is built,
// so those references are not invalidated by later calls.
const std::vector<HostMethod>& hostMethods() {
    // Built on the first call, not at program start. The language guarantees that this happens
    // once even if several threads arrive together; the others wait until the table is complete.
    static const std::vector<HostMethod> methods = build();
    return methods;
}

}  // namespace host
