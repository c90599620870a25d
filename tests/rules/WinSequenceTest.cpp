#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/TrackableSprite.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::Ball;

// Goal kind 4 (rescue the dolls) with no doll on the board is met at once, so the end-of-turn
// check starts the win on whatever board the case builds.
class WinSequenceTest : public TestBoardFixture {
protected:
    // A level of `moves` moves (or a timed one of `timeLimit` s when > 0) with the three star
    // scores as the level stores them.
    puzzle::ArcadeRezedosMode* makeLevel(int moves, int star1, int star2, int star3, int timeLimit = 0) {
        scene().BuildBoard({"1 2 3 4 5 6 1 2 3 4 5", "2 3 4 5 6 1 2 3 4 5"}, moves, 4);
        scene().Level().SetStar1Score(star1 / 10);
        scene().Level().SetStar2Score(star2 / 10);
        scene().Level().SetStar3Score(star3 / 10);
        if (timeLimit > 0) {
            scene().Level().limitKind = 1;
            scene().Level().timeLimit = timeLimit;
        }
        scene().SetCannonColours(1, 2);
        return scene().CreateMode();
    }
    int wins() {
        int won = 0;
        for (const auto& [w, reason] : scene().Records().gameEnds)
            won += w && reason == puzzle::END_REASON_WON;
        return won;
    }
};

TEST_F(WinSequenceTest, LeftoverMovesBecomeMagicShots) {
    struct Case {
        const char* name;
        int moves, star1, star2, star3, timeLimit;
        int praise, shots, score;
    } cases[] = {
        // Nothing left: steps -1, 5, 0, 1, 2, and the end, no magic time.
        {"no moves", 0, 0, 5000, 9000, 0, 5, 0, 0},
        // Two stars at the win, three moves: praise 3 + 10, three shots of 300.
        {"two stars", 3, 0, 0, 9000, 0, 13, 3, 900},
        // Below one star: the score jumps to it first, then nine shots.
        {"below one star", 9, 1000, 5000, 9000, 0, 14, 9, 1000 + 9 * 300},
        // A timed level with 47 s left: bonus 9; each shot takes 5 s, so the sequence ends.
        {"timed, 47 s left", 0, 0, 5000, 9000, 47, 14, 9, 9 * 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        scene().Records() = {};
        puzzle::ArcadeRezedosMode* mode = makeLevel(c.moves, c.star1, c.star2, c.star3, c.timeLimit);
        ASSERT_TRUE(mode->CheckGameEnd(true, -1));
        settle(12.f);
        EXPECT_EQ(wins(), 1);
        EXPECT_EQ(scene().Records().goodJobs, std::vector<int>{c.praise});
        EXPECT_EQ(mode->GetMagicShotCount(), c.shots);
        EXPECT_EQ(scene().Records().magicTimes, c.shots > 0 ? 1 : 0);
        EXPECT_EQ(mode->GetScore(), c.score);
        EXPECT_EQ(mode->GetWinStep(), c.moves == 0 && c.timeLimit == 0 ? 2 : 6);
        if (c.shots > 0) {
            for (int col = 0; col < 11; ++col) EXPECT_EQ(scene().ColourAt(0, col), 0) << "the board dropped";
        }
    }
}

TEST_F(WinSequenceTest, BombsGoOffOneByOneBeforeTheDrop) {
    puzzle::ArcadeRezedosMode* mode = makeLevel(0, 0, 5000, 9000);
    Ball* first = scene().GetRezedoAtIndex(0, 2);
    Ball* second = scene().GetRezedoAtIndex(0, 8);
    first->SetIsBomb(true);
    second->SetIsBomb(true);
    ASSERT_TRUE(mode->CheckGameEnd(true, -1));
    settle(0.3f);
    EXPECT_TRUE(first->GetIsBomb());
    EXPECT_TRUE(second->GetIsBomb());
    settle(0.55f);  // 0.3 s after the win animations, then 0.7 s
    EXPECT_FALSE(first->GetIsBomb());
    EXPECT_TRUE(second->GetIsBomb());
    EXPECT_EQ(scene().ColourAt(0, 2), 0);
    EXPECT_EQ(scene().ColourAt(0, 8), 3) << "not yet";
    settle(0.7f);
    EXPECT_FALSE(second->GetIsBomb());
    EXPECT_EQ(scene().ColourAt(0, 8), 0);
    settle(2.f);
    EXPECT_EQ(wins(), 1);
}

TEST_F(WinSequenceTest, InstantWinGoesThroughTheMinesAndEnds) {
    puzzle::ArcadeRezedosMode* mode = makeLevel(3, 100, 200, 300);
    mode->autoWin(2, -1);
    EXPECT_EQ(mode->GetWinStep(), 1) << "0 found no bomb; 1 drops the board";
    settle(3.f);
    EXPECT_EQ(mode->GetWinStep(), 4);
    EXPECT_EQ(wins(), 1);
    EXPECT_EQ(mode->GetCurrentMoves(), 2) << "step 3 took one move; no bubble was left for its mine";
    EXPECT_EQ(scene().Records().magicTimes, 1);
    EXPECT_TRUE(scene().Records().goodJobs.empty()) << "no praise on the instant path";
}

TEST_F(WinSequenceTest, TheInstantWinEndsWithTheChosenStarsScore) {
    for (int stars : {1, 2, 3}) {
        SCOPED_TRACE(stars);
        puzzle::ArcadeRezedosMode* mode = makeLevel(3, 100, 200, 300);
        mode->autoWin(stars, -1);
        settle(3.f);
        EXPECT_EQ(mode->GetScore(), 100 * stars);
    }
}

// With bodies, a magic shot is thrown up at 7 +- 0.4 m/s and up to 2 m/s sideways, the vertical
// speed drawn in tenths (not cut to a whole 7).
TEST_F(WinSequenceTest, MagicShotsAreThrownWithDrawnSpeeds) {
    scene().EnableWorld();
    puzzle::ArcadeRezedosMode* mode = makeLevel(6, 0, 5000, 9000);
    ASSERT_TRUE(mode->CheckGameEnd(true, -1));
    std::set<float> speeds;
    std::set<const Ball*> seen;
    for (int frame = 0; frame < 240 && mode->GetMagicShotCount() < 6; ++frame) {
        step();
        for (const auto& ball : scene().FallingBalls()) {
            const b2Body* body = ball->GetBody();
            if (!body || body->GetType() != b2_dynamicBody || seen.count(ball.get()))
                continue;
            const b2Vec2 v = body->GetLinearVelocity();
            if (v.y < 5.f)
                continue;  // a bubble of the dropped board
            // First seen one world step after the throw.
            seen.insert(ball.get());
            EXPECT_LE(std::fabs(v.x), 2.f);
            EXPECT_LE(v.y, 7.4f);
            speeds.insert(std::round(v.y * 100.f));
        }
    }
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_GT(speeds.size(), 1u) << "speeds drawn, not always 7";
}

}  // namespace
