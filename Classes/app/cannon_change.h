#pragma once

#include "app/GeneratedParticle.h"

// The sparkle of the cannon changing its bubble: 30 growing stars for half a second.
// Game thread only.
class cannon_change : public GeneratedParticle {
public:
    // Autoreleased; null when the set-up fails.
    static cannon_change* createGenerated();

private:
    friend class GeneratedParticle;
    explicit cannon_change(int totalParticles) : GeneratedParticle(totalParticles) {}
};
