/*
 * Turns a recipe into a ready particle emitter. initGenerated runs the engine's init first, copies
 * the emitter values through apply, then sets the emission rate and the texture. textureFor tries
 * the texture cache, then the file, then the picture embedded in code; a decoded picture is stored
 * in the cache under the file's name, so later effects that name the same file can find it there.
 */
#include "app/GeneratedParticle.h"

#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/codec/Base64.h"
#include "engine/codec/ZipUtils.h"
#include "engine/files/FileUtils.h"
#include "engine/textures/Image.h"
#include "engine/textures/TextureCache.h"

namespace {

// An embedded picture is a few kilobytes; anything larger is not ours.
constexpr size_t kMaxEmbeddedImageBytes = size_t{1} << 20;

}  // namespace

bool GeneratedParticle::initGenerated(const Recipe& recipe) {
    // Comes before the setters; on false, createFrom deletes the effect. A texture that cannot be
    // had does not fail the set-up: the effect then gets a null texture.
    if (!init())
        return false;
    // A ball size of 57 gives 57 / 38 = 1.5, so a start size of 20 becomes 30.
    const float k =
        recipe.scaledWithBoard
            ? static_cast<float>(puzzle::SharedMembers::getInstance()->ballSize / REFERENCE_BALL_SIZE)
            : 1.f;
    apply(recipe.values, k);
    setPosition(eng::Vec2(0.f, 0.f));
    const eng::ParticleConfig& values = recipe.values;
    // 200 particles with a life of 4 s give 50 per second. The argument of value_or is worked out
    // even when the recipe sets a rate, so the test on life guards the division in both cases; a
    // life of 0 gives a rate of 0.
    setEmissionRate(
        recipe.emissionRate.value_or(values.life > 0.f ? values.totalParticles / values.life : 0.f));
    setOpacityModifyRGB(false);
    setTexture(textureFor(values.textureFile, recipe.embeddedTexture));
    return true;
}

void GeneratedParticle::apply(const eng::ParticleConfig& values, float sizeScale) {
    setEmitterMode(values.emitterMode);
    setPositionType(values.positionType);
    setDuration(values.duration);
    setLife(values.life);
    setLifeVar(values.lifeVar);
    setAngle(values.angle);
    setAngleVar(values.angleVar);
    setSourcePosition(values.sourcePosition);
    setPosVar(values.sourcePositionVar);
    setStartSize(values.startSize * sizeScale);
    setStartSizeVar(values.startSizeVar);
    setEndSize(values.endSize * sizeScale);
    setEndSizeVar(values.endSizeVar);
    setStartSpin(values.startSpin);
    setStartSpinVar(values.startSpinVar);
    setEndSpin(values.endSpin);
    setEndSpinVar(values.endSpinVar);
    setStartColor(values.startColor);
    setStartColorVar(values.startColorVar);
    setEndColor(values.endColor);
    setEndColorVar(values.endColorVar);
    setBlendFunc(eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    setGravity(values.gravity);
    setSpeed(values.speed);
    setSpeedVar(values.speedVar);
    setRadialAccel(values.radialAccel);
    setRadialAccelVar(values.radialAccelVar);
    setTangentialAccel(values.tangentialAccel);
    setTangentialAccelVar(values.tangentialAccelVar);
    setStartRadius(values.startRadius);
    setStartRadiusVar(values.startRadiusVar);
    setEndRadius(values.endRadius);
    setEndRadiusVar(values.endRadiusVar);
    setRotatePerSecond(values.rotatePerSecond);
    setRotatePerSecondVar(values.rotatePerSecondVar);
}

eng::Texture2D* GeneratedParticle::textureFor(const std::string& file, const char* embedded) {
    eng::TextureCache* cache = eng::TextureCache::getInstance();
    if (eng::Texture2D* cached = cache->getTextureForKey(file))
        return cached;
    // With no embedded picture there is nothing to fall back on, so the name goes to the cache
    // without a look at the disk.
    if (!embedded || eng::FileUtils::getInstance()->isFileExist(file))
        return cache->addImage(file);
    const auto packed = eng::Base64::decode(embedded);
    if (!packed) {
        ENG_LOGE("particles", "the built-in image for %s is not base64", file.c_str());
        return nullptr;
    }
    const auto bytes = eng::ZipUtils::inflate(packed->data(), packed->size(), kMaxEmbeddedImageBytes);
    if (!bytes) {
        ENG_LOGE("particles", "the built-in image for %s does not inflate", file.c_str());
        return nullptr;
    }
    eng::Image image;
    if (!image.initWithImageData(bytes->data(), bytes->size())) {
        ENG_LOGE("particles", "the built-in image for %s is no picture", file.c_str());
        return nullptr;
    }
    return cache->addImage(&image, file);
}
