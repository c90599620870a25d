/*
 * Checks the bookkeeping of the board through a TestBoard: bubble lists, colour counts, colour
 * draws, cell geometry, uid lookup and the nodes that follow a bubble. Bubbles get there in two
 * ways. Those from createBallAt sit in a cell and can be found by row, column or uid, while those
 * from makeBall belong to the test, which releases them itself. GoogleTest builds a new fixture
 * object for each test, so the board member and the fill position start afresh, but SharedMembers
 * is a singleton reached from outside the fixture.
 */
#include <set>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/BallFixture.h"
#include "board/ColorPool.h"
#include "board/RandomLevelInitializer.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

using puzzle::Ball;

namespace {

class BoardProtocolTest : public BallFixture {
protected:
    // Puts `count` bubbles of `colour` on the board, in row 0 onwards.
    void fill(int colour, int count) {
        // The position carries over between calls, so a second fill goes on where the first ended:
        // fill(6, 3) takes columns 0 to 2 of row 0, and fill(1, 3) after it takes columns 3 to 5.
        for (int i = 0; i < count; ++i) {
            Ball* ball = board.createBallAt(nextRow_, nextCol_, false);
            ball->SetColor(colour);
            // Eleven bubbles go in a row, columns 0 to 10; a twelfth lands at row 1, column 0.
            if (++nextCol_ == 11)
                nextCol_ = 0, ++nextRow_;
        }
    }

