/*
 * Runs a real arcade level on the stepped director and checks its short-lived effects: the combo
 * pop, the magic time banner, the cannon switch, bursts, flames, the white flash and the tutorial
 * arrows. Each test starts a one-colour level, triggers an effect on the layer, lets a chosen time
 * pass with settle() and then reads sprites, child counts or the calls recorded by the substitute
 * host. Boost and super swap state sits in singletons that outlast a level, so it is put back
 * before a test and, where cases could influence each other, before a case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/Settings.h"
#include "board/Ball.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;
using puzzle::Ball;

namespace {

// Has to match the class name under which the host records sound calls; with another name
// soundsPlayed() would count 0 whatever was played.
constexpr const char* kNativeSound = "plinvaro/zirir/tools/NativeSound";

class LevelLayerEffectsTest : public LevelSceneFixture {
protected:
    // The base set-up goes first, since it points the engine at the built assets. The resets after
    // it keep a super swap or an earned bomb from an earlier test out of this one.
    void SetUp() override {
        LevelSceneFixture::SetUp();
        classic::Settings::destroyInstance();
        puzzle::SharedMembers::getInstance()->superSwapActive = false;
        BoostManager::getInstance()->ResetBoostsInNewLevel(false);
    }

    // A level whose board holds only colour 1, with both cannon bubbles of colour 1.
    ArcadeLevelLayer* startOneColourLevel() {
        // Tests with several cases start a level for each, so a super swap left on by one case has
        // to be cleared before the next level is built.
        puzzle::SharedMembers::getInstance()->superSwapActive = false;
        // After the cells come 10 moves, the star scores 10, 20 and 30, and the two cannon
        // colours, which would be 0 if left out.
        ArcadeLevelLayer* layer =
            startLevel(oneLevel({{0, 4, 1}, {0, 5, 1}, {0, 6, 1}}, 10, 10, 20, 30, 1, 1));
        // A null layer is handed on without stepping, so that the caller's ASSERT_NE ends the
        // test; a helper that returns a value cannot use ASSERT itself.
        if (layer)
            settle();
        return layer;
    }

    // Counts the calls since the last clearCalls() whose first argument is this file name. The
    // get_if test comes before std::get, which would throw on an argument of another type.
    int soundsPlayed(const std::string& file) {
        int count = 0;
        for (const auto& call : host().callsTo(kNativeSound, "playSoundEffect"))
            if (!call.arguments.empty() && std::get_if<std::string>(&call.arguments[0]) &&
                std::get<std::string>(call.arguments[0]) == file)
                ++count;
        return count;
    }
};

TEST_F(LevelLayerEffectsTest, TheComboPopShowsOnlyForAComboThatEarnsTheBomb) {
    // The threshold lies between 9 and 10. With the bomb already earned, even a combo of 10 shows
    // nothing, as the last case checks against the second.
    struct Case {
        int combo;
        bool bombAlreadyEarned;
        bool pops;
    };
    for (const Case& c :
         {Case{9, false, false}, Case{10, false, true}, Case{25, false, true}, Case{10, true, false}}) {
        SCOPED_TRACE(c.combo);
        SCOPED_TRACE(c.bombAlreadyEarned);
        // The combo of 10 in the second case earns the bomb. Without this reset the combo of 25
        // after it would find the bomb taken and show no pop.
        BoostManager::getInstance()->ResetBoostsInNewLevel(false);
        ArcadeLevelLayer* layer = startOneColourLevel();
        ASSERT_NE(layer, nullptr);
        if (c.bombAlreadyEarned) {
            // 12 is above the threshold, so this call earns the bomb before DrawCombo() can. It
            // must return true, or the case would not test an earned bomb.
            ASSERT_TRUE(BoostManager::getInstance()->CheckBombCondition(12));
        }
        // Drops the sounds of the level's start, so that the count below belongs to DrawCombo()
        // alone.
        host().clearCalls();
        layer->DrawCombo(c.combo);
        settle(0.3f);
        EXPECT_EQ(layer->GetDropSprite()->isVisible(), c.pops);
        EXPECT_EQ(soundsPlayed("sounds_ogg/rezedo_drop.ogg"), c.pops ? 1 : 0);
        // 0.3 s falls inside the pop and 2.3 s after its end, so the sprite must be hidden again
        // in every case, popped or not.
        settle(2.f);
        EXPECT_FALSE(layer->GetDropSprite()->isVisible());
    }
}

TEST_F(LevelLayerEffectsTest, ASecondComboDuringThePopAddsNothing) {
    ArcadeLevelLayer* layer = startOneColourLevel();
    ASSERT_NE(layer, nullptr);
    host().clearCalls();
    layer->DrawCombo(10);
    settle(0.5f);
    // The reference value at 0.5 s, while the pop holds its size. The same scale at 0.8 s shows
    // that the second call did not start the growth again.
    const float scale = layer->GetDropSprite()->getScale();
    // The bomb could be earned again, but the pop on show is not restarted.
    BoostManager::getInstance()->ResetBoostsInNewLevel(false);
    layer->DrawCombo(10);
    settle(0.3f);
    EXPECT_FLOAT_EQ(layer->GetDropSprite()->getScale(), scale);
    EXPECT_EQ(soundsPlayed("sounds_ogg/rezedo_drop.ogg"), 1);
}

TEST_F(LevelLayerEffectsTest, TheMagicTimeArmatureIsRegisteredOnceAndHidesWhenItsMovementEnds) {
    ArcadeLevelLayer* layer = startOneColourLevel();
    ASSERT_NE(layer, nullptr);
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    // Nothing in this test has registered the armature yet, so the lookup succeeds only if
    // starting the level did it.
    const auto skeleton = armatures->getArmatureData("magictime2");
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->bones.size(), 5u);
    const auto animation = armatures->getAnimationData("magictime2");
    ASSERT_NE(animation, nullptr);
    const eng::MovementData* movement = animation->findMovement("Animation1");
    ASSERT_NE(movement, nullptr);
    EXPECT_EQ(movement->frameCount, 136);
    // The banner hides when its movement ends, and a looping movement would never get there.
    EXPECT_FALSE(movement->loop);
    const auto magic = armatures->getTextureData("magictime_magic.png");
    ASSERT_NE(magic, nullptr);
    EXPECT_FLOAT_EQ(magic->anchor.x, 0.679017f);
    // Registering again keeps what is there.
    ArcadeLevelLayer::Append_magictime2_ExportJson();
    // Compares the objects and not their content: an equal skeleton built anew would fail here.
    EXPECT_EQ(armatures->getArmatureData("magictime2"), skeleton);

    eng::Armature* banner = layer->GetMagicTimeArmature();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->isVisible());
    layer->DrawMagicTime();
    settle(0.5f);
    EXPECT_TRUE(banner->isVisible());
    // The checks fall at 0.5 s, with the movement running, and at 4.5 s, after its end.
    settle(4.f);
    EXPECT_FALSE(banner->isVisible());
}

TEST_F(LevelLayerEffectsTest, TheBannerSpeedFollowsTheBallSizeFromTheFirstSpeed) {
    struct Case {
        double ballSize;
        float k;
    };
    ArcadeLevelLayer* layer = startOneColourLevel();
    ASSERT_NE(layer, nullptr);
    eng::ArmatureAnimation* animation = layer->GetMagicTimeArmature()->getAnimation();
    // Read before the first DrawMagicTime(), because the expected speeds are all built on this
    // value.
    const float first = animation->getSpeedScale();
    // Ball size 76 gives 1.3 / 2.08 = 0.625 of the first speed and 77 gives 1.3 / 1.84, about
    // 0.707. Going back to 76 must give 0.625 again; a speed built on the one before would have
    // shrunk to about 0.276 by the third call.
    for (const Case& c : {Case{76.0, 2.08f}, Case{77.0, 1.84f}, Case{76.0, 2.08f}}) {
        SCOPED_TRACE(c.ballSize);
        puzzle::SharedMembers::getInstance()->ballSize = c.ballSize;
        layer->DrawMagicTime();
        EXPECT_FLOAT_EQ(animation->getSpeedScale(), first * 1.3f / c.k);
    }
}

TEST_F(LevelLayerEffectsTest, TheCannonSwitchRecoloursShrinksOrHidesTheCannonBalls) {
    struct Case {
        const char* image;
        bool superSwap;
        int myColour;  // 995 a bucket bomb; 2 has left the board (only colour 1 is there)
        int nextColour;
        int myAfter;  // the colour my ball holds after the switch
        int nextAfter;
        bool myVisible;  // at the end of the switch
        bool boostVisible;
        float nextScaleFactor;  // the next ball's scale over its creation scale
    };
    // The regular cannon recolours balls whose colour is gone from the board: 2 becomes 1, the
    // only colour left, while 995 stays. A boost cannon keeps the colours, shows the boost ball in
    // place of my ball and shrinks the next ball to nothing.
    const Case cases[] = {
        {"cannon_reg.png", false, 2, 2, 1, 1, true, false, 1.f},
        {"cannon_reg.png", false, 995, 1, 995, 1, true, false, 1.f},
        {"cannon_reg.png", true, 1, 2, 1, 1, true, false, 1.f},
        {"cannon_bomb.png", false, 2, 2, 2, 2, false, true, 0.f},
        {"cannon_fireball.png", true, 1, 1, 1, 1, false, true, 0.f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image);
        SCOPED_TRACE(c.myColour);
        SCOPED_TRACE(c.superSwap);
        ArcadeLevelLayer* layer = startOneColourLevel();
        ASSERT_NE(layer, nullptr);
        // Switched on only after the start, because startOneColourLevel() clears it. The third
        // ball exists only with super swap, which the assertion below checks both ways.
        if (c.superSwap)
            layer->superSwapActive(false, false);
        Ball* third = layer->GetAfterNextBall();
        ASSERT_EQ(third != nullptr, c.superSwap);
        if (third) {
            // Colour 2 is not on the board, so the third ball's colour afterwards tells whether
            // the switch recoloured it.
            third->SetColor(2);
            third->updateSprite();
        }
        layer->GetMyBall()->SetColor(c.myColour);
        layer->GetNextBall()->SetColor(c.nextColour);
        int calls = 0;
        // Set by hand, so that finding it false later proves that the switch gave the touches
        // back.
        layer->ArcadeMode()->SetIfTouched(true);
        layer->SwitchCannon(c.image, [&calls] { ++calls; });
        settle(0.1f);
        // The callback belongs to the end of the switch: not yet called at 0.1 s, called exactly
        // once by 0.6 s.
        EXPECT_EQ(calls, 0);
        settle(0.5f);
        EXPECT_EQ(calls, 1);
        EXPECT_FALSE(layer->ArcadeMode()->GetIfTouched());
        EXPECT_EQ(layer->GetCannonImage(), c.image);
        EXPECT_EQ(layer->GetMyBall()->GetColor(), c.myAfter);
        EXPECT_EQ(layer->GetNextBall()->GetColor(), c.nextAfter);
        EXPECT_EQ(layer->GetMyBall()->GetSprite()->isVisible(), c.myVisible);
        EXPECT_EQ(layer->GetBoostBall()->GetSprite()->isVisible(), c.boostVisible);
        const Ball* next = layer->GetNextBall();
        // The creation scale depends on the ball size, so the expected value is a factor of it: 1
        // for unchanged, 0 for shrunk away.
        EXPECT_NEAR(next->GetSprite()->getScale(), next->GetCreationScale() * c.nextScaleFactor, 1e-4);
        if (third) {
            const bool regular = std::string(c.image) == "cannon_reg.png";
            EXPECT_EQ(third->GetColor(), regular ? 1 : 2);
            // On a boost cannon the third ball goes to a fixed scale of 0.01, not to 0 like the
            // next ball.
            EXPECT_NEAR(third->GetSprite()->getScale(), regular ? third->GetCreationScale() : 0.01, 1e-4);
            eng::Node* arrow = layer->getChildByTag(ArcadeLevelLayer::SWAP_ARROWS_FOTHER_TAG)
                                   ->getChildByTag(ArcadeLevelLayer::SWAP_ARROWS_TAG);
            EXPECT_EQ(arrow->isVisible(), regular);
        }
    }
}

TEST_F(LevelLayerEffectsTest, ASwitchEndingAfterTheSceneClosedRunsNoCallback) {
    ArcadeLevelLayer* layer = startOneColourLevel();
    ASSERT_NE(layer, nullptr);
    bool ran = false;
    layer->SwitchCannon("cannon_bomb.png", [&ran] { ran = true; });
    // Raised while the switch is still running. The layer itself stays alive, so only this flag
    // can keep the callback from being called.
    puzzle::SharedMembers::getInstance()->levelSceneClosed = true;
    settle(0.5f);
    // The flag lives in a singleton, so it is put back before the test ends.
    puzzle::SharedMembers::getInstance()->levelSceneClosed = false;
    EXPECT_FALSE(ran);
}

TEST_F(LevelLayerEffectsTest, TheColourBombBurstTurnsOnlyWithTheRandomiser) {
    for (const bool random : {false, true}) {
        SCOPED_TRACE(random);
        ArcadeLevelLayer* layer = startOneColourLevel();
        ASSERT_NE(layer, nullptr);
        Ball* ball = layer->GetRezedoAtIndex(0, 5);
        ASSERT_NE(ball, nullptr);
        eng::Node* board = layer->GetRezedosNode();
        const size_t before = board->getChildren().size();
        layer->runExplodeColorBombAnimation(ball, 3, random);
        // Two frames are enough for the first sprite to give way to the burst.
        settle(2.f / 60.f);
        // The burst replaced the first sprite: one new child, tinted with colour 3.
        ASSERT_EQ(board->getChildren().size(), before + 1);
        eng::Node* burst = nullptr;
        // The explosion call hands back no node, so the burst is found by its tint; the board
        // holds only colour 1, which leaves 3 to the burst.
        for (eng::Node* child : board->getChildren())
            if (child->getColor() == Ball::GetColor(3))
                burst = child;
        ASSERT_NE(burst, nullptr);
        EXPECT_NEAR(burst->getScale(), 2.5f * ball->GetSprite()->getScale(), 1e-4);
        settle(0.1f);
        // One check for both cases: without the randomiser the rotation must still be 0, with it
        // the burst must have turned.
        EXPECT_EQ(burst->getRotation() != 0.f, random);
        settle(1.f);
        EXPECT_EQ(board->getChildren().size(), before);
    }
}

TEST_F(LevelLayerEffectsTest, FireBubbleFlamesReachTheFireballLanternOneAfterAnother) {
    ArcadeLevelLayer* layer = startOneColourLevel();
    ASSERT_NE(layer, nullptr);
    ASSERT_NE(BoostManager::getInstance()->getItem(NAME_FIREBALL), nullptr);
    Ball* ball = layer->GetRezedoAtIndex(0, 5);
    ASSERT_NE(ball, nullptr);
    BoostManager* boosts = BoostManager::getInstance();
    boosts->InitStateAfterShooter(NAME_BOMB);  // after a boost shot every flame counts
    // Taken after InitStateAfterShooter(), so that only hits reported by the flames are added to
    // it.
    const int hits = boosts->GetHitCount();
    const size_t before = layer->getChildren().size();
    layer->runExplodeCandyAnimation(ball, 3);
    EXPECT_EQ(layer->getChildren().size(), before + 3);
    // A flame flies 0.55 s and leaves 0.55 / 7 s after the one before.
    for (const auto& [seconds, reported] : {std::pair{0.57f, 1}, std::pair{0.08f, 2}, std::pair{0.2f, 3}}) {
        // The waits add up to checks at 0.57, 0.65 and 0.85 s, while the flames land at 0.55,
        // about 0.63 and about 0.71 s. The first two checks therefore each fall between two
        // landings, which proves that the hits come one by one.
        settle(seconds);
        EXPECT_EQ(boosts->GetHitCount(), hits + reported);
    }
    EXPECT_EQ(layer->getChildren().size(), before);
}

TEST_F(LevelLayerEffectsTest, TheWhiteFlashGoesAfterATenthOfASecond) {
    ArcadeLevelLayer* layer = startOneColourLevel();
    ASSERT_NE(layer, nullptr);
    const size_t children = layer->getChildren().size();
    layer->SetWhiteBackground();
    ASSERT_EQ(layer->getChildren().size(), children + 1);
    const auto& kids = layer->getChildren();
    // The flash is recognised by its z-order of 25, which no other child of the layer may share.
    EXPECT_EQ(std::count_if(kids.begin(), kids.end(), [](eng::Node* n) { return n->getLocalZOrder() == 25; }),
              1);
    settle(0.2f);
    EXPECT_EQ(layer->getChildren().size(), children);
}

TEST_F(LevelLayerEffectsTest, HidingTutorialArrowsTouchesOnlyTheKeysOfVisibleArrows) {
    ArcadeLevelLayer* layer = startOneColourLevel();
    ASSERT_NE(layer, nullptr);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Both keys start as true, so a key that HideTutorialArrows() writes shows up as false.
    store->setBoolForKey("arrow_lantern_fireball_deactive", true);
    store->setBoolForKey("arrow_lantern_bomb_deactive", true);
    eng::Sprite* fireball = eng::Sprite::create("tutorial_arrow.png");
    eng::Sprite* bomb = eng::Sprite::create("tutorial_arrow.png");
    ASSERT_TRUE(fireball && bomb);
    // Both sprites use the same image, so the tags are what tells the fireball's arrow from the
    // bomb's.
    layer->addChild(fireball, 1, 1234123);
    layer->addChild(bomb, 1, 1234124);
    bomb->setVisible(false);
    layer->HideTutorialArrows();
    EXPECT_FALSE(fireball->isVisible());
    // The default given is the opposite of the expected value here and below, so a missing key
    // fails the check too.
    EXPECT_FALSE(store->getBoolForKey("arrow_lantern_fireball_deactive", true));
    EXPECT_TRUE(store->getBoolForKey("arrow_lantern_bomb_deactive", false));
}

}  // namespace
