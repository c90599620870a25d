#include "engine/base/Clock.h"

#include <chrono>
#include <cmath>

namespace eng {
namespace {

bool g_set = false;
// Kept in seconds with the fraction, so many small advances (1/60 s frames) do not drift.
double g_seconds = 0.0;

}  // namespace

double Clock::nowSeconds() {
    if (g_set)
        return g_seconds;
    using namespace std::chrono;
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

int64_t Clock::nowMillis() {
    return static_cast<int64_t>(std::floor(nowSeconds() * 1000.0 + 1e-6));
}

std::time_t Clock::now() {
    return static_cast<std::time_t>(std::floor(nowSeconds() + 1e-9));
}

void Clock::set(int64_t millis) {
    g_set = true;
    g_seconds = static_cast<double>(millis) / 1000.0;
}

void Clock::advance(double seconds) {
    if (g_set)
        g_seconds += seconds;
}

void Clock::useSystem() {
    g_set = false;
}

bool Clock::isSet() {
    return g_set;
}

}  // namespace eng
