/*
 * Checks how the arcade mode decides that a level is won, lost or still open, and how the bucket
 * counter affects the refill after a shot. The table tests build a board, adjust the level and
 * then create a ScoredMode, whose score they can set, and ask it directly without firing. The last
 * two tests fire real shots through the scene's own mode and let the turn settle before they look
 * at the cannon. Board rows are strings with one entry per cell, row 0 being the top.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "board/Ball.h"
#include "board/TrackableSprite.h"
#include "boosts/BucketManager.h"
#include "online/ZintrelClient.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/DollsRezedoManager.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::ArcadeRezedosMode;
using puzzle::Ball;

// The arcade mode with its score set from outside, for goals that depend on it.
class ScoredMode : public ArcadeRezedosMode {
public:
    using ArcadeRezedosMode::ArcadeRezedosMode;
    void SetScore(int score) { score_ = score; }
};

class ArcadeRulesTest : public TestBoardFixture {
protected:
    eng::RefPtr<ScoredMode> makeMode() {
        eng::RefPtr<ScoredMode> mode(new ScoredMode(&scene(), &scene(), &scene().Level(), true));
        // The new object starts with a reference of its own and RefPtr adds another; giving up the
        // first leaves the returned pointer as the owner.
        mode->release();
        return mode;
    }
};

TEST_F(ArcadeRulesTest, CheckWinLocalPerGoalKind) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int goal;
        int movesLeft;
        // Compared with the reach of 100 points set in the loop: 150 meets it and 50 misses it.
        int score;
        int my, next;
        bool ice, doll;
        // 0 means the goal is met, 2 that it is still open. For goal 0 with three colours on the
        // board, a score of 150 gives 2 while moves remain and 0 once they are spent. With "1 2 7"
        // it gives 0 at once, even with no score and five moves left, because the 7 is not counted
        // as a colour.
        int expected;
    } cases[] = {
        {"0: three colours, reach met, moves left", {"1 2 3"}, 0, 2, 150, 1, 1, false, false, 2},
        {"0: three colours, reach met, no move left", {"1 2 3"}, 0, 0, 150, 1, 1, false, false, 0},
        {"0: three colours, reach missed, no move left", {"1 2 3"}, 0, 0, 50, 1, 1, false, false, 2},
        {"0: two colours left", {"1 2 7"}, 0, 5, 0, 1, 1, false, false, 0},
        {"1: stones on top, a colour below", {"7 7 7 7 7 7 7 7 7 7 7", "1"}, 1, 5, 0, 1, 1, false, false, 2},
        {"1: empty top row", {"", "1 2 3"}, 1, 5, 0, 1, 1, false, false, 0},
        {"1: only stones", {"7 7", "7"}, 1, 5, 0, 1, 1, false, false, 0},
        {"2: ice left", {"1 2 3"}, 2, 5, 0, 1, 1, true, false, 2},
        {"2: no ice", {"1 2 3"}, 2, 5, 0, 1, 1, false, false, 0},
        {"3: last two target bubbles on the cannon", {"4 1 2"}, 3, 5, 0, 4, 4, false, false, 0},
        {"3: one target bubble left on the board", {"4 4 2"}, 3, 5, 0, 4, 1, false, false, 2},
        {"3: no target bubble anywhere", {"1 2"}, 3, 5, 0, 1, 1, false, false, 0},
        {"4: a doll left", {"1 2 3"}, 4, 5, 0, 1, 1, false, true, 2},
        {"4: no doll", {"1 2 3"}, 4, 5, 0, 1, 1, false, false, 0},
        {"unknown kind", {""}, 9, 0, 0, 1, 1, false, false, 2},
    };
    for (const Case& c : cases) {
        scene().BuildBoard(c.rows, 10, c.goal);
        scene().Level().targetColor = 4;
        scene().Level().SetReachScore(10);  // 100 points
        scene().SetCannonColours(c.my, c.next);
        if (c.ice)
            scene().GetRezedoAtIndex(0, 0)->SetIceLevel(1);
        if (c.doll)
            scene().GetDollsRezedoManager()->addDollbuble(scene().GetRezedoAtIndex(0, 1), 1);
        eng::RefPtr<ScoredMode> mode = makeMode();
        mode->SetScore(c.score);
        // Replaces the 10 moves that the mode took from the level, so it has to follow makeMode().
        mode->SetCurrentMoves(c.movesLeft);
        EXPECT_EQ(mode->CheckWinLocal(), c.expected) << c.what;
        // The doll manager is shared by all the cases; a doll left in it could turn the later "no
        // doll" case into an open goal.
        scene().GetDollsRezedoManager()->clear();
    }
}

TEST_F(ArcadeRulesTest, LowInitRowsFollowTheRowsThatHangTogetherAndTheClouds) {
    struct Case {
        std::vector<std::string> rows;
        // The (row, column) cells to flag as clouds once the board is built. Each one is the cell
        // that holds a 13 in its row string.
        std::vector<std::pair<int, int>> clouds;
        // Without clouds the count stops at the first empty row: "1", "", "2" gives 1, and an
        // empty top row gives 0. A cloud below a gap carries the count on: with one in row 2, the
        // four rows "1", "", ". . 13", "2" give 4. Only the last case separates the two values,
        // with low 0 and high 3.
        std::pair<int, int> expected;  // (low, high)
    } cases[] = {
        {{"7 7 7", "1"}, {}, {2, 2}},
        {{"", "1 2 3"}, {}, {0, 0}},
        {{"1", "", "2"}, {}, {1, 1}},
        {{"1", ". . . 13", "2", "", "3"}, {{1, 3}}, {3, 3}},
        {{"1", "", ". . 13", "2"}, {{2, 2}}, {4, 4}},
        {{"7 7", "", "13"}, {{2, 0}}, {0, 3}},
    };
    for (const Case& c : cases) {
        scene().BuildBoard(c.rows);
        for (const auto& [row, col] : c.clouds) scene().GetRezedoAtIndex(row, col)->SetIsCloud(true);
        eng::RefPtr<ScoredMode> mode = makeMode();
        EXPECT_EQ(mode->CheckIfLowInitRows(), c.expected) << c.rows.size() << " rows";
        // Takes the flags off again so that no cell brings one into the next case's board.
        for (const auto& [row, col] : c.clouds) scene().GetRezedoAtIndex(row, col)->SetIsCloud(false);
    }
}

TEST_F(ArcadeRulesTest, OutOfTimeEndsATimedLevel) {
    scene().BuildBoard({"1 2 3"}, 10, 1);
    scene().Level().limitKind = 1;
    scene().Level().timeLimit = 30;
    eng::RefPtr<ScoredMode> mode = makeMode();
    // Time counts upwards, and the limit itself is already too late: 29 of 30 seconds plays on, 30
    // ends the level.
    mode->SetCurrentTime(29);
    EXPECT_FALSE(mode->CheckGameEnd(true, -1));
    mode->SetCurrentTime(30);
    // The first argument says whether the scene is told. The quiet call must not use up the end
    // either, since the reporting call after it still has to return true and record one loss.
    EXPECT_TRUE(mode->CheckGameEnd(false, -1));
    EXPECT_TRUE(scene().Records().gameEnds.empty()) << "a quiet check tells nothing";
    EXPECT_TRUE(mode->CheckGameEnd(true, -1));
    ASSERT_EQ(scene().Records().gameEnds.size(), 1u);
    EXPECT_EQ(scene().Records().gameEnds[0],
              std::make_pair(false, static_cast<int>(puzzle::END_REASON_NO_TIME)));
}

TEST_F(ArcadeRulesTest, BucketCounterGrowsOnlyWhileActiveAndNotFull) {
    scene().BuildBoard({"1 2 3"});
    eng::RefPtr<ScoredMode> mode = makeMode();
    mode->SetBucketCounter(12);
    mode->incBucketCounter(5);
    EXPECT_EQ(mode->GetBucketCounter(), 12) << "inactive bucket";
    ZintrelClient::SetHasInternetConnection(true);
    BucketManager::getInstance()->SetIsActive(true);
    mode->incBucketCounter(5);
    EXPECT_EQ(mode->GetBucketCounter(), 17);
    // Fullness is tested before adding, and the sum is not cut back: 12 + 5 gave 17 above, while a
    // counter already at 15 stays there.
    mode->SetBucketCounter(15);
    mode->incBucketCounter(5);
    EXPECT_EQ(mode->GetBucketCounter(), 15);
}

// A full counter with an inactive bucket and the network up leaves the cannon as it is for the
// turn, but the turn is still handed back.
TEST_F(ArcadeRulesTest, FullBucketCounterWithTheNetworkUpStillReleasesTheCannon) {
    scene().BuildBoard({"1 1 1 1 1 1 1 1 1 1 1"}, 10);
    scene().SetCannonColours(2, 3);
    ArcadeRezedosMode* mode = scene().CreateMode();
    ZintrelClient::SetHasInternetConnection(true);
    mode->SetBucketCounter(ArcadeRezedosMode::LANTERN_BUCKET_MAX_COUNT);
    ASSERT_TRUE(scene().Shoot(0.f));
    settle();
    EXPECT_FALSE(mode->GetIfTouched());
    EXPECT_EQ(touchedReleases(), 1);
    // The next bubble is a 3, so a refill would show 3 here.
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 2) << "the cannon was not refilled";
    EXPECT_TRUE(scene().GetMyBall()->GetSprite()->isVisible());
    EXPECT_TRUE(scene().Shoot(10.f));
}

TEST_F(ArcadeRulesTest, FullBucketCounterWithTheNetworkDownRefillsTheCannon) {
    // The 3 at the end of row 1 keeps that colour on the board, so the next bubble can move in
    // without being recoloured. The test does not set the network flag itself and relies on it
    // being down at the start.
    scene().BuildBoard({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2 3"}, 10);
    scene().SetCannonColours(2, 3);
    ArcadeRezedosMode* mode = scene().CreateMode();
    mode->SetBucketCounter(ArcadeRezedosMode::LANTERN_BUCKET_MAX_COUNT);
    ASSERT_TRUE(scene().Shoot(30.f));
    settle();
    EXPECT_FALSE(mode->GetIfTouched());
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 3);
}

}  // namespace
