/*
 * Creates the particle effects and compares their settings with a table, at the normal and at
 * double bubble diameter, then runs two of them in a scene. The effects read the diameter from the
 * shared members when they are created, so a test sets it first and creates the system afterwards.
 * Log output is silenced for the whole fixture.
 */
#include "app/GeneratedParticle.h"

#include <gtest/gtest.h>

#include <functional>

#include "app/burn_anim.h"
#include "app/cannon_change.h"
#include "app/circ_stars.h"
#include "app/moving_magic.h"
#include "app/new_star_spark.h"
#include "app/reg_cannon.h"
#include "app/water_splash.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Texture2D.h"
#include "support/EngineTest.h"

namespace {

using Mode = eng::ParticleConfig::EmitterMode;

class GeneratedParticleTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        puzzle::SharedMembers::destroyInstance();
        // The effects' texture files are not in this test's search paths.
        eng::Log::setSink([](eng::LogLevel, const std::string&, const std::string&) {});
    }
    void TearDown() override {
        // The silencing sink is global, so it is taken out again before the next test can log.
        eng::Log::setSink({});
        puzzle::SharedMembers::destroyInstance();
        EngineTest::TearDown();
    }
};

// Expected settings of one effect, with sizes as they are at a bubble diameter of 38. A duration
// of -1 means that emission has no end, and scaled tells whether both sizes follow the diameter.
struct Effect {
    const char* name;
    // A function instead of a ready system, because the table is built before any test has set the
    // diameter.
    std::function<GeneratedParticle*()> create;
    Mode mode;
    int total;
    float duration, life, startSize, endSize;
    bool scaled;
    float emissionRate;
};

// The emission rate equals the particle total divided by the life, so a full set is alive at a
// time: 73 / 0.05 = 1460 a second, or 3 / 3 = 1 for circ_stars.
const Effect kEffects[] = {
    {"burn_anim", [] { return burn_anim::createGenerated(); }, Mode::Radius, 7, 0.5f, 0.524614f, 35.05f,
     3.95f, true, 7.f / 0.524614f},
    {"cannon_change", [] { return cannon_change::createGenerated(); }, Mode::Gravity, 30, 0.5f, 0.231783f,
     50.66f, 225.16f, true, 30.f / 0.231783f},
    {"circ_stars", [] { return circ_stars::createGenerated(); }, Mode::Radius, 3, -1.f, 3.f, 49.26f, 49.f,
     false, 1.f},
    {"moving_magic", [] { return moving_magic::createGenerated(); }, Mode::Radius, 5, -1.f, 0.5f, 49.26f, 0.f,
     true, 10.f},
    {"new_star_spark", [] { return new_star_spark::createGenerated(); }, Mode::Gravity, 73, 0.05f, 0.05f,
     37.2671f, 0.f, true, 1460.f},
    {"reg_cannon", [] { return reg_cannon::createGenerated(); }, Mode::Gravity, 13, 0.1f, 0.390487f, 20.f,
     3.f, true, 13.f / 0.390487f},
    {"water_splash", [] { return water_splash::createGenerated(); }, Mode::Gravity, 12, 0.1f, 0.45f, 39.f,
     0.f, true, 12.f / 0.45f},
};

TEST_F(GeneratedParticleTest, KeyValuesAndSizesThatFollowTheBubbleDiameter) {
    for (const double diameter : {38.0, 76.0}) {
        puzzle::SharedMembers::getInstance()->ballSize = diameter;
        // The factor is 1 at 38 and 2 at 76. The start size of burn_anim then goes from 35.05 to
        // 70.1, while circ_stars stays at 49.26.
        const float k = static_cast<float>(diameter / 38.0);
        for (const Effect& effect : kEffects) {
            SCOPED_TRACE(testing::Message() << effect.name << " at a diameter of " << diameter);
            GeneratedParticle* system = effect.create();
            ASSERT_NE(system, nullptr);
            const eng::ParticleConfig& values = system->getConfig();
            EXPECT_EQ(values.emitterMode, effect.mode);
            EXPECT_EQ(values.totalParticles, effect.total);
            EXPECT_FLOAT_EQ(values.duration, effect.duration);
            EXPECT_FLOAT_EQ(values.life, effect.life);
            const float scale = effect.scaled ? k : 1.f;
            EXPECT_FLOAT_EQ(values.startSize, effect.startSize * scale);
            EXPECT_FLOAT_EQ(values.endSize, effect.endSize * scale);
            // Total, times and rate are compared without the factor: a larger bubble gets larger
            // particles, not more of them.
            EXPECT_FLOAT_EQ(values.emissionRate, effect.emissionRate);
            EXPECT_EQ(values.blend, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
            EXPECT_FALSE(values.opacityModifyRGB);
            EXPECT_EQ(system->getPosition(), eng::Vec2(0, 0));
        }
    }
    puzzle::SharedMembers::getInstance()->ballSize = 76.0;
    // The variance keeps its value even at the double diameter, where the start size itself has
    // doubled.
    EXPECT_FLOAT_EQ(burn_anim::createGenerated()->getConfig().startSizeVar, 10.53f)
        << "variances are not scaled";
}

TEST_F(GeneratedParticleTest, TheShotPuffBuildsItsMissingTextureFromTheImageInCode) {
    eng::Texture2D* texture = reg_cannon::createGenerated()->getTexture();
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(texture->getPixelsWide(), 32);
    EXPECT_EQ(texture->getPixelsHigh(), 32);
    // The same pointer from a second system shows that the 32 x 32 texture is shared and not built
    // again.
    EXPECT_EQ(reg_cannon::createGenerated()->getTexture(), texture) << "built once, then cached";
    EXPECT_EQ(water_splash::createGenerated()->getTexture(), nullptr) << "the others have no stand-in";
}

TEST_F(GeneratedParticleTest, EndlessEffectsKeepEmittingAndTheOthersStop) {
    puzzle::SharedMembers::getInstance()->ballSize = 38.0;
    eng::Scene* scene = runScene();
    GeneratedParticle* splash = water_splash::createGenerated();
    GeneratedParticle* stars = circ_stars::createGenerated();
    scene->addChild(splash);
    scene->addChild(stars);
    // Five frames are about 0.083 s, inside the 0.1 s of emission, and at 12 / 0.45 = 26.7
    // particles a second some have appeared. Ten more frames pass the end.
    step(5);
    EXPECT_TRUE(splash->isActive());
    EXPECT_GT(splash->getParticleCount(), 0);
    step(10);
    EXPECT_FALSE(splash->isActive()) << "0.1 s of emission";
    step(240);  // 4 s: one star a second, each living 3 s
    EXPECT_TRUE(stars->isActive());
    // Stars that live 3 s and come one a second give about three at a time; a bound of two leaves
    // room for one being born or dying at that moment.
    EXPECT_GE(stars->getParticleCount(), 2);
}

}  // namespace
