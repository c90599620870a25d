/*
 * Checks the level layer in a running scene: where set-up puts the board, how bubbles are counted,
 * the cap on the physics step, the handling of a game's end, touches during drop-ins and the way a
 * level scene goes. Each test builds a small level from cells and steps frames with settle() where
 * an animation has to finish first. The end and closed flags are kept in SharedMembers, which
 * outlives a layer, so a restart or a replaced scene must leave them right for the next one.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include "app/WeakRef.h"
#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "popups/BasePopUp.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;

namespace {

class LevelLayerTest : public LevelSceneFixture {};

TEST_F(LevelLayerTest, SetUpPlacesTheBoardForTheWindowWidth) {
    for (const float width : {720.f, 480.f}) {
        SCOPED_TRACE(width);
        ArcadeLevelLayer* layer =
            startLevel(oneLevel({{0, 0, 1}, {0, 10, 2}}, 10), 1, eng::Size(width, width * 16.f / 9.f));
        ASSERT_NE(layer, nullptr);
        const puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
        const double d = m->ballSize;
        ASSERT_GT(d, 0.0);
        // The board is 11.5 balls wide and centred, and the outer positions are ball centres, half
        // a ball inside it. For a ball of 60 in a window of 720 the margin is (720 - 690) / 2 =
        // 15, the left centre 45 and the right centre 675.
        const double margin = (width - d * 11.5) / 2.0;
        EXPECT_NEAR(m->boardLeftX, margin + d / 2.0, 1e-3);
        EXPECT_NEAR(m->boardRightX, width - margin - d / 2.0, 1e-3);
        // One and a half balls stay free above the top row, and another half leads down to its
        // centres.
        EXPECT_NEAR(m->boardTopY, width * 16.f / 9.f - d * 1.5 - d / 2.0, 1e-3);
        // Every bubble sits on its cell and the cannon bubbles were coloured from the board.
        const puzzle::Ball* last = layer->GetRezedoAtIndex(0, 10);
        ASSERT_NE(last, nullptr);
        EXPECT_EQ(last->GetColor(), 2);
        EXPECT_NE(layer->GetMyBall()->GetColor(), 0);
        EXPECT_EQ(layer->FallPool().size(), static_cast<size_t>(puzzle::LevelLayer::MAX_PRE_ALLOCATE_BALLS));
    }
}

TEST_F(LevelLayerTest, TheBottomRowCountsAmongTheVisibleColours) {
    // The only colour 3 sits in the lowest row; the shared greatest row is one past it.
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}, {1, 0, 1}, {2, 3, 3}}, 10));
    ASSERT_NE(layer, nullptr);
    // A count that stopped one row short of the greatest row would give 0 here.
    EXPECT_EQ(layer->GetTotalRezedos(3), 1);
    EXPECT_EQ(layer->GetTotalRezedos(1), 2);
}

TEST_F(LevelLayerTest, TheWorldStepIsCappedAtAThirtiethOfASecondTimesSix) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(10.f, 10.f);
    b2Body* body = layer->GetWorld()->CreateBody(&def);
    b2CircleShape circle;
    circle.m_radius = 0.5f;
    body->CreateFixture(&circle, 1.f);
    layer->step(0.5f);
    // The 0.5 s is cut to 1/30 s and multiplied by 6, which makes 0.2 s of gravity at -10 and a
    // speed of -2. Without the cap it would be -30.
    EXPECT_NEAR(body->GetLinearVelocity().y, -10.f * (1.f / 30.f) * 6.f, 1e-4);
}

TEST_F(LevelLayerTest, TheFirstEndIsHandledOnceUntilARestart) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
    EXPECT_FALSE(m->gameEndHandled);
    layer->OnGameEnd(true, puzzle::END_REASON_WON);
    EXPECT_TRUE(m->gameEndHandled);
    // A second end with the opposite outcome must leave the flag as it is; only the new game below
    // clears it and builds the board again.
    layer->OnGameEnd(false, puzzle::END_REASON_NO_MOVES);
    EXPECT_TRUE(m->gameEndHandled);
    layer->newGameButtonClicked();
    EXPECT_FALSE(m->gameEndHandled);
    ASSERT_NE(layer->GetRezedoAtIndex(0, 0), nullptr);
    EXPECT_EQ(layer->GetRezedoAtIndex(0, 0)->GetColor(), 1);
}

TEST_F(LevelLayerTest, AOneShotLevelIsWonByItsShot) {
    // Of the 10 moves the shot uses one, which leaves the 9 that the score below counts: 30 + 2700
    // = 2730.
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 1}}, 10, 10, 20, 30, 1, 1));
    ASSERT_NE(layer, nullptr);
    settle();
    ASSERT_FALSE(layer->Mode()->GetIfTouched());
    // Almost straight up, towards the pair in columns 4 and 5, which the cannon's ball of colour 1
    // completes to three.
    layer->SetCannonRotation(-3.f);
    ASSERT_TRUE(layer->ArcadeMode()->OnFingerUp(layer->GetMyBall(), -1));
    // Long enough for the flight, the magic shots and the opening of the end popup.
    settle(12.f);
    EXPECT_TRUE(layer->Mode()->GetIsGameEnded());
    // The shot's 30, then the win sequence's magic shots: 300 for each of the 9 moves left.
    EXPECT_EQ(layer->getTotalScore(), 30 + 9 * 300);
    // The end was handled once and the end popup shows.
    ASSERT_NE(layer->getEndPopup(), nullptr);
    EXPECT_TRUE(layer->getEndPopup()->isOpen());
}

TEST_F(LevelLayerTest, TouchesComeBackOnceEveryDropInReported) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}, {0, 1, 2}, {0, 2, 3}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    layer->HandlePowerups({2, 1, 0});
    EXPECT_FALSE(layer->isTouchEnabled());
    settle(2.f);
    EXPECT_TRUE(layer->isTouchEnabled());
    // The first number given to HandlePowerups(), 2, comes back as the count of bomb bubbles.
    EXPECT_EQ(layer->GetBombRezedos().size(), 2u);
}

TEST_F(LevelLayerTest, ADropInThatFindsNoBubbleGivesTouchesBackAtOnce) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    layer->HandlePowerups({1, 1, 0});
    // Checked without a step in between: on an empty board no drop-in will ever report, so the
    // call itself has to give the touches back.
    EXPECT_TRUE(layer->isTouchEnabled());
}

TEST_F(LevelLayerTest, OnlyTheCurrentLevelSceneClosesTheLevelWhenItGoes) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const std::string level = oneLevel({{0, 4, 1}}, 10);
    // The old scene outlives its replacement's set-up by frames: a weak reference holds it.
    WeakRef old(startLevel(level));
    ASSERT_TRUE(old);
    ArcadeLevelLayer* replay = startLevel(level);
    ASSERT_NE(replay, nullptr);
    settle();
    // The old layer is gone by now, yet the level still counts as open, because the replay had
    // become the current scene before that.
    EXPECT_FALSE(old);
    EXPECT_FALSE(members->levelSceneClosed);
    replay->SetCannonRotation(60.f);
    // A usable guide path has at least a start and an end, which shows that the replay still works
    // after the old layer's end.
    EXPECT_GE(replay->GuidePath().size(), 2u);
    // The current one going, for a scene of another kind, closes the level.
    runScene();
    settle(0.1f);
    EXPECT_TRUE(members->levelSceneClosed);
}

TEST_F(LevelLayerTest, ATornDownSceneWithFallingBodiesReleasesThemFirst) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    std::vector<puzzle::Ball*> falling;
    layer->AllocBallsToFall(40, falling);
    // Made dynamic so that the bodies are moving in the world when the scene is taken away.
    for (puzzle::Ball* ball : falling)
        if (ball->GetBody())
            ball->GetBody()->SetType(b2_dynamicBody);
    settle(0.2f);
    runScene();  // the level scene goes; the sanitizers catch a body freed twice or after the world
    SUCCEED();
}

}  // namespace
