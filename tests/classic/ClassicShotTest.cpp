#include <gtest/gtest.h>

#include <vector>

#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "classic/SharedMembers.h"

namespace {

class ClassicShotTest : public ClassicBoardFixture {};

// A shot straight up rests under the ball above its column and takes one move; without a match
// the turn ends with the next ball on the cannon.
TEST_F(ClassicShotTest, StraightShotRestsBelowTheColumnAndEndsTheTurn) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1 1 1 1 1 1 1 1 1 1 1", "2 2 2 2 2 2 2 2 2 2 2"});
    classic::ArcadeRezedosMode* mode = b.CreateMode(5);
    b.SetCannonColours(3, 3);
    settle(0.5f);
    ASSERT_TRUE(b.Shoot(0.f));
    EXPECT_FALSE(b.Shoot(0.f)) << "a second release while the shot flies";
    settle(2.f);
    EXPECT_EQ(b.ColourAt(2, 5), 3);
    EXPECT_EQ(b.Records().landed, (std::vector<int>{1}));
    EXPECT_EQ(mode->GetCurrentMoves(), 4);
    EXPECT_FALSE(mode->IsBusy());
}

}  // namespace
