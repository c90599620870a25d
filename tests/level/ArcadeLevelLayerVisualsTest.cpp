/*
 * Plays short stretches of the level scene and checks what becomes visible or audible: flying
 * stars, hearts, the bucket bomb's aim and blast, blinking dolls, undo, ropes, restart and
 * teardown. Tests call the layer or its managers directly, then advance frames with settle or
 * step, since many effects end only after some time. Sprites and messages are followed by counting
 * the children of the layer or by holding nodes, sounds by the calls the substitute host recorded.
 * Where a node may leave the scene during a test, a counted reference keeps it readable
 * afterwards.
 */
#include <gtest/gtest.h>

#include <box2d/box2d.h>

#include <cstdint>
#include <string>
#include <variant>

#include "app/Settings.h"
#include "board/Ball.h"
#include "board/BallRope.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/menu/Menu.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "online/ZintrelClient.h"
#include "qa/NewQaPopup.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/BallRopeManager.h"
#include "rules/DollsRezedoManager.h"
#include "rules/TurnRezedoManager.h"
#include "rules/UndoManager.h"

using puzzle::ArcadeLevelLayer;
using puzzle::Ball;
using TouchType = ArcadeLevelLayer::TouchType;

namespace {

constexpr const char* kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

class ArcadeLevelLayerVisualsTest : public LevelSceneFixture {
protected:
    // Counts the recorded plays of exactly this path since the host's calls were last cleared.
    // Calls without a string as first argument are passed over before the value is read.
    int soundsPlayed(const std::string& file) {
        int count = 0;
        for (const auto& call : host().callsTo("plinvaro/zirir/tools/NativeSound", "playSoundEffect"))
            if (!call.arguments.empty() && std::get_if<std::string>(&call.arguments[0]) &&
                std::get<std::string>(call.arguments[0]) == file)
                ++count;
        return count;
    }
    // The first "Bucket_bomb" armature under `node`, depth first.
    static eng::Armature* findArmature(eng::Node* node) {
        // A match is returned before its own children are searched. The result is null when
        // nothing matches, which the blast test uses both to wait for the armature and to see that
        // it has gone.
        for (eng::Node* child : node->getChildren()) {
            auto* armature = dynamic_cast<eng::Armature*>(child);
            if (armature && armature->getArmatureName() == "Bucket_bomb")
                return armature;
            if (eng::Armature* found = findArmature(child))
                return found;
        }
        return nullptr;
    }
    // A popped bubble can stay in its cell as a ball of COLOR_NONE, so counting the balls alone
    // would miss a pop. Empty cells may hold null and are skipped.
    int colouredBubbles(ArcadeLevelLayer* layer) {
        int count = 0;
        for (auto& [row, cells] : layer->GetRezedos())
            for (auto& [col, ball] : cells) count += ball && ball->GetColor() != puzzle::COLOR_NONE;
        return count;
    }
};

// The instant win never plays the win animations: the win flag comes from the sequence's own steps.
TEST_F(ArcadeLevelLayerVisualsTest, EveryStepOfTheWinSequenceSetsTheWinFlag) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}, {0, 1, 2}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    EXPECT_FALSE(layer->getIsWinGameSeqRunning());
    layer->QaWinLevel(2);
    // Read without running a frame in between, so the flag has to be set within the call itself.
    EXPECT_TRUE(layer->getIsWinGameSeqRunning());
}

TEST_F(ArcadeLevelLayerVisualsTest, SetUpGroupsTheWaterOfTheBoard) {
    ArcadeLevelLayer* layer = startLevel(
        R"({"tag": "TEST", "levels": [{"goal_type": 1, "colors": [1, 2], "star_scores": [10, 20, 30],
            "moves": 10, "cannon_colors": [1, 1], "rows": 1,
            "cells": [{"row": 0, "col": 0, "type": 1, "water": true}, {"row": 0, "col": 1, "type": 2, "water": true},
                      {"row": 0, "col": 3, "type": 1, "water": true}, {"row": 0, "col": 5, "type": 2}]}]})");
    ASSERT_NE(layer, nullptr);
    const puzzle::BaseRezedosMode* mode = layer->Mode();
    Ball* first = layer->GetRezedoAtIndex(0, 0);
    Ball* lone = layer->GetRezedoAtIndex(0, 3);
    ASSERT_TRUE(first && lone);
    // A group goes by the UID of one of its bubbles. Columns 0 and 1 touch and share the UID of
    // the first, column 3 has no wet neighbour and stands for itself, and column 5 has no water
    // and gives 0.
    EXPECT_EQ(mode->WaterGroupOf(first), first->GetUID());
    EXPECT_EQ(mode->WaterGroupOf(layer->GetRezedoAtIndex(0, 1)), first->GetUID());
    EXPECT_EQ(mode->WaterGroupOf(lone), lone->GetUID());
    EXPECT_EQ(mode->WaterGroupOf(layer->GetRezedoAtIndex(0, 5)), 0);
}

