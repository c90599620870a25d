/*
 * Checks the easing wrappers around interval actions by looking at where a wrapped move puts a
 * node. A table gives one hand-computed point per case; the test first drives the action directly
 * through startWithTarget and update, then lets the engine's steps run a second one to its end. A
 * further test covers values that overshoot the range of the target property, unusable parameters
 * and a null inner action.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/Ease.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "platform/engine/actions/ActionFixture.h"

namespace {

using namespace eng;

class EaseTest : public ActionFixture {};

TEST_F(EaseTest, EachCurveEndsExactlyAndPassesItsKnownPoint) {
    struct Case {
        const char* name;
        std::function<ActionInterval*(ActionInterval*)> wrap;
        float t;
        float expected;  // worked out by hand from the curve's formula
    };
    // The in-out curves are sampled away from 0.5, where their two halves meet at 0.5 and a wrong
    // shape would go unnoticed. EaseInOut with rate 2 gives 0.5 * 0.5^2 = 0.125 at 0.25 and 1 -
    // 0.125 = 0.875 at 0.75. Other rows are related too: EaseBounceIn is 1 - 0.765625 = 0.234375,
    // and EaseBounceInOut at 0.25 is half of that.
    const std::vector<Case> cases = {
        {"EaseIn rate 2", [](ActionInterval* a) { return EaseIn::create(a, 2.f); }, 0.5f, 0.25f},
        {"EaseIn rate 3", [](ActionInterval* a) { return EaseIn::create(a, 3.f); }, 0.5f, 0.125f},
        {"EaseOut rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 0.5f, 0.70710678f},
        {"EaseInOut rate 2", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 0.25f, 0.125f},
        {"EaseInOut rate 2, late", [](ActionInterval* a) { return EaseInOut::create(a, 2.f); }, 0.75f,
         0.875f},
        {"EaseSineIn", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.5f, 0.29289322f},
        {"EaseSineOut", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, 0.70710678f},
        {"EaseSineInOut", [](ActionInterval* a) { return EaseSineInOut::create(a); }, 0.25f, 0.14644661f},
        {"EaseBackIn", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.5f, -0.0876975f},
        {"EaseBackOut", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.5f, 1.0876975f},
        {"EaseBackInOut", [](ActionInterval* a) { return EaseBackInOut::create(a); }, 0.25f, -0.0996818f},
        {"EaseExponentialIn", [](ActionInterval* a) { return EaseExponentialIn::create(a); }, 0.5f, 0.03125f},
        {"EaseExponentialOut", [](ActionInterval* a) { return EaseExponentialOut::create(a); }, 0.5f,
         0.96875f},
        {"EaseExponentialInOut", [](ActionInterval* a) { return EaseExponentialInOut::create(a); }, 0.25f,
         0.015625f},
        {"EaseElasticIn", [](ActionInterval* a) { return EaseElasticIn::create(a); }, 0.5f, -0.015625f},
        {"EaseElasticOut", [](ActionInterval* a) { return EaseElasticOut::create(a); }, 0.5f, 1.015625f},
        {"EaseElasticInOut", [](ActionInterval* a) { return EaseElasticInOut::create(a); }, 0.25f,
         -0.0078125f},
        {"EaseBounceIn", [](ActionInterval* a) { return EaseBounceIn::create(a); }, 0.5f, 0.234375f},
        {"EaseBounceOut", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f, 0.765625f},
        {"EaseBounceInOut", [](ActionInterval* a) { return EaseBounceInOut::create(a); }, 0.25f, 0.1171875f},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Driven by hand: the point on the curve, and both ends exactly.
        freshNode();
        // The node starts at x = 10 and the move adds 100, so a curve value v means x = 10 + 100 *
        // v. For EaseBackIn at 0.5 that is 10 - 8.76975 = 1.23025, left of the start.
        ActionInterval* ease = test.wrap(MoveBy::create(1.f, {100, 0}));
        ease->startWithTarget(node);
        ease->update(test.t);
        EXPECT_NEAR(node->getPositionX(), 10.f + 100.f * test.expected, 1e-3);
        // Going back to 0 after a point in the middle shows that the position follows from the
        // given time alone and does not build up from call to call. The ends are compared without
        // tolerance, because a rounding error there would leave a finished move beside its goal.
        ease->update(0.f);
        EXPECT_EQ(node->getPositionX(), 10.f);
        ease->update(1.f);
        EXPECT_EQ(node->getPositionX(), 110.f);

        // Run by the frames: the inner action's duration and its exact end.
        freshNode();
        // Half a second is 30 steps of 1/60 s: wrapping must not change the duration.
        EXPECT_EQ(stepsPastFirst(test.wrap(MoveBy::create(0.5f, {100, 0}))), 30);
        EXPECT_EQ(node->getPosition(), Vec2(110, 20));
    }
}

TEST_F(EaseTest, OvershootingCurvesHoldOpacityInRangeAndBadRatesFallBack) {
    ActionInterval* fade = EaseBackOut::create(FadeTo::create(1.f, 0));
    fade->startWithTarget(node);
    // EaseBackOut gives about 1.0877 here, so a fade from 255 to 0 would come out near -22 and has
    // to be held at 0.
    fade->update(0.5f);  // the curve is past 1 here: the fade would go below 0
    EXPECT_EQ(node->getOpacity(), 0);

    // A rate of 0 is replaced by 2 and a period of -1 by 0.3, so the ease is still created and
    // usable. A null inner action, in contrast, yields null.
    EXPECT_EQ(EaseIn::create(MoveBy::create(1.f, {1, 0}), 0.f)->getParam(), 2.f);
    EXPECT_EQ(EaseElasticOut::create(MoveBy::create(1.f, {1, 0}), -1.f)->getParam(), 0.3f);
    EXPECT_EQ(EaseSineIn::create(nullptr), nullptr);
}

}  // namespace
