/*
 * Fetches two configuration texts from the host's bridge through one shared helper and returns
 * them as received, without parsing them.
 */
#include "online/RemoteConfigManager.h"

#include "host/JniCall.h"

namespace {

// `method` must name a static method that takes nothing and returns a String, as the fixed
// signature demands.
std::string askText(const char* method) {
    return host::JniCall::callStaticStringMethod(
        "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge", method, "()Ljava/lang/String;");
}

}  // namespace

RemoteConfigManager* RemoteConfigManager::getInstance() {
    static RemoteConfigManager* instance = new RemoteConfigManager();
    return instance;
}

std::string RemoteConfigManager::getDailyBonusActiveController() const {
    return askText("getDailyBonusActiveController");
}

std::string RemoteConfigManager::getQuestActiveController() const {
    return askText("getQuestActiveController");
}
