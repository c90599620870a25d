/*
 * Checks the boosts around a level: super aim, super swap, the lanterns, colour-blind marks and
 * the bucket's bomb. The tests start a settled level, drive the layer's handlers directly with a
 * node and a touch type, then read the stored amounts, shared flags, balls and child nodes. A
 * pre-boost button opens a yes/no bar, and the answer decides whether a boost is spent and
 * switched on. Much of the state sits in singletons that outlive one layer, so it is reset before
 * a test and, where needed, between the passes of a loop.
 */
#include <gtest/gtest.h>

#include "app/Settings.h"
#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;
using puzzle::Ball;

namespace {

// The handlers take the touch type as a plain int and act on this value; a press sent with 1 is
// ignored.
constexpr int kTouchEnded = 2;

class LevelLayerBoostsTest : public LevelSceneFixture {
protected:
    // These flags live in shared instances and would otherwise carry over from an earlier test.
    // Destroying the settings makes the next getInstance start from a new object.
    void SetUp() override {
        LevelSceneFixture::SetUp();
        classic::Settings::destroyInstance();
        members()->superSwapActive = false;
        members()->replayLevel = false;
        members()->nextLevel = false;
        BucketManager::getInstance()->SetIsSuperAimFromBucket(false);
    }

    static puzzle::SharedMembers* members() { return puzzle::SharedMembers::getInstance(); }
    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }

    ArcadeLevelLayer* start() {
        ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 2}, {0, 6, 3}}, 10));
        if (layer)
            settle();
        return layer;
    }

    // A press on a node of the given tag (a pre-boost button or a bar button).
    static eng::Node* tagged(ArcadeLevelLayer* layer, int tag) {
        // The pre-boost menu must already be on the layer, because its pointer is followed without
        // a check.
        eng::Node* node = layer->getChildByTag(ArcadeLevelLayer::kPreBoostMenuTag)->getChildByTag(tag);
        return node;
    }
    static eng::Ref* barButton(int tag) {
        // The static reference keeps the button alive after the function returns. The next call
        // replaces it, so a pointer from an earlier call should not be kept.
        static eng::RefPtr<eng::MenuItemSprite> button;
        button.reset(eng::MenuItemSprite::create(eng::Sprite::create("a_yes_btn.png"), nullptr, nullptr));
        button->setTag(tag);
        return button.get();
    }
};

TEST_F(LevelLayerBoostsTest, EveryLevelStartsWithSuperAimOnAndItsSound) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    EXPECT_TRUE(members()->GetIsSuperAimActive());
    EXPECT_EQ(classic::Settings::getInstance()->GetAimingMethod(), classic::EAIM_LASER_DOTS);
    EXPECT_EQ(layer->GetAimingMethod(), 1);
    bool played = false;
    // Other effects may be played during start-up as well, so one matching call anywhere in the
    // record is enough.
    for (const auto& call : host().callsTo("plinvaro/zirir/tools/NativeSound", "playSoundEffect"))
        played = played || std::get<std::string>(call.arguments[0]) == "sounds_ogg/super_aim.ogg";
    EXPECT_TRUE(played);
    // The pre-boost buttons are built hidden and disabled, super aim's check mark on.
    eng::Node* aim = tagged(layer, ArcadeLevelLayer::kSuperAimButtonTag);
    ASSERT_NE(aim, nullptr);
    EXPECT_FALSE(aim->isVisible());
    EXPECT_TRUE(aim->getChildByTag(ArcadeLevelLayer::kPreBoostCheckTag)->isVisible());
    EXPECT_EQ(layer->getChildByTag(ArcadeLevelLayer::kPreBoostMenuTag)->getLocalZOrder(), 8);
}

TEST_F(LevelLayerBoostsTest, SuperAimShowsTheGuidePastTheFirstBounce) {
    for (const bool superAim : {true, false}) {
        SCOPED_TRACE(superAim);
        ArcadeLevelLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        // The second argument means off: true here removes super aim, false switches it on.
        layer->superAimActive(false, !superAim);
        ASSERT_FALSE(layer->Mode()->GetIfTouched());
        // A 60 degree shot bounces at least once, so the guide has a segment past its second
        // point. Dots above that point show how much of it is drawn: more than two with super aim,
        // two at most without.
        layer->SetCannonRotation(60.f);
        ASSERT_GE(layer->GuidePath().size(), 3u);
        const float bounceY = layer->GuidePath()[1].y;
        int pastBounce = 0;
        for (const eng::Sprite* dot : layer->WhiteDots())
            if (dot->isVisible() && dot->getPositionY() > bounceY)
                ++pastBounce;
        if (superAim)
            EXPECT_GT(pastBounce, 2);
        else
            EXPECT_LE(pastBounce, 2);
    }
}

