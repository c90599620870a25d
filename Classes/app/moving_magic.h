#pragma once

#include "app/GeneratedParticle.h"

// Stars swirling in to the centre for ever, the trail of a magic shot.
// Game thread only.
class moving_magic : public GeneratedParticle {
public:
    // Autoreleased; null when the set-up fails.
    static moving_magic* createGenerated();

private:
    friend class GeneratedParticle;
    explicit moving_magic(int totalParticles) : GeneratedParticle(totalParticles) {}
};
