/*
 * Stretches rand()'s range linearly: 0 gives -1 and RAND_MAX gives 1.
 */
#include "engine/particles/ParticleRandom.h"

#include <cstdlib>

namespace eng {

float particleRandomMinus1To1() {
    return static_cast<float>(std::rand()) / static_cast<float>(RAND_MAX) * 2.f - 1.f;
}

}  // namespace eng