// The set-up builds the undo button; each shot leaves its copy; with the QA cheats the press
// restores the board, the cannon and the moves of before the last shot and keeps the uses left
// counting down; the last undo hides the button.
TEST_F(ArcadeLevelLayerVisualsTest, TheUndoButtonTakesTheLastShotBack) {
    // Two uses for the level: the badge goes from X2 to X1, and the second undo uses up the last
    // one and hides the menu.
    host().script(kRemote, "getUndoFeatureAmount", int32_t{2});
    ZintrelClient::SetHasInternetConnection(true);
    ArcadeLevelLayer* layer =
        startLevel(oneLevel({{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 8, 2}}, 10, 10, 20, 30, 1, 1));
    ASSERT_NE(layer, nullptr);
    puzzle::UndoManager* undo = puzzle::UndoManager::getInstance();
    eng::Menu* menu = undo->GetUndoMenu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getParent(), layer);
    EXPECT_EQ(undo->GetBadgeText(), "X2");
    settle();
    // A failed assertion in here leaves only the lambda and not the test, so the checks after each
    // shot still run. The four seconds let the shot land and the turn finish.
    auto shoot = [&](float angle) {
        layer->SetCannonRotation(angle);
        ASSERT_TRUE(layer->ArcadeMode()->OnFingerUp(layer->GetMyBall(), -1));
        settle(4.f);
    };
    // The cheats are on only for the press itself, so the shots before and after it are played
    // under the normal rules.
    auto undoWithCheats = [&] {
        NewQaPopup::getInstance()->setCheatsActive(true);
        undo->UndoBtnClicked();
        NewQaPopup::getInstance()->setCheatsActive(false);
        settle(4.f);
    };
    shoot(-30.f);
    // The board after the first shot is the one the undo has to bring back. Ten moves less two
    // shots make 8, and undoing the second shot makes 9.
    const int before = colouredBubbles(layer);
    // Colours no bubble has, so a fresh deal of the cannon could not give them.
    layer->GetMyBall()->SetColor(5);
    layer->GetNextBall()->SetColor(6);
    shoot(30.f);
    ASSERT_EQ(layer->ArcadeMode()->GetCurrentMoves(), 8);
    ASSERT_TRUE(undo->GetSaved());
    undoWithCheats();
    EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), 9);
    EXPECT_EQ(layer->getMovesLabel()->getString(), "9");
    EXPECT_EQ(colouredBubbles(layer), before);
    EXPECT_EQ(layer->GetMyBall()->GetColor(), 5);
    EXPECT_EQ(layer->GetNextBall()->GetColor(), 6);
    EXPECT_EQ(undo->GetBadgeText(), "X1");
    EXPECT_TRUE(menu->isVisible());
    // The second undo follows another shot, so it again has a fresh copy to go back to.
    shoot(30.f);
    undoWithCheats();
    EXPECT_EQ(undo->GetUndosLeft(), 0);
    EXPECT_FALSE(menu->isVisible());
}

TEST_F(ArcadeLevelLayerVisualsTest, AStarFliesToItsMarkerBeforeItsOverlaysShow) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10, 1000, 1500, 2000));
    ASSERT_NE(layer, nullptr);
    eng::Node* second = layer->getStarOverlay(ArcadeLevelLayer::kStar2Tag);
    // Counted before the score is added: one more child is the star in flight, and the old count
    // returns once it has landed and been removed.
    const size_t children = layer->getChildrenCount();
    layer->ScoreAdded(700, 1600);
    EXPECT_EQ(layer->getChildrenCount(), children + 1) << "the flying star";
    EXPECT_FALSE(second->isVisible());
    settle(1.5f);
    EXPECT_TRUE(layer->getStarOverlay(ArcadeLevelLayer::kStar1Tag)->isVisible());
    EXPECT_TRUE(second->isVisible());
    EXPECT_FALSE(layer->getStarOverlay(ArcadeLevelLayer::kStar3Tag)->isVisible());
    EXPECT_EQ(layer->getChildrenCount(), children);
    // The addition passes two marks, 1000 and 1500, yet the sound of the second star plays just
    // once.
    EXPECT_EQ(soundsPlayed("sounds_ogg/star_mid2.ogg"), 1);
}

