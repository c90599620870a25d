#pragma once

#include "engine/particles/ParticleSystem.h"

namespace eng {

// A built-in preset: an endless blue swirl that spirals in around the emitter with additive
// blending, drawn with a soft dot texture made in code. Every parameter stays settable (colours, sizes, life
// and scale are what callers usually change). Autoreleased; game thread.
class ParticleGalaxy : public ParticleSystem {
public:
    static constexpr int DEFAULT_TOTAL_PARTICLES = 200;

    static ParticleGalaxy* create();
    // Null when count < 1.
    static ParticleGalaxy* createWithTotalParticles(int count);

protected:
    using ParticleSystem::ParticleSystem;
    bool init() override;
};

}  // namespace eng
