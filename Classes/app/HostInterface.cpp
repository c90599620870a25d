/*
 * Forwards the game's calls to static Java methods. Each public method picks a class path constant
 * and a JNI signature, and JniCall takes the Java arguments after the signature. The remote-value
 * getters go through two helpers that fix the class and signature, so their bodies hold just a
 * method name. Nothing is cached here, and only the bucket getter checks its argument before it
 * asks the host.
 */
#include "app/HostInterface.h"

#include "engine/base/Log.h"
#include "host/JniCall.h"

namespace {

using host::JniCall;

// Class paths are in JNI's slash form and must match the Java side letter for letter. They are
// plain strings, so a Java class that is moved or renamed still compiles here and fails only when
// the call is made.
const char* const kMainActivity = "plinvaro/zirir/main/PlinvaroOriginal";
const char* const kNativeSound = "plinvaro/zirir/tools/NativeSound";
const char* const kLogger = "com/quorvix/global_module/Logger";
const char* const kRateUs = "plinvaro/zirir/tools/RateUsController";
const char* const kNotifications = "plinvaro/zirir/outsource/notifications/Notifications";
const char* const kAdsManager = "com/quorvix/monetization/ads/AdsCppManager";
const char* const kRemoteConfig = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

const char* const kNoArgsVoid = "()V";
const char* const kNoArgsInt = "()I";
const char* const kNoArgsBool = "()Z";
const char* const kBoolVoid = "(Z)V";

// Fits only static Java methods that take nothing and return int, because JNI looks a method up by
// name and signature together.
int remoteInt(const std::string& method) {
    return JniCall::callStaticIntMethod(kRemoteConfig, method, kNoArgsInt);
}

bool remoteBool(const std::string& method) {
    return JniCall::callStaticBooleanMethod(kRemoteConfig, method, kNoArgsBool);
}

}  // namespace

std::string HostInterface::getDataDirPath() {
    return JniCall::callStaticStringMethod(kMainActivity, "getDataDirPath", "()Ljava/lang/String;");
}

void HostInterface::playSoundEffect(const std::string& file, bool loop) {
    // The signature names a string and then a boolean, so file and loop must stay in this order.
    JniCall::callStaticVoidMethod(kNativeSound, "playSoundEffect", "(Ljava/lang/String;Z)V", file, loop);
}

void HostInterface::stopSoundEffect(const std::string& file) {
    JniCall::callStaticVoidMethod(kNativeSound, "stopSoundEffect", "(Ljava/lang/String;)V", file);
}

void HostInterface::stopAllEffects() {
    JniCall::callStaticVoidMethod(kNativeSound, "stopAllEffects", kNoArgsVoid);
}

void HostInterface::pauseAllEffects() {
    JniCall::callStaticVoidMethod(kNativeSound, "pauseAllEffects", kNoArgsVoid);
}

void HostInterface::resumeAllEffects() {
    JniCall::callStaticVoidMethod(kNativeSound, "resumeAllEffects", kNoArgsVoid);
}

void HostInterface::logmsgJni(const std::string& tag, const std::string& message) {
    // Both parameters are strings, so the signature would still match if tag and message were
    // swapped; only their order here keeps them apart.
    JniCall::callStaticVoidMethod(kLogger, "logmsgJni", "(Ljava/lang/String;Ljava/lang/String;)V", tag,
                                  message);
}

void HostInterface::setJavaLogFlagEnable(bool enabled) {
    JniCall::callStaticVoidMethod(kLogger, "setJavaLogFlagEnable", kBoolVoid, enabled);
}

void HostInterface::nativeRateUsInit(bool flag) {
    JniCall::callStaticVoidMethod(kRateUs, "nativeRateUsInit", kBoolVoid, flag);
}

// An int rather than a flag, so a caller that only tests it for non-zero loses the count.
int HostInterface::getIsFromWelcomeBackNotification() {
    return JniCall::callStaticIntMethod(kNotifications, "getIsFromWelcomeBackNotification", kNoArgsInt);
}

void HostInterface::setUseNonPersonalizedAds(bool nonPersonalized) {
    JniCall::callStaticVoidMethod(kAdsManager, "setUseNonPersonalizedAds", kBoolVoid, nonPersonalized);
}

// Asked anew on each call, so two calls may differ if the host's value changes in between.
int HostInterface::getVidVideoPerLevel() {
    return remoteInt("getVidVideoPerLevel");
}

int HostInterface::getGdprPopupsQuantity() {
    return remoteInt("getGdprPopupsQuantity");
}

int HostInterface::getSessionsQuantityBeforeRepeatingGdprPopup() {
    return remoteInt("getSessionsQuantityBeforeRepeatingGdprPopup");
}

int HostInterface::getVideoQuantityBeforeRepeatingGdprPopup() {
    return remoteInt("getVideoQuantityBeforeRepeatingGdprPopup");
}

int HostInterface::getRateUsWinLevelFromRemoteConfig() {
    return remoteInt("getRateUsWinLevelFromRemoteConfig");
}

int HostInterface::getLoosesBeforeEase() {
    return remoteInt("getLoosesBeforeEase");
}

int HostInterface::getUndoFeatureAmount() {
    return remoteInt("getUndoFeatureAmount");
}

int HostInterface::getSuperBoostMinActiveLevel() {
    return remoteInt("getSuperBoostMinActiveLevel");
}

int HostInterface::getSuperBoostMaxStep() {
    return remoteInt("getSuperBoostMaxStep");
}

int HostInterface::getSuperBoostMaxTimesUsedPerLevel() {
    return remoteInt("getSuperBoostMaxTimesUsedPerLevel");
}

int HostInterface::getBucketVid(int step) {
    // The step becomes part of a Java method name, so it is checked before the name is built.
    if (step < 1 || step > 3) {
        ENG_LOGW("host", "no bucket video count for step %d; using 0", step);
        return 0;
    }
    // Step 2 calls getBucketVid2.
    return remoteInt("getBucketVid" + std::to_string(step));
}

bool HostInterface::getRateUsPopupFromRemoteConfig() {
    return remoteBool("getRateUsPopupFromRemoteConfig");
}

bool HostInterface::isEaseMechanismActive() {
    return remoteBool("isEaseMechanismActive");
}

bool HostInterface::isEaseMechanismBestColor() {
    return remoteBool("isEaseMechanismBestColor");
}

bool HostInterface::isEaseMechanismColorsDecreasing() {
    return remoteBool("isEaseMechanismColorsDecreasing");
}

bool HostInterface::getCanShowNonTargetedAds() {
    return remoteBool("getCanShowNonTargetedAds");
}

bool HostInterface::getIsSuperBoosterEnabled() {
    return remoteBool("getIsSuperBoosterEnabled");
}

bool HostInterface::getIsSuperBoosterV2Enabled() {
    return remoteBool("getIsSuperBoosterV2Enabled");
}
