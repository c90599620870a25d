/*
 * Checks the easing curves that armature key frames select by number. The first test sweeps the
 * codes for their common rule, 0 at the start and 1 at the end; the second compares chosen codes
 * with values from their formulas and looks at overshoot. The calls are pure computations, so
 * order does not matter.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/armature/TweenEasing.h"

namespace {

using eng::TweenEasing;

TEST(TweenEasingTest, EveryCurveRunsFromZeroToOne) {
    // The range goes two codes beyond either end, so unknown codes have to keep the same rule.
    for (int code = -2; code <= TweenEasing::LAST_CODE + 2; ++code) {
        EXPECT_FLOAT_EQ(TweenEasing::apply(code, 0.f), 0.f) << code;
        EXPECT_FLOAT_EQ(TweenEasing::apply(code, 1.f), 1.f) << code;
        EXPECT_FLOAT_EQ(TweenEasing::apply(code, -0.5f), 0.f) << code << ": progress is held to 0..1";
        EXPECT_FLOAT_EQ(TweenEasing::apply(code, 1.5f), 1.f) << code;
    }
}

TEST(TweenEasingTest, TheCodesTheGameUsesHaveTheirShapes) {
    struct Case {
        int code;
        float t;
        float expected;
    };
    // For example, code 8 at 0.5 gives 1 - 0.5^3 = 0.875.
    const Case cases[] = {
        {0, 0.3f, 0.3f},                                          // linear
        {5, 0.5f, 0.75f},                                         // quadratic out
        {7, 0.5f, 0.125f},                                        // cubic in
        {8, 0.5f, 0.875f},                                        // cubic out
        {19, 0.5f, 1.f - std::sqrt(0.75f)},                       // circular in
        {3, 0.25f, (1.f - std::cos(0.25f * 3.14159265f)) / 2.f},  // sine in-out
        {99, 0.4f, 0.4f},                                         // unknown: linear
        {-1, 0.4f, 0.4f},
    };
    for (const Case& c : cases) EXPECT_NEAR(TweenEasing::apply(c.code, c.t), c.expected, 1e-5f) << c.code;

    // Back out (26) overshoots before settling; bounce out (29) never leaves 0..1.
    float highest = 0.f;
    // Adding 0.01 gathers rounding error, so t may not hit 1 exactly; the ends are checked above.
    for (float t = 0.f; t <= 1.f; t += 0.01f) {
        highest = std::max(highest, TweenEasing::apply(26, t));
        EXPECT_GE(TweenEasing::apply(29, t), 0.f);
        EXPECT_LE(TweenEasing::apply(29, t), 1.f + 1e-6f);
    }
    EXPECT_GT(highest, 1.05f);
    EXPECT_TRUE(TweenEasing::isKnown(26));
    EXPECT_FALSE(TweenEasing::isKnown(31));
}

}  // namespace
