/*
 * Checks a bar-shaped progress display, from its percentage to the quad that is drawn. Midpoint,
 * change rate and percentage together decide the shown rect in node space, and the same part of
 * the sprite's texture rect must appear in the texture coordinates. The fixture puts one timer
 * into a running scene, and each draw() walks that scene again, so the commands reflect the
 * timer's current state. Further cases cover clamping, the action that animates the percentage,
 * and how the sprite's look combines with the timer's own.
 */
#include "engine/sprites/ProgressTimer.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/actions/ProgressTo.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"
#include "support/EngineTest.h"

namespace {

using eng::Rect;
using eng::Vec2;

// A timer over the right half (100 x 40) of a 200 x 40 texture, centred at (100, 50), so its node
// space starts at world (50, 30).
class ProgressTimerTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        texture_ = eng::Texture2D::create(200, 40, {}, "bar.png");
        // The rect starts at x 100 of 200, so u runs from 0.5 to 1 and a mix-up of rect and whole
        // texture would show.
        timer_ = eng::ProgressTimer::create(eng::Sprite::createWithTexture(texture_, Rect(100, 0, 100, 40)));
        timer_->setPosition(100.f, 50.f);
        scene_->addChild(timer_);
    }

    std::vector<eng::DrawCommand> draw() const {
        std::vector<eng::DrawCommand> commands;
        eng::SceneWalker::collect(scene_, commands);
        return commands;
    }

    eng::Scene* scene_ = nullptr;
    eng::Texture2D* texture_ = nullptr;
    eng::ProgressTimer* timer_ = nullptr;
};

TEST_F(ProgressTimerTest, BarsGrowFromTheMidpointAlongTheChangingAxes) {
    struct Case {
        Vec2 midpoint;
        Vec2 rate;
        float percent;
        Rect shown;         // node space
        Vec2 uvBottomLeft;  // texture coordinates of the shown rect's corners
        Vec2 uvTopRight;
    };
    // An axis with rate 0 keeps its full extent, and one with rate 1 shrinks with the percentage
    // towards the midpoint. From the right at 25 percent the width is 25 and x is 100 - 25 = 75,
    // so u starts at (100 + 75) / 200 = 0.875. In the last row y runs from 10 to 30 of 40, and as
    // v counts from the top it goes from 0.75 to 0.25.
    const Case cases[] = {
        // From the left.
        {{0, 0}, {1, 0}, 50, {0, 0, 50, 40}, {0.5f, 1}, {0.75f, 0}},
        {{0, 0}, {1, 0}, 100, {0, 0, 100, 40}, {0.5f, 1}, {1, 0}},
        // Upward.
        {{0.5f, 0}, {0, 1}, 50, {0, 0, 100, 20}, {0.5f, 1}, {1, 0.5f}},
        {{0.5f, 0}, {0, 1}, 100, {0, 0, 100, 40}, {0.5f, 1}, {1, 0}},
        // From the right, and from the centre on both axes.
        {{1, 0}, {1, 0}, 25, {75, 0, 25, 40}, {0.875f, 1}, {1, 0}},
        {{0.5f, 0.5f}, {1, 1}, 50, {25, 10, 50, 20}, {0.625f, 0.75f}, {0.875f, 0.25f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.midpoint.x << "," << c.midpoint.y << " " << c.percent << "%");
        timer_->setMidpoint(c.midpoint);
        timer_->setBarChangeRate(c.rate);
        timer_->setPercentage(c.percent);
        EXPECT_EQ(timer_->getShownRect(), c.shown);

        const std::vector<eng::DrawCommand> commands = draw();
        // An assertion that ends the test, since the lines below index into the command.
        ASSERT_EQ(commands.size(), 1u);
        EXPECT_EQ(commands[0].texture, texture_);
        ASSERT_EQ(commands[0].vertices.size(), 4u);
        // Vertices 0 and 2 are opposite corners, so these two fix the whole upright rect.
        const eng::DrawVertex& bottomLeft = commands[0].vertices[0];
        const eng::DrawVertex& topRight = commands[0].vertices[2];
        EXPECT_EQ(bottomLeft.position, Vec2(50 + c.shown.getMinX(), 30 + c.shown.getMinY()));
        EXPECT_EQ(topRight.position, Vec2(50 + c.shown.getMaxX(), 30 + c.shown.getMaxY()));
        EXPECT_EQ(bottomLeft.texCoord, c.uvBottomLeft);
        EXPECT_EQ(topRight.texCoord, c.uvTopRight);
    }
    // At zero nothing is left to show, and no command is made rather than an empty quad.
    timer_->setPercentage(0.f);
    EXPECT_TRUE(draw().empty());
}

TEST_F(ProgressTimerTest, PercentageIsClampedAndDrivenByProgressTo) {
    timer_->setPercentage(150.f);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 100.f);
    timer_->setPercentage(-5.f);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 0.f);

    // The action starts from the 0 left by the clamping check above, so half of its one second
    // must give 40.
    timer_->runAction(eng::ProgressTo::create(1.f, 80.f));
    step(31);  // the first step is at elapsed 0
    EXPECT_NEAR(timer_->getPercentage(), 40.f, 0.01f);
    // The remaining 30 frames bring the elapsed time to 1 s, where the target value is reached.
    step(30);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 80.f);
}

TEST_F(ProgressTimerTest, DrawsWithTheSpritesLookTimesItsOwn) {
    eng::Sprite* sprite = timer_->getSprite();
    sprite->setFlippedX(true);
    sprite->setOpacity(128);
    sprite->setBlendFunc(eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    timer_->setColor({255, 0, 128});
    timer_->setMidpoint({0, 0});
    timer_->setBarChangeRate({1, 0});
    timer_->setPercentage(50.f);

    const std::vector<eng::DrawCommand> commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].blend, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    // Colour comes from the timer and alpha from the sprite: white times (255, 0, 128), with the
    // sprite's opacity of 128.
    EXPECT_EQ(commands[0].vertices[0].color, (eng::Color4B{255, 0, 128, 128}));
    // Flipped, the left half of the bar shows the right half of the rect, mirrored.
    EXPECT_EQ(commands[0].vertices[0].texCoord.x, 1.f);
    // Half of the bar covers 50 of the 200 texels, so u falls from 1 to 0.75.
    EXPECT_EQ(commands[0].vertices[2].texCoord.x, 0.75f);
}

}  // namespace
