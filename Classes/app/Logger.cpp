/*
 * Passes debug lines to the engine's log while an atomic flag, off at start, is on.
 */
#include "app/Logger.h"

#include "engine/base/Log.h"

std::atomic<bool> Logger::mLoggingEnabled{false};

void Logger::setLoggingEnabled(bool enabled) {
    mLoggingEnabled = enabled;
}

void Logger::logmsg(const std::string& text) {
    if (mLoggingEnabled)
        ENG_LOGD("Logger", "DederudUdLogs>>>> %s", text.c_str());
}
