/*
 * Drives the scheduler by hand with fixed time steps, so that firings can be pinned to exact
 * frames without a real clock. Within one update the per-frame callbacks run first, in priority
 * order, then the timers, then the work queued for the game thread. Callbacks record into a log or
 * a counter, and the expectations compare that record after a known number of ticks. Work added
 * while a tick is running waits for the next one, which several cases rely on.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/scheduler/Scheduler.h"

namespace {

constexpr float kFrame = 1.f / 60.f;

// Targets carry no behaviour: they only identify whose callbacks are scheduled, paused or removed.
struct Target : eng::Ref {};

class SchedulerTest : public ::testing::Test {
protected:
    // The default step is 1/60 s, so 30 ticks make up 0.5 s.
    void tick(int frames = 1, float dt = kFrame) {
        for (int i = 0; i < frames; ++i) scheduler.update(dt);
    }
    eng::Scheduler scheduler;
    Target a, b, c;
    std::vector<std::string> log;
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationOrder) {
    scheduler.scheduleUpdate(&a, 1, false, [&](float) { log.push_back("a+1"); });
    scheduler.scheduleUpdate(&b, 0, false, [&](float) { log.push_back("b0"); });
    scheduler.scheduleUpdate(&c, -1, false, [&](float) { log.push_back("c-1"); });
    Target d;
    // d shares priority 0 with b and is registered later, so it runs after b but still before a,
    // whose priority is higher.
    scheduler.scheduleUpdate(&d, 0, false, [&](float) { log.push_back("d0"); });
    tick();
    EXPECT_EQ(log, (std::vector<std::string>{"c-1", "b0", "d0", "a+1"}));
}

TEST_F(SchedulerTest, TimersFireOnTheRightFrames) {
    struct Case {
        const char* name;
        float interval;
        unsigned repeat;
        float delay;
        int frames;
        std::vector<int> firings;  // frame numbers, 1-based
    };
    // Repeat counts the firings after the first, so 0 means one firing and 2 means three. In the
    // last row the 0.5 s delay ends at frame 30 and each 0.1 s interval adds 6 frames, giving 30,
    // 36 and 42; running on to frame 60 shows that no fourth firing follows.
    const std::vector<Case> cases = {
        {"every frame", kFrame, eng::Scheduler::REPEAT_FOREVER, 0.f, 4, {1, 2, 3, 4}},
        {"interval 0 fires every frame", 0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, 3, {1, 2, 3}},
        {"0.25 s", 0.25f, eng::Scheduler::REPEAT_FOREVER, 0.f, 31, {15, 30}},
        {"once after 1 s", 0.f, 0, 1.f, 70, {60}},
        {"once, no delay", 0.f, 0, 0.f, 3, {1}},
        {"delay then interval, repeat 2", 0.1f, 2, 0.5f, 60, {30, 36, 42}},
    };
    for (const Case& test : cases) {
        // A fresh scheduler per row keeps timers of earlier rows from firing here.
        eng::Scheduler local;
        Target target;
        std::vector<int> fired;
        int frame = 0;
        local.schedule([&](float) { fired.push_back(frame); }, &target, test.interval, test.repeat,
                       test.delay, false, "t");
        // The loop advances the captured frame variable itself, so the callback records the number
        // of the frame being run.
        for (frame = 1; frame <= test.frames; ++frame) local.update(kFrame);
        EXPECT_EQ(fired, test.firings) << test.name;
    }
}

TEST_F(SchedulerTest, TimerPassesTimeSinceItLastFired) {
    std::vector<float> dts;
    scheduler.schedule([&](float dt) { dts.push_back(dt); }, &a, 0.1f, eng::Scheduler::REPEAT_FOREVER, 0.f,
                       false, "t");
    // One long step fires the 0.1 s timer once, with the full 0.25, not twice. The excess is not
    // carried over: the next 0.05 does not fire, and 0.05 + 0.06 = 0.11 does.
    tick(1, 0.25f);
    tick(1, 0.05f);
    tick(1, 0.06f);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_FLOAT_EQ(dts[0], 0.25f);
    EXPECT_NEAR(dts[1], 0.11f, 1e-6);
}

TEST_F(SchedulerTest, ReschedulingOnlyChangesTheInterval) {
    int fired = 0;
    scheduler.schedule([&](float) { ++fired; }, &a, 0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false, "poll");
    tick();
    // A "once, no delay" schedule of the same key must not add a second timer nor end the first.
    scheduler.schedule([&](float) { fired += 100; }, &a, 0.f, 0, 0.f, false, "poll");
    tick(3);
    EXPECT_EQ(fired, 4);
    // The new interval applies, but the original callback stays: 29 frames fall short of 0.5 s,
    // and the 30th adds 1 to the count although this lambda is empty.
    scheduler.schedule([&](float) {}, &a, 0.5f, 0, 0.f, false, "poll");
    tick(29);
    EXPECT_EQ(fired, 4);
    tick();
    EXPECT_EQ(fired, 5);
}

TEST_F(SchedulerTest, CallbacksMayUnscheduleThemselvesAndOthers) {
    int selfCount = 0, victimCount = 0;
    scheduler.schedule(
        [&](float) {
            ++selfCount;
            // The timer removes itself while it is running, so the scheduler must tolerate changes
            // to its timers in the middle of a tick.
            scheduler.unschedule("self", &a);
            scheduler.unscheduleAllForTarget(&b);
        },
        &a, 0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false, "self");
    scheduler.schedule([&](float) { ++victimCount; }, &b, 0.f, eng::Scheduler::REPEAT_FOREVER, 0.f, false,
                       "victim");
    scheduler.scheduleUpdate(&b, 5, false, [&](float) { ++victimCount; });
    tick(3);
    EXPECT_EQ(selfCount, 1);
    // b's update ran before the timers in the first frame; its timer was unscheduled first.
    EXPECT_EQ(victimCount, 1);
    EXPECT_FALSE(scheduler.isScheduled("self", &a));
}

TEST_F(SchedulerTest, ScheduledDuringATickFirstFiresNextFrame) {
    std::vector<std::string> order;
    scheduler.scheduleUpdate(&a, 0, false, [&](float) {
        order.push_back("a");
        if (order.size() == 1) {
            // Priority -10 would put b ahead of a, yet b must wait for the next frame, where it
            // does run first.
            scheduler.scheduleUpdate(&b, -10, false, [&](float) { order.push_back("b"); });
            // Timers run after updates, so without the deferral this one would still fire in the
            // current frame.
            scheduler.schedule([&](float) { order.push_back("t"); }, &c, 0.f, 0, 0.f, false, "once");
        }
    });
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"a"}));
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "a", "t"}));
}

TEST_F(SchedulerTest, PausedTargetsKeepTheirTimersWithoutTicking) {
    int fired = 0;
    // The timer starts paused, so 60 frames, twice its interval, produce nothing.
    scheduler.schedule([&](float) { ++fired; }, &a, 0.5f, eng::Scheduler::REPEAT_FOREVER, 0.f, true, "t");
    tick(60);
    EXPECT_EQ(fired, 0);
    scheduler.resumeTarget(&a);
    tick(30);
    EXPECT_EQ(fired, 1);
    scheduler.pauseTarget(&a);
    tick(60);
    EXPECT_EQ(fired, 1);
    // Pausing stops the firing but leaves the timer registered.
    EXPECT_TRUE(scheduler.isScheduled("t", &a));
}

TEST_F(SchedulerTest, GameThreadQueueRunsAfterTimersInOrderAndDefersNestedWork) {
    std::vector<std::string> order;
    scheduler.schedule([&](float) { order.push_back("timer"); }, &a, 0.f, 0, 0.f, false, "t");
    std::thread producer([&] {
        scheduler.runOnGameThread([&] {
            order.push_back("first");
            // Queued while the queue is being run, so it is kept for the next tick; otherwise it
            // would show up after second in the first check.
            scheduler.runOnGameThread([&] { order.push_back("nested"); });
        });
        scheduler.runOnGameThread([&] { order.push_back("second"); });
    });
    // Joining before the tick guarantees that both entries are queued, and no other thread touches
    // order while the callbacks run.
    producer.join();
    tick();
    EXPECT_EQ(order, (std::vector<std::string>{"timer", "first", "second"}));
    tick();
    EXPECT_EQ(order.back(), "nested");
}

}  // namespace