TEST_F(LevelLayerBoostsTest, SuperSwapWithNoneOwnedOpensNoBar) {
    // The amount is stored before the level starts and read back with a default of 2, so a lost
    // key would show up as 2 and fail the test.
    store()->setIntegerForKey("super_swap_amount", 0);
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->preBoostClicked(tagged(layer, ArcadeLevelLayer::kSuperSwapButtonTag), kTouchEnded);
    EXPECT_FALSE(layer->IsActiveBoostBarOpen());
    EXPECT_FALSE(members()->superSwapActive);
    EXPECT_EQ(store()->getIntegerForKey("super_swap_amount", 2), 0);
}

TEST_F(LevelLayerBoostsTest, YesSpendsOneSuperSwapAndBuildsTheThirdBallNoSpendsNothing) {
    for (const int answer : {ArcadeLevelLayer::kBarYesTag, ArcadeLevelLayer::kBarNoTag}) {
        SCOPED_TRACE(answer);
        store()->setIntegerForKey("super_swap_amount", 2);
        // The yes pass leaves this flag set, so it is cleared before the no pass starts its own
        // level.
        members()->superSwapActive = false;
        ArcadeLevelLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        eng::Node* swap = tagged(layer, ArcadeLevelLayer::kSuperSwapButtonTag);
        layer->preBoostClicked(swap, 1);  // a touch that has not ended does nothing
        EXPECT_FALSE(layer->IsActiveBoostBarOpen());
        layer->preBoostClicked(swap, kTouchEnded);
        ASSERT_TRUE(layer->IsActiveBoostBarOpen());
        settle(0.3f);
        layer->showActiveBoostBar(barButton(answer), kTouchEnded);
        settle(0.3f);
        const bool yes = answer == ArcadeLevelLayer::kBarYesTag;
        EXPECT_FALSE(layer->IsActiveBoostBarOpen());
        // Only yes is charged, taking 2 down to 1. The flag, the third ball and its cannon must
        // agree with that answer.
        EXPECT_EQ(store()->getIntegerForKey("super_swap_amount", 2), yes ? 1 : 2);
        EXPECT_EQ(members()->superSwapActive, yes);
        EXPECT_EQ(layer->GetAfterNextBall() != nullptr, yes);
        EXPECT_EQ(layer->getChildByTag(ArcadeLevelLayer::SUPER_SWAP_CANNON_TAG) != nullptr, yes);
        // This test never writes the super aim amount, so a charge made to the wrong boost would
        // show here.
        EXPECT_EQ(store()->getIntegerForKey("super_aim_amount", 2), 2);
    }
}

TEST_F(LevelLayerBoostsTest, YesOnTheAimTextSpendsOneSuperAim) {
    store()->setIntegerForKey("super_aim_amount", 2);
    store()->setIntegerForKey("super_swap_amount", 2);
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    eng::Node* aim = tagged(layer, ArcadeLevelLayer::kSuperAimButtonTag);
    // Super aim is on from the start: its button opens nothing.
    layer->preBoostClicked(aim, kTouchEnded);
    EXPECT_FALSE(layer->IsActiveBoostBarOpen());
    // Switching super aim off takes away its check mark and lets its button open the bar again.
    layer->superAimActive(false, true);
    EXPECT_FALSE(aim->getChildByTag(ArcadeLevelLayer::kPreBoostCheckTag)->isVisible());
    layer->preBoostClicked(aim, kTouchEnded);
    ASSERT_TRUE(layer->IsActiveBoostBarOpen());
    // The same yes button serves both boosts. What it spends depends on the button that opened the
    // bar, so super aim drops from 2 to 1 and super swap stays at 2.
    layer->showActiveBoostBar(barButton(ArcadeLevelLayer::kBarYesTag), kTouchEnded);
    EXPECT_TRUE(members()->GetIsSuperAimActive());
    EXPECT_TRUE(aim->getChildByTag(ArcadeLevelLayer::kPreBoostCheckTag)->isVisible());
    EXPECT_EQ(store()->getIntegerForKey("super_aim_amount", 2), 1);
    EXPECT_EQ(store()->getIntegerForKey("super_swap_amount", 2), 2);
    EXPECT_FALSE(members()->superSwapActive);
}

