/*
 * Sets up an endless radius-mode effect. The recipe is made once, at the first createGenerated
 * call, and createFrom turns it into a new effect at each call.
 */
#include "app/circ_stars.h"

namespace {

GeneratedParticle::Recipe makeRecipe() {
    GeneratedParticle::Recipe recipe;
    eng::ParticleConfig& v = recipe.values;
    v.emitterMode = eng::ParticleConfig::EmitterMode::Radius;
    v.totalParticles = 3;
    v.duration = eng::ParticleConfig::DURATION_INFINITY;
    v.life = 3.f;
    v.angleVar = 74.2517f;
    v.sourcePositionVar = eng::Vec2(55.f, 0.f);
    v.startSize = 49.26f;
    v.endSize = 49.f;
    v.startRadius = 70.f;
    v.endRadius = 72.3263f;
    // Over the 3 seconds of a star's life this is about 505 degrees, nearly one and a half turns.
    v.rotatePerSecond = 168.454f;
    v.endSpin = 100.f;
    v.startColor = {0.999993f, 1.f, 1.f, 0.73f};
    v.endColor = {0.995275f, 0.999066f, 0.987293f, 0.f};
    v.textureFile = "star_particle.png";
    recipe.scaledWithBoard = false;
    return recipe;
}

}  // namespace

circ_stars* circ_stars::createGenerated() {
    static const Recipe recipe = makeRecipe();
    return createFrom<circ_stars>(recipe);
}
