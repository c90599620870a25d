/*
 * Checks that a cloned action runs independently and that a reversed one undoes the forward run
 * step by step. The tests start actions on fixture nodes, advance the scene by frames and compare
 * looks, positions or a call log with worked-out values. An action's first step falls at elapsed
 * 0, so n frames of running take n + 1 steps. reverse() may return null, and the last test pins
 * down when.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/actions/BezierBy.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/actions/ToggleVisibility.h"
#include "platform/engine/actions/ActionFixture.h"

namespace {

using namespace eng;

class ActionCloneReverseTest : public ActionFixture {};

// Floats may differ by just under 0.001, since the two directions reach the same point through
// different roundings. Opacity, colour and the flags must match exactly.
bool nearlyEqual(const Look& a, const Look& b) {
    auto near = [](float x, float y) { return std::fabs(x - y) < 1e-3f; };
    return near(a.position.x, b.position.x) && near(a.position.y, b.position.y) &&
           near(a.scale.x, b.scale.x) && near(a.scale.y, b.scale.y) && near(a.rotation, b.rotation) &&
           a.opacity == b.opacity && a.color == b.color && a.visible == b.visible && a.inScene == b.inScene;
}

TEST_F(ActionCloneReverseTest, ACloneIsFreshAndSharesNoState) {
    int calls = 0;
    Sequence* original = Sequence::create(
        {MoveBy::create(0.5f, {30, 0}), CallFunc::create([&] { ++calls; }), RotateBy::create(0.25f, 90.f)});
    node->runAction(original);
    // The original is 19 frames into its 30-frame move when cloned, so a copied elapsed time or
    // start position would show up below.
    step(20);

    Node* other = Node::create();
    scene->addChild(other);
    Sequence* copy = original->clone();
    EXPECT_NE(copy, original);
    EXPECT_EQ(copy->getDuration(), original->getDuration());
    // The copy needs its whole 0.75 s, 45 frames, after its own first step. The same 46 steps also
    // finish the original, which had 26 left.
    EXPECT_EQ(stepsPastFirst(copy, other), 45);
    EXPECT_EQ(other->getPosition(), Vec2(30, 0));
    EXPECT_EQ(other->getRotation(), 90.f);
    EXPECT_EQ(lookOf(*node), (Look{.position = {40, 20}, .rotation = 120}));
    // Both closures refer to the same counter, so original and copy add one each.
    EXPECT_EQ(calls, 2);

    EXPECT_NE(dynamic_cast<EaseSineOut*>(EaseSineOut::create(MoveBy::create(1.f, {1, 1}))->clone()), nullptr);
    auto* rated = EaseIn::create(MoveBy::create(1.f, {1, 1}), 3.f)->clone();
    EXPECT_EQ(rated->getParam(), 3.f);
}

TEST_F(ActionCloneReverseTest, TheReverseRetracesTheActionBackwards) {
    struct Case {
        const char* name;
        // Called after freshNode, so the TargetedAction case, which reads node through this, gets
        // the current one.
        std::function<FiniteTimeAction*()> make;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"MoveBy", [] { return MoveBy::create(0.5f, {30, -12}); }},
        {"BezierBy", [] { return BezierBy::create(0.5f, {{0, 40}, {20, 40}, {16, 8}}); }},
        {"ScaleBy", [] { return ScaleBy::create(0.25f, 2.f, 0.5f); }},
        {"RotateBy", [] { return RotateBy::create(0.25f, -200.f); }},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }},
        {"Sequence",
         [] { return Sequence::create({MoveBy::create(0.25f, {8, 0}), RotateBy::create(0.25f, 90.f)}); }},
        {"Spawn", [] { return Spawn::create({MoveBy::create(0.5f, {8, 4}), ScaleBy::create(0.25f, 4.f)}); }},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.1f, {2, 0}), 3); }},
        {"ease", [] { return EaseSineIn::create(MoveBy::create(0.5f, {0, 50})); }},
        {"TargetedAction", [this] { return TargetedAction::create(node, RotateBy::create(0.25f, 45.f)); }},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        freshNode();
        FiniteTimeAction* action = test.make();
        FiniteTimeAction* back = action->reverse();
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->getDuration(), action->getDuration());
        // Rounded because a float duration such as 3 * 0.1 s may fall just short of 18 frames,
        // which a plain cast would cut to 17.
        const int n = static_cast<int>(std::lround(action->getDuration() * 60.f));
        node->runAction(Sequence::create({action, back}));
        std::vector<Look> looks;  // after each step; the reverse starts at looks[n]
        for (int i = 0; i <= 2 * n; ++i) {
            step();
            looks.push_back(lookOf(*node));
        }
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        for (int i = 0; i <= n; ++i) {
            // looks[n] is the turning point that both halves share: with n = 30 and i = 10,
            // looks[40] must match looks[20]. ToggleVisibility has n = 0 and compares one look
            // with itself, so the check after the loop is what tests it.
            EXPECT_TRUE(nearlyEqual(looks[n + i], looks[n - i]))
                << i << " steps into the reverse: " << looks[n + i] << " against " << looks[n - i];
        }
        EXPECT_TRUE(nearlyEqual(looks.back(), Look{})) << looks.back();
    }
}

TEST_F(ActionCloneReverseTest, ReversedSequenceRunsReversedChildrenInReverseOrder) {
    std::vector<std::string> log;
    Sequence* forward =
        Sequence::create({CallFunc::create([&] { log.push_back("a"); }), MoveBy::create(0.25f, {12, 0}),
                          CallFunc::create([&] { log.push_back("b"); }), RotateBy::create(0.25f, 90.f)});
    node->runAction(forward->reverse());
    step();
    EXPECT_TRUE(log.empty());
    step(15);
    // The rotation went first, from 30 to 30 - 90 = -60, and b ran in the step that ended it. The
    // reversed move still stands at its start, 10.
    EXPECT_EQ(node->getRotation(), -60.f);
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(log, std::vector<std::string>{"b"});
    step(15);
    EXPECT_EQ(node->getPositionX(), -2.f);
    EXPECT_EQ(log, (std::vector<std::string>{"b", "a"}));
}

TEST_F(ActionCloneReverseTest, ReversedSpawnDelaysItsShorterChildrenToEndTogether) {
    Spawn* forward = Spawn::create({MoveBy::create(1.f, {60, 0}), RotateBy::create(0.5f, 90.f)});
    node->runAction(forward->reverse());
    // The 0.5 s rotation waits out the first 30 frames to end together with the 1 s move, which is
    // halfway at 10 - 30 = -20.
    step(31);
    EXPECT_EQ(node->getRotation(), 30.f);
    EXPECT_NEAR(node->getPositionX(), -20.f, 1e-3);
    step(15);
    EXPECT_NEAR(node->getRotation(), -15.f, 1e-3);
    step(15);
    EXPECT_EQ(node->getRotation(), -60.f);
    EXPECT_EQ(node->getPositionX(), -50.f);
}

TEST_F(ActionCloneReverseTest, ReverseTypesAndKindsWithoutOne) {
    EXPECT_NE(dynamic_cast<FadeOut*>(FadeIn::create(1.f)->reverse()), nullptr);
    EXPECT_NE(dynamic_cast<FadeIn*>(FadeOut::create(1.f)->reverse()), nullptr);
    auto* easeOut = dynamic_cast<EaseOut*>(EaseIn::create(MoveBy::create(1.f, {1, 0}), 3.f)->reverse());
    ASSERT_NE(easeOut, nullptr);
    EXPECT_EQ(easeOut->getParam(), 3.f);
    EXPECT_NE(dynamic_cast<EaseBounceInOut*>(EaseBounceInOut::create(MoveBy::create(1.f, {1, 0}))->reverse()),
              nullptr);

    // A move to an absolute point does not know where it will start, and a scale by 0 cannot be
    // divided back. One such child makes the whole sequence or ease irreversible.
    EXPECT_EQ(MoveTo::create(1.f, {1, 1})->reverse(), nullptr);
    EXPECT_EQ(ScaleBy::create(1.f, 0.f)->reverse(), nullptr);
    EXPECT_EQ(Sequence::create({MoveBy::create(1.f, {1, 0}), MoveTo::create(1.f, {0, 0})})->reverse(),
              nullptr);
    EXPECT_EQ(EaseSineIn::create(MoveTo::create(1.f, {1, 1}))->reverse(), nullptr);
}

}  // namespace
