/*
 * Describes a short burst of particles and creates it on demand: the recipe is made at the first
 * createGenerated call and shared by all later ones through a static.
 */
#include "app/cannon_change.h"

namespace {

GeneratedParticle::Recipe makeRecipe() {
    GeneratedParticle::Recipe recipe;
    eng::ParticleConfig& v = recipe.values;
    v.totalParticles = 30;
    v.duration = 0.5f;
    v.life = 0.231783f;
    v.angle = 86.3f;
    v.angleVar = 360.f;
    v.sourcePositionVar = eng::Vec2(0.f, -64.f);
    v.startSize = 50.66f;
    // With the variance, 126.08 to 324.24, so each star at least doubles its starting 50.66.
    v.endSize = 225.16f;
    v.endSizeVar = 99.0807f;
    v.startColor = {0.930278f, 0.903103f, 0.732037f, 0.1f};
    v.endColor = {1.f, 0.941618f, 0.877195f, 0.f};
    v.textureFile = "stars_magic_particle.png";
    return recipe;
}

}  // namespace

cannon_change* cannon_change::createGenerated() {
    static const Recipe recipe = makeRecipe();
    return createFrom<cannon_change>(recipe);
}
