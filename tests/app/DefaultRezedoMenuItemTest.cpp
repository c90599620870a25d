/*
 * Checks how a menu button pulses, bounces when pressed, clicks and keeps its label centred, and
 * how the classic button of the same name clicks. The fixture runs a scene, puts items into a menu
 * there and moves animations on with step, so scales can be compared after known frame counts. An
 * action's first step leaves it at its start, so a test takes one extra step before it measures a
 * duration. Clicks are read back from the host's recorded calls or, for the classic button, from
 * the silent audio backend.
 */
#include "app/DefaultRezedoMenuItem.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/BaseMediaPlayer.h"
#include "app/ClassicDefaultRezedoMenuItem.h"
#include "board/SharedMembers.h"
#include "engine/audio/AudioEngine.h"
#include "engine/audio/null/SilentBackend.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/menu/Menu.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

using puzzle::DefaultRezedoMenuItem;

constexpr const char* kNativeSound = "plinvaro/zirir/tools/NativeSound";

class DefaultRezedoMenuItemTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both singletons outlive a single test, so they are dropped before it and again after it;
        // settings or players left by one test would otherwise reach the next.
        puzzle::SharedMembers::destroyInstance();
        BaseMediaPlayer::destroyInstance();
        scene = runScene();
        texture = eng::Texture2D::create(40, 20, {}, "button");
    }
    void TearDown() override {
        BaseMediaPlayer::destroyInstance();
        puzzle::SharedMembers::destroyInstance();
        EngineTest::TearDown();
    }

    eng::Sprite* image() { return eng::Sprite::createWithTexture(texture); }
    // A running item of base scale `base` in a menu of the scene.
    DefaultRezedoMenuItem* makeItem(float base, bool pulse) {
        // The callback captures the fixture, so the item must not be activated after the test
        // object is gone. Base scale x and y get the same value here.
        DefaultRezedoMenuItem* item = DefaultRezedoMenuItem::menuWithSprites(
            image(), image(), base, base, [this](eng::Ref*) { ++activations; }, pulse);
        scene->addChild(eng::Menu::create({item}));
        return item;
    }
    // Counts the sound calls recorded so far, not those since the last check: a silent activation
    // shows as an unchanged count.
    size_t clicks() { return host().callsTo(kNativeSound, "playSoundEffect").size(); }

    eng::Scene* scene = nullptr;
    eng::Texture2D* texture = nullptr;
    int activations = 0;
};

// At 60 frames a second the scale goes from 0.5 to 0.5 * 1.07 = 0.535 in 60 frames and back in the
// next 60. The last 30 frames land inside a second round, which proves that the pulse repeats.
TEST_F(DefaultRezedoMenuItemTest, ThePulseGrowsForASecondAndComesBackInTheNext) {
    DefaultRezedoMenuItem* item = makeItem(0.5f, true);
    step();  // the pulse's first step, at its start
    step(60);
    EXPECT_NEAR(item->getScaleX(), 0.5f * 1.07f, 1e-5);
    EXPECT_NEAR(item->getScaleY(), 0.5f * 1.07f, 1e-5);
    step(60);
    EXPECT_NEAR(item->getScaleX(), 0.5f, 1e-5);
    step(30);
    EXPECT_GT(item->getScaleX(), 0.5f) << "for ever";

    DefaultRezedoMenuItem* large = makeItem(1.f, false);
    // The size of the pulse is chosen before the animation is switched on, so the first rise
    // already aims at 1.2 instead of 1.07.
    large->setLargePulse(true);
    large->setAnimationEnabled(true);
    step();
    step(60);
    EXPECT_NEAR(large->getScaleX(), 1.2f, 1e-5);
}

TEST_F(DefaultRezedoMenuItemTest, DisablingStopsThePulseUntilReenabledAndStopAnimationEndsItForGood) {
    DefaultRezedoMenuItem* item = makeItem(1.f, true);
    // One starting step and 30 frames put the pulse half a second into its rise, so the scale is
    // away from the base when the item is disabled.
    step(31);
    item->setEnabled(false);
    // No step lies between the call and these checks: disabling removes the action and restores
    // the scale at once.
    EXPECT_EQ(item->getActionByTag(DefaultRezedoMenuItem::PULSE_TAG), nullptr);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.f) << "back at the base scale, not left half grown";
    step(30);
    EXPECT_FLOAT_EQ(item->getScaleX(), 1.f);

    item->setEnabled(true);
    step(31);
    EXPECT_GT(item->getScaleX(), 1.f);

    // After StopAnimation none of the three usual ways to start the pulse may bring it back; each
    // is tried before the tag is looked up.
    item->StopAnimation();
    item->setEnabled(false);
    item->setEnabled(true);
    item->ResetAnimation();
    item->setAnimationEnabled(true);
    EXPECT_EQ(item->getActionByTag(DefaultRezedoMenuItem::PULSE_TAG), nullptr);
}