TEST_F(LevelLayerBoostsTest, SuperSwapOffPutsTheNextBallHomeAndRemovesTheThird) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // Calling this directly skips the bar, so the third ball appears without a yes answer. As with
    // super aim, a true second argument switches the boost off.
    layer->superSwapActive(false, false);
    Ball* third = layer->GetAfterNextBall();
    ASSERT_NE(third, nullptr);
    EXPECT_NE(third->GetColor(), 0);
    const eng::Vec2 home = layer->GetNextBallOrigPos();
    // The next ball gives up its usual place while super swap is on, so switching off has to move
    // it back as well as remove the third ball.
    EXPECT_NE(layer->GetNextBall()->GetSprite()->getPosition(), home);
    layer->superSwapActive(false, true);
    EXPECT_EQ(layer->GetAfterNextBall(), nullptr);
    EXPECT_EQ(layer->GetNextBall()->GetSprite()->getPosition(), home);
    EXPECT_EQ(layer->getChildByTag(ArcadeLevelLayer::SUPER_SWAP_CANNON_TAG), nullptr);
    EXPECT_FALSE(members()->superSwapActive);
}

TEST_F(LevelLayerBoostsTest, AReplayedOrNextLevelKeepsTheLanternsAndClearsItsFlag) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    eng::Node* bomb = BoostManager::getInstance()->getItem(NAME_BOMB);
    eng::Node* fireball = BoostManager::getInstance()->getItem(NAME_FIREBALL);
    ASSERT_TRUE(bomb && fireball);
    // Set-up put them either side of my ball (the pre-boost buttons are hidden), level with it.
    const eng::Vec2 bombHome = bomb->getPosition();
    const float myX = layer->GetMyBall()->GetSprite()->getPositionX();
    EXPECT_LT(bombHome.x, myX);
    EXPECT_GT(fireball->getPositionX(), myX);
    // Both differences are negative, as the bomb is on the left: with my ball at 360, a bomb at
    // 260 and a fireball at 460 both give -100. One pixel of slack is allowed.
    EXPECT_NEAR(bomb->getPositionX() - myX, myX - fireball->getPositionX(), 1.f);
    EXPECT_FLOAT_EQ(bombHome.y, fireball->getPositionY());

    // The bomb is moved off its home first, otherwise a lantern left alone and one put back would
    // look the same.
    const eng::Vec2 elsewhere = bombHome + eng::Vec2(40.f, 40.f);
    for (bool* flag : {&members()->replayLevel, &members()->nextLevel}) {
        bomb->setPosition(elsewhere);
        *flag = true;
        // Either flag makes one call leave the lanterns where they are, and that call uses the
        // flag up. The call after the loop finds both clear and sends the bomb home.
        layer->repositionLanterns();
        EXPECT_FALSE(*flag);
        EXPECT_EQ(bomb->getPosition(), elsewhere);
    }
    layer->repositionLanterns();
    EXPECT_EQ(bomb->getPosition(), bombHome);
}

TEST_F(LevelLayerBoostsTest, ColourBlindModeMarksEveryBoardAndCannonBall) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // The third ball exists only with super swap on, and it has to be there to be checked for a
    // mark.
    layer->superSwapActive(false, false);
    layer->onColorBlindClicked(nullptr, kTouchEnded);
    ASSERT_TRUE(classic::Settings::getInstance()->GetColorblind());
    std::vector<Ball*> balls = {layer->GetMyBall(), layer->GetNextBall(), layer->GetAfterNextBall()};
    // These are the columns of the level's three balls, all in row 0, so the list holds the whole
    // board as well as the cannon's balls.
    for (int col : {4, 5, 6}) balls.push_back(layer->GetRezedoAtIndex(0, col));
    for (Ball* ball : balls) {
        ASSERT_NE(ball, nullptr);
        EXPECT_NE(ball->GetOverlay(Ball::OVERLAY_COLOR_BLIND), nullptr);
    }
    // The same handler toggles the mode, so a second press must take the mark off each ball it was
    // put on.
    layer->onColorBlindClicked(nullptr, kTouchEnded);
    for (Ball* ball : balls) EXPECT_EQ(ball->GetOverlay(Ball::OVERLAY_COLOR_BLIND), nullptr);
}

