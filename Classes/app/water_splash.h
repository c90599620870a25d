#pragma once

#include "app/GeneratedParticle.h"

// The splash of a water bubble: 12 drops thrown out and falling in 0.1 s.
// Game thread only.
class water_splash : public GeneratedParticle {
public:
    // Autoreleased; null when the set-up fails.
    static water_splash* createGenerated();

private:
    friend class GeneratedParticle;
    explicit water_splash(int totalParticles) : GeneratedParticle(totalParticles) {}
};