// The bounce goes to 1.1 times the base, then settles on the base. With r = scale when pressed /
// base, the times are 0.144 * r up and 1.25 / r down: r = 1.25 gives 0.18 s and 1 s. In that case
// the first leg shrinks, from 1.25 to 1.1.
TEST_F(DefaultRezedoMenuItemTest, ThePressBounceIsTimedFromTheScaleWhenPressed) {
    struct Case {
        float base, scaleWhenPressed, up, down;
    };
    const Case cases[] = {
        {1.f, 1.f, 0.144f, 1.25f},  // at rest
        {2.f, 2.f, 0.144f, 1.25f},  // the times follow the ratio, not the scale
        {1.f, 1.25f, 0.18f, 1.f},   // pressed while grown: a longer rise, a shorter fall
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "base " << c.base << ", pressed at " << c.scaleWhenPressed);
        DefaultRezedoMenuItem* item = makeItem(c.base, false);
        item->setScale(c.scaleWhenPressed);
        item->selected();
        step();  // first step, at the start
        // A single step of the given length lands exactly on the wanted time, where whole frames
        // would miss 0.072 s.
        step(1, c.up / 2.f);
        // Eased out at rate 2.7: half the time covers 0.5^(1 / 2.7) of the way.
        const float halfWay =
            c.scaleWhenPressed + (1.1f * c.base - c.scaleWhenPressed) * std::pow(0.5f, 1.f / 2.7f);
        EXPECT_NEAR(item->getScaleX(), halfWay, 1e-4);
        step(1, c.up / 2.f);
        EXPECT_NEAR(item->getScaleX(), 1.1f * c.base, 1e-5);
        // Stopping 0.01 s short shows that the fall takes its full time; the last 0.01 s then ends
        // it and the tagged action is gone.
        step(1, c.down - 0.01f);
        EXPECT_GT(item->getScaleX(), c.base + 1e-5f);
        step(1, 0.01f);
        EXPECT_NEAR(item->getScaleX(), c.base, 1e-5);
        EXPECT_EQ(item->getActionByTag(DefaultRezedoMenuItem::PRESS_TAG), nullptr);
    }
}

TEST_F(DefaultRezedoMenuItemTest, ActivationClicksUnlessTheClickSoundIsOff) {
    DefaultRezedoMenuItem* item = makeItem(1.f, false);
    item->activate();
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(activations, 1);
    item->setClickSound(false);
    item->activate();
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(activations, 2);
    // The sound goes back on first, so that the unchanged click count can come only from the item
    // being disabled.
    item->setClickSound(true);
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(clicks(), 1u);
    EXPECT_EQ(activations, 2) << "a disabled item does nothing";
}

// The label belongs at half the image size: (20, 10) for 40 x 20, then (15, 15) for 30 x 30. The
// same label node has to survive the change, and the base scale has to follow the new scale
// because the press bounce settles on the base.
TEST_F(DefaultRezedoMenuItemTest, ChangingTheImagesKeepsTheLabelOnTopAtTheNewCentre) {
    eng::SpriteFrame* small = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 40, 20));
    eng::SpriteFrame* big = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 30, 30));
    DefaultRezedoMenuItem* item = DefaultRezedoMenuItem::menuWithFileImageFramesWithText(
        small, small, 1.f, 1.f, nullptr, false, "7", "fonts/none.ttf", 20.f);
    ASSERT_NE(item, nullptr);
    eng::Node* label = item->getChildByTag(DefaultRezedoMenuItem::LABEL_TAG);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), eng::Vec2(20, 10));
    item->changeImageFramesAndText(big, big, 2.f, 3.f, false, "8");
    EXPECT_EQ(label->getPosition(), eng::Vec2(15, 15));
    EXPECT_EQ(item->getScaleY(), 3.f);
    EXPECT_EQ(item->getBaseScaleY(), 3.f);
    EXPECT_EQ(item->getChildByTag(DefaultRezedoMenuItem::LABEL_TAG), label);
}

TEST_F(DefaultRezedoMenuItemTest, TheClassicButtonClicksOnReleaseThroughTheEngine) {
    std::filesystem::create_directories(tempDir() + "/sounds_ogg");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before the button looks for it. The folder must exist first, since a stream does not create
    // one.
    std::ofstream(tempDir() + "/sounds_ogg/next_b.ogg", std::ios::binary) << "OggS and the rest of a stream";
    eng::FileUtils::getInstance()->addSearchPath(tempDir());
    const auto* audio = dynamic_cast<eng::SilentBackend*>(eng::AudioEngine::getInstance()->getBackend());
    ASSERT_NE(audio, nullptr);
    int pressed = 0;
    classic::DefaultRezedoMenuItem* item = classic::DefaultRezedoMenuItem::menuWithSprites(
        image(), image(), 1.f, 1.f, [&](eng::Ref*) { ++pressed; });
    ASSERT_NE(item, nullptr);
    scene->addChild(eng::Menu::create({item}));
    // A press and release without activation already gives the one click; the callback runs only
    // with activate.
    item->selected();
    item->unselected();
    ASSERT_EQ(audio->getVoices().size(), 1u);
    EXPECT_NE(audio->getVoices()[0].key.find("next_b.ogg"), std::string::npos);
    item->activate();
    EXPECT_EQ(pressed, 1);
    EXPECT_EQ(audio->getVoices().size(), 1u) << "activation adds no second click";
    EXPECT_EQ(clicks(), 0u) << "not through the host's sound player";
    EXPECT_EQ(item->getActionByTag(DefaultRezedoMenuItem::PULSE_TAG), nullptr);
}

}  // namespace
