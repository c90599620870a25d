#include "economy/MonetizingRemoteConfig.h"

#include <cctype>

#include "app/LogManager.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "economy/VideoAds.h"
#include "engine/base/Log.h"
#include "host/JniCall.h"
#include "online/ZintrelClient.h"

namespace {

MonetizingRemoteConfig* sInstance = nullptr;

const char* const kBridge = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

// The caches that live for the run outside the object; -1 until asked.
int sMinimumLevel = -1;
int sCoolDown = -1;
int sGdprSessions = -1;
int sGdprPopups = -1;
int sGdprVideos = -1;

int askInt(const char* method) {
    return host::JniCall::callStaticIntMethod(kBridge, method, "()I");
}
bool askBool(const char* method) {
    return host::JniCall::callStaticBooleanMethod(kBridge, method, "()Z");
}

int cachedInt(int& cache, const char* method) {
    if (cache == -1)
        cache = askInt(method);
    return cache;
}
bool cachedBool(int& cache, const char* method) {
    if (cache == -1)
        cache = askBool(method) ? 1 : 0;
    return cache == 1;
}

const char* text(bool value) {
    return value ? "true" : "false";
}

}  // namespace

MonetizingRemoteConfig::MonetizingRemoteConfig() {
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    shared->rvStoreSegment = kNoSegment;
    shared->rvStoreMinLevel = -1;
    shared->rvStoreBeginnerVideos = -1;
    shared->rvStoreShooterVideos = -1;
    shared->rvStoreSuperVideos = -1;
    shared->rvStoreActive = -1;
}

MonetizingRemoteConfig* MonetizingRemoteConfig::getInstance() {
    if (!sInstance)
        sInstance = new MonetizingRemoteConfig();
    return sInstance;
}

void MonetizingRemoteConfig::destroyInstance() {
    delete sInstance;
    sInstance = nullptr;
    sMinimumLevel = sCoolDown = sGdprSessions = sGdprPopups = sGdprVideos = -1;
}

int MonetizingRemoteConfig::getMinimumLevelToShowInterstitialFrom() {
    const char* method = "getMinimumLevelToShowInterstitialFrom";
    if (sMinimumLevel == -1)
        sMinimumLevel = host::JniCall::hasStaticMethod(kBridge, method, "()I") ? askInt(method) : -1;
    return sMinimumLevel;
}

int MonetizingRemoteConfig::getInterstitialCoolDown() {
    const char* method = "getInterstitialCoolDown";
    if (sCoolDown == -1)
        sCoolDown = host::JniCall::hasStaticMethod(kBridge, method, "()I") ? askInt(method) : 90;
    return sCoolDown;
}

bool MonetizingRemoteConfig::showInterAfterLevelFinishPop() {
    return cachedBool(afterLevelInterstitial_, "showInterAfterLevelFinishPop");
}

bool MonetizingRemoteConfig::shouldShowInterstitialOnExit() const {
    return askBool("shouldShowInterstitialOnExit");
}

bool MonetizingRemoteConfig::isInterstitialInactiveFireBase() const {
    return askBool("getInactiveUserInter");
}

int MonetizingRemoteConfig::getSessionLimitInterstitialInactiveFireBase() const {
    return askInt("getInactiveUserInterSessionLimit");
}

int MonetizingRemoteConfig::sharedSlot(int& slot, const char* method, const char* what) {
    ENG_LOGI("economy", "%s %s from shared members is [%d]", kRvStoreTag, what, slot);
    if (slot == -1) {
        const int answer = askInt(method);
        ENG_LOGI("economy", "%s %s from Firebase is [%d]", kRvStoreTag, what, answer);
        slot = answer;
        ENG_LOGI("economy", "%s %s final value is [%d]", kRvStoreTag, what, slot);
    }
    return slot;
}

bool MonetizingRemoteConfig::isRvStoreActiveFromRemoteConfig() {
    int& slot = puzzle::SharedMembers::getInstance()->rvStoreActive;
    ENG_LOGI("economy", "%s rv store switch from shared members is [%d]", kRvStoreTag, slot);
    if (slot == -1) {
        slot = askBool("isRvStoreActiveFromRemoteConfig") ? 1 : 0;
        ENG_LOGI("economy", "%s rv store switch from Firebase is [%d]", kRvStoreTag, slot);
    }
    return slot == 1;
}

std::string MonetizingRemoteConfig::getSegmentToShowRvStore() {
    std::string& segment = puzzle::SharedMembers::getInstance()->rvStoreSegment;
    ENG_LOGI("economy", "%s segment from shared members is [%s]", kRvStoreTag, segment.c_str());
    if (segment == kNoSegment) {
        std::string answer =
            host::JniCall::callStaticStringMethod(kBridge, "getSegmentToShowRvStore", "()Ljava/lang/String;");
        for (char& c : answer) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        ENG_LOGI("economy", "%s segment from Firebase is [%s]", kRvStoreTag, answer.c_str());
        if (!answer.empty()) {
            segment = answer;
            ENG_LOGI("economy", "%s setting segment in shared members to [%s]", kRvStoreTag, segment.c_str());
        }
    }
    ENG_LOGI("economy", "%s Final value from remote config is [%s]", kRvStoreTag, segment.c_str());
    return segment;
}

int MonetizingRemoteConfig::getMinLevelToShowRvStore() {
    return sharedSlot(puzzle::SharedMembers::getInstance()->rvStoreMinLevel, "getMinLevelToShowRvStore",
                      "Min level to show rv store");
}

