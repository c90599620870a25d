/*
 * Collects callables under a lock and runs them from a per-frame scheduler update. Until
 * scheduleUpdates has been called they only pile up; after that, update takes the whole queue and
 * calls each entry.
 */
#include "app/JavaCallbacksExecutor.h"

#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"

JavaCallbacksExecutor* JavaCallbacksExecutor::getInstance() {
    static JavaCallbacksExecutor instance;
    return &instance;
}

void JavaCallbacksExecutor::scheduleUpdates() {
    eng::Director::getInstance()->getScheduler()->scheduleUpdate(this, 0, false,
                                                                 [this](float dt) { update(dt); });
}

void JavaCallbacksExecutor::executeOnGameThread(Callable callable) {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(callable));
}

void JavaCallbacksExecutor::update(float /*dt*/) {
    std::vector<Callable> running = pullCallbacks();
    for (Callable& callable : running) callable();
}

std::vector<JavaCallbacksExecutor::Callable> JavaCallbacksExecutor::pullCallbacks() {
    std::vector<Callable> taken;
    std::lock_guard<std::mutex> lock(mutex_);
    // The local vector is empty, so the swap also clears the queue and no callable runs twice.
    taken.swap(pending_);
    return taken;
}
