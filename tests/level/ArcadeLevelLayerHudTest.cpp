/*
 * Checks what the level shows for score and moves. Two static calculations, the star reached and
 * the fill of the bar, run on plain numbers without a scene; the fixture tests start a level, call
 * ScoreAdded or MovesChanged directly and read back the labels, star overlays and bar.
 */
#include <gtest/gtest.h>

#include "board/LevelInitializer.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/text/Label.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"

using puzzle::ArcadeLevelLayer;

namespace {

class ArcadeLevelLayerHudTest : public LevelSceneFixture {};

// A star is reached when the score before lies below its mark and the new total is at or above it:
// 999 to 1000 gives 1, while 1000 to 1200 gives 0.
TEST(ArcadeLevelLayerStarsTest, OneAdditionAwardsTheHighestStarItCrosses) {
    const struct {
        int previous, total, expected;
    } cases[] = {
        {900, 1600, 2}, {0, 999, 0}, {999, 1000, 1}, {1000, 1200, 0}, {1400, 2500, 3}, {2000, 2500, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ArcadeLevelLayer::StarReached(c.previous, c.total, 1000, 1500, 2000), c.expected)
            << c.previous << " -> " << c.total;
}

TEST(ArcadeLevelLayerStarsTest, TheBarFillsToEightyPercentAtTheThirdStar) {
    EXPECT_FLOAT_EQ(ArcadeLevelLayer::BarPercentFor(2500, 2000), 100.f);
    EXPECT_FLOAT_EQ(ArcadeLevelLayer::BarPercentFor(2000, 2000), 80.f);
    EXPECT_FLOAT_EQ(ArcadeLevelLayer::BarPercentFor(1000, 2000), 40.f);
    // A third-star score of 0 no longer divides by zero: the bar reads full.
    EXPECT_FLOAT_EQ(ArcadeLevelLayer::BarPercentFor(10, 0), 100.f);
}

TEST_F(ArcadeLevelLayerHudTest, TheSecondStarShowsTheFirstTwoOverlays) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10, 1000, 1500, 2000));
    ASSERT_NE(layer, nullptr);
    ASSERT_EQ(layer->Level()->GetStar2Score(), 1500);
    // The total 1600 less the 700 added is 900, so this one addition passes the marks 1000 and
    // 1500.
    layer->ScoreAdded(700, 1600);
    EXPECT_EQ(layer->getStars(), 2);
    EXPECT_EQ(layer->getScoreLabel()->getString(), "1600");
    settle(3.f);
    // They show when the flying star has landed.
    EXPECT_TRUE(layer->getStarOverlay(ArcadeLevelLayer::kStar1Tag)->isVisible());
    EXPECT_TRUE(layer->getStarOverlay(ArcadeLevelLayer::kStar2Tag)->isVisible());
    EXPECT_FALSE(layer->getStarOverlay(ArcadeLevelLayer::kStar3Tag)->isVisible());
    // 1600 of 2000, scaled to 80 percent, is 64.
    EXPECT_FLOAT_EQ(layer->getStarBar()->getPercentage(), 64.f);
}

TEST_F(ArcadeLevelLayerHudTest, MovesShowOnTheLabelAndTheLowMovesMessageOnce) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 12));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getMovesLabel()->getString(), "12");
    const size_t before = layer->getChildrenCount();
    layer->MovesChanged(5);
    EXPECT_EQ(layer->getMovesLeft(), 5);
    EXPECT_EQ(layer->getMovesLabel()->getString(), "5");
    // The second turn end still has five moves left and must not add another message.
    layer->TurnEnded(nullptr);
    layer->TurnEnded(nullptr);
    EXPECT_EQ(layer->getChildrenCount(), before + 1);
}

}  // namespace
