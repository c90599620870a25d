/*
 * Forwards each question or command to a static method of a host class over JNI and returns the
 * answer as it comes. Nothing is cached, so every call crosses to the host again. The signature
 * string must agree with the Java method and with the call used: "()Z" for a boolean, "()I" for an
 * int, "(I)V" for an int argument and no result.
 */
#include "online/GameCenter.h"

#include "host/JniCall.h"

namespace puzzle {
namespace {
// Class names are in JNI form, with slashes instead of dots.
const char* const kMain = "plinvaro/zirir/main/PlinvaroOriginal";
}  // namespace

bool GameCenter::getIfNewUser() {
    return host::JniCall::callStaticBooleanMethod(kMain, "getIfNewUser", "()Z");
}

int GameCenter::getCurrentAppVersionCode() {
    return host::JniCall::callStaticIntMethod(kMain, "getCurrentAppVersionCode", "()I");
}

std::string GameCenter::getCurrentAppVersionName() {
    return host::JniCall::callStaticStringMethod(kMain, "getCurrentAppVersionName", "()Ljava/lang/String;");
}

bool GameCenter::getIfFromNotificationOnce() {
    return host::JniCall::callStaticBooleanMethod("plinvaro/zirir/outsource/notifications/Notifications",
                                                  "getIfFromNotificationOnce", "()Z");
}

double GameCenter::getPriceMultiplier() {
    return host::JniCall::callStaticDoubleMethod(kMain, "getPriceMultiplier", "()D");
}

bool GameCenter::isGooglePlayGamesInstalled() {
    return host::JniCall::callStaticBooleanMethod("plinvaro/zirir/outsource/gamecenter/GameCenter",
                                                  "isGooglePlayGamesInstalled", "()Z");
}

void GameCenter::setMobileAdsMute(bool mute) {
    host::JniCall::callStaticVoidMethod("com/quorvix/monetization/ads/AdsCppManager", "setMobileAdsMute",
                                        "(Z)V", mute);
}

void GameCenter::reportScore(int score) {
    // The host's method has another name, submitScore.
    host::JniCall::callStaticVoidMethod(kMain, "submitScore", "(I)V", score);
}

bool GameCenter::getIfFromUpdateWithDateLimit(int a, int b, int c) {
    // "(III)Z" stands for three ints in and a boolean out; the arguments are passed on in order,
    // unchecked.
    return host::JniCall::callStaticBooleanMethod(kMain, "getIfFromUpdateWithDateLimit", "(III)Z", a, b, c);
}

std::string GameCenter::getDeviceName() {
    return host::JniCall::callStaticStringMethod(kMain, "getDeviceName", "()Ljava/lang/String;");
}

}  // namespace puzzle
