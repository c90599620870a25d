#pragma once

#include "app/GeneratedParticle.h"

// The burst of sparks of a star won on the end-of-level score: 73 sparks in 0.05 s.
// Game thread only.
class new_star_spark : public GeneratedParticle {
public:
    // Autoreleased; null when the set-up fails.
    static new_star_spark* createGenerated();

private:
    friend class GeneratedParticle;
    explicit new_star_spark(int totalParticles) : GeneratedParticle(totalParticles) {}
};
