/*
 * Plays movements on a two-bone puppet and checks where its bones sit, how they look and on which
 * frame events arrive. SetUp fills a new ArmatureDataManager with the skeleton, texture boxes and
 * movements, which has to happen before Armature::create looks them up by name. addPuppet places
 * the puppet in a running scene with a handler that appends to events_, and run() advances frame_
 * together with the engine. Bone positions are read in world coordinates, so the expected numbers
 * include the puppet's own place at (100, 100).
 */
#include <gtest/gtest.h>

#include <cmath>

#include <string>
#include <utility>
#include <vector>

#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "support/EngineTest.h"

namespace {

using eng::Armature;
using eng::ArmatureAnimation;
using eng::MovementEventType;
using eng::Vec2;

::testing::AssertionResult isNear(const Vec2& actual, float x, float y) {
    // Rotations and interpolation leave small rounding errors, so a thousandth of a unit on either
    // axis is accepted.
    if (std::fabs(actual.x - x) <= 1e-3f && std::fabs(actual.y - y) <= 1e-3f)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ") is not (" << x << ", " << y << ")";
}

// A keyframe of the arm: offset x, with a tween code.
eng::FrameData armAt(int frame, float x, int tween = 0) {
    eng::FrameData f;
    f.frameIndex = frame;
    f.tween = tween;
    f.pose.x = x;
    return f;
}

// By default a movement plays once at normal speed. The bones are taken by value and moved in, so
// callers can pass a braced list.
eng::MovementData movement(const std::string& name, int frameCount, std::vector<eng::MovementBoneData> bones,
                           bool loop = false, float speed = 1.f) {
    eng::MovementData m;
    m.name = name;
    m.frameCount = frameCount;
    m.loop = loop;
    m.speed = speed;
    m.bones = std::move(bones);
    return m;
}

// "puppet": a body (40 x 60, pivot at its bottom middle) at the origin and an arm (20 x 10, pivot
// at its left middle) at (10, 30) on the body, registered from code.
class ArmatureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Drops what earlier tests registered; the armature data lives in one shared instance.
        eng::ArmatureDataManager::destroyInstance();
        auto* manager = eng::ArmatureDataManager::getInstance();

        eng::ArmatureData skeleton;
        skeleton.name = "puppet";
        // The values are in member order: name, parent, z, position, skewX, skewY, scaleX, scaleY,
        // display. The arm's position is relative to the body, not to the puppet.
        skeleton.bones.push_back({"body", "", 0, Vec2(0, 0), 0.f, 0.f, 1.f, 1.f, "body.png"});
        skeleton.bones.push_back({"arm", "body", 1, Vec2(10, 30), 0.f, 0.f, 1.f, 1.f, "arm.png"});
        manager->addArmatureData(skeleton);
        // This entry is named without the extension although the bone displays "body.png". The
        // content size expected later includes the 40 x 60 box, so the lookup has to match the
        // two.
        manager->addTextureData({"body", 40, 60, Vec2(0.5f, 0.f)});
        manager->addTextureData({"arm.png", 20, 10, Vec2(0.f, 0.5f)});

        eng::FrameData turned;
        turned.pose.skewX = 90.f;
        turned.pose.skewY = -90.f;
        // A key frame at 10 that is both transparent and hidden. Alpha is blended on the way
        // there, whereas the display index takes effect when the frame is reached.
        eng::FrameData faded = armAt(10, 0);
        faded.pose.alpha = 0;
        faded.pose.displayIndex = -1;