TEST_F(LevelLayerBoostsTest, ALanternPressIsRefusedWhileTheCannonCannotTakeABoost) {
    struct Case {
        const char* name;
        std::function<void(ArcadeLevelLayer*)> arrange;
        bool accepted;
    };
    // The first case changes nothing and must be accepted; each of the others spoils one
    // condition, so a wrong result points to that condition.
    const Case cases[] = {
        {"ready", [](ArcadeLevelLayer*) {}, true},
        {"ball flying",
         [](ArcadeLevelLayer* layer) {
             // A ball 200 above its original position counts as in flight, with no shot needed.
             layer->GetMyBall()->GetSprite()->setPosition(layer->GetMyBallOrigPos() + eng::Vec2(0.f, 200.f));
         },
         false},
        {"bucket bomb on the cannon", [](ArcadeLevelLayer* layer) { layer->GetMyBall()->SetColor(995); },
         false},
        {"no moves left", [](ArcadeLevelLayer* layer) { layer->SetMoves(0); }, false},
        {"blocked", [](ArcadeLevelLayer*) { BoostManager::getInstance()->BlockBoostButton(); }, false},
        {"paused", [](ArcadeLevelLayer* layer) { layer->OnPopUpOpened(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ArcadeLevelLayer* layer = start();
        ASSERT_NE(layer, nullptr);
        // The block is held by the shared manager and survives into the next level, so it is
        // lifted before each case. It has to come before arrange, or the blocked case would be
        // undone.
        BoostManager::getInstance()->UnblockBoostButton();
        c.arrange(layer);
        eng::RefPtr<eng::MenuItemSprite> lantern(
            eng::MenuItemSprite::create(eng::Sprite::create("bomb_empty.png"), nullptr, nullptr));
        lantern->setTag(NAME_BOMB);
        layer->OnBoostClicked(lantern.get(), false);
        // The layer records the item of a press it accepts, so a refused press leaves this lantern
        // unrecorded.
        EXPECT_EQ(layer->GetLastBoostItem() == lantern.get(), c.accepted);
    }
}

TEST_F(LevelLayerBoostsTest, TheBucketsCentreMovementLoadsTheSpinningBomb) {
    // The armature's data has to be registered before an armature can be created from it by name.
    ASSERT_TRUE(eng::ArmatureDataManager::getInstance()->addArmatureFileInfo("Bucket_1.ExportJson"));
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    eng::Armature* bucket = eng::Armature::create("Bucket_1");
    ASSERT_NE(bucket, nullptr);
    layer->addChild(bucket, 20);
    // The bucket is made by the test, so its movement events are passed on to the layer here;
    // without this the claim would play and load no bomb.
    bucket->getAnimation()->setMovementEventCallFunc(
        [layer](eng::Armature* armature, eng::MovementEventType type, const std::string& movement) {
            layer->handleBucketAnimationCallback(armature, type, movement);
        });
    // The player aims with the crosshair and has super aim off: the bomb brings it for itself.
    layer->superAimActive(false, true);
    // Both settings start opposite to what the bomb needs, so the later checks prove that the bomb
    // changed them.
    classic::Settings::getInstance()->SetPuzzleAimingMethod(classic::EAIM_CROSSHAIR);
    const int moves = layer->ArcadeMode()->GetCurrentMoves();
    bucket->getAnimation()->play("claim", -1, 0);
    // The wait leaves time for the claim movement to play and for its events to reach the layer.
    settle(6.f);
    EXPECT_EQ(layer->GetMyBall()->GetColor(), puzzle::COLOR_BUCKET_BOMB);
    EXPECT_NE(layer->GetMyBall()->GetSprite()->getActionByTag(ArcadeLevelLayer::BUCKET_BOMB), nullptr);
    // Claiming the bomb also grants one move, so loading it costs the player nothing from the
    // count.
    EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), moves + 1);
    EXPECT_TRUE(members()->GetIsSuperAimActive());
    EXPECT_EQ(classic::Settings::getInstance()->GetAimingMethod(), classic::EAIM_LASER_DOTS);
    EXPECT_FALSE(bucket->isVisible());

    // The bomb leaves the cannon: the spin stops and the crosshair comes back.
    layer->SetBucketBombRotationAndAim(false);
    EXPECT_EQ(layer->GetMyBall()->GetSprite()->getActionByTag(ArcadeLevelLayer::BUCKET_BOMB), nullptr);
    EXPECT_EQ(classic::Settings::getInstance()->GetAimingMethod(), classic::EAIM_CROSSHAIR);
    EXPECT_FALSE(BucketManager::getInstance()->GetIsSuperAimFromBucket());
}

}  // namespace
