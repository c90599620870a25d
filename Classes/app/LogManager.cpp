/*
 * Keeps one logging switch in step in three places, the member, the settings store and the host,
 * and passes a line on when the switch is on or the line is forced.
 */
#include "app/LogManager.h"

#include "app/HostInterface.h"
#include "engine/store/UserDefault.h"

namespace {

const char* const kLogsAreActive = "logs_are_active";

LogManager* g_instance = nullptr;

}  // namespace

LogManager* LogManager::getInstance() {
    if (!g_instance) {
        g_instance = new LogManager();
        g_instance->SetLogActive(eng::UserDefault::getInstance()->getBoolForKey(kLogsAreActive, false));
    }
    return g_instance;
}

void LogManager::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void LogManager::SetLogActive(bool active) {
    active_ = active;
    eng::UserDefault::getInstance()->setBoolForKey(kLogsAreActive, active);
    HostInterface::setJavaLogFlagEnable(active);
}

void LogManager::LogMessage(const std::string& tag, const std::string& message, bool force) {
    // The force test comes first, so a forced line does not create the instance.
    if (force || getInstance()->GetLogActive())
        HostInterface::logmsgJni(tag, message);
}
