#pragma once

#include <functional>
#include <string>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// The engine's log: one line per call, "[module] text", to stderr. Lines below the set level are
// dropped. Tests may install a sink to read the lines instead. Any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel level, const std::string& module, const std::string& text)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    // Replaces stderr as the destination; an empty sink restores stderr.
    static void setSink(Sink sink);

    static void write(LogLevel level, const char* module, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
};

}  // namespace eng

#define ENG_LOGD(module, ...) ::eng::Log::write(::eng::LogLevel::Debug, module, __VA_ARGS__)
#define ENG_LOGI(module, ...) ::eng::Log::write(::eng::LogLevel::Info, module, __VA_ARGS__)
#define ENG_LOGW(module, ...) ::eng::Log::write(::eng::LogLevel::Warning, module, __VA_ARGS__)
#define ENG_LOGE(module, ...) ::eng::Log::write(::eng::LogLevel::Error, module, __VA_ARGS__)
