#pragma once

#include "app/GeneratedParticle.h"

// The puff of the plain cannon's shot: 13 particles upwards in 0.1 s. Its texture file, when the
// assets lack it, is built from a small round image kept in code.
// Game thread only.
class reg_cannon : public GeneratedParticle {
public:
    // Autoreleased; null when the set-up fails.
    static reg_cannon* createGenerated();

private:
    friend class GeneratedParticle;
    explicit reg_cannon(int totalParticles) : GeneratedParticle(totalParticles) {}
};
