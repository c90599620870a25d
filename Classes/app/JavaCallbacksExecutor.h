#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "engine/base/Ref.h"

// Brings host callbacks onto the game thread: callables appended from any thread run once per
// frame on the game thread, in the order their appends took the lock. Its lock is the only lock
// of the game, held just to append or to swap the queue out, never while a callable runs, so a
// callable may queue another (which runs in the next frame).
class JavaCallbacksExecutor : public eng::Ref {
public:
    using Callable = std::function<void()>;

    // The one instance, made on first use (thread-safe) and kept until the process ends.
    static JavaCallbacksExecutor* getInstance();

    // Registers the per-frame drain with the scheduler at priority 0. Start-up calls it once.
    void scheduleUpdates();
    // Any thread.
    void executeOnGameThread(Callable callable);
    // The per-frame drain, game thread.
    void update(float dt);
    // Takes every pending callable without running it.
    std::vector<Callable> pullCallbacks();

private:
    JavaCallbacksExecutor() = default;

    std::mutex mutex_;
    std::vector<Callable> pending_;
};
