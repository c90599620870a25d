#include "engine/sprites/MotionStreak.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "render/SceneWalker.h"
#include "support/EngineTest.h"

namespace {

// A streak (0.2 s fade, 3 pt segments, 10 pt stroke) inside a holder placed at (100, 0).
class MotionStreakTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        eng::Node* holder = eng::Node::create();
        holder->setPosition(100.f, 0.f);
        scene_->addChild(holder);
        streak_ = eng::MotionStreak::create(0.2f, 3.f, 10.f, {255, 153, 255},
                                            static_cast<eng::Texture2D*>(nullptr));
        holder->addChild(streak_);
        step();  // the first sample
    }

    std::vector<eng::DrawCommand> draw() const {
        std::vector<eng::DrawCommand> commands;
        eng::SceneWalker::collect(scene_, commands);
        return commands;
    }
    void moveBy(float dx, int frames) {
        for (int i = 0; i < frames; ++i) {
            streak_->setPosition(streak_->getPositionX() + dx, 0.f);
            step();
        }
    }

    eng::Scene* scene_ = nullptr;
    eng::MotionStreak* streak_ = nullptr;
};

TEST_F(MotionStreakTest, GrowsAlongItsPathAndFadesTowardsTheTail) {
    EXPECT_EQ(streak_->getPointCount(), 1u);
    EXPECT_TRUE(draw().empty());

    moveBy(10.f, 5);
    moveBy(1.f, 2);  // shorter than a segment: no new point
    ASSERT_EQ(streak_->getPointCount(), 6u);
    const std::vector<eng::DrawCommand> commands = draw();
    ASSERT_EQ(commands.size(), 1u);
    const eng::DrawCommand& ribbon = commands[0];
    ASSERT_EQ(ribbon.vertices.size(), 12u);
    EXPECT_EQ(ribbon.indices.size(), 5u * 6u);

    // Tail at x 0 and head at x 50 of the holder, stroke-wide across the path, this frame's colour.
    EXPECT_FLOAT_EQ(ribbon.vertices.front().position.x, 100.f);
    EXPECT_FLOAT_EQ(ribbon.vertices.back().position.x, 150.f);
    EXPECT_FLOAT_EQ(ribbon.vertices[0].position.y - ribbon.vertices[1].position.y, 10.f);
    EXPECT_EQ(ribbon.vertices.back().color.r, 255);
    EXPECT_EQ(ribbon.vertices.back().color.g, 153);
    for (size_t i = 2; i < ribbon.vertices.size(); i += 2) {
        EXPECT_LT(ribbon.vertices[i - 2].color.a, ribbon.vertices[i].color.a) << i;
    }
}

TEST_F(MotionStreakTest, FadesAwayWhenStillAndResetForgetsThePath) {
    moveBy(10.f, 4);
    step(6);  // 0.1 s: points of the first frames are half faded
    EXPECT_EQ(streak_->getPointCount(), 5u);
    step(7);  // past 0.2 s since the last move: only a fresh point where it stands
    EXPECT_EQ(streak_->getPointCount(), 1u);
    EXPECT_TRUE(draw().empty());

    moveBy(10.f, 3);
    EXPECT_EQ(streak_->getPointCount(), 4u);
    streak_->reset();
    EXPECT_EQ(streak_->getPointCount(), 0u);
    EXPECT_TRUE(draw().empty());
    moveBy(10.f, 2);
    EXPECT_EQ(streak_->getPointCount(), 2u);
}

TEST_F(MotionStreakTest, RefusesANonPositiveFadeOrStroke) {
    EXPECT_EQ(eng::MotionStreak::create(0.f, 3.f, 10.f, {}, static_cast<eng::Texture2D*>(nullptr)), nullptr);
    EXPECT_EQ(eng::MotionStreak::create(0.2f, 3.f, -1.f, {}, static_cast<eng::Texture2D*>(nullptr)), nullptr);
}

}  // namespace
