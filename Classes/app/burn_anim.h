#pragma once

#include "app/GeneratedParticle.h"

// The smoke puff of a burning bubble and of the bomb shot: 7 particles circling out to a
// radius of 25 over half a second.
// Game thread only.
class burn_anim : public GeneratedParticle {
public:
    // Autoreleased; null when the set-up fails.
    static burn_anim* createGenerated();

private:
    friend class GeneratedParticle;
    explicit burn_anim(int totalParticles) : GeneratedParticle(totalParticles) {}
};
