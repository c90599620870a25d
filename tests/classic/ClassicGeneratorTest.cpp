/*
 * Checks how a level description becomes balls on the board. The tests fill a level with colours,
 * fixed cells, special entries or percentages, let the initializer place the balls, and read the
 * grid back cell by cell. The level has to be filled before BuildSeeded() runs, since that call
 * places the balls. The easing test needs no board and looks at the level's own fields.
 */
#include <gtest/gtest.h>

#include <set>

#include "board/SharedMembers.h"
#include "classic/Ball.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicRandomLevelInitializer.h"
#include "classic/ClassicTestBoard.h"
#include "classic/SharedMembers.h"

namespace {

using classic::Ball;

class ClassicGeneratorTest : public ClassicBoardFixture {
protected:
    // An empty cell adds colour 0 to the set, so an expected set without 0 also proves that the
    // rows are full.
    std::set<int> coloursOfRows(int rows) {
        std::set<int> colours;
        for (int r = 0; r < rows; ++r) {
            for (int c = 0; c < ClassicTestBoard::kColumns; ++c) colours.insert(board().ColourAt(r, c));
        }
        return colours;
    }
};

TEST_F(ClassicGeneratorTest, ColoursAreStoredOneDown) {
    ClassicTestBoard& b = board();
    // Adding 3 yields balls of colour 2. Row 2, the first one after the two initial rows, stays
    // empty.
    b.Level().addColor(3);
    b.Level().SetInitRows(2);
    b.BuildSeeded(5);
    EXPECT_EQ(coloursOfRows(2), (std::set<int>{2}));
    EXPECT_EQ(b.ColourAt(2, 0), 0);
}

// Two colours at 100 % on 2 x 11 make every ball two-coloured with distinct colours; a single
// colour makes none (and does not loop looking for a second).
TEST_F(ClassicGeneratorTest, TwoColouredBallsNeedTwoDistinctColours) {
    for (int colours : {2, 1}) {
        SCOPED_TRACE(colours);
        ClassicTestBoard& b = board();
        b.Level().addColor(2);
        if (colours == 2)
            b.Level().addColor(5);
        b.Level().SetInitRows(2);
        b.Level().twoColorPercent = 100;
        b.BuildSeeded(3);
        int twoColoured = 0;
        for (int r = 0; r < 2; ++r) {
            for (int c = 0; c < ClassicTestBoard::kColumns; ++c) {
                const Ball* ball = b.BallAt(r, c);
                if (ball->GetSecondaryColor() == 0)
                    continue;
                ++twoColoured;
                EXPECT_NE(ball->GetSecondaryColor(), ball->GetColor());
            }
        }
        EXPECT_EQ(twoColoured, colours == 2 ? 22 : 0);
        // The next round needs a new board and level: a colour kept from the first round would
        // give the single-colour case its second colour.
        TearDown();
        SetUp();
    }
}

// Entries on balls of the wrong colour are ignored; fixed colour 10 never comes back with new rows.
TEST_F(ClassicGeneratorTest, SpecialEntriesRespectTheirColours) {
    ClassicTestBoard& b = board();
    ClassicRandomLevelInitializer& level = b.Level();
    // The level's setters take the value, then column, then row, while BallAt() takes row, then
    // column. The colour 8 set here at (2, 0) is read back as BallAt(0, 2).
    level.setColorAt(10, 0, 0);
    level.setColorAt(1, 1, 0);
    level.setColorAt(8, 2, 0);
    level.setAvatarAt("bear", 0, 0);
    level.setAvatarAt("owl", 1, 0);
    level.setIceLevelAt(1, 1, 0);
    level.setIceLevelAt(1, 2, 0);
    level.setSpreadingSeed(1, 2, 0);
    level.SetInitRows(1);
    b.BuildSeeded(1);
    // The avatar holds on colour 10 and is ignored on colour 1. Ice holds on colour 1, and both
    // ice and spreading are ignored on colour 8.
    EXPECT_EQ(b.BallAt(0, 0)->GetAvatarFrameName(), "bear");
    EXPECT_EQ(b.BallAt(0, 1)->GetAvatarFrameName(), "empty");
    EXPECT_EQ(b.BallAt(0, 1)->GetIceLevel(), 1);
    EXPECT_EQ(b.BallAt(0, 2)->GetIceLevel(), 0);
    EXPECT_EQ(b.BallAt(0, 2)->GetSpreadingType(), 0);

    // Fixed colours come back only while the board still has their colour.
    b.BallAt(1, 0)->SetColor(10);
    b.BallAt(1, 1)->SetColor(1);
    // Row 0 gets other colours so that a re-applied cell can be told from an untouched one. Column
    // 1 goes from 4 back to 1, as row 1 still has a 1, while column 0 keeps its 3 although row 1
    // has a 10.
    b.BallAt(0, 0)->SetColor(3);
    b.BallAt(0, 1)->SetColor(4);
    level.SetNewRows(1, &b);
    EXPECT_EQ(b.ColourAt(0, 0), 3) << "colour 10 is not re-applied";
    EXPECT_EQ(b.ColourAt(0, 1), 1);
    EXPECT_EQ(level.newRowShift, 1);
}

TEST_F(ClassicGeneratorTest, EasingLowersPercentsWithinTheirRange) {
    ClassicRandomLevelInitializer level;
    level.slimePercent = 30;
    level.snowPercent = 5;
    level.setTurnBaseAt(3, 0, 0);
    level.setIceLevelAt(1, 0, 0);
    level.setSpreadingSeed(1, 0, 0);
    for (int c = 0; c < 4; ++c) level.setColorAt(5, c, 0);
    // An ease of 50 stops slime at 0 instead of taking 30 below it, and leaves snow at 5. Lists
    // with a single entry keep it at 50 and lose it at 100, while the four cells of colour 5 drop
    // to two.
    level.SetEditForEase(50);
    EXPECT_EQ(level.slimePercent, 0);
    EXPECT_EQ(level.snowPercent, 5);
    EXPECT_EQ(level.twoColorPercent, 50);
    EXPECT_EQ(level.turnCells.size(), 1u);
    EXPECT_EQ(level.ice.size(), 1u);
    EXPECT_EQ(level.seeds.size(), 1u);
    EXPECT_EQ(level.fixedColors.at(5).size(), 2u) << "half the fixed cells of colour 5";
    level.SetEditForEase(100);
    EXPECT_TRUE(level.turnCells.empty());
    EXPECT_TRUE(level.ice.empty());
    EXPECT_TRUE(level.seeds.empty());
}

// Nothing sets the game-mode field for the classic mode; with 4 the rows in play are 0, so the
// generator neither clears nor redraws the board.
TEST_F(ClassicGeneratorTest, NoRowsInPlayOutsideTheClassicField) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1 2 3"});
    puzzle::SharedMembers::getInstance()->gameMode = 4;
    ClassicLevelInitializer().SetLevel(&b);
    EXPECT_EQ(b.ColourAt(0, 2), 3);
    puzzle::SharedMembers::getInstance()->gameMode = 0;
    // The same call with the field at 0 empties the cell, since this initializer was given no
    // colours. That shows the 3 survived above because of the field alone.
    ClassicLevelInitializer().SetLevel(&b);
    EXPECT_EQ(b.ColourAt(0, 2), 0);
}

}  // namespace
