/*
 * Runs particle systems inside a scene for exact numbers of frames and compares live counts,
 * activity, positions, sizes and colours with values worked out by hand. Most tests configure a
 * system through add(), advance it with step(), then read it back; centres() turns the draw
 * commands into particle positions. The expected numbers rest on a frame of 1/60 s and on a system
 * being updated in the first frame after it joins the scene.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using eng::ParticleSystem;
using eng::Vec2;

class ParticleSystemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
    }

    // A system with no variance at all, added to the running scene; it first updates next frame.
    ParticleSystem* add(int total, float rate, float life, float duration = -1.f) {
        ParticleSystem* system = ParticleSystem::createWithTotalParticles(total);
        system->setEmissionRate(rate);
        system->setLife(life);
        system->setDuration(duration);
        system->setStartSize(2.f);
        scene_->addChild(system);
        return system;
    }

    // Each live particle's quad centre in world points.
    static std::vector<Vec2> centres(const ParticleSystem* system) {
        eng::DrawList list;
        system->appendDrawCommands(list, system->getNodeToWorldTransform(), eng::Color4B{});
        const std::vector<eng::DrawCommand>& commands = list.commands();
        std::vector<Vec2> result;
        for (const eng::DrawCommand& command : commands) {
            // A particle is drawn as four consecutive vertices, and their average is the centre
            // whatever the size or rotation of the quad.
            for (size_t i = 0; i + 3 < command.vertices.size(); i += 4) {
                Vec2 sum;
                for (size_t k = 0; k < 4; ++k) sum += command.vertices[i + k].position;
                result.push_back(sum / 4.f);
            }
        }
        return result;
    }

    eng::Scene* scene_ = nullptr;
};

TEST_F(ParticleSystemTest, EmissionFollowsRateTotalDurationAndLife) {
    struct Case {
        const char* what;
        int total;
        float rate, life, duration;
        int frames;
        int expectedCount;
        bool expectedActive;
    };
    // With 60 frames to the second, 10/s for 60 frames gives 10 particles, 600/s gives 10 a frame
    // and reaches the cap of 25 in the third, and 60/s for 0.5 s gives 30. A life of 0.25 s is 15
    // frames, so at one birth a frame the count settles at 15. The last two rates, even times one
    // frame, are too large for an int, so the free room has to limit them.
    const Case cases[] = {
        {"one per frame at 60/s", 100, 60.f, 10.f, -1.f, 10, 10, true},
        {"capped by the total", 5, 60.f, 10.f, -1.f, 10, 5, true},
        {"fractions add up at 10/s", 100, 10.f, 10.f, -1.f, 60, 10, true},
        {"several per frame, then capped", 25, 600.f, 10.f, -1.f, 3, 25, true},
        {"duration ends emission", 100, 60.f, 10.f, 0.5f, 60, 30, false},
        {"life bounds the live count", 100, 60.f, 0.25f, -1.f, 40, 15, true},
        {"no rate, no particles", 100, 0.f, 10.f, -1.f, 10, 0, true},
        {"a rate beyond any count fills the room", 7, std::numeric_limits<float>::max(), 10.f, -1.f, 2, 7,
         true},
        {"an infinite rate too", 7, std::numeric_limits<float>::infinity(), 10.f, -1.f, 2, 7, true},
    };
    for (const Case& c : cases) {
        ParticleSystem* system = add(c.total, c.rate, c.life, c.duration);
        step(c.frames);
        EXPECT_EQ(system->getParticleCount(), c.expectedCount) << c.what;
        EXPECT_EQ(system->isActive(), c.expectedActive) << c.what;
        // Taken out so that finished cases do not go on updating during the later ones.
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, AutoRemoveComesInTheFrameTheLastParticleDies) {
    // 30 particles over 0.5 s, each living 15 frames: the last, emitted in frame 30, dies in 45.
    eng::RefPtr<ParticleSystem> kept(add(100, 60.f, 0.25f, 0.5f));
    kept->setAutoRemoveOnFinish(true);
    step(30);
    EXPECT_FALSE(kept->isActive());
    step(14);
    EXPECT_EQ(kept->getParticleCount(), 1);
    EXPECT_EQ(kept->getParent(), scene_);
    // The 45th frame kills the last particle and detaches the system; the reference in kept is
    // what lets its state still be read afterwards.
    step(1);
    EXPECT_EQ(kept->getParticleCount(), 0);
    EXPECT_EQ(kept->getParent(), nullptr);

    ParticleSystem* stays = add(100, 60.f, 0.25f, 0.5f);
    step(60);
    EXPECT_EQ(stays->getParent(), scene_) << "auto-remove is off by default";
}

TEST_F(ParticleSystemTest, StopResetAndAFrozenCopy) {
    ParticleSystem* system = add(100, 60.f, 0.5f);
    step(10);
    system->stopSystem();
    step(10);
    EXPECT_EQ(system->getParticleCount(), 10) << "stopping lets live particles play out";
    // A life of 0.5 s is 30 frames. The youngest particle dates from frame 10 and this brings the
    // count to frame 40, so none is left.
    step(20);
    EXPECT_EQ(system->getParticleCount(), 0);
    EXPECT_FALSE(system->isActive());

    system->resetSystem();
    EXPECT_TRUE(system->isActive());
    step(5);
    EXPECT_EQ(system->getParticleCount(), 5);
    system->resetSystem();
    EXPECT_EQ(system->getParticleCount(), 0) << "a reset drops live particles";

    ParticleSystem* warmUp = ParticleSystem::createWithTotalParticles(10);
    warmUp->setEmissionRate(60.f);
    warmUp->setLife(1.f);
    // Without its scheduled update the system emits nothing even though it is in the running
    // scene.
    warmUp->unscheduleUpdate();
    scene_->addChild(warmUp);
    step(10);
    EXPECT_EQ(warmUp->getParticleCount(), 0);

    // The system is empty and active after the reset; five frames at one a frame would give 5, but
    // the lowered total stops it at 2.
    system->setTotalParticles(2);
    step(5);
    EXPECT_EQ(system->getParticleCount(), 2);
    EXPECT_EQ(ParticleSystem::createWithTotalParticles(0), nullptr);
}

TEST_F(ParticleSystemTest, GravityModeFollowsSpeedAndGravity) {
    ParticleSystem* system = add(1, 60.f, 10.f);
    system->setPosition(100.f, 200.f);
    system->setSourcePosition(Vec2(10.f, 0.f));
    system->setAngle(90.f);
    system->setSpeed(100.f);
    system->setGravity(Vec2(0.f, -60.f));
    step(1 + 30);  // emitted, then 30 steps of semi-implicit Euler

    // y = n v dt + g dt^2 n (n + 1) / 2 with n = 30, dt = 1/60.
    const std::vector<Vec2> at = centres(system);
    ASSERT_EQ(at.size(), 1u);
    // The source offset adds to the node's position: 100 + 10. An angle of 90 degrees points the
    // speed straight up, so x does not change.
    EXPECT_NEAR(at[0].x, 110.f, 1e-3f);
    // Half a second at 100 points/s climbs 50, and gravity takes off 60 * 465 / 3600 = 7.75,
    // giving 242.25. Speed is updated before position; the other order would sum to 435 instead of
    // 465 and miss the tolerance.
    EXPECT_NEAR(at[0].y, 200.f + 50.f - 60.f * 465.f / 3600.f, 1e-3f);
}

TEST_F(ParticleSystemTest, RadiusModeCirclesTheSourceWhileTheRadiusShrinks) {
    ParticleSystem* system = add(1, 60.f, 1.f);
    system->setEmitterMode(ParticleSystem::EmitterMode::Radius);
    system->setSourcePosition(Vec2(0.f, 20.f));
    system->setStartRadius(100.f);
    system->setEndRadius(0.f);
    system->setRotatePerSecond(90.f);
    step(1);
    std::vector<Vec2> at = centres(system);
    ASSERT_EQ(at.size(), 1u);
    EXPECT_NEAR(at[0].x, 100.f, 1e-3f);
    EXPECT_NEAR(at[0].y, 20.f, 1e-3f);

    step(30);  // half its life: turned 45 degrees, radius down to 50
    at = centres(system);
    ASSERT_EQ(at.size(), 1u);
    // Radius 50 at 45 degrees gives 50 * 0.7071 = 35.3553 on both axes, with the source's 20 added
    // to y.
    EXPECT_NEAR(at[0].x, 35.3553f, 1e-2f);
    EXPECT_NEAR(at[0].y, 20.f + 35.3553f, 1e-2f);
}

TEST_F(ParticleSystemTest, FreeParticlesStayWhereTheyWereEmittedGroupedOnesFollow) {
    for (auto type : {ParticleSystem::PositionType::Free, ParticleSystem::PositionType::Grouped}) {
        ParticleSystem* system = add(1, 60.f, 10.f);
        system->setPositionType(type);
        system->setPosition(100.f, 100.f);
        step(1);
        // Node moves and scales after the emission, with no further frame before the quads are
        // read, so the difference comes from how the particle is placed when drawn. It sits at the
        // node's origin, which is why the scale does not shift its centre.
        system->setPosition(200.f, 150.f);
        system->setScale(2.f);
        const std::vector<Vec2> at = centres(system);
        ASSERT_EQ(at.size(), 1u);
        const Vec2 expected =
            type == ParticleSystem::PositionType::Free ? Vec2(100.f, 100.f) : Vec2(200.f, 150.f);
        EXPECT_NEAR(at[0].x, expected.x, 1e-3f);
        EXPECT_NEAR(at[0].y, expected.y, 1e-3f);
        system->removeFromParent();
    }
}

TEST_F(ParticleSystemTest, SizeAndColourMoveFromStartToEndOverTheLife) {
    ParticleSystem* system = add(1, 60.f, 1.f);
    system->setStartSize(10.f);
    system->setEndSize(30.f);
    system->setStartColor(eng::Color4F{1.f, 0.f, 0.f, 1.f});
    system->setEndColor(eng::Color4F{0.f, 0.f, 1.f, 0.f});
    system->setOpacityModifyRGB(true);
    step(1 + 30);

    eng::DrawList list;
    system->appendDrawCommands(list, eng::AffineTransform::identity(), eng::Color4B{255, 255, 255, 128});
    const std::vector<eng::DrawCommand>& commands = list.commands();
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0].vertices.size(), 4u);
    EXPECT_EQ(commands[0].blend, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(commands[0].texture, nullptr);
    // Vertices 0 and 1 span the quad's width; half way from 10 to 30 is 20.
    EXPECT_NEAR(commands[0].vertices[1].position.x - commands[0].vertices[0].position.x, 20.f, 1e-3f);
    // Half way: (0.5, 0, 0.5, 0.5), RGB scaled by alpha, then by the node's tint.
    const eng::Color4B color = commands[0].vertices[0].color;
    // Red and blue are 0.5 * 0.5 = 0.25 of 255, about 64, and the tint's 255 leaves them alone.
    // Alpha is 0.5 of the tint's 128, also 64; the tint's alpha must not darken RGB as well.
    EXPECT_EQ(color.r, 64);
    EXPECT_EQ(color.g, 0);
    EXPECT_EQ(color.b, 64);
    EXPECT_EQ(color.a, 64);
}

TEST_F(ParticleSystemTest, VariancesComeFromTheSeededRand) {
    auto run = [this](unsigned seed) {
        // Seeding right before the system is made lets a run be repeated exactly, so the positions
        // are compared with == and no tolerance. At 10 particles a frame the pool of 20 is full
        // after two frames.
        std::srand(seed);
        ParticleSystem* system = add(20, 600.f, 5.f);
        system->setSpeed(50.f);
        system->setSpeedVar(40.f);
        system->setAngleVar(180.f);
        system->setPosVar(Vec2(30.f, 30.f));
        step(10);
        // Positions are read while the system is still in the scene, before removal can destroy
        // it.
        std::vector<Vec2> at = centres(system);
        system->removeFromParent();
        return at;
    };
    const std::vector<Vec2> first = run(7);
    ASSERT_EQ(first.size(), 20u);
    EXPECT_EQ(run(7), first);
    EXPECT_NE(run(8), first);
}

}  // namespace
