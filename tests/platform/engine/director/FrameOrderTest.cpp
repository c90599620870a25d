/*
 * Pins down the order of work inside one frame by giving each phase something that writes to a
 * common log. Input, actions, updates, timers, queued game-thread calls, the scene change, drawing
 * and the pool drain each leave a mark, and one step() must produce them in exactly that order. A
 * second test covers a result of this order: an action started by a timer waits for the next
 * frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"
#include "support/EngineTest.h"

namespace {

using Log = std::vector<std::string>;

// An instant action that writes one entry when it runs.
class Mark : public eng::ActionInstant {
public:
    static Mark* create(Log* log, std::string text) {
        auto* mark = new Mark();
        mark->log_ = log;
        mark->text_ = std::move(text);
        mark->autorelease();
        return mark;
    }
    Mark* clone() const override { return create(log_, text_); }
    void update(float) override { log_->push_back(text_); }

private:
    Log* log_ = nullptr;
    std::string text_;
};

class TouchLayer : public eng::Layer {
public:
    static TouchLayer* create(Log* log) {
        auto* layer = createWith(new TouchLayer());
        layer->log_ = log;
        layer->setTouchEnabled(true);
        return layer;
    }
    // Returning true claims the touch.
    bool onTouchBegan(eng::Touch*) override {
        log_->push_back("input");
        return true;
    }

private:
    Log* log_ = nullptr;
};

// Draws nothing and only notes when the director asks for a frame.
class RecordingRenderer : public eng::Renderer {
public:
    explicit RecordingRenderer(Log* log) : log_(log) {}
    void drawFrame(eng::Scene*) override { log_->push_back("draw"); }

private:
    Log* log_;
};

// Put in the autorelease pool, it is destroyed by the drain and so marks that moment.
struct DeathProbe : eng::Ref {
    explicit DeathProbe(Log* log) : log_(log) {}
    ~DeathProbe() override { log_->push_back("drain"); }
    Log* log_;
};

class HookScene : public eng::Scene {
public:
    static HookScene* create(Log* log) {
        auto* scene = createWith(new HookScene());
        scene->log_ = log;
        return scene;
    }
    void onEnter() override {
        log_->push_back("scene change");
        Scene::onEnter();
    }

private:
    Log* log_ = nullptr;
};

class FrameOrderTest : public EngineTest {};

TEST_F(FrameOrderTest, OneFrameRunsItsPhasesInOrder) {
    Log log;
    eng::Director* director = eng::Director::getInstance();
    RecordingRenderer renderer(&log);
    director->setRenderer(&renderer);
    eng::Scene* scene = runScene();
    scene->addChild(TouchLayer::create(&log));

    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    node->runAction(Mark::create(&log, "action"));
    struct Updater : eng::Ref {};
    // Plain objects that serve as keys for the scheduler. They live on the stack, so they must be
    // unscheduled before the test ends.
    Updater weakPass, executor, other;
    eng::Scheduler* scheduler = director->getScheduler();
    // Registered ahead of the -1 update on purpose: priority decides the order, not the time of
    // registration.
    scheduler->scheduleUpdate(&other, 0, false, [&](float) { log.push_back("update 0 (second)"); });
    scheduler->scheduleUpdate(&weakPass, -1, false, [&](float) { log.push_back("update -1"); });
    scheduler->scheduleUpdate(&executor, 0, false, [&](float) {});
    // The second registration for the same target replaces the empty callback, so the target
    // leaves one entry in the log. It runs after the other update of priority 0.
    scheduler->scheduleUpdate(&executor, 0, false, [&](float) { log.push_back("update 0 (re-registered)"); });
    // Zero interval, repeats and delay make the timer fire once, in the next frame.
    node->schedule([&](float) { log.push_back("timer"); }, 0.f, 0, 0.f, "once");
    scheduler->runOnGameThread([&] { log.push_back("http completion"); });
    director->getEventDispatcher()->queueTouch(eng::TouchPhase::Began, eng::Vec2(1, 1));
    director->replaceScene(HookScene::create(&log));
    (new DeathProbe(&log))->autorelease();

    struct Positive : eng::Ref {
    } positive;
    scheduler->scheduleUpdate(&positive, 1, false, [&](float) { log.push_back("update +1"); });
    // Removes anything written while setting up, so the log holds this one frame.
    log.clear();
    step();
    EXPECT_EQ(log, (Log{"input", "action", "update -1", "update 0 (second)", "update 0 (re-registered)",
                        "update +1", "timer", "http completion", "scene change", "draw", "drain"}));
    // The callbacks refer to the local log and the targets are local too, so the scheduler must
    // forget them here.
    director->getScheduler()->unscheduleAllForTarget(&weakPass);
    director->getScheduler()->unscheduleAllForTarget(&executor);
    director->getScheduler()->unscheduleAllForTarget(&other);
    director->getScheduler()->unscheduleAllForTarget(&positive);
}

TEST_F(FrameOrderTest, AnActionStartedDuringAFrameFirstStepsInTheNext) {
    Log log;
    eng::Scene* scene = runScene();
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    // Runs once, in the timer phase, which comes after the actions have been stepped.
    node->schedule([&](float) { node->runAction(Mark::create(&log, "ran")); }, 0.f, 0, 0.f, "start");
    step();
    // The action is already running but has not been stepped, so nothing is logged until the
    // second frame.
    EXPECT_TRUE(log.empty());
    step();
    EXPECT_EQ(log, (Log{"ran"}));
}

}  // namespace
