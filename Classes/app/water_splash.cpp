/*
 * Describes a splash that starts in any direction and is then pulled down, and creates it through
 * the shared base factory.
 */
#include "app/water_splash.h"

namespace {

GeneratedParticle::Recipe makeRecipe() {
    GeneratedParticle::Recipe recipe;
    eng::ParticleConfig& v = recipe.values;
    v.totalParticles = 12;
    v.duration = 0.1f;
    v.life = 0.45f;
    v.angleVar = 360.f;
    v.startSize = 39.f;
    v.endSize = 0.f;
    v.gravity = eng::Vec2(0.f, -250.f);
    v.speed = 75.f;
    v.speedVar = 100.f;
    v.startSpinVar = 113.88f;
    v.startColor = {0.619642f, 0.742745f, 0.902775f, 1.f};
    v.endColor = {0.51021f, 0.922155f, 0.938772f, 1.f};
    v.textureFile = "water_splash.png";
    return recipe;
}

}  // namespace

water_splash* water_splash::createGenerated() {
    // The recipe is made on the first call and stays unchanged for later splashes.
    static const Recipe recipe = makeRecipe();
    return createFrom<water_splash>(recipe);
}
