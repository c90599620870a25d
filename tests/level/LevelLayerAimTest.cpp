/*
 * Checks how a level turns touches and cannon angles into aiming: when a drag begins, where the
 * rotation is clamped and how far the dotted guide reaches. The tests share one small level that
 * is built and settled first. They then either queue touches and step frames, or set the cannon
 * rotation directly, and read back the guide points and the dots for that angle.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "board/Ball.h"
#include "board/RezedosAlgorithm.h"
#include "board/SharedMembers.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Sprite.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;

namespace {

class LevelLayerAimTest : public LevelSceneFixture {
protected:
    // The top row is full from column 0 to 10, with two more balls below it in row 1. The result
    // can be null, so a test asserts on it before use.
    ArcadeLevelLayer* readyLevel() {
        ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1},
                                                       {0, 1, 2},
                                                       {0, 2, 1},
                                                       {0, 3, 2},
                                                       {0, 4, 1},
                                                       {0, 5, 2},
                                                       {0, 6, 1},
                                                       {0, 7, 2},
                                                       {0, 8, 1},
                                                       {0, 9, 2},
                                                       {0, 10, 1},
                                                       {1, 3, 2},
                                                       {1, 4, 1}},
                                                      10));
        settle();
        return layer;
    }
    static void touch(eng::TouchPhase phase, float x, float y) {
        // The touch is only queued here; a step has to follow before the layer's state shows its
        // effect.
        eng::Director::getInstance()->getEventDispatcher()->queueTouch(phase, eng::Vec2(x, y));
    }
    static size_t visibleDots(const ArcadeLevelLayer* layer) {
        // The dots share a parent, and a hidden parent hides them whatever their own flags say, so
        // it is checked before they are counted one by one.
        if (layer->WhiteDots().empty() || !layer->WhiteDots()[0]->getParent()->isVisible())
            return 0;
        size_t count = 0;
        for (const eng::Sprite* dot : layer->WhiteDots()) count += dot->isVisible() ? 1 : 0;
        return count;
    }
};

TEST_F(LevelLayerAimTest, ADragStartsOnePixelPastTheThreshold) {
    ArcadeLevelLayer* layer = readyLevel();
    ASSERT_NE(layer, nullptr);
    // 1 % of 720 is 7 pixels: 7 is still a tap, 8 a drag.
    for (const auto& [offset, drags] : {std::pair{7.f, false}, std::pair{8.f, true}}) {
        SCOPED_TRACE(offset);
        touch(eng::TouchPhase::Began, 300.f, 400.f);
        step();
        touch(eng::TouchPhase::Moved, 300.f, 400.f + offset);
        step();
        EXPECT_EQ(layer->IsDragging(), drags);
        // Cancelling closes this touch, so the second offset starts from a fresh press and not
        // from a drag already under way.
        touch(eng::TouchPhase::Cancelled, 300.f, 400.f + offset);
        step();
        settle(0.1f);
    }
}

TEST_F(LevelLayerAimTest, TheCannonStopsAtSixtyFiveDegrees) {
    ArcadeLevelLayer* layer = readyLevel();
    ASSERT_NE(layer, nullptr);
    // The limit is inclusive: 70 is cut to 65 and hides the guide, while asking for exactly -65 is
    // within range and still shows dots.
    layer->SetCannonRotation(70.f);
    EXPECT_FLOAT_EQ(layer->GetCannonRotation(), 65.f);
    EXPECT_EQ(visibleDots(layer), 0u);
    layer->SetCannonRotation(-65.f);
    EXPECT_FLOAT_EQ(layer->GetCannonRotation(), -65.f);
    EXPECT_GT(visibleDots(layer), 0u);
}

TEST_F(LevelLayerAimTest, TheGuideEndsWhereTheShotLands) {
    ArcadeLevelLayer* layer = readyLevel();
    ASSERT_NE(layer, nullptr);
    for (const float angle : {0.f, 20.f, -35.f, 55.f, -60.f}) {
        SCOPED_TRACE(angle);
        layer->SetCannonRotation(angle);
        const std::vector<eng::Vec2> guide = layer->GuidePath();
        puzzle::RezedosAlgorithm algorithm;
        // The path is computed in the board's own space, so the cannon position is converted into
        // it and the stop is converted back to world space for comparison with the guide.
        const std::vector<eng::Vec2> path = algorithm.CalculatePath(
            layer, nullptr, angle, layer->GetRezedosNode()->convertToNodeSpace(layer->GetCannonPosition()));
        ASSERT_GE(path.size(), 3u);
        // The guide leaves out the path's last point, so its end matches the path's second to
        // last. With 4 path points the guide has 3, ending at path[2].
        ASSERT_EQ(guide.size(), path.size() - 1);
        const eng::Vec2 stop = layer->GetRezedosNode()->convertToWorldSpace(path[path.size() - 2]);
        EXPECT_NEAR(guide.back().x, stop.x, 1e-3);
        EXPECT_NEAR(guide.back().y, stop.y, 1e-3);
    }
}

TEST_F(LevelLayerAimTest, AStraightShotDrawsDotsOneStepPastTheContact) {
    ArcadeLevelLayer* layer = readyLevel();
    ASSERT_NE(layer, nullptr);
    layer->SetCannonRotation(0.f);
    ASSERT_EQ(layer->GuidePath().size(), 2u);
    const float contactY = layer->GuidePath()[1].y;
    // Dots lie 0.6 of a ball apart: a ball size of 50 would give 30. The last dot may pass the
    // contact by no more than one such step.
    const float stepLength = 0.6f * static_cast<float>(puzzle::SharedMembers::getInstance()->ballSize);
    float highest = 0.f;
    for (const eng::Sprite* dot : layer->WhiteDots())
        if (dot->isVisible())
            highest = std::max(highest, dot->getPosition().y);
    EXPECT_GT(highest, contactY);
    EXPECT_LE(highest, contactY + stepLength + 1e-3f);
}

TEST_F(LevelLayerAimTest, WithoutSuperAimTheSecondSegmentKeepsTwoDots) {
    ArcadeLevelLayer* layer = readyLevel();
    ASSERT_NE(layer, nullptr);
    puzzle::SharedMembers::getInstance()->SetIsSuperAimActive(false);
    // At this angle the shot bounces before it lands, which gives the guide the third point the
    // test needs.
    layer->SetCannonRotation(-60.f);
    ASSERT_GE(layer->GuidePath().size(), 3u);
    const eng::Vec2 bounce = layer->GuidePath()[1];
    size_t pastBounce = 0;
    // The shot keeps climbing after the bounce, so a dot higher than the bounce point belongs to a
    // later segment.
    for (const eng::Sprite* dot : layer->WhiteDots())
        if (dot->isVisible() && dot->getPosition().y > bounce.y)
            ++pastBounce;
    EXPECT_EQ(pastBounce, 2u);
}

}  // namespace
