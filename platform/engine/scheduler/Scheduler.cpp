/*
 * Runs per-frame updates and keyed timers from one update(dt) call, then the functions queued for
 * the game thread. While a tick runs, the lists it walks keep their entries: removal only marks an
 * entry dead, new updates wait in pendingUpdates_, and sweep erases the dead at the end.
 * pausedTargets_ holds one mark per target, shared by its update and its timers. Targets are
 * neither retained nor dereferenced here, so they must be unscheduled before anything their
 * callbacks use goes away.
 */
#include "engine/scheduler/Scheduler.h"

#include <algorithm>

namespace eng {

struct Scheduler::UpdateEntry {
    const Ref* target;
    int priority;
    unsigned long long sequence;
    Callback callback;
    bool dead = false;
};

struct Scheduler::Timer {
    const Ref* target;
    std::string key;
    Callback callback;
    float interval;
    unsigned repeat;
    float delay;
    double elapsed = 0.0;
    unsigned timesFired = 0;
    bool dead = false;

    // True when the timer is due after adding dt; the caller fires it.
    bool advance(float dt) {
        elapsed += dt;
        // The delay replaces the interval for the first firing only: with delay 2 and interval 0.5
        // the timer is due at 2 s, then 0.5 s after each firing.
        const float due = (timesFired == 0 && delay > 0.f) ? delay : interval;
        return elapsed + TOLERANCE >= due;
    }
    // repeat counts the firings after the first: 0 ends the timer after one, 2 after three.
    bool finished() const { return repeat != REPEAT_FOREVER && timesFired > repeat; }
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::scheduleUpdate(Ref* target, int priority, bool paused, Callback callback) {
    // Keeps at most one live update per target; during a tick the old entry stays in the list,
    // marked dead.
    unscheduleUpdate(target);
    auto entry =
        std::make_shared<UpdateEntry>(UpdateEntry{target, priority, nextSequence_++, std::move(callback)});
    // The list must not shift under a running tick; entries made during one join after it.
    if (ticking_) {
        pendingUpdates_.push_back(std::move(entry));
    } else {
        insertUpdate(std::move(entry));
    }
    // The mark covers the whole target, so scheduling with paused false also resumes its existing
    // timers.
    if (paused) {
        pausedTargets_.insert(target);
    } else {
        pausedTargets_.erase(target);
    }
}

void Scheduler::insertUpdate(std::shared_ptr<UpdateEntry> entry) {
    // Sorted by priority with registration order for ties: after the last entry of the same or
    // a lower priority.
    auto at = std::upper_bound(updates_.begin(), updates_.end(), entry->priority,
                               [](int p, const std::shared_ptr<UpdateEntry>& e) { return p < e->priority; });
    // With priorities 0, 0, 5 in the list, a new 0 goes in at index 2.
    updates_.insert(at, std::move(entry));
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target && !entry->dead) {
                entry->dead = true;
                needsSweep_ = true;
            }
        }
    }
    if (!ticking_)
        sweep();
}

bool Scheduler::isUpdateScheduled(const Ref* target) const {
    for (const auto* list : {&updates_, &pendingUpdates_}) {
        for (const auto& entry : *list) {
            if (entry->target == target && !entry->dead)
                return true;
        }
    }
    return false;
}

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    for (auto& timer : timers_) {
        if (!timer->dead && timer->target == target && timer->key == key) {
            // A live timer with this key keeps its callback, repeat, delay and elapsed time; only
            // the interval changes.
            timer->interval = interval;
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    timer->key = key;
    timer->callback = std::move(callback);
    timer->interval = std::max(0.f, interval);
    timer->repeat = repeat;
    timer->delay = std::max(0.f, delay);
    timers_.push_back(std::move(timer));
    if (paused) {
        pausedTargets_.insert(target);
    } else {
        pausedTargets_.erase(target);
    }
}

void Scheduler::unschedule(const std::string& key, const Ref* target) {
    for (auto& timer : timers_) {
        if (!timer->dead && timer->target == target && timer->key == key) {
            timer->dead = true;
            needsSweep_ = true;
        }
    }
    if (!ticking_)
        sweep();
}

bool Scheduler::isScheduled(std::string_view key, const Ref* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const std::shared_ptr<Timer>& t) {
        return !t->dead && t->target == target && t->key == key;
    });
}

