/*
 * Reads monetization values from static methods of a Java class and keeps most answers in int
 * fields. A getter that caches tests its field for -1, asks through askInt or askBool and then
 * answers from the field; switches are kept as 0 or 1, leaving -1 free to mean not asked. The two
 * out-of-moves switches are chained, the second counting only while the first holds.
 */
#include "economy/MonetizingRemoteConfig.h"

#include "board/SharedMembers.h"
#include "host/JniCall.h"

namespace {

MonetizingRemoteConfig* sInstance = nullptr;

const char* const kBridge = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

// "()I" is the JNI signature of a method without arguments that returns an int; "()Z" below
// returns a boolean.
int askInt(const char* method) {
    return host::JniCall::callStaticIntMethod(kBridge, method, "()I");
}
bool askBool(const char* method) {
    return host::JniCall::callStaticBooleanMethod(kBridge, method, "()Z");
}

}  // namespace

MonetizingRemoteConfig* MonetizingRemoteConfig::getInstance() {
    if (!sInstance)
        sInstance = new MonetizingRemoteConfig();
    return sInstance;
}

void MonetizingRemoteConfig::destroyInstance() {
    delete sInstance;
    sInstance = nullptr;
}

int MonetizingRemoteConfig::getInterstitialCoolDown() {
    if (interstitialCoolDown_ == -1)
        interstitialCoolDown_ = askInt("getInterstitialCoolDown");
    return interstitialCoolDown_;
}

bool MonetizingRemoteConfig::shouldShowInterstitialOnExit() const {
    return askBool("shouldShowInterstitialOnExit");
}

bool MonetizingRemoteConfig::isShareButtonActiveRC() {
    if (shareButtonActive_ == -1)
        shareButtonActive_ = askBool("isShareButtonActiveRC") ? 1 : 0;
    return shareButtonActive_ == 1;
}

int MonetizingRemoteConfig::getNumberOfCoinsToRewardShareRC() {
    if (shareReward_ == -1)
        shareReward_ = askInt("getNumberOfCoinsToRewardShareRC");
    return shareReward_;
}

bool MonetizingRemoteConfig::isConsecutiveOutOfMovesActiveFromRemoteConfig() {
    if (consecutiveOom_ == -1)
        consecutiveOom_ = askBool("isConsecutiveOOMActive") ? 1 : 0;
    // The game mode is not cached: it is compared on each call, so the answer can change within a
    // run.
    return consecutiveOom_ == 1 && puzzle::SharedMembers::getInstance()->gameMode == 0;
}

bool MonetizingRemoteConfig::isConsecutiveOOMForCpiActive() {
    if (consecutiveOomForCpi_ == -1)
        consecutiveOomForCpi_ = askBool("isConsecutiveOOMForCpiActive") ? 1 : 0;
    return consecutiveOomForCpi_ == 1 && isConsecutiveOutOfMovesActiveFromRemoteConfig();
}
