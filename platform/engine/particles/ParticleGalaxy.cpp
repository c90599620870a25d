#include "engine/particles/ParticleGalaxy.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/base/Log.h"
#include "engine/textures/Texture2D.h"

namespace eng {
namespace {

// A soft white dot fading out from its centre (premultiplied, as textures keep their pixels), so
// the preset looks like glowing specks without an image file.
Texture2D* makeDotTexture() {
    constexpr int kSize = 32;
    std::vector<uint8_t> pixels(kSize * kSize * 4);
    for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
            const float dx = (static_cast<float>(x) + 0.5f) / kSize * 2.f - 1.f;
            const float dy = (static_cast<float>(y) + 0.5f) / kSize * 2.f - 1.f;
            const float falloff = std::max(0.f, 1.f - std::sqrt(dx * dx + dy * dy));
            const auto value = static_cast<uint8_t>(std::lround(falloff * falloff * 255.f));
            uint8_t* px = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
            px[0] = px[1] = px[2] = px[3] = value;
        }
    }
    return Texture2D::create(kSize, kSize, std::move(pixels), "particle-galaxy-dot");
}

}  // namespace

ParticleGalaxy* ParticleGalaxy::create() {
    return createWithTotalParticles(DEFAULT_TOTAL_PARTICLES);
}

ParticleGalaxy* ParticleGalaxy::createWithTotalParticles(int count) {
    if (count < 1) {
        ENG_LOGW("particles", "ParticleGalaxy: %d is not a particle count", count);
        return nullptr;
    }
    return createWith(new ParticleGalaxy(count));
}

bool ParticleGalaxy::init() {
    if (!ParticleSystem::init())
        return false;
    setEmitterMode(EmitterMode::Gravity);
    setDuration(ParticleConfig::DURATION_INFINITY);
    // Launched every way at a modest speed; the inward pull and the sideways push make the swirl.
    setSpeed(50.f);
    setSpeedVar(10.f);
    setAngle(90.f);
    setAngleVar(360.f);
    setRadialAccel(-70.f);
    setTangentialAccel(70.f);
    setLife(3.5f);
    setLifeVar(1.f);
    setStartSize(32.f);
    setStartSizeVar(8.f);
    setEndSize(ParticleConfig::SAME_AS_START);
    setStartColor(Color4F{0.15f, 0.3f, 0.8f, 1.f});
    setStartColorVar(Color4F{0.f, 0.f, 0.2f, 0.1f});
    setEndColor(Color4F{0.f, 0.f, 0.f, 1.f});
    setBlendFunc(BlendFunc::ADDITIVE);
    setTexture(makeDotTexture());
    setEmissionRate(static_cast<float>(getTotalParticles()) / getLife());
    return true;
}

}  // namespace eng
