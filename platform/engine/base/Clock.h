#pragma once

#include <cstdint>
#include <ctime>

namespace eng {

// The wall clock the game reads for "now". It follows the system clock unless a test (or a
// tester's flag) sets it; a set clock moves only when advanced. Game thread.
class Clock {
public:
    // Seconds since the epoch, with the fraction.
    static double nowSeconds();
    static int64_t nowMillis();
    // Whole seconds since the epoch, as time() gives them.
    static std::time_t now();

    // Stops following the system and reads `millis` from now on.
    static void set(int64_t millis);
    // Moves a set clock forward (or back, for a negative value); no effect on the system clock.
    static void advance(double seconds);
    // Goes back to the system clock.
    static void useSystem();
    static bool isSet();
};

}  // namespace eng
