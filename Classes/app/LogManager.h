#pragma once

#include <string>

// The switchable debug log: tagged lines go to the host's logger only while logging is on. The
// switch is persisted (settings key "logs_are_active", bool, default false) and mirrored to the
// host. One process-wide instance, made on first use; game thread only.
class LogManager {
public:
    // Made on first use, which reads "logs_are_active" and applies it as SetLogActive does.
    static LogManager* getInstance();
    // Drops the instance so the next use reads the setting again (tests).
    static void destroyInstance();

    // Stores the switch, writes "logs_are_active" and tells the host's logger.
    void SetLogActive(bool active);
    // Callers test it before building costly lines.
    bool GetLogActive() const { return active_; }

    // Hands `message` under `tag` to the host's logger when `force` is true or logging is on;
    // the texts are passed as they are, never as a format.
    static void LogMessage(const std::string& tag, const std::string& message, bool force = false);

private:
    LogManager() = default;

    bool active_ = false;
};