void Scheduler::unscheduleAllForTarget(const Ref* target) {
    for (auto* list : {&updates_, &pendingUpdates_}) {
        for (auto& entry : *list) {
            if (entry->target == target)
                entry->dead = true;
        }
    }
    for (auto& timer : timers_) {
        if (timer->target == target)
            timer->dead = true;
    }
    // The mark goes too, so the set keeps no pointer to a target that may soon be destroyed.
    pausedTargets_.erase(target);
    needsSweep_ = true;
    if (!ticking_)
        sweep();
}

void Scheduler::pauseTarget(const Ref* target) {
    pausedTargets_.insert(target);
}

void Scheduler::resumeTarget(const Ref* target) {
    pausedTargets_.erase(target);
}

bool Scheduler::isTargetPaused(const Ref* target) const {
    return pausedTargets_.count(target) != 0;
}

void Scheduler::runOnGameThread(std::function<void()> function) {
    // The mutex guards only this queue; the other lists are used without a lock.
    std::lock_guard<std::mutex> lock(queueMutex_);
    gameThreadQueue_.push_back(std::move(function));
}

void Scheduler::update(float dt) {
    ticking_ = true;
    const size_t timerCount = timers_.size();

    // Entries are shared so one that a callback removes, itself included, stays alive until the
    // callback returns. Updates made during the tick wait in pendingUpdates_; timers made during
    // it lie past the count taken here.
    for (size_t i = 0; i < updates_.size(); ++i) {
        std::shared_ptr<UpdateEntry> entry = updates_[i];
        if (entry->dead || pausedTargets_.count(entry->target))
            continue;
        entry->callback(dt);
    }

    for (size_t i = 0; i < timerCount; ++i) {
        std::shared_ptr<Timer> timer = timers_[i];
        // A paused timer skips advance, so paused time does not count towards its interval.
        if (timer->dead || pausedTargets_.count(timer->target))
            continue;
        if (!timer->advance(dt))
            continue;
        const float sinceLast = static_cast<float>(timer->elapsed);
        // Reset to zero, not reduced by the interval, so a long frame fires once: interval 0.1
        // with dt 0.35 calls back with 0.35 and starts over.
        timer->elapsed = 0.0;
        ++timer->timesFired;
        if (timer->finished()) {
            // Marked before the callback, which can then schedule the same key as a new timer.
            timer->dead = true;
            needsSweep_ = true;
        }
        timer->callback(sinceLast);
    }

    ticking_ = false;
    std::vector<std::shared_ptr<UpdateEntry>> pending;
    pending.swap(pendingUpdates_);
    for (auto& entry : pending) {
        if (!entry->dead)
            insertUpdate(std::move(entry));
    }
    sweep();

    std::vector<std::function<void()>> queued;
    {
        // Swapped out under the lock and run without it, so a queued function may call
        // runOnGameThread itself; what it adds waits for the next update.
        std::lock_guard<std::mutex> lock(queueMutex_);
        queued.swap(gameThreadQueue_);
    }
    for (auto& function : queued) function();
}

void Scheduler::removeAll() {
    // Only marked here, since update may be walking updates_ and timers_ by index; pendingUpdates_
    // can be cleared at once because those loops do not read it.
    for (auto& entry : updates_) entry->dead = true;
    pendingUpdates_.clear();
    for (auto& timer : timers_) timer->dead = true;
    pausedTargets_.clear();
    needsSweep_ = true;
    if (!ticking_)
        sweep();
    std::lock_guard<std::mutex> lock(queueMutex_);
    gameThreadQueue_.clear();
}

void Scheduler::sweep() {
    if (!needsSweep_)
        return;
    needsSweep_ = false;
    std::erase_if(updates_, [](const std::shared_ptr<UpdateEntry>& e) { return e->dead; });
    std::erase_if(timers_, [](const std::shared_ptr<Timer>& t) { return t->dead; });
}

}  // namespace eng
