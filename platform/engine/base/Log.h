#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace eng {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// Every module prefix a log line may carry: the engine's modules, the runner's, and the game's
// subsystems and services. A new module adds its prefix here; a prefix missing from the list does
// not compile (LogModule).
inline constexpr std::string_view kLogModules[] = {
    // The engine and the desktop.
    "actions",
    "animation",
    "armature",
    "audio",
    "codec",
    "director",
    "events",
    "files",
    "host",
    "http",
    "image",
    "jni",
    "layout",
    "menu",
    "node",
    "particles",
    "physics",
    "ref",
    "render",
    "runner",
    "scroll",
    "sheet",
    "sprite",
    "sprites",
    "store",
    "table",
    "text",
    "texture",
    "ui",
    "values",
    // The game.
    "Logger",
    "app",
    "board",
    "boosts",
    "bucket",
    "classic",
    "crosspromotion",
    "economy",
    "json",
    "level",
    "levels",
    "main",
    "map",
    "monetizing",
    "myutils",
    "online",
    "path",
    "popups",
    "qa",
    "results",
    "rules",
    "settings",
    "sound",
    "videos",
};

// A log line's module prefix, checked against kLogModules when the program is compiled: made from
// a string literal or a constexpr text, never from run-time text.
class LogModule {
public:
    consteval LogModule(const char* name) : name_(name) {
        if (!listed(name))
            throw "log module prefix missing from kLogModules (engine/base/Log.h)";
    }
    const char* name() const { return name_; }

private:
    static consteval bool listed(std::string_view name) {
        for (const std::string_view module : kLogModules)
            if (module == name)
                return true;
        return false;
    }

    const char* name_;
};

// The engine's log: one line per call, "[module] text", to stderr. Lines below the set level are
// dropped. Tests may install a sink to read the lines instead. Any thread.
class Log {
public:
    using Sink = std::function<void(LogLevel level, const std::string& module, const std::string& text)>;

    static void setLevel(LogLevel level);
    static LogLevel level();
    // Replaces stderr as the destination; an empty sink restores stderr.
    static void setSink(Sink sink);

    static void write(LogLevel level, LogModule module, const char* format, ...)
        __attribute__((format(printf, 3, 4)));
};

}  // namespace eng

#define ENG_LOGD(module, ...) ::eng::Log::write(::eng::LogLevel::Debug, module, __VA_ARGS__)
#define ENG_LOGI(module, ...) ::eng::Log::write(::eng::LogLevel::Info, module, __VA_ARGS__)
#define ENG_LOGW(module, ...) ::eng::Log::write(::eng::LogLevel::Warning, module, __VA_ARGS__)
#define ENG_LOGE(module, ...) ::eng::Log::write(::eng::LogLevel::Error, module, __VA_ARGS__)
