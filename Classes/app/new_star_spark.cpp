/*
 * Builds a spark burst from fixed numbers: makeRecipe fills one recipe, and createGenerated passes
 * it to the shared base factory each time a burst is wanted.
 */
#include "app/new_star_spark.h"

namespace {

GeneratedParticle::Recipe makeRecipe() {
    GeneratedParticle::Recipe recipe;
    eng::ParticleConfig& v = recipe.values;
    v.totalParticles = 73;
    v.duration = 0.05f;
    v.life = 0.05f;
    v.lifeVar = 0.857191f;
    v.angleVar = 360.f;
    v.startSize = 37.2671f;
    v.startSizeVar = 30.32f;
    // No end-size spread is set, so sparks shrink from their starting size towards nothing.
    v.endSize = 0.f;
    v.speed = 190.79f;
    v.speedVar = 111.84f;
    v.startSpinVar = 109.6f;
    v.endSpinVar = 115.644f;
    v.startColor = {0.93447f, 0.889119f, 0.564404f, 0.74f};
    v.startColorVar = {0.173452f, 0.f, 0.f, 1.f};
    v.endColor = {0.941207f, 0.941229f, 0.941217f, 0.75f};
    v.endColorVar = {0.f, 0.f, 0.f, 0.518609f};
    v.textureFile = "stars_magic_particle.png";
    return recipe;
}

}  // namespace

new_star_spark* new_star_spark::createGenerated() {
    // Built on the first call and reused afterwards.
    static const Recipe recipe = makeRecipe();
    return createFrom<new_star_spark>(recipe);
}
