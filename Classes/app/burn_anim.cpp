/*
 * Fills in a radius-mode particle recipe and makes effects from it. createGenerated builds the
 * recipe at its first call, keeps it in a static and gives that same one to createFrom every time.
 */
#include "app/burn_anim.h"

namespace {

GeneratedParticle::Recipe makeRecipe() {
    GeneratedParticle::Recipe recipe;
    eng::ParticleConfig& v = recipe.values;
    v.emitterMode = eng::ParticleConfig::EmitterMode::Radius;
    v.totalParticles = 7;
    v.duration = 0.5f;
    v.life = 0.524614f;
    v.angleVar = 360.f;
    v.startSize = 35.05f;
    v.startSizeVar = 10.53f;
    v.endSize = 3.95f;
    v.startRadius = 0.f;
    v.endRadius = 25.f;
    // With the variance, 123.15 to 345.79 a second.
    v.rotatePerSecond = 234.47f;
    v.rotatePerSecondVar = 111.32f;
    v.startSpinVar = 20.5784f;
    v.endSpinVar = 485.287f;
    v.startColor = {0.989318f, 0.989341f, 0.989329f, 0.81f};
    v.endColor = {0.910787f, 0.919175f, 0.919339f, 0.f};
    v.textureFile = "smoke_particle.png";
    return recipe;
}

}  // namespace

burn_anim* burn_anim::createGenerated() {
    static const Recipe recipe = makeRecipe();
    return createFrom<burn_anim>(recipe);
}
