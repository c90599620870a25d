/*
 * Advances one shared seed per draw, so results depend on call order too: seed 0 steps to 12345
 * and returns 6.
 */
#include "map/RandomMechanism.h"

#include "engine/base/Clock.h"

namespace {
RandomMechanism* g_instance = nullptr;
}

RandomMechanism* RandomMechanism::getInstance() {
    if (!g_instance)
        g_instance = new RandomMechanism();
    return g_instance;
}

RandomMechanism::RandomMechanism() : seed_(static_cast<uint32_t>(eng::Clock::now())) {}

int RandomMechanism::getRandom() {
    seed_ = seed_ * 1103515245u + 12345u;
    return static_cast<int>(seed_ % 10u) + 1;
}
