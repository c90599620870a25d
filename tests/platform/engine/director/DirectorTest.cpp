/*
 * Checks how the director changes scenes, with and without transitions, and how it treats input
 * and time meanwhile. Run, replace, push, pop and end only note a request, which takes effect
 * during the next step(). HookScene writes each lifecycle call and its own destruction to a shared
 * log, so most tests clear the log, step, and compare the exact order. The remaining tests watch
 * touches and the time given to a scheduled callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/director/TransitionMoveInR.h"
#include "engine/director/TransitionSlideInR.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Camera.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using eng::Director;
using eng::Scene;

// A scene that records its hooks and counts its destruction.
class HookScene : public Scene {
public:
    // The log is set before the scene is handed out because each hook, and even the destructor,
    // writes to it. The scene is autoreleased, so it dies at the next drain unless the director
    // has kept it.
    static HookScene* create(const std::string& name, std::vector<std::string>* log) {
        auto* scene = new HookScene();
        scene->name_ = name;
        scene->log_ = log;
        scene->init();
        scene->autorelease();
        return scene;
    }
    ~HookScene() override { log_->push_back(name_ + ".destroyed"); }
    void onEnter() override {
        // The entry is written before the base call, so it comes ahead of anything the base class
        // sets off.
        log_->push_back(name_ + ".enter");
        Scene::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        log_->push_back(name_ + ".entered");
        Scene::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        log_->push_back(name_ + ".exiting");
        Scene::onExitTransitionDidStart();
    }
    void onExit() override {
        log_->push_back(name_ + ".exit");
        Scene::onExit();
    }

private:
    std::string name_;
    std::vector<std::string>* log_ = nullptr;
};

class DirectorTest : public EngineTest {
protected:
    Director* director = Director::getInstance();
    // A member and not a local variable, because scenes still alive when a test body ends write to
    // it as they are destroyed.
    std::vector<std::string> log;
};

TEST_F(DirectorTest, RunningSceneAppearsOnTheNextFrameWithTheCameraFirst) {
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    // The request alone changes nothing; the scene becomes the running one within the step that
    // follows.
    EXPECT_EQ(director->getRunningScene(), nullptr);
    step();
    EXPECT_EQ(director->getRunningScene(), scene);
    // The one child is the camera, which the scene brings along, so layers added later come after
    // it.
    ASSERT_EQ(scene->getChildrenCount(), 1u);
    eng::Layer* layer = eng::Layer::create();
    scene->addChild(layer);
    EXPECT_NE(dynamic_cast<eng::Camera*>(scene->getChildren()[0]), nullptr);
    EXPECT_EQ(scene->getChildren()[1], layer);
}

TEST_F(DirectorTest, PlainReplaceCallsTheHooksInOrderAndReleasesTheOldScene) {
    director->runWithScene(HookScene::create("a", &log));
    step();
    log.clear();
    director->replaceScene(HookScene::create("b", &log));
    step();
    // The old scene has left and been destroyed before the new one enters, so the two never
    // overlap in a plain replace.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exiting", "a.exit", "a.destroyed", "b.enter", "b.entered"}));
}

TEST_F(DirectorTest, TheLastSceneChangeOfAFrameWins) {
    director->runWithScene(HookScene::create("a", &log));
    step();
    log.clear();
    director->replaceScene(HookScene::create("b", &log));
    HookScene* c = HookScene::create("c", &log);
    director->replaceScene(c);
    step();
    EXPECT_EQ(director->getRunningScene(), c);
    // b never ran; it dies with the frame's pending releases.
    EXPECT_EQ(log, (std::vector<std::string>{"a.exiting", "a.exit", "a.destroyed", "c.enter", "c.entered",
                                             "b.destroyed"}));
}

TEST_F(DirectorTest, PushKeepsTheCoveredSceneAndPopReentersIt) {
    HookScene* loading = HookScene::create("loading", &log);
    director->runWithScene(loading);
    step();
    log.clear();
    director->pushScene(HookScene::create("level", &log));
    step();
    // Unlike a replace there is no "loading.destroyed": the covered scene exits but stays on the
    // stack.
    EXPECT_EQ(log,
              (std::vector<std::string>{"loading.exiting", "loading.exit", "level.enter", "level.entered"}));
    EXPECT_EQ(director->getSceneCount(), 2u);
    log.clear();
    director->popScene();
    step();
    EXPECT_EQ(director->getRunningScene(), loading);
    // The popped scene is gone before the covered one enters again, and the latter gets the same
    // two entry hooks as a new scene.
    EXPECT_EQ(log, (std::vector<std::string>{"level.exiting", "level.exit", "level.destroyed",
                                             "loading.enter", "loading.entered"}));
}

TEST_F(DirectorTest, TransitionsRunTheHooksAroundTheAnimationWithInputOff) {
    struct Kind {
        const char* name;
        std::function<Scene*(float, Scene*)> make;
    };
    const std::vector<Kind> kinds = {
        {"fade",
         [](float t, Scene* s) {
             return eng::TransitionFade::create(t, s, eng::Color3B{255, 0, 0});
         }},
        {"slide-in-right", [](float t, Scene* s) { return eng::TransitionSlideInR::create(t, s); }},
        {"move-in-right", [](float t, Scene* s) { return eng::TransitionMoveInR::create(t, s); }},
    };
    for (const Kind& kind : kinds) {
        log.clear();
        // Each kind starts from an empty director, so a scene left by the previous kind cannot
        // affect it.
        director->reset();
        director->runWithScene(HookScene::create("old", &log));
        step();
        // Drops what the reset and the start of the old scene have written.
        log.clear();

        HookScene* next = HookScene::create("new", &log);
        Scene* transition = kind.make(0.3f, next);
        director->replaceScene(transition);
        step();
        EXPECT_EQ(director->getRunningScene(), transition) << kind.name;
        // While the animation runs both scenes are live: the new one has entered, but the old one
        // has not had its exit yet.
        EXPECT_EQ(log, (std::vector<std::string>{"old.exiting", "new.enter"})) << kind.name;

        // 0.3 s at 1/60 s: the animation's 18th step ends it.
        step(17);
        // 17 steps make about 0.283 s, just short of the 0.3 s duration.
        EXPECT_EQ(director->getRunningScene(), transition) << kind.name;
        step();
        EXPECT_EQ(director->getRunningScene(), next) << kind.name;
        // The old scene exits before the new one is told that the transition is over, and is
        // destroyed last.
        EXPECT_EQ(log, (std::vector<std::string>{"old.exiting", "new.enter", "old.exit", "new.entered",
                                                 "old.destroyed"}))
            << kind.name;
        // Whatever the animation did to the new scene, it must end at the origin and visible.
        EXPECT_EQ(next->getPosition(), eng::Vec2()) << kind.name;
        EXPECT_TRUE(next->isVisible()) << kind.name;
    }
}

TEST_F(DirectorTest, InputIsOffDuringATransitionAndBackAfter) {
    Scene* old = Scene::create();
    director->runWithScene(old);
    step();
    Scene* next = Scene::create();
    struct Probe : eng::Layer {
        static Probe* create() { return createWith(new Probe()); }
        bool onTouchBegan(eng::Touch*) override {
            ++began;
            return true;
        }
        int began = 0;
    };
    Probe* probe = Probe::create();
    probe->setTouchEnabled(true);
    next->addChild(probe);
    director->replaceScene(eng::TransitionFade::create(0.1f, next));
    // The first step puts the transition in place and the second is well inside its 0.1 s, which
    // takes about six frames.
    step(2);
    director->getEventDispatcher()->queueTouch(eng::TouchPhase::Began, eng::Vec2(5, 5));
    director->getEventDispatcher()->queueTouch(eng::TouchPhase::Ended, eng::Vec2(5, 5));
    step();
    EXPECT_EQ(probe->began, 0);
    // Enough frames to pass the end of the fade. The count of one below also shows that the
    // earlier touch was dropped and not delivered late.
    step(10);
    ASSERT_EQ(director->getRunningScene(), next);
    director->getEventDispatcher()->queueTouch(eng::TouchPhase::Began, eng::Vec2(5, 5));
    step();
    EXPECT_EQ(probe->began, 1);
}

TEST_F(DirectorTest, PushWithATransitionKeepsTheCoveredScene) {
    HookScene* base = HookScene::create("base", &log);
    director->runWithScene(base);
    step();
    director->pushScene(eng::TransitionSlideInR::create(0.25f, HookScene::create("promo", &log)));
    // 0.25 s takes 15 frames, so 20 steps finish the transition.
    step(20);
    // The stack holds base and promo; the finished transition leaves no entry of its own.
    EXPECT_EQ(director->getSceneCount(), 2u);
    log.clear();
    director->popScene();
    step();
    EXPECT_EQ(director->getRunningScene(), base);
    EXPECT_EQ(log.back(), "base.entered");
}

TEST_F(DirectorTest, StoppedAnimationSkipsFramesAndRestartsWithZeroDelta) {
    Scene* scene = runScene();
    std::vector<float> dts;
    scene->schedule([&](float dt) { dts.push_back(dt); }, 0.f, "dt");
    director->stopAnimation();
    // These five frames of 10 s are skipped, so the callback is not run for them.
    step(5, 10.f);
    EXPECT_TRUE(dts.empty());
    director->startAnimation();
    step(2, 0.5f);
    ASSERT_EQ(dts.size(), 2u);
    // The first frame after a restart reports no elapsed time, so the 50 s of pause never reach
    // the game as one large jump. Normal deltas follow from the second frame.
    EXPECT_EQ(dts[0], 0.f);
    EXPECT_EQ(dts[1], 0.5f);
}

TEST_F(DirectorTest, EndReleasesEveryScene) {
    director->runWithScene(HookScene::create("a", &log));
    step();
    director->pushScene(HookScene::create("b", &log));
    step();
    log.clear();
    director->end();
    step();
    EXPECT_TRUE(director->isEnded());
    EXPECT_EQ(director->getRunningScene(), nullptr);
    // Only b is running, so only b gets exit hooks. The covered scene a already had its own when b
    // was pushed and is just destroyed.
    EXPECT_EQ(log, (std::vector<std::string>{"b.exiting", "b.exit", "a.destroyed", "b.destroyed"}));
}

}  // namespace
