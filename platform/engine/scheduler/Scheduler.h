#pragma once

#include <climits>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace eng {

class Ref;

// Per-frame updates and interval timers for nodes and for plain objects, ticked once per frame by
// the director after the actions. Targets are not retained: an object unschedules itself (nodes do
// so on cleanup and destruction). Game thread only, except runOnGameThread().
//
// Re-entrancy: a callback may schedule, unschedule (itself too) and destroy targets. Anything
// unscheduled during a tick does not fire later in that tick; anything scheduled during a tick
// first fires in the next one.
class Scheduler {
public:
    using Callback = std::function<void(float dt)>;
    static constexpr unsigned REPEAT_FOREVER = UINT_MAX - 1;
    // Timers fire when their time is within this many seconds of due, so a 1/60 s timer fires on
    // every frame of a 1/60 s loop despite float rounding.
    static constexpr float TOLERANCE = 1e-4f;

    Scheduler();
    ~Scheduler();

    // Calls `callback` every frame. Lower priorities run first; equal priorities run in
    // registration order. Scheduling an update for a target that has one replaces it.
    void scheduleUpdate(Ref* target, int priority, bool paused, Callback callback);
    void unscheduleUpdate(Ref* target);
    bool isUpdateScheduled(const Ref* target) const;

    // An interval timer identified by (target, key). It fires at most once per frame, first
    // when `delay` has passed (or `interval` when delay is 0), then every `interval`, passing
    // the time since it last fired; it fires repeat + 1 times in all, or forever. Scheduling a
    // key that is already scheduled only changes its interval.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, const Ref* target);
    // (The key is read in place: asking with a literal costs no allocation.)
    bool isScheduled(std::string_view key, const Ref* target) const;
    // Removes the target's update and timers and forgets its paused state.
    void unscheduleAllForTarget(const Ref* target);

    // Paused targets keep their updates and timers but are not ticked.
    void pauseTarget(const Ref* target);
    void resumeTarget(const Ref* target);
    bool isTargetPaused(const Ref* target) const;

    // Queues `function` to run on the game thread after the timers of the next tick, in the order
    // queued. Any thread. Functions queued while the queue runs wait for the following tick.
    void runOnGameThread(std::function<void()> function);

    // One tick: per-frame updates by priority, then timers, then the game-thread queue.
    void update(float dt);
    // Drops every update, timer and queued function (tests, shutdown).
    void removeAll();

private:
    struct UpdateEntry;
    struct Timer;

    void insertUpdate(std::shared_ptr<UpdateEntry> entry);
    void sweep();

    std::vector<std::shared_ptr<UpdateEntry>> updates_;         // sorted by priority, stable
    std::vector<std::shared_ptr<UpdateEntry>> pendingUpdates_;  // registered during a tick
    std::vector<std::shared_ptr<Timer>> timers_;                // in scheduling order
    std::unordered_set<const Ref*> pausedTargets_;
    unsigned long long nextSequence_ = 0;
    bool ticking_ = false;
    bool needsSweep_ = false;

    std::mutex queueMutex_;
    std::vector<std::function<void()>> gameThreadQueue_;
};

}  // namespace eng
