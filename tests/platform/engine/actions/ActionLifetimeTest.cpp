#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/CallFuncN.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FollowPosition.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/actions/TargetedAction.h"
#include "engine/director/Director.h"
#include "platform/engine/actions/ActionFixture.h"

namespace {

using namespace eng;

// Sets a flag when destroyed, so a test can tell when its last owner let go.
class Probe : public Node {
public:
    static Probe* create(bool* destroyed) {
        Probe* probe = createWith(new Probe());
        probe->destroyed_ = destroyed;
        return probe;
    }
    ~Probe() override { *destroyed_ = true; }

private:
    bool* destroyed_ = nullptr;
};

class ActionLifetimeTest : public ActionFixture {
protected:
    size_t runningActions() const {
        return Director::getInstance()->getActionManager()->getNumberOfRunningActions();
    }
};

// Each action drops the last owner of its own node from inside its step; the steps that follow in
// the same pass still touch the node. The address sanitizer catches any use after the free.
TEST_F(ActionLifetimeTest, ANodeMayBeDestroyedInsideItsOwnStep) {
    struct Case {
        const char* name;
        std::function<Action*(Probe*)> make;
    };
    auto dropSelf = [](Node* n) {
        n->removeFromParent();
        n->release();
    };
    const std::vector<Case> cases = {
        {"CallFunc then more children",
         [&](Probe* p) {
             return Sequence::create({CallFunc::create([p, dropSelf] { dropSelf(p); }), Hide::create(),
                                      MoveBy::create(0.5f, {1, 1})});
         }},
        {"CallFuncN",
         [&](Probe*) {
             return Sequence::create({CallFuncN::create(dropSelf), MoveBy::create(0.5f, {1, 1})});
         }},
        {"RemoveSelf then release",
         [](Probe* p) {
             return Sequence::create({RemoveSelf::create(), CallFunc::create([p] { p->release(); })});
         }},
        {"inside a Spawn that goes on with its other children",
         [&](Probe*) {
             return Spawn::create(
                 {Sequence::create({CallFuncN::create(dropSelf)}), RotateBy::create(1.f, 90.f)});
         }},
        {"inside a Repeat",
         [&](Probe*) {
             return Repeat::create(Sequence::create({Hide::create(), CallFuncN::create(dropSelf)}), 1);
         }},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        bool destroyed = false;
        Probe* probe = Probe::create(&destroyed);
        probe->retain();  // the test's reference, which the action drops
        scene->addChild(probe);
        probe->runAction(test.make(probe));
        probe->runAction(MoveBy::create(1.f, {5, 5}));  // a second action on the same node
        step();
        EXPECT_TRUE(destroyed);
        EXPECT_EQ(runningActions(), 0u);
        step(3);
    }
}

TEST_F(ActionLifetimeTest, StopAllActionsInsideASequenceFinishesThatStepOnly) {
    int later = 0;
    node->runAction(
        Sequence::create({MoveBy::create(0.25f, {8, 0}), CallFunc::create([&] { node->stopAllActions(); }),
                          DelayTime::create(EngineTest::kFrame), CallFunc::create([&] { ++later; }),
                          MoveBy::create(0.5f, {0, 100})}));
    node->runAction(RotateBy::create(1.f, 60.f));
    step(16);
    EXPECT_EQ(node->getPosition(), Vec2(18, 20));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    const float rotation = node->getRotation();
    EXPECT_NEAR(rotation, 44.f, 1e-3);  // the rotation, after it in the pass, did not step

    step(40);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(node->getPosition(), Vec2(18, 20));
    EXPECT_EQ(node->getRotation(), rotation);
}

TEST_F(ActionLifetimeTest, ActionsAdvanceOnlyWhileTheirNodeRuns) {
    scene->removeChild(node, false);
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    step(10);
    EXPECT_EQ(node->getPositionX(), 10.f);

    scene->addChild(node);
    step();  // the first step, at elapsed 0
    EXPECT_EQ(node->getPositionX(), 10.f);
    step(15);
    EXPECT_NEAR(node->getPositionX(), 25.f, 1e-3);

    scene->removeChild(node, false);  // out, but not cleaned up: paused
    step(20);
    EXPECT_NEAR(node->getPositionX(), 25.f, 1e-3);
    scene->addChild(node);
    step(14);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step();
    EXPECT_EQ(node->getPositionX(), 40.f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);

    node->runAction(MoveBy::create(0.5f, {30, 0}));
    node->pause();
    step(40);
    EXPECT_EQ(node->getPositionX(), 40.f);
}

TEST_F(ActionLifetimeTest, RemoveSelfCleansUpUnlessToldNotTo) {
    for (bool cleanup : {true, false}) {
        SCOPED_TRACE(cleanup);
        freshNode();
        node->runAction(MoveBy::create(0.5f, {30, 0}));
        node->runAction(Sequence::create({DelayTime::create(0.25f), RemoveSelf::create(cleanup)}));
        step(16);
        EXPECT_EQ(node->getParent(), nullptr);
        EXPECT_EQ(node->getNumberOfRunningActions(), cleanup ? 0u : 1u);
        scene->addChild(node);
        step(15);
        EXPECT_EQ(node->getPositionX(), cleanup ? 25.f : 40.f);  // a kept move goes on from where it paused
    }
}

TEST_F(ActionLifetimeTest, FollowPositionTracksItsLeaderAndKeepsItAlive) {
    bool leaderDestroyed = false;
    Probe* leader = Probe::create(&leaderDestroyed);
    scene->addChild(leader);
    // The leader's move is registered first, so it steps before the follower in each pass.
    leader->runAction(MoveBy::create(0.5f, {30, 60}));
    node->runAction(FollowPosition::create(leader))->setTag(3);
    for (int i = 0; i < 40; ++i) {
        step();
        ASSERT_EQ(node->getPosition(), leader->getPosition()) << "step " << i;
    }
    EXPECT_EQ(node->getPosition(), Vec2(30, 60));

    leader->removeFromParent();  // the scene's reference was the last but the action's
    step(5);
    EXPECT_FALSE(leaderDestroyed);
    EXPECT_EQ(node->getPosition(), Vec2(30, 60));
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);  // never done by itself