        eng::AnimationData animation;
        animation.name = "puppet";
        // In wave the arm moves 100 units in 20 frames, 5 per frame, which most position checks
        // build on. The tween code in eased sits on the first key frame, since a code shapes the
        // stretch from its own frame to the next. spin moves no bone and serves the event tests;
        // slow has no bones either and is there for its speed of 0.5.
        animation.movements = {
            movement("wave", 20, {{"arm", {armAt(20, 100), armAt(0, 0)}}}),  // out of order on purpose
            movement("eased", 20, {{"arm", {armAt(0, 0, 8), armAt(20, 100)}}}),
            movement("spin", 10, {}, true),
            movement("slow", 20, {}, false, 0.5f),
            movement("turn", 10, {{"body", {turned}}}),
            movement("fade", 20, {{"arm", {armAt(0, 0), faded}}}),
        };
        manager->addAnimationData(animation);
    }
    void TearDown() override {
        eng::ArmatureDataManager::destroyInstance();
        EngineTest::TearDown();
    }

    // A puppet at (100, 100) in the running scene, recording its movement events by frame.
    Armature* addPuppet() {
        scene_ = runScene();
        Armature* puppet = Armature::create("puppet");
        puppet->setPosition(100.f, 100.f);
        scene_->addChild(puppet);
        // The handler captures the fixture and stamps the current frame_ on each event, so tests
        // that compare frames have to step through run().
        puppet->getAnimation()->setMovementEventCallFunc(
            [this](Armature*, MovementEventType type, const std::string& id) {
                events_.push_back({frame_, type, id});
            });
        return puppet;
    }
    // Steps frame by frame so events carry the frame they came in (1 = the first step after play).
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // Counted up before the step, because the handler runs inside step() and must already
            // see the new number.
            ++frame_;
            step();
        }
    }
    static Vec2 boneOrigin(const Armature* armature, const std::string& bone) {
        // A zero offset from the anchor point is the bone's pivot, so this gives the pivot's place
        // in the world after the transforms of its parents.
        return armature->getBone(bone)->convertToWorldSpaceAR(Vec2());
    }

    struct Event {
        int frame;
        MovementEventType type;
        std::string id;
        // Lets a whole recorded list be compared with an expected one in a single check.
        bool operator==(const Event&) const = default;
    };
    eng::Scene* scene_ = nullptr;
    std::vector<Event> events_;
    int frame_ = 0;
};

TEST_F(ArmatureTest, BonesAreChildSpritesPlacedFromTheSetupPose) {
    Armature* puppet = addPuppet();
    ASSERT_NE(puppet, nullptr);
    EXPECT_EQ(puppet->getChildrenCount(), 2u);
    EXPECT_EQ(puppet->getChildByName("arm"), puppet->getBone("arm"));
    EXPECT_EQ(puppet->getBone("arm")->getLocalZOrder(), 1);
    EXPECT_EQ(puppet->getBone("leg"), nullptr);

    // Body box (-20, 0)-(20, 60) and arm box (10, 25)-(30, 35): the origin sits at (20, 0) of 50 x 60.
    EXPECT_EQ(puppet->getContentSize(), eng::Size(50, 60));
    // The origin lies 20 units from the left edge of a box 50 wide: 20 / 50 = 0.4.
    EXPECT_TRUE(isNear(puppet->getAnchorPoint(), 0.4f, 0.f));
    EXPECT_TRUE(isNear(boneOrigin(puppet, "body"), 100.f, 100.f));
    // The puppet at (100, 100) plus the arm's setup offset (10, 30).
    EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 110.f, 130.f));

    // Mirroring the puppet turns the arm's offset of +10 into -10, so x becomes 100 - 10 = 90.
    puppet->setScaleX(-1.f);
    EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 90.f, 130.f));
}

TEST_F(ArmatureTest, KeyFramesInterpolateOnTheirCurves) {
    struct Case {
        const char* movement;
        int frames;
        float armX;
    };
    // armX is the distance from the setup pose. For eased, half the time gives 1 - 0.5^3 = 0.875,
    // hence 87.5 of the 100 units.
    const Case cases[] = {
        {"wave", 10, 50.f},  // linear, half way
        {"wave", 5, 25.f},
        {"eased", 10, 87.5f},  // cubic out at one half
        {"wave", 40, 100.f},   // held on the last key frame after completing
    };
    Armature* puppet = addPuppet();
    for (const Case& c : cases) {
        // The cases share one puppet, so each play has to bring the arm back from wherever the
        // last case left it. That happens inside play, before any step.
        puppet->getAnimation()->play(c.movement);
        EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 110.f, 130.f)) << "play shows frame 0 at once";
        run(c.frames);
        EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 110.f + c.armX, 130.f))
            << c.movement << " after " << c.frames;
    }
}

