/*
 * Checks how the turn manager's countdowns shrink with each call to nextTurn and how a ball turns
 * dead when its own countdown ends. The tests lay a single row, where 3t2 would be a ball of
 * colour 3 with two turns. They then read the manager's map, keyed by ball UID, beside the colours
 * on the board.
 */
#include <gtest/gtest.h>

#include "board/SharedMembers.h"
#include "classic/Ball.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "classic/TurnRezedoManager.h"
#include "engine/text/Label.h"

namespace {

using classic::Ball;

class ClassicTurnTest : public ClassicBoardFixture {};

TEST_F(ClassicTurnTest, CountdownsTurnTheirBallsDead) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1t1 2t0 3t3 4t2"});
    classic::TurnRezedoManager* turns = b.GetTurnRezedoManager();
    ASSERT_EQ(turns->GetCountdowns().size(), 4u);
    const int gone = b.BallAt(0, 3)->GetUID();
    turns->BallRemoved(b.BallAt(0, 3));
    // One call takes 1 to 0 and 3 to 2. The first two balls leave the map as they turn dead and
    // the fourth left it through BallRemoved, so one entry remains.
    turns->nextTurn();
    EXPECT_EQ(b.ColourAt(0, 0), classic::CLASSIC_DEAD);
    EXPECT_EQ(b.ColourAt(0, 1), classic::CLASSIC_DEAD) << "0 finishes on the next turn too";
    EXPECT_EQ(b.ColourAt(0, 2), 3);
    EXPECT_EQ(b.ColourAt(0, 3), 4) << "removed: no longer counted";
    EXPECT_EQ(turns->GetCountdowns().size(), 1u);
    EXPECT_EQ(turns->GetCountdowns().count(gone), 0u);
    const classic::TurnRezedoManager::STurnRezedoData& left = turns->GetCountdowns().begin()->second;
    EXPECT_EQ(left.turns, 2);
    EXPECT_EQ(left.outer->getString(), "2");
    EXPECT_EQ(left.inner->getString(), "2");
}

// A countdown whose ball pops while the game-mode field is not 0 stays listed; its label left the
// screen with the ball but is kept alive, so the next turns count it down safely.
TEST_F(ClassicTurnTest, CountdownOfAPoppedBallOutsideTheClassicFieldStaysSafe) {
    ClassicTestBoard& b = board();
    b.BuildBoard({"1t3"});
    puzzle::SharedMembers::getInstance()->gameMode = 1;
    Ball* ball = b.BallAt(0, 0);
    const classic::TurnRezedoManager::STurnRezedoData& entry =
        b.GetTurnRezedoManager()->GetCountdowns().begin()->second;
    // The raw pointer counts on the map entry to keep the label alive, so its last read comes
    // before the countdown runs out and the entry goes.
    eng::Label* label = entry.outer.get();
    b.explodeRezedo(ball);
    EXPECT_EQ(label->getParent(), nullptr);
    ASSERT_EQ(b.GetTurnRezedoManager()->GetCountdowns().size(), 1u);
    b.GetTurnRezedoManager()->nextTurn();
    EXPECT_EQ(label->getString(), "2");
    b.GetTurnRezedoManager()->nextTurn();
    b.GetTurnRezedoManager()->nextTurn();
    EXPECT_TRUE(b.GetTurnRezedoManager()->GetCountdowns().empty());
    settle(0.3f);
    puzzle::SharedMembers::getInstance()->gameMode = 0;
}

}  // namespace
