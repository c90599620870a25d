/*
 * Sets up an endless radius-mode effect whose particles shrink as their radius falls to 0. The
 * recipe is made once and reused by every createGenerated call.
 */
#include "app/moving_magic.h"

namespace {

GeneratedParticle::Recipe makeRecipe() {
    GeneratedParticle::Recipe recipe;
    eng::ParticleConfig& v = recipe.values;
    v.emitterMode = eng::ParticleConfig::EmitterMode::Radius;
    v.totalParticles = 5;
    v.duration = eng::ParticleConfig::DURATION_INFINITY;
    v.life = 0.5f;
    v.angleVar = 360.f;
    v.sourcePositionVar = eng::Vec2(10.f, 10.f);
    v.startSize = 49.26f;
    v.endSize = 0.f;
    v.startRadius = 23.1706f;
    v.startRadiusVar = 7.25446f;
    v.endRadius = 0.f;
    v.rotatePerSecond = 168.454f;
    v.endSpin = 100.f;
    v.startColor = {0.999993f, 1.f, 1.f, 0.73f};
    v.endColor = {0.995275f, 0.999066f, 0.987293f, 0.f};
    v.textureFile = "star_particle.png";
    // Gives 10 a second; at a life of 0.5 that keeps 5 alive, just totalParticles. It reads that
    // field, so it must come after it is set.
    recipe.emissionRate = 2.f * recipe.values.totalParticles;
    return recipe;
}

}  // namespace

moving_magic* moving_magic::createGenerated() {
    static const Recipe recipe = makeRecipe();
    return createFrom<moving_magic>(recipe);
}
