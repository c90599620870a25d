/*
 * Follows nodes as they enter, leave and die, checking the order of lifecycle hooks and the fate
 * of their actions and timers. HookNode writes the hooks into a shared log, and StepCounter turns
 * action updates into a number. Work attached to a node runs while the node is in the running
 * scene, pauses when it is taken out without cleanup, and is dropped by cleanup or destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using eng::Node;

// Records every lifecycle hook, prefixed with the node's name.
class HookNode : public Node {
public:
    static HookNode* create(const std::string& name, std::vector<std::string>* log) {
        auto* node = new HookNode();
        node->setName(name);
        node->log_ = log;
        node->autorelease();
        return node;
    }
    void onEnter() override {
        // Logged before the base call, which passes the hook on to the children, so a parent's
        // entry comes ahead of its child's.
        log_->push_back(getName() + ".enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(getName() + ".entered");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(getName() + ".exiting");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(getName() + ".exit");
        Node::onExit();
    }
    void cleanup() override {
        log_->push_back(getName() + ".cleanup");
        Node::cleanup();
    }

private:
    std::vector<std::string>* log_ = nullptr;
};

// Counts its steps; never ends.
class StepCounter : public eng::ActionInterval {
public:
    static StepCounter* create(int* steps) {
        auto* action = new StepCounter();
        // 1000 s is far beyond the few frames the tests run, so the action cannot finish by
        // itself.
        action->initWithDuration(1000.f);
        action->steps_ = steps;
        action->autorelease();
        return action;
    }
    // A clone counts into the same integer as the original.
    StepCounter* clone() const override { return create(steps_); }
    void update(float) override { ++*steps_; }

private:
    int* steps_ = nullptr;
};

class NodeLifecycleTest : public EngineTest {
protected:
    // Outlives the scenes, whose nodes may still log while the fixture tears down.
    std::vector<std::string> log;
};

TEST_F(NodeLifecycleTest, AddAndRemoveOnARunningParentCallTheHooksAtOnce) {
    eng::Scene* scene = runScene();
    HookNode* parent = HookNode::create("p", &log);
    parent->addChild(HookNode::create("c", &log));
    scene->addChild(parent);
    // Adding the child to a parent outside the scene logged nothing. Entering goes through the
    // whole branch before the second phase, entered, begins.
    EXPECT_EQ(log, (std::vector<std::string>{"p.enter", "c.enter", "p.entered", "c.entered"}));
    log.clear();
    parent->removeFromParentAndCleanup(true);
    // Leaving takes three passes over the branch, parent first in each: exiting, exit and, because
    // it was asked for, cleanup.
    EXPECT_EQ(log, (std::vector<std::string>{"p.exiting", "c.exiting", "p.exit", "c.exit", "p.cleanup",
                                             "c.cleanup"}));
}

TEST_F(NodeLifecycleTest, ActionsAndTimersWaitUntilEnterAndPauseWhileOut) {
    eng::Scene* scene = runScene();
    Node* node = Node::create();
    // Our own reference keeps the node alive while it is outside the scene between removals.
    node->retain();
    int steps = 0, fired = 0;
    node->runAction(StepCounter::create(&steps));
    // An interval of 0 fires once per frame, so fired can be compared directly with the number of
    // steps.
    node->schedule([&](float) { ++fired; }, 0.f, "tick");
    step(5);
    EXPECT_EQ(steps, 0);
    EXPECT_EQ(fired, 0);

    scene->addChild(node);
    step(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(fired, 3);

    // Without cleanup the action and the timer are paused but kept, which is why one running
    // action is still reported and both resume on re-entry.
    node->removeFromParentAndCleanup(false);
    step(3);
    EXPECT_EQ(steps, 3);
    EXPECT_EQ(fired, 3);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    scene->addChild(node);
    step();
    EXPECT_EQ(steps, 4);
    EXPECT_EQ(fired, 4);

    node->removeFromParentAndCleanup(true);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    EXPECT_FALSE(node->isScheduled("tick"));
    // Coming back after a cleanup must not revive the old action: steps stays at 4.
    scene->addChild(node);
    step();
    EXPECT_EQ(steps, 4);
    node->release();
}

TEST_F(NodeLifecycleTest, KeptLayerMovesToANewSceneAndResumes) {
    eng::Scene* first = runScene();
    HookNode* kept = HookNode::create("map", &log);
    // Needed because the layer leaves its first scene before it has a new parent.
    kept->retain();
    first->addChild(kept);
    int fired = 0;
    kept->schedule([&](float) { ++fired; }, 0.f, "tick");
    step();
    EXPECT_EQ(fired, 1);

    // As the game does when it leaves the map: take the layer out without cleanup, drop the scene.
    kept->removeFromParentAndCleanup(false);
    eng::Scene* second = eng::Scene::create();
    eng::Director::getInstance()->replaceScene(second);
    // Gives the director frames to make the second scene the running one; the kept layer's timer
    // must not fire meanwhile.
    step(2);
    EXPECT_EQ(fired, 1);

    log.clear();
    second->addChild(kept);
    // The second scene is already running, so both entry hooks come during addChild, and the timer
    // goes on from its old count.
    EXPECT_EQ(log, (std::vector<std::string>{"map.enter", "map.entered"}));
    step();
    EXPECT_EQ(fired, 2);
    kept->release();
}

TEST_F(NodeLifecycleTest, ATimerMayDestroyItsOwnNode) {
    eng::Scene* scene = runScene();
    Node* doomed = Node::create();
    scene->addChild(doomed);
    int fired = 0;
    doomed->schedule(
        [&, doomed](float) {
            ++fired;
            doomed->removeFromParent();  // the scene held the only reference
        },
        0.f, "die");
    Node* survivor = Node::create();
    scene->addChild(survivor);
    int survivorFired = 0;
    survivor->schedule([&](float) { ++survivorFired; }, 0.f, "live");
    step(3);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(survivorFired, 3);
}

TEST_F(NodeLifecycleTest, ANodeReleasedWithRunningActionsDropsThem) {
    eng::Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    int steps = 0;
    node->runAction(StepCounter::create(&steps));
    step();
    node->removeFromParentAndCleanup(false);  // no cleanup, no owner: destroyed with its action
    step(2);
    EXPECT_EQ(steps, 1);
    // The manager must not hold an entry for the destroyed node, nor update its action again;
    // steps stayed at the 1 from before the removal.
    EXPECT_EQ(eng::Director::getInstance()->getActionManager()->getNumberOfRunningActions(), 0u);
}

TEST_F(NodeLifecycleTest, MemberFunctionTimersAreKeyedByTheFunction) {
    struct Ticker : Node {
        static Ticker* create() { return createWith(new Ticker()); }
        void a(float) { ++as; }
        void b(float) { ++bs; }
        int as = 0, bs = 0;
    };
    eng::Scene* scene = runScene();
    Ticker* ticker = Ticker::create();
    scene->addChild(ticker);
    // Two functions on one node are separate timers: a repeats each frame, while b, with no delay,
    // fires once. Unscheduling a by its pointer stops its count at 2.
    ticker->schedule(&Ticker::a);
    ticker->scheduleOnce(&Ticker::b, 0.f);
    step(2);
    EXPECT_EQ(ticker->as, 2);
    EXPECT_EQ(ticker->bs, 1);
    EXPECT_TRUE(ticker->isScheduled(&Ticker::a));
    ticker->unschedule(&Ticker::a);
    step();
    EXPECT_EQ(ticker->as, 2);
}

}  // namespace
