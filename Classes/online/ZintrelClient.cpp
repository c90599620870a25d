#include "online/ZintrelClient.h"

#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"

namespace {

ZintrelClient* sInstance = nullptr;
// Process-wide, not a member: it is false when the library loads, before any client exists.
bool sHasInternetConnection = false;

}  // namespace

ZintrelClient* ZintrelClient::getInstance() {
    if (!sInstance) sInstance = new ZintrelClient();
    return sInstance;
}

void ZintrelClient::destroyInstance() {
    if (sInstance) sInstance->release();
    sInstance = nullptr;
}

ZintrelClient::ZintrelClient() {
    lastLoggedUser_ = eng::UserDefault::getInstance()->getStringForKey("last_logged_user", "");
}

bool ZintrelClient::ziHasInternetConnection() { return sHasInternetConnection; }

void ZintrelClient::SetHasInternetConnection(bool connected) { sHasInternetConnection = connected; }

void ZintrelClient::SetLastLoggedUser(const std::string& user) {
    lastLoggedUser_ = user;
    eng::UserDefault::getInstance()->setStringForKey("last_logged_user", user);
    eng::UserDefault::getInstance()->flush();
}

void ZintrelClient::fbIsLoggedIn(std::function<void(const fbELoginStatus&)> callback) {
    fbELoginStatus status = FB_NOT_LOGGED_IN;
    if (ziHasInternetConnection() &&
        host::JniCall::callStaticBooleanMethod("plinvaro/zirir/outsource/Facebook", "IsLoggedIn", "()Z")) {
        status = FB_LOGGED_IN;
    }
    if (callback) callback(status);
}

void ZintrelClient::csGetTickets(std::function<bool(const csTicket&)> /*handler*/) {}

void ZintrelClient::ziGetServerGeoLocation(std::function<void(const std::string&)> callback) {
    if (callback) callback("Error");
}

void ZintrelClient::rateUsClicked() {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/tools/RateUsController", "rateUsClicked", "()V");
}

void ZintrelClient::fbLoginWrapper(const char* permissions, const std::function<void(const fbEErrorCode&)>& result,
                                   GameMode mode) {
    ENG_LOGW("online", "social login (%s, mode %d) is not built yet: reported as failed",
             permissions ? permissions : "", mode);
    if (result) result(FB_ERROR_FAILURE);
}

void ZintrelClient::fbLogout(const std::function<void(const fbEErrorCode&)>& result) {
    ENG_LOGW("online", "social logout is not built yet: reported as failed");
    if (result) result(FB_ERROR_FAILURE);
}

void ZintrelClient::SetRunningSceneEnabled(bool enabled) {
    ENG_LOGD("online", "running scene %s (no cover yet)", enabled ? "enabled" : "disabled");
}
