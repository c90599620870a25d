/*
 * Builds the galaxy preset, checks its factory settings, then runs it with changed looks to see
 * that it keeps emitting within its pool.
 */
#include <gtest/gtest.h>

#include "engine/particles/ParticleGalaxy.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

class ParticleGalaxyTest : public EngineTest {};

TEST_F(ParticleGalaxyTest, AnEndlessSwirlWhoseLooksCanBeChanged) {
    eng::Scene* scene = runScene();
    eng::ParticleGalaxy* galaxy = eng::ParticleGalaxy::createWithTotalParticles(50);
    ASSERT_NE(galaxy, nullptr);
    EXPECT_EQ(galaxy->getTotalParticles(), 50);
    EXPECT_EQ(galaxy->getDuration(), eng::ParticleConfig::DURATION_INFINITY);
    EXPECT_FLOAT_EQ(galaxy->getEmissionRate() * galaxy->getLife(), 50.f) << "the pool refills over one life";
    EXPECT_EQ(galaxy->getBlendFunc(), eng::BlendFunc::ADDITIVE);

    galaxy->setStartSize(4.f);
    galaxy->setLife(0.3f);
    galaxy->setLifeVar(0.f);
    scene->addChild(galaxy);
    // At 60 frames a second this is 10 s, over thirty lives of 0.3 s, so particles still present
    // must come from continued emission.
    step(600);
    EXPECT_TRUE(galaxy->isActive());
    EXPECT_GT(galaxy->getParticleCount(), 0);
    EXPECT_LE(galaxy->getParticleCount(), 50);
    EXPECT_FLOAT_EQ(galaxy->getStartSize(), 4.f);

    EXPECT_EQ(eng::ParticleGalaxy::create()->getTotalParticles(),
              eng::ParticleGalaxy::DEFAULT_TOTAL_PARTICLES);
    // A pool of zero particles is refused with null.
    EXPECT_EQ(eng::ParticleGalaxy::createWithTotalParticles(0), nullptr);
}

}  // namespace