TEST_F(ArcadeLevelLayerVisualsTest, FiveMovesLeftPlayTheLowMovesSoundWithTheirMessageOnce) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 12));
    ASSERT_NE(layer, nullptr);
    layer->MovesChanged(5);
    layer->TurnEnded(nullptr);
    // The moves still stand at five, so a message without a memory would sound again here.
    layer->TurnEnded(nullptr);
    EXPECT_EQ(soundsPlayed("sounds_ogg/low_moves.ogg"), 1);
}

TEST_F(ArcadeLevelLayerVisualsTest, TwoColoursLeftFlyTheHeartsToTheGoalIconsOnce) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}, {0, 1, 2}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    const size_t children = layer->getChildrenCount();
    // Two colours are left already, but without goal icons the message has nowhere to send its
    // hearts. This turn end must not use up the one showing either, as the later one still has to
    // bring it.
    layer->TurnEnded(nullptr);
    EXPECT_FALSE(layer->getTwoColoursShown()) << "no goal icons: no message";
    // One plain node stands in for all three goal icons, so it adds a single child to the count.
    // The positions given with it are where the hearts fly.
    eng::Node* icon = eng::Node::create();
    layer->addChild(icon);
    layer->setGoalTargets({icon, icon, icon},
                          {eng::Vec2(10.f, 1200.f), eng::Vec2(40.f, 1200.f), eng::Vec2(70.f, 1200.f)});
    layer->TurnEnded(nullptr);
    layer->TurnEnded(nullptr);
    EXPECT_TRUE(layer->getTwoColoursShown());
    EXPECT_EQ(layer->getChildrenCount(), children + 2) << "the icon and one message";
    settle(1.5f);
    EXPECT_FALSE(icon->isVisible()) << "the hearts reached the icons";
    settle(5.f);
    // The message has removed itself and only the added icon is left over the first count.
    EXPECT_EQ(layer->getChildrenCount(), children + 1);
}

TEST_F(ArcadeLevelLayerVisualsTest, TheBucketBombOutlinesTheBubblesAroundItsLandingCell) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1},
                                                   {0, 1, 2},
                                                   {0, 2, 3},
                                                   {0, 3, 1},
                                                   {0, 4, 2},
                                                   {0, 5, 3},
                                                   {0, 6, 1},
                                                   {0, 7, 2},
                                                   {0, 8, 3},
                                                   {0, 9, 1},
                                                   {0, 10, 2}},
                                                  10));
    ASSERT_NE(layer, nullptr);
    settle();
    puzzle::SharedMembers::getInstance()->bucketAim = true;
    layer->GetMyBall()->SetColor(puzzle::COLOR_BUCKET_BOMB);
    layer->SetCannonRotation(0.f);
    // The upper bound of 7 is the landing cell and three cells on each side of it, as this board
    // has just one row.
    const size_t outlined = layer->getBucketOutlinedCount();
    EXPECT_GT(outlined, 0u);
    EXPECT_LE(outlined, 7u) << "row 0 only, within 3 of the landing cell";
    ASSERT_NE(layer->getBucketAimNode(), nullptr);
    // The cannon points straight up and column 5 is the middle of the eleven, so this bubble has
    // to lie inside the outline.
    Ball* middle = layer->GetRezedoAtIndex(0, 5);
    eng::Node* border = middle->GetSprite()->getChildByTag(ArcadeLevelLayer::kBucketAimBorderTag);
    ASSERT_NE(border, nullptr);
    EXPECT_TRUE(border->isVisible());
    // The same landing cell keeps the outline as it is.
    layer->SetCannonRotation(0.5f);
    EXPECT_EQ(layer->getBucketOutlinedCount(), outlined);
    layer->SetTargetVisibility(false);
    EXPECT_EQ(layer->getBucketOutlinedCount(), 0u);
    // The border is read through the pointer taken earlier, so hiding the aim makes it invisible
    // and leaves it on the bubble for the next aim.
    EXPECT_FALSE(border->isVisible());
    // Without the shared bucket-aim flag, hiding lets the aim node go.
    puzzle::SharedMembers::getInstance()->bucketAim = false;
    layer->SetTargetVisibility(false);
    EXPECT_EQ(layer->getBucketAimNode(), nullptr);
}

