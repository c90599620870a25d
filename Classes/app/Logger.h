#pragma once

#include <atomic>
#include <string>

// A debug log into the engine's log, switched by one class-wide flag; lines carry the prefix
// "DederudUdLogs>>>> ". Any thread.
class Logger {
public:
    static void setLoggingEnabled(bool enabled);
    // Writes `text` (never used as a format) as a debug line while logging is enabled.
    static void logmsg(const std::string& text);

private:
    static std::atomic<bool> mLoggingEnabled;
};