int MonetizingRemoteConfig::getRvStoreBegginerVideoNum() {
    return sharedSlot(puzzle::SharedMembers::getInstance()->rvStoreBeginnerVideos,
                      "getRvStoreBegginerVideoNum", "Beginner bundle videos");
}

int MonetizingRemoteConfig::getRvStoreShooterVideoNum() {
    return sharedSlot(puzzle::SharedMembers::getInstance()->rvStoreShooterVideos, "getRvStoreShooterVideoNum",
                      "Shooter bundle videos");
}

int MonetizingRemoteConfig::getRvStoreSuperVideoNum() {
    return sharedSlot(puzzle::SharedMembers::getInstance()->rvStoreSuperVideos, "getRvStoreSuperVideoNum",
                      "Super bundle videos");
}

bool MonetizingRemoteConfig::isConsecutiveOutOfMovesActiveFromRemoteConfig() {
    const bool answer = cachedBool(consecutiveOom_, "isConsecutiveOOMActive");
    // The offer runs in the puzzle mode only, asked each time.
    return answer && puzzle::SharedMembers::getInstance()->gameMode == 0;
}

bool MonetizingRemoteConfig::isConsecutiveOOMForCpiActive() {
    const bool answer = cachedBool(consecutiveOomForCpi_, "isConsecutiveOOMForCpiActive");
    return answer && isConsecutiveOutOfMovesActiveFromRemoteConfig();
}

bool MonetizingRemoteConfig::isOfflineGiftsFromRemoteConfig() const {
    return askBool("isOfflineGiftsFromRemoteConfig");
}

bool MonetizingRemoteConfig::isRevovoRazuvActiveInFB() {
    return cachedBool(revovoRazuvActive_, "isRevovoRazuvActiveInFB");
}

bool MonetizingRemoteConfig::isZavaviRiraActiveInFB() {
    return cachedBool(zavaviRiraActive_, "isZavaviRiraActiveInFB");
}

bool MonetizingRemoteConfig::isShareButtonActiveRC() {
    const bool active = cachedBool(shareButtonActive_, "isShareButtonActiveRC");
    LogManager::LogMessage(Monetizing::SHARE_LOG_TAG, text(active));
    return active;
}

int MonetizingRemoteConfig::getShareButtonDailyLimitRC() {
    return cachedInt(shareDailyLimit_, "getShareButtonDailyLimitRC");
}

int MonetizingRemoteConfig::getNumberOfCoinsToRewardShareRC() {
    return cachedInt(shareReward_, "getNumberOfCoinsToRewardShareRC");
}

void MonetizingRemoteConfig::shareButtonClicked() const {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/main/PlinvaroOriginal", "shareButtonClicked", "()V");
}

bool MonetizingRemoteConfig::isShowRvOnStartGameActiveRM() const {
    const bool active = askBool("isShowRvOnStartGameActiveRM");
    LogManager::LogMessage("fireball_on_start", std::string("switch is ") + text(active), true);
    return active;
}

int MonetizingRemoteConfig::getNoOfTimesToShowRVonStartEachSession() const {
    const int times = askInt("getNoOfTimesToShowRVonStartEachSession");
    LogManager::LogMessage("fireball_on_start", "times per session " + std::to_string(times));
    return times;
}

int MonetizingRemoteConfig::getMinLevelToShowRVonStartEachSession() const {
    const int level = askInt("getMinLevelToShowRVonStartEachSession");
    LogManager::LogMessage("fireball_on_start", "minimum level " + std::to_string(level));
    return level;
}

bool MonetizingRemoteConfig::shouldShowRvOnStartGameActiveRM() {
    const bool isActive = isShowRvOnStartGameActiveRM();
    const bool reachedLimit = hasReachedLimitInThisSession();
    const bool canShowVideo = VideoAds::getInstance()->canShow(5);
    const bool hasInternet = ZintrelClient::ziHasInternetConnection();
    const bool reachedLevel =
        puzzle::LevelsFactory::getInstance()->GetGreatestLevel() >= getMinLevelToShowRVonStartEachSession();
    LogManager::LogMessage("fireball_on_start", std::string("Deciding if to show. isActive[") +
                                                    text(isActive) + "], reachedLimit[" + text(reachedLimit) +
                                                    "], canShowVideo[" + text(canShowVideo) +
                                                    "], hasInternet[" + text(hasInternet) +
                                                    "], reachedLevel[" + text(reachedLevel) + "]");
    return isActive && !reachedLimit && canShowVideo && hasInternet && reachedLevel;
}

bool MonetizingRemoteConfig::hasReachedLimitInThisSession() const {
    return Monetizing::getInstance()->getNumberOfTimesShownRvFromStartGamePopUp() >=
           getNoOfTimesToShowRVonStartEachSession();
}

bool MonetizingRemoteConfig::natievAdsRemoteConfigValueEnabled() const {
    const char* method = "nativeAdsRemoteConfigValueEnabled";
    return host::JniCall::hasStaticMethod(kBridge, method, "()Z") && askBool(method);
}

int MonetizingRemoteConfig::getSessionsQuantityBeforeRepeatingGdprPopup() {
    return cachedInt(sGdprSessions, "getSessionsQuantityBeforeRepeatingGdprPopup");
}

int MonetizingRemoteConfig::getGdprPopupsQuantity() {
    return cachedInt(sGdprPopups, "getGdprPopupsQuantity");
}

int MonetizingRemoteConfig::getVideoQuantityBeforeRepeatingGdprPopup() {
    return cachedInt(sGdprVideos, "getVideoQuantityBeforeRepeatingGdprPopup");
}

bool MonetizingRemoteConfig::getCanShowNonTargetedAds() const {
    return askBool("getCanShowNonTargetedAds");
}
