/*
 * Runs actions on scene nodes frame by frame and checks when they end, what values they leave and
 * in which order their children and callbacks run. The first test takes a table of kinds through
 * stepsPastFirst and lookOf; the others step by hand to look inside sequences, repeats, tags,
 * callbacks and progress. The expected numbers build on a first step at elapsed 0 and 60 frames to
 * the second, so a 0.5 s action ends on step 31. Midway values get a tolerance, while most end
 * values must match exactly.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/BezierBy.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/CallFuncND.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/ProgressFromTo.h"
#include "engine/actions/ProgressTarget.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TintTo.h"
#include "engine/actions/ToggleVisibility.h"
#include "engine/base/Log.h"
#include "platform/engine/actions/ActionFixture.h"

namespace {

using namespace eng;

class ActionKindsTest : public ActionFixture {};

TEST_F(ActionKindsTest, EachKindEndsOnItsFrameWithExactEndValues) {
    struct Case {
        const char* name;
        // A factory rather than a finished action, so each case builds its action just before
        // running it on its own fresh node.
        std::function<Action*()> make;
        // Duration times 60, so 0.25 s gives 15. Actions without a duration finish in the first
        // step itself and give 0.
        int steps;  // past the first
        // The cases name just the fields that change; the rest keep the default Look. {15, 15} for
        // MoveBy thus also demands that rotation stays 30 and opacity 200.
        Look end;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"MoveTo", [] { return MoveTo::create(0.5f, {0.3f, 0.7f}); }, 30, {.position = {0.3f, 0.7f}}},
        {"MoveBy", [] { return MoveBy::create(0.5f, {5, -5}); }, 30, {.position = {15, 15}}},
        {"BezierTo", [] { return BezierTo::create(0.5f, {{0, 100}, {50, 100}, {80, 0}}); }, 30,
         {.position = {80, 0}}},
        {"BezierBy", [] { return BezierBy::create(1.f, {{0, 50}, {30, 50}, {30, 0}}); }, 60,
         {.position = {40, 20}}},
        {"ScaleTo 0", [] { return ScaleTo::create(0.25f, 0.f); }, 15, {.scale = {0, 0}}},
        {"ScaleTo x y", [] { return ScaleTo::create(0.25f, 2.f, 3.f); }, 15, {.scale = {2, 3}}},
        {"ScaleBy x y", [] { return ScaleBy::create(0.25f, 3.f, 0.5f); }, 15, {.scale = {3, 0.5f}}},
        {"RotateTo goes straight", [] { return RotateTo::create(1.f, -90.f); }, 60, {.rotation = -90}},
        {"RotateBy more than a turn", [] { return RotateBy::create(0.5f, 405.f); }, 30, {.rotation = 435}},
        {"FadeIn", [] { return FadeIn::create(0.5f); }, 30, {.opacity = 255}},
        {"FadeOut", [] { return FadeOut::create(0.5f); }, 30, {.opacity = 0}},
        {"FadeTo", [] { return FadeTo::create(0.1f, 17); }, 6, {.opacity = 17}},
        {"TintTo", [] { return TintTo::create(0.5f, 0, 255, 7); }, 30, {.color = {0, 255, 7}}},
        {"DelayTime", [] { return DelayTime::create(0.5f); }, 30, {}},
        {"DelayTime 0", [] { return DelayTime::create(0.f); }, 0, {}},
        {"Hide", [] { return Hide::create(); }, 0, {.visible = false}},
        {"Hide then Show", [] { return Sequence::create({Hide::create(), Show::create()}); }, 0, {}},
        {"ToggleVisibility", [] { return ToggleVisibility::create(); }, 0, {.visible = false}},
        {"Place", [] { return Place::create({1, 2}); }, 0, {.position = {1, 2}}},
        {"RemoveSelf", [] { return RemoveSelf::create(); }, 0, {.inScene = false}},
        {"RemoveSelf without cleanup", [] { return RemoveSelf::create(false); }, 0, {.inScene = false}},
        {"Sequence of two moves",
         [] { return Sequence::create({MoveBy::create(0.5f, {10, 0}), MoveBy::create(0.5f, {0, 10})}); },
         60, {.position = {20, 30}}},
        {"nested Sequence, null entries skipped",
         [] {
             // The delay and the fade take 15 frames each. Place adds none, as it runs in the step
             // that ends the fade, and the null entries neither end the list nor cost a step.
             return Sequence::create({nullptr, DelayTime::create(0.25f),
                                      Sequence::create({FadeTo::create(0.25f, 0), nullptr}),
                                      Place::create({0, 0})});
         },
         30, {.position = {0, 0}, .opacity = 0}},
        {"Spawn lasts as long as the longest",
         [] {
             // The move ends after 15 frames and must hold (11, 21) while the rotation goes on to
             // 30 + 90 = 120 at frame 60. The zero-length fade must still apply its end value.
             return Spawn::create(
                 {MoveBy::create(0.25f, {1, 1}), RotateBy::create(1.f, 90.f), FadeOut::create(0.f)});
         },
         60, {.position = {11, 21}, .rotation = 120, .opacity = 0}},
        {"Repeat", [] { return Repeat::create(MoveBy::create(0.25f, {1, 0}), 4); }, 60,
         {.position = {14, 20}}},
        {"Repeat 0 times", [] { return Repeat::create(MoveBy::create(0.25f, {1, 0}), 0); }, 0, {}},
        {"eased MoveTo", [] { return EaseBackOut::create(MoveTo::create(0.5f, {40, 60})); }, 30,
         {.position = {40, 60}}},
        {"ProgressTo on a node that is not a progress target", [] { return ProgressTo::create(0.5f, 50.f); },
         30, {}},
    };
    // clang-format on
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        freshNode();
        EXPECT_EQ(stepsPastFirst(test.make()), test.steps);
        // Look compares floats with ==, so an action has to land on its end value itself, such as
        // 0.3f, and not on a sum of small steps close to it.
        EXPECT_EQ(lookOf(*node), test.end);
    }
}

TEST_F(ActionKindsTest, SequenceOfTwoHalfSecondMovesLosesNoFrameBetweenThem) {
    node->runAction(Sequence::create({MoveBy::create(0.5f, {30, 0}), MoveBy::create(0.5f, {0, 30})}));
    // This step only sets the start, at elapsed 0, which is why the node has not moved yet.
    step();
    EXPECT_EQ(node->getPosition(), Vec2(10, 20));
    step(15);
    EXPECT_NEAR(node->getPositionX(), 25.f, 1e-3);
    step(15);
    EXPECT_EQ(node->getPosition(), Vec2(40, 20));  // the first move ends exactly here
    step(15);
    EXPECT_NEAR(node->getPositionY(), 35.f, 1e-3);
    // One frame short of the full second. A frame lost at the handover between the moves would
    // leave the sequence running after the next step too.
    step(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->getPosition(), Vec2(40, 50));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionKindsTest, SequenceRunsEveryInstantChildItReachesInOneStep) {
    std::vector<std::string> log;
    int frame = 0;
    // The name is captured by value and the frame by reference, so an entry shows the frame in
    // which the call ran, not the one in which it was made.
    auto mark = [&](const char* name) {
        return CallFunc::create([&, name] { log.push_back(name + std::to_string(frame)); });
    };
    node->runAction(Sequence::create({mark("a"), mark("b"), DelayTime::create(0.f), mark("c"),
                                      DelayTime::create(EngineTest::kFrame), mark("d"),
                                      DelayTime::create(0.1f), mark("e")}));
    // The callbacks read this loop counter. The zero delay costs no step, so c shares frame 0 with
    // a and b; the one-frame delay ends on frame 1, and 0.1 s, 6 frames, later e runs on frame 7.
    // Frame 8 would show a call that runs twice.
    for (frame = 0; frame <= 8; ++frame) step();
    EXPECT_EQ(log, (std::vector<std::string>{"a0", "b0", "c0", "d1", "e7"}));
}

TEST_F(ActionKindsTest, ZeroDelayThenCallRunsInTheNextFrame) {
    int outer = 0;
    int inner = 0;
    // Takes the counter as a pointer so that the outer and inner sequences count apart.
    auto delayedCall = [](int* count) {
        return Sequence::create({DelayTime::create(0.f), CallFunc::create([count] { ++*count; })});
    };
    node->runAction(delayedCall(&outer));
    // runAction only registers the sequence: even a zero delay followed by a call does nothing
    // before the next step.
    EXPECT_EQ(outer, 0);
    step();
    EXPECT_EQ(outer, 1);

    // Started from inside an action step, it waits for the next frame's pass too.
    node->runAction(CallFunc::create([&] { node->runAction(delayedCall(&inner)); }));
    step();
    EXPECT_EQ(inner, 0);
    step();
    EXPECT_EQ(inner, 1);
    // More steps must not run either finished sequence again.
    step(3);
    EXPECT_EQ(outer, 1);
    EXPECT_EQ(inner, 1);
}

TEST_F(ActionKindsTest, RepeatsRestartWithoutLosingAFrame) {
    std::vector<int> calls;
    int frame = 0;
    auto tick = [&] { return CallFunc::create([&] { calls.push_back(frame); }); };

    node->runAction(RepeatForever::create(MoveBy::create(0.25f, {4, 0})));
    node->runAction(RepeatForever::create(Sequence::create({tick(), DelayTime::create(0.25f)})));
    // Frames 0 to 15 make one whole 0.25 s run, 10 + 4 = 14. The step that ends a run also starts
    // the next, so the tick comes again on frame 15, not 16.
    for (frame = 0; frame <= 15; ++frame) step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 14.f);  // one whole run, the next just started
    // Goes on from frame 16. At frame 150 ten runs are done, 10 + 10 * 4 = 50, and the eleventh
    // tick has just started the next one.
    for (; frame <= 150; ++frame) step();
    EXPECT_FLOAT_EQ(node->getPositionX(), 50.f);
    EXPECT_EQ(calls, (std::vector<int>{0, 15, 30, 45, 60, 75, 90, 105, 120, 135, 150}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);  // never done by themselves

    node->stopAllActions();
    calls.clear();
    // Three runs tick at 0, 15 and 30. The last ends on frame 45, where an endless repeat would
    // tick again.
    node->runAction(Repeat::create(Sequence::create({tick(), DelayTime::create(0.25f)}), 3));
    for (frame = 0; frame <= 45; ++frame) step();
    EXPECT_EQ(calls, (std::vector<int>{0, 15, 30}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    int perStep = 0;
    // An instant child uses up no time, so the repeat has to stop after one run per step instead
    // of looping inside it.
    node->runAction(RepeatForever::create(CallFunc::create([&] { ++perStep; })));
    step(5);
    EXPECT_EQ(perStep, 5);
}

TEST_F(ActionKindsTest, TimeLeftWhenAChildEndsGoesToTheNext) {
    // With 0.1 s steps a 0.25 s child ends in the middle of the third step after the first.
    const float dt = 0.1f;
    std::vector<Node*> nodes;
    // One node per action, as moves on the same node would add up. They join the scene because
    // actions advance only on running nodes.
    for (int i = 0; i < 3; ++i) {
        nodes.push_back(Node::create());
        scene->addChild(nodes.back());
    }
    nodes[0]->runAction(RepeatForever::create(MoveBy::create(0.25f, {4, 0})));
    nodes[1]->runAction(Repeat::create(MoveBy::create(0.25f, {4, 0}), 2));
    nodes[2]->runAction(Sequence::create({MoveBy::create(0.25f, {4, 0}), MoveBy::create(0.25f, {4, 0})}));
    step(4, dt);  // 0.3 s in: 0.05 s into the second run or child
    // 0.05 s of a 0.25 s run is a fifth, so x is 4 + 0.2 * 4 = 4.8. Dropping the time left over at
    // the end of the first run would give 4.
    for (Node* n : nodes) EXPECT_NEAR(n->getPositionX(), 4.8f, 1e-4);
    step(2, dt);  // 0.5 s: two runs done, on the dot
    // The endless repeat is still running and gets a tolerance; the other two have ended and must
    // hold exactly 8.
    EXPECT_NEAR(nodes[0]->getPositionX(), 8.f, 1e-4);
    EXPECT_EQ(nodes[1]->getPositionX(), 8.f);
    EXPECT_EQ(nodes[2]->getPositionX(), 8.f);
}

TEST_F(ActionKindsTest, CallbacksGetTheirNodeAndData) {
    Node* seen = nullptr;
    Node* seenWithData = nullptr;
    void* data = nullptr;
    int payload = 7;
    // All three children are instant, so one step reaches them all. The last holds an empty
    // function, which must be skipped rather than called.
    node->runAction(Sequence::create({CallFuncN::create([&](Node* n) { seen = n; }),
                                      CallFuncND::create(
                                          [&](Node* n, void* d) {
                                              seenWithData = n;
                                              data = d;
                                          },
                                          &payload),
                                      CallFunc::create(nullptr)}));
    step();
    EXPECT_EQ(seen, node);
    EXPECT_EQ(seenWithData, node);
    EXPECT_EQ(data, &payload);
}

TEST_F(ActionKindsTest, TagsFindAndStopTheirActions) {
    Action* slide =
        node->runAction(Sequence::create({MoveBy::create(0.5f, {30, 0}), MoveBy::create(0.5f, {0, 30})}));
    slide->setTag(7);
    Action* spin = node->runAction(RotateBy::create(1.f, 60.f));
    spin->setTag(8);
    // Shares tag 8 with the rotation on purpose: looking the tag up gives the action added first,
    // while stopAllActionsByTag below must remove both.
    node->runAction(FadeOut::create(1.f))->setTag(8);
    EXPECT_EQ(node->getActionByTag(7), slide);
    EXPECT_EQ(node->getActionByTag(8), spin);
    EXPECT_EQ(node->getNumberOfRunningActions(), 3u);

    // Fifteen frames in, the first move is halfway, at x = 25. Stopping must leave the node there,
    // neither put back nor moved to the end.
    step(16);
    node->stopActionByTag(7);
    const Vec2 stoppedAt = node->getPosition();
    EXPECT_EQ(node->getActionByTag(7), nullptr);
    step(10);
    EXPECT_EQ(node->getPosition(), stoppedAt);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);

    node->stopAllActionsByTag(8);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// A node with a percentage, as a progress bar will have.
class Gauge : public Node, public ProgressTarget {
public:
    static Gauge* create() { return createWith(new Gauge()); }
    void setPercentage(float percent) override { percent_ = percent; }
    float getPercentage() const override { return percent_; }

private:
    // Starts above 0 so that a ProgressTo to 80 shows where it began: halfway from 20 is 50, from
    // 0 it would be 40.
    float percent_ = 20.f;
};

TEST_F(ActionKindsTest, ProgressActionsDriveAProgressTarget) {
    Gauge* gauge = Gauge::create();
    scene->addChild(gauge);
    gauge->runAction(ProgressTo::create(0.5f, 80.f));
    step(16);
    EXPECT_NEAR(gauge->getPercentage(), 50.f, 1e-3);
    step(15);
    EXPECT_EQ(gauge->getPercentage(), 80.f);

    gauge->runAction(ProgressFromTo::create(0.5f, 100.f, 0.f));
    step();
    EXPECT_EQ(gauge->getPercentage(), 100.f);  // from its own start value, not the gauge's
    step(30);
    EXPECT_EQ(gauge->getPercentage(), 0.f);

    // Differs from both ends of the reversed action, so the 0 after its first step can only come
    // from the swapped start value.
    gauge->setPercentage(50.f);
    gauge->runAction(ProgressFromTo::create(0.5f, 100.f, 0.f)->reverse());
    step();
    EXPECT_EQ(gauge->getPercentage(), 0.f);
    step(30);
    EXPECT_EQ(gauge->getPercentage(), 100.f);
    EXPECT_EQ(gauge->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionKindsTest, TargetsOfTheWrongKindAreLoggedAndLeftAlone) {
    std::vector<std::string> warnings;
    // The sink refers to the local vector, so it must be replaced before this test returns.
    Log::setSink([&](LogLevel level, const std::string& module, const std::string& text) {
        if (level == LogLevel::Warning)
            warnings.push_back(module + ": " + text);
    });
    node->runAction(ProgressTo::create(0.1f, 50.f));
    // More steps than the 7 that 0.1 s needs: the wrong target must be reported once, not in each
    // step.
    step(10);
    EXPECT_EQ(Sequence::create({nullptr}), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    // Done before the ASSERT below, which leaves the test on failure and would otherwise keep a
    // sink pointing at a dead vector.
    Log::setSink({});
    EXPECT_EQ(lookOf(*node), Look{});
    // One warning each for the progress action, the Sequence with nothing but null and the Repeat
    // of null. Fatal on failure because warnings[0] is read next.
    ASSERT_EQ(warnings.size(), 3u);
    // rfind with position 0 can match only at the start, so this tests the prefix and leaves the
    // rest of the wording free.
    EXPECT_EQ(warnings[0].rfind("actions: progress", 0), 0u) << warnings[0];
}

}  // namespace
