#include <box2d/box2d.h>

#include <set>

#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/TrackableSprite.h"

using puzzle::Ball;
using puzzle::DeferredBodyDestroyer;

namespace {

// Reads the bubble of every contact's fixtures, as the level scene's listener does, and releases
// the bubble it is told to on the first contact (inside the step, the world locked).
class ReleasingListener : public b2ContactListener {
public:
    void BeginContact(b2Contact* contact) override {
        read(contact);
        if (toRelease && contact->GetFixtureA()->GetBody()->GetWorld()->IsLocked()) {
            live.erase(toRelease);
            toRelease->release();
            toRelease = nullptr;
            ++releasedInStep;
        }
    }
    void EndContact(b2Contact* contact) override { read(contact); }

    std::set<Ball*> live;
    Ball* toRelease = nullptr;
    int releasedInStep = 0;
    int readsOfReleased = 0;

private:
    void read(b2Contact* contact) {
        for (b2Fixture* fixture : {contact->GetFixtureA(), contact->GetFixtureB()}) {
            auto* ball = reinterpret_cast<Ball*>(fixture->GetUserData().pointer);
            if (!ball)
                continue;
            if (!live.count(ball))
                ++readsOfReleased;
            (void)ball->GetColor();  // a freed bubble here is a use after free
        }
    }
};

class BallBodyTest : public BallFixture {
protected:
    BallBodyTest() : world(b2Vec2(0.f, -10.f)) {}

    void TearDown() override {
        DeferredBodyDestroyer::Forget(&world);
        BallFixture::TearDown();
    }

    // A static floor across the bubble's cell, as the level's walls are (category 0x0010).
    void addFloor(float yMetres) {
        b2BodyDef def;
        b2Body* floor = world.CreateBody(&def);
        b2EdgeShape edge;
        edge.SetTwoSided(b2Vec2(-10.f, yMetres), b2Vec2(50.f, yMetres));
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.filter.categoryBits = 0x0010;
        fixture.filter.maskBits = 0xFFFF;
        floor->CreateFixture(&fixture);
    }

    b2World world;
};

TEST_F(BallBodyTest, BodyFollowsTheBubble) {
    Ball* ball = new Ball(&world, 60.f, 90.f, kDiameter, kDiameter, 3, 2, 4);
    EXPECT_EQ(ball->col, 2);
    EXPECT_EQ(ball->row, 4);
    ASSERT_TRUE(ball->HasBody());
    b2Body* body = ball->GetBody();
    EXPECT_EQ(body->GetType(), b2_staticBody);
    EXPECT_FLOAT_EQ(body->GetPosition().x, 3.f);  // 60 points at 20 points per metre
    EXPECT_FLOAT_EQ(body->GetPosition().y, 4.5f);
    EXPECT_FLOAT_EQ(body->GetGravityScale(), 0.12f);
    b2Fixture* fixture = body->GetFixtureList();
    EXPECT_FLOAT_EQ(fixture->GetShape()->m_radius, 0.75f);
    EXPECT_EQ(fixture->GetFilterData().categoryBits, 0x0001);
    EXPECT_EQ(fixture->GetFilterData().maskBits, 0x0010);
    EXPECT_EQ(reinterpret_cast<Ball*>(fixture->GetUserData().pointer), ball);
    EXPECT_FLOAT_EQ(ball->GetSprite()->getScaleX(), kDiameter / 32.f);
    EXPECT_FLOAT_EQ(static_cast<float>(ball->GetCreationScale()), kDiameter / 32.f);

    ball->release();
    EXPECT_EQ(world.GetBodyCount(), 0);
}

// A bubble released from inside a contact callback: its body cannot go during the step, so it
// waits with its fixture no longer pointing at the freed bubble, and goes after the step. Under
// the address sanitizer any read of the freed bubble fails the test.
TEST_F(BallBodyTest, ReleasedInsideAStepItsBodyGoesAfterTheStep) {
    addFloor(4.5f);
    ReleasingListener listener;
    world.SetContactListener(&listener);
    Ball* falling = new Ball(&world, 60.f, 95.f, kDiameter, kDiameter, 3);
    Ball* other = new Ball(&world, 200.f, 95.f, kDiameter, kDiameter, 4);
    for (Ball* ball : {falling, other}) {
        ball->GetBody()->SetType(b2_dynamicBody);
        listener.live.insert(ball);
    }
    listener.toRelease = falling;
    const int bodies = world.GetBodyCount();

    for (int i = 0; i < 120 && !listener.releasedInStep; ++i) world.Step(1.f / 60.f, 8, 1);
    ASSERT_EQ(listener.releasedInStep, 1);
    EXPECT_EQ(world.GetBodyCount(), bodies);
    EXPECT_EQ(DeferredBodyDestroyer::PendingCount(&world), 1u);

    // More steps with the waiting body still touching the floor, then the owner's flush, whose
    // contact teardown reports the end of its contacts.
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 8, 1);
    DeferredBodyDestroyer::Flush(&world);
    EXPECT_EQ(world.GetBodyCount(), bodies - 1);
    EXPECT_EQ(DeferredBodyDestroyer::PendingCount(&world), 0u);
    for (int i = 0; i < 30; ++i) world.Step(1.f / 60.f, 8, 1);
    EXPECT_EQ(listener.readsOfReleased, 0);

    world.SetContactListener(nullptr);
    other->release();
}

TEST_F(BallBodyTest, ReleasedOutsideAStepItsBodyGoesAtOnce) {
    Ball* ball = new Ball(&world, 0.f, 0.f, kDiameter, kDiameter, 1);
    ball->release();
    EXPECT_EQ(world.GetBodyCount(), 0);
    EXPECT_EQ(DeferredBodyDestroyer::PendingCount(&world), 0u);
}

}  // namespace