TEST_F(ArmatureTest, ChildBonesFollowTheirParentAndPosesSetLooks) {
    Armature* puppet = addPuppet();
    // No step is run here: play itself applies frame 0, and the turned body carries the arm along.
    puppet->getAnimation()->play("turn");
    // skewX 90 / skewY -90 turns the body a quarter clockwise; the arm's (10, 30) goes to (30, -10).
    EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 130.f, 90.f));

    puppet->getAnimation()->play("fade");
    run(5);
    eng::Sprite* arm = puppet->getBone("arm");
    // Five of the ten frames to alpha 0 leave 127.5, which rounds to 128.
    EXPECT_EQ(arm->getOpacity(), 128);
    EXPECT_TRUE(arm->isVisible());
    puppet->setOpacity(128);
    // 128 * 128 / 255 is about 64. The bone's own opacity stays as the movement set it, which is
    // why the check below can still expect plain 0.
    EXPECT_EQ(arm->getDisplayedOpacity(), 64) << "the armature's opacity cascades to its bones";
    run(5);
    EXPECT_EQ(arm->getOpacity(), 0);
    EXPECT_FALSE(arm->isVisible()) << "display -1 hides the bone";
}

TEST_F(ArmatureTest, EventsComeInOrderOnTheirFrames) {
    Armature* puppet = addPuppet();
    ArmatureAnimation* animation = puppet->getAnimation();
    // The count of 3 takes precedence over the movement's endless loop. Passes end on frames 10,
    // 20 and 30, and the last one reports Complete instead of LoopComplete. The ten steps left
    // over would reveal stray events.
    animation->play("spin", ArmatureAnimation::MOVEMENT_DEFAULT, 3);  // 10 frames, three passes
    run(40);
    const std::vector<Event> expected = {{1, MovementEventType::Start, "spin"},
                                         {10, MovementEventType::LoopComplete, "spin"},
                                         {20, MovementEventType::LoopComplete, "spin"},
                                         {30, MovementEventType::Complete, "spin"}};
    EXPECT_EQ(events_, expected);
    EXPECT_FALSE(animation->isPlaying());
    // The name of the last movement stays available after it has ended.
    EXPECT_EQ(animation->getCurrentMovementID(), "spin");

    events_.clear();
    animation->play("spin");  // the movement's own loop: until stopped
    run(100);
    // One Start and ten LoopComplete events, as 100 frames hold ten passes of 10.
    EXPECT_EQ(events_.size(), 11u);
    EXPECT_EQ(events_.back().type, MovementEventType::LoopComplete);
    EXPECT_TRUE(animation->isPlaying());
    animation->stop();
    run(20);
    EXPECT_EQ(events_.size(), 11u) << "stop sends nothing";
    EXPECT_FALSE(animation->isPlaying());
}

TEST_F(ArmatureTest, ACompleteHandlerCanChainTheNextMovement) {
    Armature* puppet = addPuppet();
    ArmatureAnimation* animation = puppet->getAnimation();
    // This takes the place of the recording handler from addPuppet, so it has to record events
    // itself. It calls play from within the Complete event, which means the animation must cope
    // with a new movement being started while it is still reporting the old one.
    animation->setMovementEventCallFunc(
        [&](Armature* armature, MovementEventType type, const std::string& id) {
            events_.push_back({frame_, type, id});
            if (type == MovementEventType::Complete && id == "spin")
                armature->getAnimation()->play("wave");
        });
    // A count of 0 switches off the movement's own loop, so spin runs a single pass.
    animation->play("spin", ArmatureAnimation::MOVEMENT_DEFAULT, 0);
    run(31);
    // wave is started during frame 10, so its first step is frame 11 and its 20 frames end on
    // frame 30.
    const std::vector<Event> expected = {{1, MovementEventType::Start, "spin"},
                                         {10, MovementEventType::Complete, "spin"},
                                         {11, MovementEventType::Start, "wave"},
                                         {30, MovementEventType::Complete, "wave"}};
    EXPECT_EQ(events_, expected);
    EXPECT_EQ(animation->getCurrentMovementID(), "wave");
}

