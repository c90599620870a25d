/*
 * Decides whether an interstitial may show and parks the caller's continuation until the host
 * reports the ad closed. A request enters through showFullScreenAdPopup, which either runs the
 * callback at once or hands it to showInterstitial; CheckAdStatusFinished later takes it out and
 * runs or drops it. The two ends are joined by callback_ and pendingLayer_, so there is room for
 * one waiting continuation at a time. Banner and special-location calls keep no state here and go
 * straight to the host through JniCall.
 */
#include "economy/MediationManager.h"

#include <exception>
#include <mutex>
#include <utility>

#include "app/LogManager.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/MonetizingRemoteConfig.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"
#include "online/ZintrelClient.h"

// Static, so the host's thread can write the flag without creating or locking the singleton.
std::atomic<bool> MediationManager::videoWidgetShowing_{false};

namespace {

MediationManager* sInstance = nullptr;
std::mutex sInstanceMutex;

const char* const kAds = "com/quorvix/monetization/ads/AdsCppManager";
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
const char* const kLastInterstitialKey = "last_interstitial_show_time";
// The order is the location index used by callers, and the strings go to the host as they stand,
// so reordering them would send requests to a different location.
const char* const kLocations[MediationManager::kLocationCount] = {"MAP", "LEVEL_CLEAR", "LEVEL_START",
                                                                  "LEVEL_FAIL"};

constexpr int kLevelLayer = 3;  // ELayersType::EArcadeLevel
constexpr int kMapLayer = 7;    // ELayersType::EArcadeMap

}  // namespace

// The lock covers both the test and the creation, so two threads arriving together get the same
// object.
MediationManager* MediationManager::getInstance() {
    std::lock_guard<std::mutex> lock(sInstanceMutex);
    if (!sInstance)
        sInstance = new MediationManager();
    return sInstance;
}

void MediationManager::destroyInstance() {
    std::lock_guard<std::mutex> lock(sInstanceMutex);
    delete sInstance;
    sInstance = nullptr;
    // The flag is static and outlives the deleted object, so it has to be cleared by hand.
    videoWidgetShowing_.store(false);
}

void MediationManager::showFullScreenAdPopup(std::function<void()> callback, bool /*force*/, int layer,
                                             bool isExit) {
    // The level test comes before any gate state changes: a request below the minimum neither
    // spends the free first interstitial nor replaces pendingLayer_.
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    if (puzzle::LevelsFactory::getInstance()->GetCurrentLevel() <
        remote->getMinimumLevelToShowInterstitialFrom()) {
        LogManager::LogMessage("inter_static", "Current level is below minimum to show inter CALLBACK");
        if (callback)
            callback();
        return;
    }
    pendingLayer_ = layer;
    const int64_t now = static_cast<int64_t>(eng::Clock::now());
    bool allowed = false;
    if (!allowedThisRun_) {
        // The free first turn is spent here, before the connection is checked. An offline first
        // request therefore uses it up, but lastAllowedSecond_ stays 0, so the next request
        // measures its cool-down from second 0.
        allowedThisRun_ = true;
        LogManager::LogMessage("inter_exit", "First interstitial for session");
        allowed = true;
    } else {
        // Reaching the cool-down exactly is enough. With a cool-down of 60 and the last one let
        // through at second 1000, a request at 1059 is refused and one at 1060 passes.
        allowed = now - lastAllowedSecond_ >= remote->getInterstitialCoolDown();
        if (allowed) {
            LogManager::LogMessage("inter_static", "should show set to true. Enought time passed");
            LogManager::LogMessage("inter_exit", "Cool down has passed can show");
        }
    }
    allowed = allowed && ZintrelClient::ziHasInternetConnection();
    LogManager::LogMessage("inter_static",
                           std::string("should show any inter set to ") + (allowed ? "true" : "false"));
    if (allowed) {
        // Stamped only when the request is let through, so refused requests do not push the
        // cool-down further back.
        lastAllowedSecond_ = now;
        // The callback is moved away here, so this branch must return before the refusal path
        // below, which still uses it.
        showInterstitial(std::move(callback), isExit);
        LogManager::LogMessage("inter_static",
                               std::string("showing interstitial, exit ") + (isExit ? "true" : "false"));
        return;
    }
    LogManager::LogMessage("inter_exit", "Should not show aborting");
    if (callback)
        callback();
}

void MediationManager::showInterstitial(std::function<void()> callback, bool isExit) {
    // Parked before the host is asked, so a close report finds the continuation however soon it
    // comes.
    callback_ = std::move(callback);
    host::JniCall::callStaticVoidMethod(kAds, isExit ? "showExitFullScreenAdPopup" : "showFullScreenAdPopup",
                                        "()V");
}

