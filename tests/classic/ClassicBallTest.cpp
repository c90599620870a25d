/*
 * Checks that balls and boards agree on their records: a ball's setters feed the colour totals and
 * state lists of the board it is on, and the board finds balls by grid index or by id. The tests
 * take the fixture's board, empty it through emptyBoard(), change balls or the colour pool
 * directly and read the board's records back. No shot is fired, and frames are stepped only for
 * the recoil.
 */
#include <gtest/gtest.h>

#include <map>

#include "board/TrackableSprite.h"
#include "classic/Ball.h"
#include "classic/ClassicBoardFixture.h"
#include "classic/ClassicTestBoard.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"
#include "engine/scene/Sprite.h"

namespace {

using classic::Ball;

class ClassicBallTest : public ClassicBoardFixture {
protected:
    // Building from no rows still leaves a ball object in each cell the tests ask for, but no
    // colour in the pool: GetNewColor() returns 0 on such a board.
    ClassicTestBoard& emptyBoard() {
        ClassicTestBoard& b = board();
        b.BuildBoard({});
        return b;
    }
};

TEST_F(ClassicBallTest, SettersKeepTheBoardListsAndCounts) {
    ClassicTestBoard& b = emptyBoard();
    Ball* ball = b.BallAt(1, 1);
    ball->SetColor(3);
    ball->SetSecondaryColor(5);
    // The primary and the secondary colour are counted separately, so one two-coloured ball adds
    // to two totals.
    EXPECT_EQ(b.GetTotalRezedos(3), 1);
    EXPECT_EQ(b.GetTotalRezedos(5), 1);

    // Level 1 already lists the ball although its overlay stays hidden. Level 2 shows the overlay,
    // and the step from 1 to 2 must not list the ball a second time.
    ball->SetIceLevel(1);
    EXPECT_EQ(b.GetIceRezedos().size(), 1u);
    EXPECT_FALSE(ball->GetIceOverlay()->isVisible());
    ball->SetIceLevel(2);
    EXPECT_TRUE(ball->GetIceOverlay()->isVisible());
    EXPECT_EQ(b.GetIceRezedos().size(), 1u);
    ball->SetIceLevel(0);
    EXPECT_TRUE(b.GetIceRezedos().empty());

    // A bomb is listed and unlisted like the other states.
    ball->SetIsBomb(true);
    ball->SetIsBomb(true);
    EXPECT_EQ(b.GetBombRezedos().size(), 1u);
    ball->SetIsBomb(false);
    EXPECT_TRUE(b.GetBombRezedos().empty());

    // Snow on a water ball takes the water off the board's list.
    ball->SetSpreadingType(1);
    EXPECT_EQ(b.GetSpreadingRezedos().size(), 1u);
    EXPECT_TRUE(ball->GetSpreadingOverlay()->isVisible());
    ball->SetIsSnow(true);
    EXPECT_EQ(ball->GetSpreadingType(), 0);
    EXPECT_TRUE(b.GetSpreadingRezedos().empty());
    EXPECT_TRUE(ball->GetShieldSnowOverlay()->isVisible());
}

TEST_F(ClassicBallTest, MovingToASecondBoardTellsOnlyTheNewOne) {
    ClassicTestBoard& first = emptyBoard();
    eng::RefPtr<ClassicTestBoard> second(ClassicTestBoard::create());
    Ball* ball = first.BallAt(0, 0);
    ball->SetColor(2);
    ball->SetIsBomb(true);
    // The new board gets the colour, the bomb entry and the id, while the old one keeps its count
    // and entry. Code that moves a ball and still uses the old board has to correct those records
    // itself.
    ball->SetBoard(second.get());
    EXPECT_EQ(first.GetTotalRezedos(2), 1) << "the old board is not told";
    EXPECT_EQ(first.GetBombRezedos().size(), 1u);
    EXPECT_EQ(second->GetTotalRezedos(2), 1);
    EXPECT_EQ(second->GetBombRezedos().size(), 1u);
    EXPECT_EQ(second->getBallFromUID(ball->GetUID()), ball);
    // Null is different from a move: here the board being left is told, and its total and bomb
    // list go back to empty.
    ball->SetBoard(nullptr);
    EXPECT_EQ(second->GetTotalRezedos(2), 0);
    EXPECT_TRUE(second->GetBombRezedos().empty());
}

TEST_F(ClassicBallTest, ColourPoolDrawsEachPresentColourEquallyAndCountsOthersApart) {
    ClassicTestBoard& b = emptyBoard();
    EXPECT_EQ(b.GetNewColor(), 0);
    // Weighting by the number of balls would give colour 3 about 1818 of the 2000 draws (10 of
    // 11). An equal draw gives 1000 each with a standard deviation of about 22, so a tolerance of
    // 120 rarely fails by chance.
    for (int i = 0; i < 10; ++i) b.AddColor(3);
    b.AddColor(5);
    std::map<int, int> drawn;
    for (int i = 0; i < 2000; ++i) ++drawn[b.GetNewColor()];
    EXPECT_EQ(drawn.size(), 2u);
    EXPECT_NEAR(drawn[3], 1000, 120);
    EXPECT_NEAR(drawn[5], 1000, 120);

    b.AddColor(7);
    b.AddColor(7);
    b.DeleteColor(7);
    b.DeleteColor(9);  // never added
    EXPECT_EQ(b.GetOtherColorCounts().at(7), 1);
    EXPECT_EQ(b.GetOtherColorCounts().count(9), 0u);
    EXPECT_EQ(b.GetColorCounts().size(), 2u);
}

TEST_F(ClassicBallTest, GridLookupsAndFollowers) {
    ClassicTestBoard& b = emptyBoard();
    // With 12 rows and 11 columns, row 12 and column 11 are the first indexes past the end.
    EXPECT_EQ(b.GetRezedoAtIndex(-1, 0), nullptr);
    EXPECT_EQ(b.GetRezedoAtIndex(12, 0), nullptr);
    EXPECT_EQ(b.GetRezedoAtIndex(0, 11), nullptr);

    Ball* plain = b.BallAt(0, 0);
    b.explodeRezedo(plain);
    EXPECT_EQ(b.getBallFromUID(plain->GetUID()), plain) << "no followers: the id stays mapped";

    Ball* from = b.BallAt(0, 1);
    Ball* to = b.BallAt(0, 2);
    eng::Node* tie = eng::Node::create();
    eng::Node* label = eng::Node::create();
    b.Bubbles()->addChild(tie);
    b.Bubbles()->addChild(label);
    b.addFollower(from, tie, false, true);
    b.addFollower(from, label, true, false);
    // Followers are filed by ball id. After the copy and movedRezedos() they are found under the
    // id of `to`, and their ball pointer names `to` as well.
    to->copyVisualFrom(from, true);
    b.movedRezedos(to);
    EXPECT_EQ(b.GetFollowers().at(to->GetUID()).front().ball, to);
    b.explodeRezedo(to);
    EXPECT_EQ(label->getParent(), nullptr) << "removed on explode";
    EXPECT_EQ(tie->getParent(), b.Bubbles()) << "kept on explode";
    EXPECT_EQ(b.getBallFromUID(to->GetUID()), nullptr);
    EXPECT_EQ(b.GetFollowers().count(to->GetUID()), 0u);
}

// The recoil pushes a ninth of the width along the unit vector away from the source, and not at
// all from the ball's own position.
TEST_F(ClassicBallTest, RecoilMovesAlongTheUnitVector) {
    ClassicTestBoard& b = emptyBoard();
    Ball* ball = b.BallAt(0, 3);
    const eng::Vec2 home = ball->GetSprite()->getPosition();
    // A source at the ball's own position gives a zero vector, which has no direction, so no
    // action may start.
    ball->runRecoilAnimation(home);
    EXPECT_EQ(ball->GetSprite()->getActionByTag(Ball::RECOIL_ACTION_TAG), nullptr);
    ball->runRecoilAnimation(home - eng::Vec2(100.f, 0.f));
    ASSERT_NE(ball->GetSprite()->getActionByTag(Ball::RECOIL_ACTION_TAG), nullptr);
    // At 0.2 s the sprite is at its full offset, and by 0.5 s it is home again, so a recoil leaves
    // no lasting shift.
    settle(0.2f);
    EXPECT_NEAR(ball->GetSprite()->getPosition().x - home.x, ClassicTestBoard::kDiameter / 9.f, 0.3f);
    EXPECT_NEAR(ball->GetSprite()->getPosition().y, home.y, 1e-3f);
    settle(0.3f);
    EXPECT_NEAR(ball->GetSprite()->getPosition().x, home.x, 1e-3f);
}

}  // namespace
