#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "board/SharedMembers.h"
#include "board/ShatteredSprite.h"
#include "board/TrackableSprite.h"
#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "classic/SharedMembers.h"
#include "engine/store/UserDefault.h"

namespace {

using classic::Ball;
using Rows = std::vector<std::string>;

class ClassicRulesTest : public ClassicBoardFixture {
protected:
    // A board from `rows`, the arcade mode with `moves` moves, 10 points per pop and 100 per fall,
    // the cannon loaded with `shot` (twice), settled so the first shot is accepted.
    classic::ArcadeRezedosMode* start(const Rows& rows, int shot, int moves = 20, int goal = 1) {
        ClassicTestBoard& b = board();
        b.BuildBoard(rows, goal);
        b.Level().SetScorePerPop(10);
        b.Level().SetScorePerFall(100);
        classic::ArcadeRezedosMode* mode = b.CreateMode(moves);
        b.SetCannonColours(shot, shot);
        settle(0.5f);
        return mode;
    }
    std::vector<int> points() {
        std::vector<int> added;
        for (const auto& [p, score] : board().Records().scores) added.push_back(p);
        return added;
    }
};

// The shot lands at (1, 5) under row 0 and joins the four pink balls: 1x, 1x, 1x, 2x, 3x.
TEST_F(ClassicRulesTest, GroupOfFiveScoresByItsPosition) {
    start({"2 2 2 1 1 1 1 2 2 2 2"}, 1);
    ASSERT_TRUE(board().Shoot(0.f));
    settle(3.f);
    EXPECT_EQ(points(), (std::vector<int>{10, 10, 10, 20, 30}));
    for (int c = 3; c <= 6; ++c) EXPECT_EQ(board().ColourAt(0, c), 0) << c;
    EXPECT_EQ(board().ColourAt(1, 5), 0);
    EXPECT_EQ(board().Records().scoreChanged, (std::vector<int>{80}));
    EXPECT_TRUE(board().Records().gameEnds.empty());
}

TEST_F(ClassicRulesTest, AimFoldsToEightySevenDegrees) {
    start({"2 2 2"}, 1);
    const eng::Vec2 cannon = ClassicTestBoard::kCannon;
    const struct {
        eng::Vec2 touch;
        float rotation;
    } cases[] = {{cannon + eng::Vec2(0.f, 100.f), 0.f},
                 {cannon + eng::Vec2(100.f, 0.f), 87.f},
                 {cannon + eng::Vec2(-100.f, -50.f), -87.f},
                 {cannon + eng::Vec2(0.f, -100.f), -87.f}};
    for (const auto& c : cases) {
        classic::SharedMembers::getInstance()->touchX = c.touch.x;
        classic::SharedMembers::getInstance()->touchY = c.touch.y;
        board().Mode()->OnFingerDown();
        EXPECT_NEAR(board().Records().rotations.back(), c.rotation, 1e-3) << c.touch.x << ", " << c.touch.y;
    }
}

// Two-coloured balls join by their second colour; slime right beside the landing is refused,
// slime reached through the group is taken.
TEST_F(ClassicRulesTest, SecondaryColourAndSlimeInTheFlood) {
    const struct {
        Rows rows;
        std::vector<std::pair<int, int>> popped;
        std::vector<std::pair<int, int>> kept;
    } cases[] = {
        {{"2 2 2 2 2 1 3/1 2 2 2 2"}, {{0, 5}, {0, 6}}, {}},
        {{"2 2 2 2 2 2 1s 2 2 2 2", "2 2 2 2 2 . . 2"}, {}, {{0, 6}}},
        {{"2 2 2 2 1 1 2 2 2 2 2", ". . . 1s"}, {{0, 4}, {0, 5}, {1, 3}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows.front());
        start(c.rows, 1);
        ASSERT_TRUE(board().Shoot(0.f));
        settle(3.f);
        for (const auto& [r, col] : c.popped) EXPECT_EQ(board().ColourAt(r, col), 0) << r << "," << col;
        for (const auto& [r, col] : c.kept) EXPECT_EQ(board().ColourAt(r, col), 1) << r << "," << col;
        TearDown();
        SetUp();
    }
}

TEST_F(ClassicRulesTest, LastRowAndHighColoursNeverMatch) {
    classic::ArcadeRezedosMode* mode = start({"", "", "", "", "", "", "", "", "", "", "9 9 9", "1 1 1"}, 1);
    mode->RemoveCalc(11, 0, 1, true);
    EXPECT_TRUE(mode->GetMatchList().empty()) << "the last row";
    mode->RemoveCalc(10, 0, 9, true);
    EXPECT_TRUE(mode->GetMatchList().empty()) << "colours above 7";
    const std::vector<Ball*> blast = mode->InnerRemoveCalc(10, 1, 1);
    ASSERT_EQ(blast.size(), 3u) << "a high colour is only ever the centre of a blast";
    EXPECT_EQ(blast[0], board().BallAt(10, 1));
}

// Ice and water take the hit and keep the ball: ice 2 -> 1, ice 1 -> shattered, water off.
TEST_F(ClassicRulesTest, IceAndWaterAbsorbAHit) {
    const struct {
        const char* token;
        int ice;
        size_t pieces;
    } cases[] = {{"1ii", 1, 0}, {"1i", 0, 2}, {"1w", 0, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.token);
        start({std::string("2 2 2 2 2 1 ") + c.token + " 2 2 2 2"}, 1);
        Ball* hit = board().BallAt(0, 6);
        ASSERT_TRUE(board().Shoot(0.f));
        size_t most = 0;
        for (int frame = 0; frame < 150; ++frame) {
            step();
            size_t pieces = 0;
            for (eng::Node* child : board().Bubbles()->getChildren())
                pieces += dynamic_cast<ShatteredSprite*>(child) != nullptr;
            most = std::max(most, pieces);
        }
        EXPECT_EQ(most, c.pieces) << "shattered copies of the ice";
        EXPECT_EQ(board().ColourAt(0, 5), 0);
        EXPECT_EQ(hit->GetColor(), 1) << "the ball stays";
        EXPECT_EQ(hit->GetIceLevel(), c.ice);
        EXPECT_EQ(hit->GetSpreadingType(), 0);
        TearDown();
        SetUp();
    }
}

// A bomb third in the list blasts itself and three neighbours: (10 + 10 x 2) x 4.
TEST_F(ClassicRulesTest, BombThirdInTheListEarnsByItsPosition) {
    Rows rows(10, "");
    rows.push_back(". . 2 2");
    rows.push_back("1 1 1b 3");
    classic::ArcadeRezedosMode* mode = start(rows, 1);
    mode->autoWin(0);
    settle(1.f);
    const std::vector<int> earned = points();
    EXPECT_NE(std::find(earned.begin(), earned.end(), 120), earned.end());
    EXPECT_TRUE(board().GetBombRezedos().empty());
    for (const auto& [r, c] : {std::pair{10, 2}, {10, 3}, {11, 3}}) EXPECT_EQ(board().ColourAt(r, c), 0);
}

// Eight balls without hold fall at once: 100 each and one combo; the cell each fell from keeps
// none of its state; every spare comes back.
TEST_F(ClassicRulesTest, EightFallsScoreAndLeaveCleanCells) {
    classic::ArcadeRezedosMode* mode = start({"2", "", "3 3 3 3 3 3 3 3i"}, 1, 20, 2);
    board().BallAt(2, 1)->SetSpreadingType(1);
    board().BallAt(2, 2)->SetIsSlime(true);
    EXPECT_FALSE(mode->CheckWin(false)) << "an iced ball is on the board";
    mode->RemoveAdditional();
    EXPECT_EQ(points(), std::vector<int>(8, 100));
    EXPECT_EQ(board().Records().combos, (std::vector<int>{8}));
    for (int c = 0; c < 8; ++c) {
        const Ball* cell = board().BallAt(2, c);
        EXPECT_EQ(cell->GetColor(), 0);
        EXPECT_EQ(cell->GetIceLevel(), 0);
        EXPECT_EQ(cell->GetSpreadingType(), 0);
        EXPECT_FALSE(cell->GetIsSlime());
    }
    EXPECT_TRUE(board().GetIceRezedos().empty());
    EXPECT_TRUE(board().GetSpreadingRezedos().empty());
    EXPECT_EQ(board().Records().gameEnds, (std::vector<std::pair<bool, int>>{{true, 0}})) << "goal 2 met";
    settle(14.f);
    EXPECT_EQ(board().Records().released.size(), 8u);
}

// Water grows by one cell per quiet turn, one cell per area whatever its seeds.
TEST_F(ClassicRulesTest, WaterGrowsOneCellPerQuietTurn) {
    for (const char* seeds : {"3w 3 3 3", "3w 3w 3 3"}) {
        SCOPED_TRACE(seeds);
        start({"2 2 2 2 2 2 2 2 2 2 2", seeds}, 4);
        const size_t before = board().GetSpreadingRezedos().size();
        for (int turn = 1; turn <= 2; ++turn) {
            ASSERT_TRUE(board().Shoot(turn == 1 ? 0.f : 20.f));
            settle(2.f);
            EXPECT_EQ(board().GetSpreadingRezedos().size(), before + static_cast<size_t>(turn));
        }
        TearDown();
        SetUp();
    }
}

TEST_F(ClassicRulesTest, LivesCycleAndSavedValues) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1"});
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("curr_score", 70);
    store->setIntegerForKey("max_life_level", 3);
    eng::RefPtr<classic::BaseRezedosMode> unsaved(new classic::BaseRezedosMode(&b, &b));
    unsaved->release();
    EXPECT_EQ(unsaved->GetScore(), 0) << "\"curr_score\" needs \"game_saved\"";
    EXPECT_EQ(unsaved->GetMaxLives(), 5);

    store->setBoolForKey("game_saved", true);
    eng::RefPtr<classic::BaseRezedosMode> mode(new classic::BaseRezedosMode(&b, &b));
    mode->release();
    EXPECT_EQ(mode->GetScore(), 70);
    const int cycle[] = {1, 5, 3};
    for (int expected : cycle) {
        mode->SetLevelLife();
        EXPECT_EQ(mode->GetMaxLives(), expected);
        EXPECT_EQ(mode->GetLives(), expected);
    }
    store->setIntegerForKey("max_life_level", 4);
    eng::RefPtr<classic::BaseRezedosMode> four(new classic::BaseRezedosMode(&b, &b));
    four->release();
    four->SetLevelLife();
    EXPECT_EQ(four->GetMaxLives(), 4);
    EXPECT_EQ(four->GetLives(), 4);
}

// The stones game: the target is 7 % of the grid; a surplus places none, a shortage stops when
// no coloured cell is left in the new rows.
TEST_F(ClassicRulesTest, StonesOfNewRows) {
    classic::SharedMembers* shared = classic::SharedMembers::getInstance();
    shared->SetCurrGameType(3);
    {
        ClassicTestBoard& b = board(2);
        b.BuildBoard({"1 2 3", "4 5 6"});
        eng::RefPtr<classic::BaseRezedosMode> mode(new classic::BaseRezedosMode(&b, &b));
        mode->release();
        shared->stoneCount = 3;
        mode->SetNewRows(1);
        EXPECT_EQ(b.GetTotalRezedos(classic::CLASSIC_STONE), 0);
        EXPECT_EQ(shared->stoneCount, 1);
    }
    TearDown();
    SetUp();
    shared->SetCurrGameType(3);
    ClassicTestBoard& b = board(14);
    b.BuildBoard({"", "9 9"});
    eng::RefPtr<classic::BaseRezedosMode> mode(new classic::BaseRezedosMode(&b, &b));
    mode->release();
    shared->stoneCount = 0;
    mode->SetNewRows(1);
    EXPECT_EQ(shared->stoneCount, 10);
    EXPECT_EQ(b.GetTotalRezedos(classic::CLASSIC_STONE), 2) << "only two coloured cells";
    shared->SetCurrGameType(1);
}

// With a board cleared by a fall the end is reported once, and the next shot is refused.
TEST_F(ClassicRulesTest, AClearedBoardEndsOnce) {
    start({"2 2 2 2 2 1 1 2 2 2 2", ". . . . . . 3"}, 1);
    board().BallAt(0, 0)->SetColor(0);
    for (int c = 1; c < 11; ++c) {
        if (c != 5 && c != 6)
            board().BallAt(0, c)->SetColor(0);
    }
    ASSERT_TRUE(board().Shoot(0.f));
    settle(3.f);
    EXPECT_EQ(board().Records().gameEnds, (std::vector<std::pair<bool, int>>{{true, 0}}));
    EXPECT_FALSE(board().Shoot(0.f));
    EXPECT_EQ(board().Mode()->CheckWin(true), false);
    EXPECT_EQ(board().Records().gameEnds.size(), 1u);
}

// A gift ball that falls is found; avatar and gift balls fall for 60 s before their spares return.
TEST_F(ClassicRulesTest, AvatarAndGiftFalls) {
    classic::ArcadeRezedosMode* mode = start({"2", "", "10 11 3"}, 1);
    board().BallAt(2, 0)->SetAvatarFrameName("bear");
    mode->RemoveAdditional();
    EXPECT_EQ(board().Records().gifts, 1);
    settle(15.f);
    EXPECT_EQ(board().Records().released.size(), 1u) << "the plain ball";
    settle(50.f);
    EXPECT_EQ(board().Records().released.size(), 3u);
}

// The line pop drops a row without points; the game-over shake ends once, 1.8 s after it shook.
TEST_F(ClassicRulesTest, LinePopAndGameOverShake) {
    Rows rows(11, "");
    rows.front() = "2 2 2 2";
    rows.push_back("1 3 . 9");
    classic::ArcadeRezedosMode* mode = start(rows, 1);
    mode->popLines(0);
    settle(1.f);
    EXPECT_EQ(board().ColourAt(11, 0), 0);
    EXPECT_EQ(board().ColourAt(11, 1), 0);
    EXPECT_EQ(mode->GetMatchList().size(), 2u) << "colours above 7 do not pop (it falls after)";
    EXPECT_EQ(points(), (std::vector<int>{0, 0})) << "line pops earn nothing";

    mode->GameIsOver();
    EXPECT_TRUE(mode->IsBusy());
    EXPECT_FALSE(mode->IsGameEnded());
    settle(2.3f);
    EXPECT_EQ(board().Records().gameOverAnimEnds, 0);
    settle(0.3f);
    EXPECT_EQ(board().Records().gameOverAnimEnds, 1);
}

}  // namespace
