/*
 * Formats log lines and passes them to one destination, the installed sink or stderr. The level is
 * atomic, so a dropped line costs neither formatting nor a lock, while the mutex guards the sink.
 */
#include "engine/base/Log.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <mutex>

namespace eng {
namespace {

std::atomic<LogLevel> g_level{LogLevel::Info};
std::mutex g_sinkMutex;
Log::Sink g_sink;

const char* levelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

}  // namespace

void Log::setLevel(LogLevel level) {
    g_level = level;
}

LogLevel Log::level() {
    return g_level;
}

void Log::setSink(Sink sink) {
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    g_sink = std::move(sink);
}

void Log::write(LogLevel level, LogModule module, const char* format, ...) {
    if (level < g_level)
        return;
    va_list args;
    va_start(args, format);
    // Measuring uses up an argument list, so the first pass runs on a copy and `args` stays fresh
    // for the second.
    va_list copy;
    va_copy(copy, args);
    const int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // A failed format gives a negative length; the line is then still written, with empty text.
    std::string text(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0)
        std::vsnprintf(text.data(), text.size() + 1, format, args);
    va_end(args);

    // Held during the write too, so a sink must not log or call setSink: the mutex is not
    // recursive and would block.
    std::lock_guard<std::mutex> lock(g_sinkMutex);
    if (g_sink) {
        g_sink(level, module.name(), text);
    } else {
        std::fprintf(stderr, "[%s] %s: %s\n", module.name(), levelName(level), text.c_str());
    }
}

}  // namespace eng