// The level's caches hold the bucket bomb's armature; its blast plays the armature's movement and
// the armature goes when it ends.
TEST_F(ArcadeLevelLayerVisualsTest, TheBucketBombBlastPlaysItsArmatureThenGoes) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 3, 1}, {0, 4, 2}, {0, 5, 3}, {0, 6, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    layer->GetMyBall()->SetColor(puzzle::COLOR_BUCKET_BOMB);
    layer->SetCannonRotation(0.f);
    ASSERT_TRUE(layer->ArcadeMode()->BucketBombFingerUp());
    eng::Armature* armature = nullptr;
    // Goes frame by frame, for at most 120 frames, and stops at the first one that shows the
    // armature. A longer settle could run past the end of the movement, and then there would be
    // nothing left to check.
    for (int frame = 0; frame < 120 && !armature; ++frame) {
        step(1);
        armature = findArmature(layer);
    }
    ASSERT_NE(armature, nullptr) << "the blast shows its armature";
    EXPECT_EQ(armature->getArmatureName(), "Bucket_bomb");
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(),
              puzzle::ArcadeRezedosMode::kBucketBombBlastMovement);
    settle(2.5f);
    EXPECT_EQ(findArmature(layer), nullptr);
}

// A doll blinks first after 7 to 9 s, then every 1.8 to 3.8 s; starting the blink again adds none.
TEST_F(ArcadeLevelLayerVisualsTest, DollsBlinkAtTheirIdlePace) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 3, 1}, {0, 4, 2}}, 10));
    ASSERT_NE(layer, nullptr);
    puzzle::DollsRezedoManager* dolls = layer->GetDollsRezedoManager();
    Ball* carrier = layer->GetRezedoAtIndex(0, 4);
    dolls->addDollbuble(carrier, 1);
    eng::Sprite* doll = dolls->GetBaby(carrier);
    ASSERT_NE(doll, nullptr);
    dolls->startBlinking();
    dolls->startBlinking();
    const eng::SpriteFrame* closed = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("baby2.png");
    ASSERT_NE(closed, nullptr);
    int blinks = 0;
    bool wasClosed = false;
    // Counts the changes from open to closed, so a blink that lasts several frames counts once.
    // The last state is kept outside the lambda, so a blink that spans two calls is not counted
    // twice. Sixty steps make a second.
    auto watch = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.f); ++i) {
            step(1);
            const bool isClosed = doll->getSpriteFrame() == closed;
            blinks += isClosed && !wasClosed;
            wasClosed = isClosed;
        }
    };
    // 6.9 s stays just short of the earliest first blink at 7 s; the 2.3 s after it bring the
    // total to 9.2 s, past the latest one at 9 s.
    watch(6.9f);
    EXPECT_EQ(blinks, 0);
    watch(2.3f);
    EXPECT_EQ(blinks, 1);
    blinks = 0;
    watch(20.f);
    // 20 s divided by the longest pause of 3.8 s is a little over 5, and by the shortest of 1.8 s
    // a little over 11.
    EXPECT_GE(blinks, 5);
    EXPECT_LE(blinks, 11);
}

TEST_F(ArcadeLevelLayerVisualsTest, TheAimingButtonsStoreTheMethodTheyHighlight) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    classic::Settings* settings = classic::Settings::getInstance();
    // The order of the rows matters. The second row presses without letting go and expects the 0
    // left by the first; only the ENDED touch of the third changes the method to 2.
    const struct {
        void (ArcadeLevelLayer::*press)(eng::Ref*, TouchType);
        TouchType type;
        int method;
    } cases[] = {
        {&ArcadeLevelLayer::onTargetClicked, TouchType::ENDED, 0},
        {&ArcadeLevelLayer::onNoTargetClicked, TouchType::BEGAN, 0},
        {&ArcadeLevelLayer::onNoTargetClicked, TouchType::ENDED, 2},
        {&ArcadeLevelLayer::onLaserClicked, TouchType::ENDED, 1},
    };
    for (const auto& c : cases) {
        (layer->*c.press)(nullptr, c.type);
        EXPECT_EQ(static_cast<int>(settings->GetAimingMethod()), c.method);
        EXPECT_EQ(layer->GetAimingMethod(), c.method);
    }
}