    TestBoard board;

private:
    int nextRow_ = 0;
    int nextCol_ = 0;
};

TEST_F(BoardProtocolTest, ListsHoldABubbleOnce) {
    Ball* ball = makeBall(1);
    EXPECT_TRUE(board.AddIce(ball));
    EXPECT_FALSE(board.AddIce(ball));
    // The refused second add must leave the list as it was, since the return value alone would not
    // show a duplicate entry.
    EXPECT_EQ(board.GetIceRezedos().size(), 1u);
    EXPECT_TRUE(board.DeleteIce(ball));
    EXPECT_FALSE(board.DeleteIce(ball));

    Ball* other = makeBall(2);
    Ball* third = makeBall(3);
    for (Ball* b : {ball, other, third}) board.AddDiscos(b);
    // Taking out the middle entry shows that the rest keep the order they were added in.
    board.DeleteDiscos(other);
    EXPECT_EQ(board.GetDiscoRezedos(), (std::vector<Ball*>{ball, third}));
    for (Ball* b : {ball, other, third}) b->release();
}

TEST_F(BoardProtocolTest, ColourCounts) {
    board.AddColor(4);
    board.AddColor(4);
    // Colour 9 lies outside 1-6 and is counted in a map of its own, apart from the board colours.
    board.AddColor(9);
    board.DeleteColor(2);  // never counted: nothing changes
    EXPECT_EQ(board.GetBoardColors(), (std::map<int, int>{{4, 2}}));
    EXPECT_EQ(board.GetOtherColors(), (std::map<int, int>{{9, 1}}));
    // Two adds need two deletes; the last one removes the key itself, so the map ends empty
    // instead of holding a zero for colour 4.
    board.DeleteColor(4);
    board.DeleteColor(4);
    EXPECT_TRUE(board.GetBoardColors().empty());
    EXPECT_EQ(board.GetTotalRezedos(9), 1);
    EXPECT_EQ(board.GetTotalRezedos(4), 0);  // 1-6 answer the lower rows' counts
}

TEST_F(BoardProtocolTest, VisibleColoursCoverTheNineRowsAboveTheGreatest) {
    puzzle::SharedMembers::getInstance()->greatestRow = 12;
    // The colours follow from the row: row 0 gives 1, row 2 gives 3, row 3 gives 4, row 11 gives 1
    // + 11 % 5 = 2, and row 12 gets 6. With greatestRow at 12 the window is rows 3 to 11, so 1 and
    // 3 must not be counted.
    for (int row : {0, 2, 3, 11, 12}) {
        Ball* ball = board.createBallAt(row, 0, false);
        ball->SetColor(row == 12 ? 6 : 1 + row % 5);
    }
    // Row 5 is inside the window, so only the turret radius can keep this bubble out of the
    // counts.
    board.createBallAt(5, 1, false)->SetTurretRadius(2);
    board.initVisibleColors();
    // Rows 3 to 11: colours 4 and 2; row 12 is not rebuilt; the turret is left out.
    EXPECT_EQ(board.GetVisibleColors(), (std::map<int, int>{{2, 1}, {4, 1}}));
    // The bubble in row 12 is counted only once it is added by hand, and the total for colour 6
    // then comes from the visible counts.
    board.AddVisibleColor(board.GetRezedoAtIndex(12, 0));
    EXPECT_EQ(board.GetTotalRezedos(6), 1);
}

TEST_F(BoardProtocolTest, NewColourNeverComesAFourthTimeRunning) {
    fill(6, 3);
    // With a single colour on the board there is nothing to switch to, so the limit of three gives
    // way and 6 keeps coming.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(board.GetNewColor(), 6);

    fill(1, 3);
    int run = 0;
    int last = 0;
    std::set<int> seen;
    for (int i = 0; i < 300; ++i) {
        const int colour = board.GetNewColor();
        seen.insert(colour);
        // The run restarts at 1 when the colour changes: draws 6, 6, 1 give 1, 2, 1. It counts
        // these 300 draws alone, not the ten sixes before them.
        run = colour == last ? run + 1 : 1;
        last = colour;
        ASSERT_LE(run, 3) << "draw " << i;
    }
    EXPECT_EQ(seen, (std::set<int>{1, 6}));
}

TEST_F(BoardProtocolTest, PresetColoursComeFirst) {
    // Only colour 2 is on the board, so a 3 can come from nowhere but the preset list.
    fill(2, 4);
    board.PresetColors() = {puzzle::BoardProtocol::NO_PRESET_COLOR, 3};
    EXPECT_EQ(board.GetNewColor(), 2);  // no preset this turn: a drawn colour
    EXPECT_EQ(board.GetNewColor(), 3);
    // Both entries are used up by now, the NO_PRESET_COLOR one included since it takes a turn too,
    // so the draw falls back to the board's colour.
    EXPECT_EQ(board.GetNewColor(), 2);
    EXPECT_TRUE(board.PresetColors().empty());
}

TEST_F(BoardProtocolTest, RandomColours) {
    // Nothing is on the board yet, and 0 stands for no colour to draw.
    EXPECT_EQ(board.GetRandomColor(), 0);
    EXPECT_EQ(board.GetNewColor(), 0);
    fill(2, 2);
    EXPECT_EQ(board.GetRandomColorForDisco(2), 2);  // the only colour
    fill(5, 1);
    // Once another colour exists, the colour passed in is left out of the draw, even though 2 has
    // more bubbles than 5.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(board.GetRandomColorForDisco(2), 5);
}

// A level that lists no colour still gives colours: the six playable ones, and says so.
TEST_F(BoardProtocolTest, EmptyColourListFallsBackToTheSixColours) {
    std::vector<std::string> warnings;
    // The sink holds a reference to the local warnings vector, so it has to be replaced before
    // this test returns.
    eng::Log::setSink([&](eng::LogLevel level, const std::string&, const std::string& text) {
        if (level == eng::LogLevel::Warning)
            warnings.push_back(text);
    });
    RandomLevelInitializer empty;
    std::set<int> drawn;
    for (int i = 0; i < 200; ++i) drawn.insert(board.GetNewColorFromLvl(&empty));
    // A missing level takes the same fallback as an empty one; the exact set below would show a
    // value outside 1-6.
    drawn.insert(board.GetNewColorFromLvl(nullptr));
    eng::Log::setSink({});
    EXPECT_EQ(drawn, (std::set<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(warnings.empty());

    RandomLevelInitializer level;
    level.addColor(4);
    level.addColor(2);
    std::set<int> listed;
    for (int i = 0; i < 50; ++i) listed.insert(board.GetNewColorFromLvl(&level));
    EXPECT_EQ(listed, (std::set<int>{2, 4}));
    // Comparing addresses shows that a list with entries is handed back itself, not as a copy.
    EXPECT_EQ(&puzzle::ColorPool::Entries(level.GetColorList()), &level.GetColorList());
}

TEST_F(BoardProtocolTest, CellGeometryAndLookups) {
    EXPECT_EQ(board.GetBallPosAt(0, 0), eng::Vec2(15.f, 600.f));
    const eng::Vec2 odd = board.GetBallPosAt(3, 2);
    // Odd rows are shifted right by half a bubble: column 2 of row 3 lies 2.5 diameters from the
    // left start of 15.
    EXPECT_FLOAT_EQ(odd.x, 15.f + 2 * kDiameter + kDiameter / 2);
    // Rows are 0.85 of a diameter apart and go down from 600. The product is worked out in double
    // and narrowed at the end.
    EXPECT_FLOAT_EQ(odd.y, static_cast<float>(600.0 - 3 * static_cast<double>(0.85f) * kDiameter));

    EXPECT_EQ(board.GetRezedoAtIndex(4, 4), nullptr);
    // The third argument makes a bubble when the cell is empty, and the plain lookup after it
    // shows that the bubble was stored.
    Ball* made = board.GetRezedoAtIndex(4, 4, true);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(board.GetRezedoAtIndex(4, 4), made);
    EXPECT_EQ(board.GetRezedoAtIndex(4, 4, false, false, true), nullptr);  // no undo copy saved
}

// Uids reach the board out of order too (a copy takes an older uid, a bubble a set one); every
// bubble stays found by its uid, a renewed one by its new uid, and a bubble that leaves the board
// is no longer found.
TEST_F(BoardProtocolTest, BubblesAreFoundByUid) {
    Ball* a = board.createBallAt(0, 0, false);
    Ball* b = board.createBallAt(0, 1, false);
    Ball* c = board.createBallAt(0, 2, false);
    c->SetUID(a->GetUID() - 5);
    b->SetUID(a->GetUID() + 1000);
    for (Ball* ball : {a, b, c}) EXPECT_EQ(board.getBallFromUID(ball->GetUID()), ball);
    // This uid lies between those of a and b, so a search that settled for the nearest entry would
    // fail here.
    EXPECT_EQ(board.getBallFromUID(a->GetUID() + 500), nullptr);  // never handed out

    // The new uid passes b's, which is 1000 above the old one, so the order by uid changes to c,
    // b, a.
    a->SetUID(a->GetUID() + 2000);
    EXPECT_EQ(board.getBallFromUID(a->GetUID()), a);

    board.fallRezedo(c);
    EXPECT_EQ(board.getBallFromUID(c->GetUID()), nullptr);
    EXPECT_EQ(board.getBallFromUID(b->GetUID()), b);
}

TEST_F(BoardProtocolTest, FollowersLeaveWithTheirBubble) {
    Ball* ball = board.createBallAt(0, 0, false);
    eng::Node* parent = eng::Node::create();
    eng::Node* tie = eng::Node::create();
    eng::Node* staysOnFall = eng::Node::create();
    parent->addChild(tie);
    parent->addChild(staysOnFall);
    // The last argument decides what a fall does: true takes the node off its parent, false leaves
    // it there.
    board.addFollower(ball, tie, false, true);
    board.addFollower(ball, staysOnFall, false, false);

    // Another bubble object takes over the uid: the followers move to its sprite.
    Ball* copy = makeBall(0);
    copy->SetUID(ball->GetUID());
    // Puts tie on the old sprite's list, so the empty list checked below proves that the move
    // cleared it.
    ball->GetSprite()->AddTrackerNode(tie);
    board.movedRezedos(copy);
    EXPECT_TRUE(ball->GetSprite()->GetTrackerNodes().empty());
    EXPECT_EQ(copy->GetSprite()->GetTrackerNodes(), (std::vector<eng::Node*>{tie, staysOnFall}));
    EXPECT_EQ(board.GetFollowers(ball->GetUID()).front().ball, copy);

    // Stopping one follower must leave the other in place. The node is then added again so that
    // the fall meets both kinds.
    board.stopFollower(copy->GetUID(), staysOnFall);
    EXPECT_EQ(copy->GetSprite()->GetTrackerNodes(), std::vector<eng::Node*>{tie});
    board.addFollower(copy, staysOnFall, false, false);

    board.fallRezedo(copy);
    EXPECT_EQ(tie->getParent(), nullptr);
    EXPECT_EQ(staysOnFall->getParent(), parent);
    EXPECT_TRUE(board.GetFollowers(copy->GetUID()).empty());
    EXPECT_EQ(board.getBallFromUID(copy->GetUID()), nullptr);
    copy->release();
}

TEST_F(BoardProtocolTest, TrackerNodes) {
    Ball* ball = makeBall(1);
    TrackableSprite* sprite = ball->GetSprite();
    sprite->setPosition(eng::Vec2(40.f, 50.f));
    eng::Node* node = eng::Node::create();
    sprite->AddTrackerNode(nullptr);
    EXPECT_TRUE(sprite->GetTrackerNodes().empty());
    sprite->AddTrackerNode(node);
    sprite->AddTrackerNode(node);
    EXPECT_EQ(node->getPosition(), eng::Vec2(40.f, 50.f));
    // The node was added twice and a delete removes one entry, so one is still left. The null
    // added earlier was ignored.
    sprite->DeleteTrackerNode(node);
    EXPECT_EQ(sprite->GetTrackerNodes(), std::vector<eng::Node*>{node});
    ball->release();
}

}  // namespace
