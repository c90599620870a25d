#include "rules/FreeFall.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/TrackableSprite.h"
#include "engine/scene/Scene.h"

namespace {

using puzzle::Ball;
using puzzle::FreeFall;

class FreeFallTest : public BallFixture {
protected:
    FreeFallTest() : world(b2Vec2(0.f, -10.f)) {}

    void TearDown() override {
        ball.reset(nullptr);
        puzzle::DeferredBodyDestroyer::Forget(&world);
        BallFixture::TearDown();
    }

    // A bubble with a static body in a running scene, falling as the drop starts it.
    void startFall(bool avatar) {
        eng::Scene* scene = runScene();
        ball.reset(new Ball(&world, 60.f, 90.f, kDiameter, kDiameter, 3, 2, 4));
        ball->release();
        scene->addChild(ball->GetSprite());
        std::srand(7);
        ball->GetSprite()->runAction(FreeFall::create(ball.get(), avatar));
    }

    b2World world;
    eng::RefPtr<Ball> ball;
};

// The body starts in the frame after the drop, as a callback at the head of a sequence does, and
// the sprite stays busy for the wait: 10 s, 60 s for an avatar.
TEST_F(FreeFallTest, TheBodyStartsOnTheNextFrameAndTheWaitFollows) {
    for (const bool avatar : {false, true}) {
        std::srand(7);
        const int first = std::rand();
        std::rand();
        const int third = std::rand();
        startFall(avatar);
        b2Body* body = ball->GetBody();
        ASSERT_NE(body, nullptr);
        EXPECT_EQ(body->GetType(), b2_staticBody);
        step();
        EXPECT_EQ(body->GetType(), b2_dynamicBody);
        EXPECT_TRUE(body->IsEnabled());
        EXPECT_FLOAT_EQ(body->GetLinearDamping(), avatar ? 2.f : 0.1f);
        // The push takes two draws of rand(); an avatar's fall takes none.
        EXPECT_EQ(std::rand(), avatar ? first : third) << avatar;

        const int waitFrames = avatar ? 3600 : 600;
        step(waitFrames - 2);
        EXPECT_EQ(ball->GetSprite()->getNumberOfRunningActions(), 1u) << avatar;
        step(2);
        EXPECT_EQ(ball->GetSprite()->getNumberOfRunningActions(), 0u) << avatar;
    }
}

}  // namespace