// In the real scene: a shot pops one end of a rope, which hangs from its other end; once that end
// goes too, the rope is freed and its ties go 30 s later.
TEST_F(ArcadeLevelLayerVisualsTest, ARopeHangsFromItsLastEndAndItsTiesGoLater) {
    ArcadeLevelLayer* layer =
        startLevel(oneLevel({{0, 4, 1}, {0, 5, 1}, {0, 8, 2}, {0, 9, 2}}, 10, 10, 20, 30, 1, 1));
    ASSERT_NE(layer, nullptr);
    settle();
    puzzle::BallRopeManager* ropes = layer->GetRopeManager();
    puzzle::BallRope* rope = ropes->addRope(layer->GetRezedoAtIndex(0, 4), layer->GetRezedoAtIndex(0, 8));
    ASSERT_NE(rope, nullptr);
    // Aims at the pair of colour 1 in columns 4 and 5. The shot pops it and takes the first end of
    // the rope along, while the other end in column 8 stays.
    layer->SetCannonRotation(-3.f);
    ASSERT_TRUE(layer->ArcadeMode()->OnFingerUp(layer->GetMyBall(), -1));
    settle(3.f);
    ASSERT_EQ(layer->GetRezedoAtIndex(0, 4)->GetColor(), puzzle::COLOR_NONE) << "the shot popped one end";
    EXPECT_EQ(rope->GetState(), 1) << "hanging from the other";
    // Holds the tie past the life of the rope, so its parent can still be asked for at the end.
    // The rope pointer itself is not used again once the rope has gone.
    eng::RefPtr<eng::Node> tie(rope->GetTieSpriteA());
    ropes->BallRemoved(layer->GetRezedoAtIndex(0, 8));
    // 29 s is just before the 30 s are up, so rope and tie must still be there; the further 1.5 s
    // take the clock past that point.
    settle(29.f);
    EXPECT_EQ(ropes->GetRopeCount(), 1u);
    EXPECT_NE(tie->getParent(), nullptr);
    settle(1.5f);
    EXPECT_EQ(ropes->GetRopeCount(), 0u);
    EXPECT_EQ(tie->getParent(), nullptr);
}

// A restart builds the board afresh: the old board's ropes and countdown labels go with it.
TEST_F(ArcadeLevelLayerVisualsTest, ARestartDropsTheOldBoardsRopesAndCounters) {
    ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 0, 1}, {0, 1, 2}, {1, 0, 3}}, 10));
    ASSERT_NE(layer, nullptr);
    settle();
    ASSERT_NE(layer->GetRopeManager()->addRope(layer->GetRezedoAtIndex(0, 0), layer->GetRezedoAtIndex(1, 0)),
              nullptr);
    puzzle::TurnRezedoManager* turns = layer->GetTurnRezedoManager();
    turns->addTurnRezedo(layer->GetRezedoAtIndex(0, 1), 3);
    eng::Label* label = turns->getCounterFontLabel(layer->GetRezedoAtIndex(0, 1), false);
    ASSERT_TRUE(label && label->getParent());
    // The reference keeps the container readable after the restart has taken it off the board; a
    // null parent then shows that it was removed.
    eng::RefPtr<eng::Node> container(label->getParent());
    layer->newGameButtonClicked(nullptr, 0);
    settle(3.f);
    EXPECT_EQ(layer->GetRopeManager()->GetRopeCount(), 0u);
    EXPECT_EQ(container->getParent(), nullptr) << "the old countdown label is gone";
    // Leaves the level scene after the restart, so the teardown also runs over a board that has
    // been built a second time.
    runScene();
    settle(0.1f);
}

// A scene torn down while bubbles fall and ropes hold bubbles and bodies: everything with a body
// goes before the world (the sanitizers catch a body or joint freed after it).
TEST_F(ArcadeLevelLayerVisualsTest, ATornDownSceneWithRopesAndFallingBodiesIsClean) {
    ArcadeLevelLayer* layer =
        startLevel(oneLevel({{0, 0, 1}, {0, 1, 2}, {0, 2, 3}, {0, 3, 1}, {1, 0, 2}, {1, 2, 3}}, 10));
    ASSERT_NE(layer, nullptr);
    puzzle::BallRopeManager* ropes = layer->GetRopeManager();
    ASSERT_NE(ropes->addRope(layer->GetRezedoAtIndex(0, 0), layer->GetRezedoAtIndex(1, 2)), nullptr);
    puzzle::BallRope* loose = ropes->addRope(layer->GetRezedoAtIndex(0, 3), layer->GetRezedoAtIndex(1, 0));
    ASSERT_NE(loose, nullptr);
    settle(0.5f);
    // One rope freed (its delete pending), the other hanging, and falling bodies on the way down.
    ropes->BallRemoved(layer->GetRezedoAtIndex(0, 3));
    ropes->BallRemoved(layer->GetRezedoAtIndex(1, 0));
    std::vector<Ball*> falling;
    layer->AllocBallsToFall(10, falling);
    // Not every ball handed out needs to have a body, hence the check. Making the body dynamic
    // lets the physics world move it, so it is falling when the scene goes.
    for (Ball* ball : falling)
        if (ball->GetBody())
            ball->GetBody()->SetType(b2_dynamicBody);
    // Kept short so the bodies are still on their way when the scene is replaced.
    settle(0.2f);
    runScene();
    settle(0.1f);
    // There is no value to compare: getting here without a crash or a sanitizer report is the
    // result.
    SUCCEED();
}

}  // namespace
