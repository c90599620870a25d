#pragma once

#include "app/GeneratedParticle.h"

// Three stars circling for ever at a radius of about 70; its sizes do not follow the board.
// Game thread only.
class circ_stars : public GeneratedParticle {
public:
    // Autoreleased; null when the set-up fails.
    static circ_stars* createGenerated();

private:
    friend class GeneratedParticle;
    explicit circ_stars(int totalParticles) : GeneratedParticle(totalParticles) {}
};
