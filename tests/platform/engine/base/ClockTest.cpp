/*
 * Checks the settable clock, which counts milliseconds and reports whole seconds rounded down.
 */
#include <gtest/gtest.h>

#include "engine/base/Clock.h"

namespace {

TEST(ClockTest, SetClockAdvancesWithoutDriftAndFloorsSeconds) {
    eng::Clock::set(1000999);
    EXPECT_EQ(eng::Clock::now(), 1000);
    // Cutting each step to 16 ms would add only 960 ms; the sum must be exactly 1000.
    for (int i = 0; i < 60; ++i) eng::Clock::advance(1.0 / 60.0);
    EXPECT_EQ(eng::Clock::nowMillis(), 1001999);
    eng::Clock::advance(-2.0);
    EXPECT_EQ(eng::Clock::now(), 999);
    eng::Clock::useSystem();
    EXPECT_FALSE(eng::Clock::isSet());
    EXPECT_GT(eng::Clock::now(), 1700000000);
}

}  // namespace