void MediationManager::CheckAdStatusFinished() {
    const puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    // Layer 3 is dropped when either the level scene or the map has gone, layer 7 only when the
    // map has. A request from layer 7 still runs with levelSceneClosed set, and other layer values
    // are never dropped here.
    if ((pendingLayer_ == kLevelLayer && shared->levelSceneClosed) ||
        ((pendingLayer_ == kLevelLayer || pendingLayer_ == kMapLayer) && shared->mapLayerDestroyed)) {
        callback_ = nullptr;
        LogManager::LogMessage("inter_static", "interstitial closed after its layer went, callback dropped");
        return;
    }
    // Moved out first: the continuation may ask for the next interstitial.
    std::function<void()> callback = std::move(callback_);
    callback_ = nullptr;
    pendingLayer_ = 0;
    // Nothing is parked after a second close report, or when the request came without a callback,
    // so both end quietly.
    if (!callback)
        return;
    // The continuation is caller code; catching here keeps its exception from reaching whoever
    // reported the close.
    try {
        callback();
    } catch (const std::exception& error) {
        ENG_LOGE("economy", "interstitial continuation threw: %s", error.what());
    } catch (...) {
        ENG_LOGE("economy", "interstitial continuation threw");
    }
}

// Reads the saved time, not the lastAllowedSecond_ used by the gate, and compares strictly: with a
// cool-down of 60, exactly 60 seconds is not yet enough. With nothing saved the time counts from
// 0, so the cool-down normally reads as passed.
bool MediationManager::hasCoolDownTimeFromLastInterstitialPassed() const {
    const int64_t last = eng::UserDefault::getInstance()->getIntegerForKey(kLastInterstitialKey, 0);
    return static_cast<int64_t>(eng::Clock::now()) - last >
           MonetizingRemoteConfig::getInstance()->getInterstitialCoolDown();
}

void MediationManager::updateLastInterstitialTime() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey(kLastInterstitialKey, static_cast<int>(eng::Clock::now()));
    // Flushed at once so that the time survives the end of the run.
    store->flush();
}

void MediationManager::showBanner() {
    host::JniCall::callStaticVoidMethod(kAds, "showAdPopup", "()V");
}

void MediationManager::hideBanner() {
    host::JniCall::callStaticVoidMethod(kAds, "removeAds", "()V");
}

int MediationManager::getBannerHeight(bool /*withSafeArea*/) const {
    return host::JniCall::callStaticIntMethod(kAds, "getBannerHeight", "()I");
}

// Range check shared by the special-location methods; callers must treat null as a request to do
// nothing.
const char* MediationManager::locationName(int location) {
    if (location < 0 || location >= kLocationCount) {
        ENG_LOGW("economy", "ad location %d does not exist; nothing asked", location);
        return nullptr;
    }
    return kLocations[location];
}

bool MediationManager::getIfSpecificAdLocationIsActive(int location) const {
    const char* name = locationName(location);
    // A null name ends the expression before the host call, so an unknown location answers false.
    // The two queries pass the location first and the ad type second.
    return name && host::JniCall::callStaticBooleanMethod(kRemote, "getIfSpecificAdLocationIsActive",
                                                          "(Ljava/lang/String;Ljava/lang/String;)Z", name,
                                                          AD_TYPE_BANNER_NAME);
}

bool MediationManager::getIfHasFillForSpecificAdLocation(int location) const {
    const char* name = locationName(location);
    return name && host::JniCall::callStaticBooleanMethod(kAds, "getIfHasFillForSpecificAdLocation",
                                                          "(Ljava/lang/String;Ljava/lang/String;)Z", name,
                                                          AD_TYPE_BANNER_NAME);
}

void MediationManager::createSpecificAd(int location, int x, int y, int width, int height, bool visible) {
    const char* name = locationName(location);
    if (!name)
        return;
    // Here the ad type comes before the location, the reverse of the queries above. Both are Java
    // strings, so the signature would not reveal a swap.
    host::JniCall::callStaticVoidMethod(kAds, "createSpecificAd",
                                        "(Ljava/lang/String;Ljava/lang/String;IIII)V", AD_TYPE_BANNER_NAME,
                                        name, x, y, width, height);
    // The create call carries no visibility, so the wanted state is sent as a second call once the
    // ad has been requested.
    changeVisibilityToSpecificAd(location, visible);
}

void MediationManager::changeVisibilityToSpecificAd(int location, bool visible) {
    const char* name = locationName(location);
    if (!name)
        return;
    host::JniCall::callStaticVoidMethod(kAds, "changeVisibilityToSpecificAd",
                                        "(Ljava/lang/String;Ljava/lang/String;Z)V", AD_TYPE_BANNER_NAME, name,
                                        visible);
}

void MediationManager::changeVisibiltyToAllSpecialLocationAds(bool visible) {
    for (int location = 0; location < kLocationCount; ++location)
        changeVisibilityToSpecificAd(location, visible);
}

void MediationManager::showMediationTest() {
    host::JniCall::callStaticVoidMethod(kAds, "startAdmobMediationTestMenu", "()V");
}

void MediationManager::MoreGamesClicked() {
    host::JniCall::callStaticVoidMethod(kAds, "moreGamesClicked", "()V");
}

int MediationManager::getMinLevelCooldownInt() {
    // A negative value means not asked yet. The host's answer is kept for later calls, while a
    // negative answer would be asked for again.
    if (minLevelCooldown_ < 0)
        minLevelCooldown_ = host::JniCall::callStaticIntMethod(kRemote, "getMinLevelCooldownInt", "()I");
    return minLevelCooldown_;
}
