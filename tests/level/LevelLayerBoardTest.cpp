/*
 * Checks how a level moves its board and manages the pool of bubbles used for falling. Board moves
 * are timed against a table of distances and row counts, with the completion callback and the
 * mode's touched flag showing when a move is in progress. Pool tests borrow bubbles, release them
 * by hand or let the physics world do so through a sensor, then read the in-use flags and sprite
 * visibility.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/actions/Action.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;

namespace {

class LevelLayerBoardTest : public LevelSceneFixture {};

TEST_F(LevelLayerBoardTest, TheBoardMovesByRowsPastNineAtItsPace) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    const float d = static_cast<float>(puzzle::SharedMembers::getInstance()->ballSize);
    // The target is 0.85 of a ball for each row past nine, and 0 for nine or fewer: 11 rows give 2
    // * 0.85 = 1.7 balls. The first and last cases take 0.2 s per ball size travelled (8 * 0.2 =
    // 1.6 s), while the second covers 9 balls in 0.72 s, or 0.08 s each.
    const struct {
        float startY;  // in ball sizes
        int rows;
        float targetY;  // in ball sizes
        float seconds;
    } cases[] = {
        {-8.f, 9, 0.f, 1.6f},
        {-9.f, 5, 0.f, 0.72f},
        {0.f, 11, 2.f * 0.85f, 2.f * 0.85f * 0.2f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rows);
        eng::Node* board = layer->GetRezedosNode();
        board->setPosition(eng::Vec2(0.f, c.startY * d));
        bool done = false;
        layer->MoveBoard(
            false, true, 0, c.rows, [&done] { done = true; }, false);
        // The touched flag is up for as long as the board travels and drops again with the
        // callback.
        EXPECT_TRUE(layer->Mode()->GetIfTouched());
        eng::Action* move = board->getActionByTag(puzzle::LevelLayer::kBoardMoveTag);
        ASSERT_NE(move, nullptr);
        // The end is bracketed within 0.05 s either side: a 1.6 s move must be unfinished at 1.55
        // s and finished at 1.65 s.
        settle(c.seconds - 0.05f);
        EXPECT_FALSE(done);
        settle(0.1f);
        EXPECT_TRUE(done);
        EXPECT_FALSE(layer->Mode()->GetIfTouched());
        EXPECT_NEAR(board->getPosition().y, c.targetY * d, 1e-3);
        EXPECT_EQ(puzzle::SharedMembers::getInstance()->greatestRow, c.rows);
    }
}

TEST_F(LevelLayerBoardTest, ABoardAlreadyInPlaceCallsBackAtOnce) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    // Raised by hand so that its clearing can be seen; with nine rows the target is the place
    // where the board already rests, and no move is there to lower it later.
    layer->Mode()->SetIfTouched(true);
    bool done = false;
    layer->MoveBoard(
        false, true, 0, 9, [&done] { done = true; }, false);
    EXPECT_TRUE(done);
    EXPECT_FALSE(layer->Mode()->GetIfTouched());
}

TEST_F(LevelLayerBoardTest, ThePoolLendsItsFreeBubblesInPointerOrderThenGrows) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    std::vector<puzzle::Ball*> pooled;
    // The order is recorded before anything is lent, since the loan is compared with it position
    // by position.
    for (const auto& [ball, inUse] : layer->FallPool()) pooled.push_back(ball);
    ASSERT_EQ(pooled.size(), 30u);
    std::vector<puzzle::Ball*> out;
    // Asking for 40 from a pool of 30 lends all the free bubbles first, then adds 10 that stay in
    // the pool.
    layer->AllocBallsToFall(40, out);
    ASSERT_EQ(out.size(), 40u);
    EXPECT_TRUE(std::equal(pooled.begin(), pooled.end(), out.begin()));
    EXPECT_EQ(layer->FallPool().size(), 40u);
    for (const auto& [ball, inUse] : layer->FallPool()) EXPECT_TRUE(inUse);
    // With the other 39 still lent, this is the only free bubble, so the next request must return
    // it and not grow the pool.
    layer->ReleaseBallToFall(out[3]);
    EXPECT_FALSE(layer->FallPool().at(out[3]));
    EXPECT_FALSE(out[3]->GetSprite()->isVisible());
    std::vector<puzzle::Ball*> again;
    layer->AllocBallsToFall(1, again);
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0], out[3]);
}

TEST_F(LevelLayerBoardTest, ABubblePassingASensorInAStepIsHiddenAndFree) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    std::vector<puzzle::Ball*> out;
    layer->AllocBallsToFall(1, out);
    puzzle::Ball* ball = out[0];
    ball->SetColor(1);
    b2Body* body = ball->GetBody();
    ASSERT_NE(body, nullptr);
    // The bubble is put into its falling state by hand: a dynamic body is moved by gravity.
    body->SetType(b2_dynamicBody);
    ball->GetSprite()->SetUsePhysics(true);
    body->SetTransform(b2Vec2(body->GetPosition().x, 5.f), 0.f);
    // A thin sensor just below; the bubble falls through it and the contact ends inside a step.
    b2BodyDef def;
    def.position.Set(body->GetPosition().x, 4.f);
    b2Body* sensor = layer->GetWorld()->CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(5.f, 0.05f);
    b2FixtureDef fixture;
    fixture.shape = &box;
    fixture.isSensor = true;
    // Box2D needs each fixture's mask to accept the other's category; the full mask here covers
    // the sensor's half of that agreement.
    fixture.filter.categoryBits = 0x0010;
    fixture.filter.maskBits = 0xFFFF;
    sensor->CreateFixture(&fixture);
    settle(1.f);
    EXPECT_FALSE(layer->FallPool().at(ball));
    EXPECT_FALSE(ball->GetSprite()->isVisible());
    EXPECT_EQ(body->GetType(), b2_dynamicBody);  // a step forbids the change of type
}

}  // namespace
