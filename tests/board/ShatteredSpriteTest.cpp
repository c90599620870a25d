/*
 * Breaks a small sprite into triangles and checks how many there are, how they move over time and
 * where the random offsets fall. Most cases build the effect from the same 40 x 30 source and read
 * its triangle list; the turning case also puts the effect in a running scene, since it needs time
 * to pass. The last case is separate: it follows a bubble's sprite as it joins and leaves a node's
 * batch.
 */
#include <cmath>
#include <vector>

#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/RezedosNode.h"
#include "board/ShatteredSprite.h"
#include "board/TrackableSprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/textures/Texture2D.h"

namespace {

class ShatteredSpriteTest : public BallFixture {
protected:
    // A 40 x 30 opaque white sprite to break.
    static eng::Sprite* source() {
        eng::Texture2D* texture =
            eng::Texture2D::create(40, 30, std::vector<uint8_t>(40 * 30 * 4, 255), "shatter-src");
        return eng::Sprite::createWithTexture(texture);
    }
};

TEST_F(ShatteredSpriteTest, CutsTwoTrianglesPerCell) {
    struct Case {
        int x, y;
        size_t triangles;
    };
    // Each cell gives two triangles, so 5 x 4 makes 5 * 4 * 2 = 40. A 20 x 20 request gives the
    // same 128 as 8 x 8, so a fine grid is capped, and 0 x -3 is raised to a single cell with 2
    // triangles.
    for (const Case& c :
         {Case{2, 2, 8}, Case{5, 4, 40}, Case{8, 8, 128}, Case{20, 20, 128}, Case{0, -3, 2}}) {
        SCOPED_TRACE(testing::Message() << c.x << " x " << c.y);
        ShatteredSprite* effect = ShatteredSprite::shatterWithSprite(source(), c.x, c.y, 2.f, 0.1f, false);
        ASSERT_NE(effect, nullptr);
        EXPECT_EQ(effect->GetTriangles().size(), c.triangles);
        EXPECT_EQ(effect->getContentSize(), eng::Size(40.f, 30.f));
    }
    EXPECT_EQ(ShatteredSprite::shatterWithSprite(nullptr, 2, 2, 1.f, 1.f, false), nullptr);
    // A null sprite yields no effect, but a sprite without a texture still yields one, with
    // nothing in it to draw.
    EXPECT_TRUE(ShatteredSprite::shatterWithSprite(eng::Sprite::create(), 2, 2, 1.f, 1.f, false)
                    ->GetTriangles()
                    .empty());
}

// Without speed the pieces stay where they are and only turn about their centres.
TEST_F(ShatteredSpriteTest, PiecesTurnInPlaceWithoutSpeed) {
    eng::Scene* scene = runScene();
    ShatteredSprite* effect = ShatteredSprite::shatterWithSprite(source(), 2, 2, 0.f, 0.2f, false);
    scene->addChild(effect);
    // Taken as a copy, so the steps that follow cannot change the starting state it is compared
    // with.
    const std::vector<ShatteredSprite::Triangle> before = effect->GetTriangles();
    step(10);
    const std::vector<ShatteredSprite::Triangle>& after = effect->GetTriangles();
    ASSERT_EQ(after.size(), before.size());
    bool turned = false;
    for (size_t i = 0; i < after.size(); ++i) {
        EXPECT_EQ(after[i].velocity, eng::Vec2(0.f, 0.f));
        EXPECT_NEAR(after[i].centre.x, before[i].centre.x, 1e-3f);
        EXPECT_NEAR(after[i].centre.y, before[i].centre.y, 1e-3f);
        // One piece whose first corner moved by more than 0.01 is enough; a piece with a very
        // small turn does not fail the test.
        turned |= after[i].vertices[0].distance(before[i].vertices[0]) > 0.01f;
        // The corner keeps its distance from the centre, so the piece is turned as a whole and not
        // stretched.
        EXPECT_NEAR(after[i].vertices[0].distance(after[i].centre),
                    before[i].vertices[0].distance(before[i].centre), 1e-3f);
    }
    EXPECT_TRUE(turned);
}

TEST_F(ShatteredSpriteTest, RadialPiecesFlyAwayFromTheMiddle) {
    ShatteredSprite* effect = ShatteredSprite::shatterWithSprite(source(), 4, 4, 3.f, 0.f, true);
    for (const ShatteredSprite::Triangle& piece : effect->GetTriangles()) {
        const eng::Vec2 out = piece.centre - eng::Vec2(20.f, 15.f);
        // A dot product of zero or more means the velocity does not point back to the middle at
        // (20, 15). A piece centred at (30, 15) has out = (10, 0), so its x velocity must not be
        // negative.
        EXPECT_GE(out.x * piece.velocity.x + out.y * piece.velocity.y, 0.f);
        EXPECT_EQ(piece.rotation, 0.f);
    }
}

TEST_F(ShatteredSpriteTest, RandomOffsetsStayWithinTheirBand) {
    for (int i = 0; i < 500; ++i) {
        const float v = ShatteredSprite::randf(5.f, 2.f);
        // The offset's size lies between half the range and all of it, on either side of the base:
        // 5 - 2 to 5 - 1, or 5 + 1 to 5 + 2. Values near the base itself are never returned.
        EXPECT_TRUE((v >= 3.f && v <= 4.f) || (v >= 6.f && v <= 7.f)) << v;
    }
    EXPECT_EQ(ShatteredSprite::randf(5.f, 0.f), 5.f);
    // Ranges too small to draw an offset from (the draw would divide by zero) land on base +/- range.
    for (float tiny : {1e-5f, -1e-5f, 1e-4f}) {
        const float v = ShatteredSprite::randf(1.f, tiny);
        EXPECT_NEAR(std::fabs(v - 1.f), std::fabs(tiny), 1e-6f) << tiny;
    }
}

TEST_F(ShatteredSpriteTest, BubbleNodeBatchesTheBubbleSprites) {
    puzzle::RezedosNode* node = puzzle::RezedosNode::create();
    ASSERT_NE(node, nullptr);
    puzzle::Ball* ball = makeBall(3);
    node->addRezedo(ball);
    // Without a batch the sprites hang on the node itself. The cast gives both branches of the
    // conditional one pointer type.
    eng::Node* holder = node->GetBatch() ? static_cast<eng::Node*>(node->GetBatch()) : node;
    EXPECT_EQ(ball->GetSprite()->getParent(), holder);
    node->removeRezedo(ball);
    EXPECT_EQ(ball->GetSprite()->getParent(), nullptr);
    // Released last, because the checks above still reach the sprite through the ball.
    ball->release();
}

}  // namespace
