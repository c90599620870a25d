#pragma once

#include <functional>

#include "engine/base/Log.h"

namespace eng {

// A broken promise of an API's caller (a release of a released object, say), as ENG_ASSERT saw it.
struct AssertFailure {
    const char* module;     // the log prefix of the module whose API was misused
    const char* condition;  // the condition as written
    const char* message;    // what the caller did wrong
    const char* file;
    int line;
};

// What runs when an ENG_ASSERT fails. The default logs the failure as an error under its module
// and aborts. A test installs its own to trap the failure; when it returns, the checked code goes
// on with its safe default (it does nothing, or returns its neutral value). Any thread; the
// handler is process-wide.
class Assert {
public:
    using Handler = std::function<void(const AssertFailure& failure)>;

    // Installs `handler` (empty restores the default) and returns the previous one.
    static Handler setHandler(Handler handler);
    // ENG_ASSERT's body: runs the handler when `holds` is false; returns `holds`.
    static bool check(bool holds, LogModule module, const char* condition, const char* message,
                      const char* file, int line) {
        if (!holds)
            fail(module, condition, message, file, line);
        return holds;
    }

private:
    [[gnu::cold]] static void fail(LogModule module, const char* condition, const char* message,
                                   const char* file, int line);
};

}  // namespace eng

// Checks `condition` (evaluated once) and, when false, reports `message` under `module`. Use it
// for misuse of an API by its caller, not for bad outside input (that is logged and refused).
// Evaluates to whether the condition held, so the caller can take its safe path:
//   if (!ENG_ASSERT("store", key != nullptr, "null key")) return;
#define ENG_ASSERT(module, condition, message) \
    ::eng::Assert::check(static_cast<bool>(condition), module, #condition, message, __FILE__, __LINE__)