    node->stopActionByTag(3);
    EXPECT_TRUE(leaderDestroyed);
}

TEST_F(ActionLifetimeTest, TargetedActionRunsOnTheOtherNode) {
    bool otherDestroyed = false;
    // Not in any scene and owned by nothing else: the action keeps it alive and moves it anyway.
    Probe* other = Probe::create(&otherDestroyed);
    Node* calledWith = nullptr;
    Look endLook;
    node->runAction(
        TargetedAction::create(other, Sequence::create({MoveBy::create(0.5f, {30, 0}), FadeOut::create(0.f),
                                                        CallFuncN::create([&](Node* n) {
                                                            calledWith = n;
                                                            endLook = lookOf(*n);
                                                        })})));
    step(16);
    EXPECT_NEAR(other->getPositionX(), 15.f, 1e-3);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    step(15);
    EXPECT_EQ(calledWith, other);
    EXPECT_EQ(endLook.position, Vec2(30, 0));
    EXPECT_EQ(endLook.opacity, 0);
    EXPECT_EQ(lookOf(*node), Look{});
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_TRUE(otherDestroyed);  // let go with the finished action
}

// The manager keeps the records of targets whose actions have ended and hands them to new
// targets; a kept record carries nothing over: a new target out of the scene stays paused, and
// many targets started and stopped in a mixed order each keep their own actions.
TEST_F(ActionLifetimeTest, TargetsStartFreshOnKeptRecords) {
    node->runAction(MoveBy::create(0.f, {1, 0}));
    step(2);  // done: the running node's record is kept for the next target
    EXPECT_EQ(runningActions(), 0u);
    RefPtr<Node> outside(Node::create());
    outside->runAction(MoveBy::create(0.5f, {30, 0}));
    step(5);
    EXPECT_EQ(outside->getPositionX(), 0.f);

    std::vector<RefPtr<Node>> nodes;
    for (int i = 0; i < 24; ++i) {
        nodes.emplace_back(Node::create());
        scene->addChild(nodes.back().get());
    }
    // Every third node gets its action first, then the next third, so targets come in no order.
    for (int pass = 0; pass < 3; ++pass) {
        for (int i = pass; i < 24; i += 3) {
            Action* action = nodes[static_cast<size_t>(i)]->runAction(RotateBy::create(1.f, 10.f));
            action->setTag(100 + i);
        }
    }
    for (int i = 0; i < 24; i += 2) nodes[static_cast<size_t>(i)]->stopAllActions();
    step(3);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const Node* n = nodes[static_cast<size_t>(i)].get();
        Action* found = n->getActionByTag(100 + i);
        if (i % 2 == 0) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(n->getRotation(), 0.f);
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(found->getOriginalTarget(), n);
            EXPECT_GT(n->getRotation(), 0.f);
        }
    }
    // Stopped targets take actions again on the kept records.
    for (int i = 0; i < 24; i += 2) nodes[static_cast<size_t>(i)]->runAction(RotateBy::create(0.f, 5.f));
    step(2);
    for (int i = 0; i < 24; i += 2) EXPECT_EQ(nodes[static_cast<size_t>(i)]->getRotation(), 5.f) << i;
    EXPECT_EQ(runningActions(), 13u);  // the twelve odd rotations and the paused node's move
}

// A call keeps a closure of any size, copies it with the action and lets go of what it holds
// when the action goes.
TEST_F(ActionLifetimeTest, CallsHoldTheirClosuresUntilTheyGo) {
    bool heldDestroyed = false;
    Probe* held = Probe::create(&heldDestroyed);
    RefPtr<Node> keep(held);
    int calls = 0;
    double padding[6] = {1, 2, 3, 4, 5, 6};  // past any small-function buffer
    RefPtr<CallFunc> call(
        CallFunc::create([keep, &calls, padding] { calls += static_cast<int>(padding[5]); }));
    RefPtr<CallFunc> copy(call->clone());
    keep.reset(nullptr);
    node->runAction(call.get());
    node->runAction(copy.get());
    node->runAction(CallFunc::create(std::function<void()>()));  // empty: does nothing
    step(2);
    EXPECT_EQ(calls, 12);
    call.reset(nullptr);
    EXPECT_FALSE(heldDestroyed);  // the copy still holds it
    copy.reset(nullptr);
    step();
    EXPECT_TRUE(heldDestroyed);
}

}  // namespace
