/*
 * Routes a failed check to the installed handler, or logs it and aborts when there is none. A
 * mutex guards the one handler shared by all threads.
 */
#include "engine/base/Assert.h"

#include <cstdlib>
#include <mutex>
#include <utility>

namespace eng {
namespace {

std::mutex g_handlerMutex;
Assert::Handler g_handler;

}  // namespace

Assert::Handler Assert::setHandler(Handler handler) {
    std::lock_guard<std::mutex> lock(g_handlerMutex);
    std::swap(g_handler, handler);
    return handler;
}

void Assert::fail(LogModule module, const char* condition, const char* message, const char* file, int line) {
    Handler handler;
    {
        std::lock_guard<std::mutex> lock(g_handlerMutex);
        // Copied so that it runs with the mutex released; a handler that calls setHandler() would
        // otherwise deadlock.
        handler = g_handler;
    }
    if (handler) {
        handler(AssertFailure{module.name(), condition, message, file, line});
        return;
    }
    Log::write(LogLevel::Error, module, "%s (%s failed at %s:%d)", message, condition, file, line);
    std::abort();
}

}  // namespace eng