TEST_F(ArmatureTest, SpeedScaleAndMovementSpeedSetTheFrameRate) {
    struct Case {
        const char* movement;
        float scale;
        int completeFrame;
    };
    // The number of steps is frameCount / (movement speed * scale): wave at scale 2 takes 20 / 2 =
    // 10, and slow at scale 1 takes 20 / 0.5 = 40. The run of 60 steps covers the longest case.
    const Case cases[] = {
        {"wave", 1.f, 20}, {"wave", 2.f, 10}, {"wave", 0.5f, 40}, {"slow", 1.f, 40},  // its own speed is 0.5
    };
    Armature* puppet = addPuppet();
    for (const Case& c : cases) {
        events_.clear();
        // Counting starts anew for each case, so completeFrame is measured from its own play.
        frame_ = 0;
        puppet->getAnimation()->setSpeedScale(c.scale);
        EXPECT_FLOAT_EQ(puppet->getAnimation()->getSpeedScale(), c.scale);
        puppet->getAnimation()->play(c.movement);
        run(60);
        // Start and Complete, nothing else; the assertion also guards the access to events_[1].
        ASSERT_EQ(events_.size(), 2u) << c.movement << " x" << c.scale;
        EXPECT_EQ(events_[1], (Event{c.completeFrame, MovementEventType::Complete, c.movement})) << c.scale;
    }
}

TEST_F(ArmatureTest, ABlendEasesThePoseOnShowIntoTheFirstFrame) {
    Armature* puppet = addPuppet();
    puppet->getAnimation()->play("wave");
    run(20);  // the arm rests at +100
    // The second argument is the length of the blend in frames. Over 10 frames the arm goes evenly
    // from +100 to wave's first pose at 0, so it is at +50 after five. Without the blend, play
    // would put it at 110 at once.
    puppet->getAnimation()->play("wave", 10);
    EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 210.f, 130.f));
    run(5);
    EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 160.f, 130.f));
    run(5);
    EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 110.f, 130.f));
    // The movement starts counting after the blend: ten more frames at 5 units each give +50.
    run(10);
    EXPECT_TRUE(isNear(boneOrigin(puppet, "arm"), 160.f, 130.f)) << "then the frames play";
}

TEST_F(ArmatureTest, UnknownNamesAreRefused) {
    EXPECT_EQ(Armature::create("ghost"), nullptr);
    Armature* puppet = addPuppet();
    puppet->getAnimation()->play("wave");
    // A refused play must leave the running movement in place, so a misspelt name does not stop
    // the animation.
    puppet->getAnimation()->play("moonwalk");
    EXPECT_EQ(puppet->getAnimation()->getCurrentMovementID(), "wave")
        << "an unknown movement changes nothing";

    eng::ArmatureData bare;
    bare.name = "bare";
    // This bone names a parent that does not exist and displays nothing. Creation must still
    // succeed, and with no image to measure the size stays zero.
    bare.bones.push_back({"only", "missing", 0, Vec2(), 0.f, 0.f, 1.f, 1.f, ""});
    eng::ArmatureDataManager::getInstance()->addArmatureData(bare);
    Armature* still = Armature::create("bare");
    ASSERT_NE(still, nullptr) << "a skeleton without movements still shows";
    EXPECT_EQ(still->getContentSize(), eng::Size());
    // Nothing is registered under "bare" as an animation, so even a name known to the puppet
    // starts nothing here.
    still->getAnimation()->play("wave");
    EXPECT_FALSE(still->getAnimation()->isPlaying());
}

}  // namespace
