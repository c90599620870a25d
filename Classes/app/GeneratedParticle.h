#pragma once

#include <optional>

#include "engine/particles/ParticleConfig.h"
#include "engine/particles/ParticleSystem.h"

// Base of the particle effects whose emitter values are fixed in code (burn_anim, cannon_change,
// circ_stars, moving_magic, new_star_spark, reg_cannon, water_splash). A recipe gives the values;
// set-up applies them, and for most effects multiplies the start and end sizes (not their
// variances) by k = the board's bubble diameter / 38, so the effects keep their look on every
// screen. The emitter sits at (0, 0), emits total particles / life per second unless the recipe
// says otherwise, blends with (source alpha, one minus source alpha), does not multiply its
// colours by their opacity, and takes its texture by file name from the texture cache.
//
// Ownership: effects are autoreleased engine nodes. Threading: game thread only.
class GeneratedParticle : public eng::ParticleSystem {
public:
    // The bubble diameter at which k is 1.
    static constexpr double REFERENCE_BALL_SIZE = 38.0;

    struct Recipe {
        eng::ParticleConfig values;
        bool scaledWithBoard = true;
        // Particles per second; total particles / life when unset.
        std::optional<float> emissionRate;
        // Base64 text of a gzip-compressed PNG that stands in for a missing texture file (null
        // for none: a missing file then leaves the effect untextured, logged).
        const char* embeddedTexture = nullptr;
    };

protected:
    explicit GeneratedParticle(int totalParticles) : eng::ParticleSystem(totalParticles) {}

    // Makes an `Effect` from `recipe`: autoreleased, or null when its set-up fails.
    template <class Effect>
    static Effect* createFrom(const Recipe& recipe) {
        auto* effect = new Effect(recipe.values.totalParticles);
        if (!effect->initGenerated(recipe)) {
            delete effect;
            return nullptr;
        }
        effect->autorelease();
        return effect;
    }

    bool initGenerated(const Recipe& recipe);

private:
    void apply(const eng::ParticleConfig& values, float sizeScale);
    // The texture of `file`, from the cache, the file, or else the embedded image; null (logged)
    // when none can be had.
    static eng::Texture2D* textureFor(const std::string& file, const char* embedded);
};
