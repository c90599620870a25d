/*
 * Binds a sprite to a Box2D body and checks that placement flows both ways: reading the sprite
 * gives the body's position and angle, and setting the sprite moves the body. Positions convert by
 * the points-per-metre ratio, and angles change unit and sign. The body belongs to the world, not
 * to the sprite, so unbinding or destroying the sprite leaves it simulating.
 */
#include "engine/physics/PhysicsSprite.h"

#include <box2d/box2d.h>
#include <gtest/gtest.h>

#include <numbers>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Scene.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"
#include "support/EngineTest.h"

namespace {

constexpr float kPtm = 32.f;
constexpr float kPi = std::numbers::pi_v<float>;

// A falling, spinning body at (2, 5) m and a 4 x 4 sprite bound to it at 32 points per metre, not
// yet in the running scene.
class PhysicsSpriteTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(2.f, 5.f);
        def.angularVelocity = 3.f;
        body_ = world_.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = 0.5f;
        body_->CreateFixture(&circle, 1.f);
        sprite_ = eng::PhysicsSprite::createWithTexture(eng::Texture2D::create(4, 4, {}, "ball.png"));
        sprite_->setPTMRatio(kPtm);
        sprite_->setB2Body(body_);
    }

    eng::Vec2 bodyPoints() const {
        return eng::Vec2(body_->GetPosition().x * kPtm, body_->GetPosition().y * kPtm);
    }
    // Box2D angles are radians growing counter-clockwise, while node rotation is in degrees
    // growing clockwise, hence the minus.
    float bodyDegrees() const { return -body_->GetAngle() * 180.f / kPi; }
    void stepBoth(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The world moves first, so the frame that follows sees the body where it now is; 8
            // and 3 are the solver's velocity and position iterations.
            world_.Step(kFrame, 8, 3);
            step();
        }
    }

    eng::Scene* scene_ = nullptr;
    b2World world_{b2Vec2(0.f, -10.f)};
    // Owned by world_, which destroys it along with itself.
    b2Body* body_ = nullptr;
    eng::PhysicsSprite* sprite_ = nullptr;
};

TEST_F(PhysicsSpriteTest, FollowsItsBodyAndIsDrawnThere) {
    scene_->addChild(sprite_);
    const eng::Vec2 start = sprite_->getPosition();
    // 2 m and 5 m at 32 points per metre are 64 and 160, available before any step has run.
    EXPECT_FLOAT_EQ(start.x, 64.f);
    EXPECT_FLOAT_EQ(start.y, 160.f);

    for (int frame = 0; frame < 4; ++frame) {
        stepBoth(1);
        SCOPED_TRACE(frame);
        EXPECT_FLOAT_EQ(sprite_->getPositionY(), bodyPoints().y);
        EXPECT_FLOAT_EQ(sprite_->getRotation(), bodyDegrees());
        // Through Node, as the rest of the engine reads it.
        const eng::Node* node = sprite_;
        EXPECT_FLOAT_EQ(node->getPosition().y, bodyPoints().y);
        EXPECT_FLOAT_EQ(node->getRotation(), bodyDegrees());
    }
    EXPECT_LT(sprite_->getPositionY(), start.y);
    EXPECT_LT(sprite_->getRotation(), 0.f);  // counter-clockwise body spin

    std::vector<eng::DrawCommand> commands;
    eng::SceneWalker::collect(scene_, commands);
    ASSERT_EQ(commands.size(), 1u);
    ASSERT_EQ(commands[0].vertices.size(), 4u);
    // The quad's opposite corners average to its centre, the anchor, at the body.
    const eng::Vec2 centre = (commands[0].vertices[0].position + commands[0].vertices[2].position) * 0.5f;
    EXPECT_NEAR(centre.x, bodyPoints().x, 1e-3f);
    EXPECT_NEAR(centre.y, bodyPoints().y, 1e-3f);
}

TEST_F(PhysicsSpriteTest, SettingThePlacementMovesTheBody) {
    // Works without a running scene: 96 / 32 = 3 m and 64 / 32 = 2 m reach the body at once.
    // Setting x alone must then keep the body's y of 2.
    sprite_->setPosition(96.f, 64.f);
    EXPECT_FLOAT_EQ(body_->GetPosition().x, 3.f);
    EXPECT_FLOAT_EQ(body_->GetPosition().y, 2.f);
    sprite_->setPositionX(32.f);
    EXPECT_FLOAT_EQ(body_->GetPosition().x, 1.f);
    EXPECT_FLOAT_EQ(body_->GetPosition().y, 2.f);
    sprite_->setRotation(90.f);
    // A quarter turn clockwise is -pi/2 for the body.
    EXPECT_NEAR(body_->GetAngle(), -kPi / 2.f, 1e-6f);
    EXPECT_FLOAT_EQ(sprite_->getRotation(), 90.f);
}

TEST_F(PhysicsSpriteTest, IgnoringBodyRotationKeepsTheNodesOwn) {
    sprite_->setIgnoreBodyRotation(true);
    // While the flag is set, the rotation stays in the node and the body's angle remains 0.
    sprite_->setRotation(30.f);
    EXPECT_FLOAT_EQ(body_->GetAngle(), 0.f);
    scene_->addChild(sprite_);
    stepBoth(3);
    // At 3 rad/s the body has turned about 0.15 rad after three steps, so a sprite still at 30
    // degrees is really ignoring it.
    EXPECT_NE(body_->GetAngle(), 0.f);
    EXPECT_FLOAT_EQ(sprite_->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(static_cast<const eng::Node*>(sprite_)->getRotation(), 30.f);
    EXPECT_FLOAT_EQ(sprite_->getPositionY(), bodyPoints().y);  // the position still follows

    sprite_->setIgnoreBodyRotation(false);
    // Clearing the flag brings the body's angle back immediately, without waiting for a frame.
    EXPECT_FLOAT_EQ(sprite_->getRotation(), bodyDegrees());
    EXPECT_FLOAT_EQ(static_cast<const eng::Node*>(sprite_)->getRotation(), bodyDegrees());
}

TEST_F(PhysicsSpriteTest, UnboundItIsAPlainSpriteAndTheBodyOutlivesIt) {
    scene_->addChild(sprite_);
    stepBoth(2);
    // Saved before unbinding, because the sprite must keep the last place the body gave it.
    const eng::Vec2 last = bodyPoints();
    sprite_->setB2Body(nullptr);
    EXPECT_EQ(sprite_->getPosition(), last);

    stepBoth(2);
    EXPECT_EQ(sprite_->getPosition(), last);
    EXPECT_NE(bodyPoints(), last);
    const b2Vec2 metres = body_->GetPosition();
    sprite_->setPosition(0.f, 0.f);
    sprite_->setRotation(45.f);
    // With no body bound, the setters change the sprite and leave the body where it was.
    EXPECT_EQ(body_->GetPosition(), metres);
    EXPECT_FLOAT_EQ(sprite_->getRotation(), 45.f);

    // Rebound, then destroyed with the body still in its world.
    sprite_->setB2Body(body_);
    sprite_->removeFromParent();
    // Releases whatever references still wait in the pool, so the body is counted once the sprite
    // is gone. The last step shows that the world can still move it.
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(world_.GetBodyCount(), 1);
    stepBoth(1);
}

}  // namespace
