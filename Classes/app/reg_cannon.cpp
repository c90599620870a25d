/*
 * Describes a short upward puff as a recipe and creates the effect from it. The recipe names a
 * texture file and also carries the encoded image, so the base class has both when createGenerated
 * passes it on.
 */
#include "app/reg_cannon.h"

namespace {

// A 32 x 32 white dot fading out from its centre: a PNG, gzip-compressed, in base64.
constexpr const char kEmbeddedTexture[] =
    "H4sIAAAAAAACAwFeAqH9iVBORw0KGgoAAAANSUhEUgAAACAAAAAgCAYAAABzenr0AAACJUlEQVR42tWXO2oCYRRGNb6diK+J"
    "KIkWgoKCNhERrEQEsZFUgqSzG7BMkyJNGhdg5xLSZgHuwHVkFeYbOAMy+ECSMJPiNHfu/e7jv/MK7Pf7gJdcGxCEmxM413+9"
    "ACdpSIRFRERdRLgWOijmxwU4iZ2kMZEQhrh1YXAtdlDMxUIuJQ8hFidBSmRETuSFCXlsGXwMYiJoBK8twElujzaJaFbciaK4"
    "F2VRgTK2Ij5ZYpJonCziXPIYnaTpskSyqqiLhmhCA1sVnxIxaTRip4o417nBSAviAXE7UVs8iq7oQRdbG58qMQU0jFOTcBdw"
    "w7klqb7AeGuiJTqiLwZiJMYwwtbHp0VMGY00mhFyHC0gyObGOT+TLmp01iPJRDyJmZjDDNsEnx4xNTRMNOPkCB4rwOneYIlK"
    "jLKF4FBMSbgQlliChW2Oz5CYFholNA33FI4tXopNrnCeHbqyhZ9J9iLexDu8YbPwmRLTQaOCZsq9kO7xJ1iaIpW3OdcJ3dkJ"
    "XsVKrMUG1the8ZkT00ejimaGHGF3AYfjz3FP19nsAee7oMsVST/EJ3xgW+GzIGaARh3NnPsYDguI8kjNs70Nbq8RS2Yx6jUJ"
    "t2IHW2xrfCxiRmg00MyTI3quAJMza7JIY0a65Lw3dG0n/oIdtg0+S2LGaDTRNP9FAZ4dgadL6Plt6PmDyPNHsS9eRp6/jn3x"
    "QeL5J5kvPkp98Vnuix8TX/ya+ebn9M/4Br8iejWhXYIZAAAAAElFTkSuQmCCX5eCJ14CAAA=";

GeneratedParticle::Recipe makeRecipe() {
    GeneratedParticle::Recipe recipe;
    eng::ParticleConfig& v = recipe.values;
    v.totalParticles = 13;
    v.duration = 0.1f;
    v.life = 0.390487f;
    v.angle = 90.f;
    // Directions spread 39.5322 degrees to either side of straight up, so about 50.5 to 129.5.
    v.angleVar = 39.5322f;
    v.startSize = 20.f;
    v.startSizeVar = 5.37f;
    v.endSize = 3.f;
    v.endSizeVar = 5.f;
    // Pulls down against the upward launch.
    v.gravity = eng::Vec2(0.f, -100.f);
    v.speed = 95.8369f;
    v.radialAccel = 109.482f;
    v.startColor = {0.741418f, 0.753088f, 0.746792f, 1.f};
    v.endColor = {0.466953f, 0.450642f, 0.478668f, 1.f};
    v.textureFile = "particles_reg_cannon.png";
    // Holds a pointer to the constant array above, which lives as long as the program, so the
    // static recipe can keep it.
    recipe.embeddedTexture = kEmbeddedTexture;
    return recipe;
}

}  // namespace

reg_cannon* reg_cannon::createGenerated() {
    // Filled once, on the first call; later puffs read the same values.
    static const Recipe recipe = makeRecipe();
    return createFrom<reg_cannon>(recipe);
}
