/*
 * Checks the helpers that collect numbered sprite frames and play them as an idle animation or a
 * trail, and the pulse on a sprite. The fixture caches a few frames with a gap in their numbers
 * and collects logged errors, so a refused pattern can be told from a list that is merely empty.
 * The animations run on a scene and are stepped frame by frame, with one extra step at the start.
 */
#include "app/GenericAnimations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/MoveTo.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "support/EngineTest.h"

namespace {

class GenericAnimationsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sink writes into this fixture, so TearDown has to remove it before the object goes.
        // Lines below the error level are not collected.
        eng::Log::setSink([this](eng::LogLevel level, const std::string&, const std::string& text) {
            if (level >= eng::LogLevel::Error)
                errors.push_back(text);
        });
        texture = eng::Texture2D::create(8, 8, {}, "frames");
        // Number 6 is left out on purpose: a list from 3 must stop at 5 although 7 exists.
        for (const char* name : {"fire_3.png", "fire_4.png", "fire_5.png", "fire_7.png"}) addFrame(name);
    }
    void TearDown() override {
        eng::Log::setSink({});
        EngineTest::TearDown();
    }
    void addFrame(const std::string& name) {
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::create(texture, eng::Rect(0, 0, 8, 8)), name);
    }
    static eng::SpriteFrame* frame(const std::string& name) {
        return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
    }

    GenericAnimations* animations = GenericAnimations::getInstance();
    eng::Texture2D* texture = nullptr;
    std::vector<std::string> errors;
};

TEST_F(GenericAnimationsTest, FrameListsRunFromTheStartToTheFirstMissingName) {
    // Compared by pointer: the list holds the cached frames themselves, in rising order.
    EXPECT_EQ(
        animations->InitAnimation("fire_%d.png", 3),
        (std::vector<eng::SpriteFrame*>{frame("fire_3.png"), frame("fire_4.png"), frame("fire_5.png")}));
    // Starting at the gap is no error, just an empty list.
    EXPECT_TRUE(animations->InitAnimation("fire_%d.png", 6).empty());
    EXPECT_TRUE(errors.empty());

    // Patterns that would read more than the one number are refused, as is a negative start.
    for (const char* pattern : {"fire_%s.png", "fire_%d_%d.png", "fire.png", "fire_%d%n.png"}) {
        errors.clear();
        EXPECT_TRUE(animations->InitAnimation(pattern, 3).empty()) << pattern;
        EXPECT_EQ(errors.size(), 1u) << pattern;
    }
    errors.clear();
    EXPECT_TRUE(animations->InitAnimation("fire_%d.png", -1).empty());
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(animations->InitAnimation("fire_%%_%d.png", 0).size(), 0u) << "%% is allowed";
}

TEST_F(GenericAnimationsTest, ACountedIdleAnimationRemovesItsSpriteWhenDone) {
    eng::Scene* scene = runScene();
    const std::vector<eng::SpriteFrame*> frames = animations->InitAnimation("fire_%d.png", 3);
    eng::Sprite* sprite = eng::Sprite::create();
    // 3 frames of 0.1 s, twice: 0.6 s.
    animations->PlayIdleAnimation(frames, eng::Vec2(5, 6), sprite, 2.f, 0.1f, scene, false, 2, 7);
    EXPECT_EQ(sprite->getParent(), scene);
    EXPECT_EQ(sprite->getLocalZOrder(), 7);
    EXPECT_EQ(sprite->getScale(), 2.f);
    step();
    step(35);
    EXPECT_EQ(sprite->getParent(), scene);
    EXPECT_EQ(sprite->getSpriteFrame(), frame("fire_5.png"));
    step(1);
    // The sprite may be freed once the scene drops it, so the children are counted instead of
    // asking the sprite.
    EXPECT_EQ(scene->getChildrenCount(), 1u) << "only the camera is left";
}

TEST_F(GenericAnimationsTest, ATrailFollowsItsMoverAndLeavesWithTheEndStep) {
    eng::Scene* scene = runScene();
    eng::Node* mover = eng::Node::create();
    scene->addChild(mover);
    eng::Sprite* trail = eng::Sprite::create();
    const eng::RefPtr<eng::Sprite> keep(trail);  // to look at it after it left
    int ended = 0;
    animations->PlayTrailAnimation(animations->InitAnimation("fire_%d.png", 3), mover, trail, 1.5f, 0.5f,
                                   nullptr, eng::MoveTo::create(0.5f, eng::Vec2(100, 0)), 0.05f, 3,
                                   [&] { ++ended; });
    // The call does not name the scene; the trail ends up in the one that holds the mover.
    EXPECT_EQ(trail->getParent(), scene);
    EXPECT_EQ(trail->getScaleX(), 1.5f);
    step();
    step(15);
    // The mover covers 100 units in 30 frames, so one frame is 3.33 units; the factor 1.01 allows
    // for rounding.
    EXPECT_NEAR(trail->getPositionX(), mover->getPositionX(), 100.f / 30.f * 1.01f)
        << "a frame behind at most";
    EXPECT_GT(trail->getPositionX(), 0.f);
    step(15);
    // The move's 0.5 s are over after 30 frames: the end callback has run once and the trail has
    // left the scene.
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(trail->getParent(), nullptr);
}

TEST_F(GenericAnimationsTest, APulseGrowsToItsPeakAndSettlesOnItsBase) {
    eng::Scene* scene = runScene();
    eng::Node* reference = eng::Node::create();
    reference->setPosition(eng::Vec2(30, 40));
    eng::Sprite* sprite = eng::Sprite::create();
    sprite->setVisible(false);
    scene->addChild(sprite);
    animations->PulseAnimation(sprite, reference, 2.f, 0.5f, 1.5f);
    // Before the first step the position is already taken from the reference, but the scale is
    // still 1 and the sprite still hidden.
    EXPECT_EQ(sprite->getScale(), 1.f);
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(30, 40));
    step();
    EXPECT_TRUE(sprite->isVisible());
    // The peak is base times factor, 2 * 1.5 = 3, reached after 12 frames; the fall back to 2
    // takes just 3 more.
    step(12);
    EXPECT_NEAR(sprite->getScale(), 3.f, 1e-4);
    step(3);
    EXPECT_NEAR(sprite->getScale(), 2.f, 1e-4);
}

}  // namespace
