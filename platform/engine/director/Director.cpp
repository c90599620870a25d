/*
 * Drives the game frame by frame and manages the stack of scenes. Scene calls change the stack at
 * once but only note the next scene; mainLoop makes the switch after events, actions and scheduled
 * work have run, so a scene is not swapped out in the middle of its own callback. The stack and
 * the running scene each hold a reference, while the noted next scene relies on the stack's.
 * Ending is deferred in the same way, to the start of the next mainLoop.
 */
#include "engine/director/Director.h"

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/director/FrameStats.h"
#include "engine/director/PlatformView.h"
#include "engine/director/TransitionScene.h"
#include "engine/input/EventDispatcher.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/scheduler/Scheduler.h"

namespace eng {

Director* Director::getInstance() {
    // Created on first use and never deleted, so no destructor of it runs at program exit.
    static Director* director = new Director();
    return director;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {}

void Director::runWithScene(Scene* scene) {
    if (!scene) {
        ENG_LOGE("director", "runWithScene: null scene");
        return;
    }
    if (runningScene_ || !stack_.empty()) {
        ENG_LOGW("director", "runWithScene: a scene is already running; replacing it");
        replaceScene(scene);
        return;
    }
    pushScene(scene);
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        ENG_LOGE("director", "replaceScene: null scene");
        return;
    }
    if (stack_.empty()) {
        pushScene(scene);
        return;
    }
    // The replaced scene has left the stack for good, so it gets cleanup as well as its exit
    // hooks.
    sendCleanupToScene_ = true;
    // Retained before the old one is released, in case both are the same scene.
    scene->retain();
    stack_.back()->release();
    stack_.back() = scene;
    nextScene_ = scene;
}

void Director::pushScene(Scene* scene) {
    if (!scene) {
        ENG_LOGE("director", "pushScene: null scene");
        return;
    }
    // The covered scene stays on the stack to be shown again, so it must exit without cleanup.
    sendCleanupToScene_ = false;
    scene->retain();
    stack_.push_back(scene);
    nextScene_ = scene;
}

void Director::popScene() {
    if (stack_.empty())
        return;
    // The popped scene stays alive as the running scene until the change applies.
    stack_.back()->release();
    stack_.pop_back();
    if (stack_.empty()) {
        // Nothing is left to show; purge later sends the last scene its exit hooks and drops the
        // running reference.
        end();
        return;
    }
    sendCleanupToScene_ = true;
    nextScene_ = stack_.back();
}

void Director::end() {
    // Sets flags only, so that it can be called from within a frame. `ended_` stays set until
    // reset, which keeps later frames from running.
    ended_ = true;
    purgePending_ = true;
}

void Director::setView(PlatformView* view) {
    if (view == view_)
        return;
    if (view)
        view->retain();
    if (view_)
        view_->release();
    view_ = view;
}

Size Director::getWinSize() const {
    return view_ ? view_->getFrameSize() : PlatformView::getDefaultFrameSize();
}

Size Director::getVisibleSize() const {
    return view_ ? view_->getVisibleSize() : getWinSize();
}

Vec2 Director::getVisibleOrigin() const {
    return view_ ? view_->getVisibleOrigin() : Vec2();
}

void Director::startAnimation() {
    animating_ = true;
    // Makes the next frame run with a dt of 0, so the time spent stopped does not reach actions
    // and timers as one big step.
    resetDelta_ = true;
}

void Director::setNextScene() {
    Scene* next = nextScene_;
    // Cleared before the hooks run, so a change requested from onEnter is kept for the next frame
    // instead of being wiped.
    nextScene_ = nullptr;
    const bool runningIsTransition = dynamic_cast<TransitionScene*>(runningScene_) != nullptr;
    const bool nextIsTransition = dynamic_cast<TransitionScene*>(next) != nullptr;

    // A transition takes care of the hooks of the scene it covers.
    if (!nextIsTransition && runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        if (sendCleanupToScene_)
            runningScene_->cleanup();
    }
    Scene* previous = runningScene_;
    // The running scene's own reference, apart from the stack's: popScene and replaceScene may
    // drop the stack's while the scene still runs.
    next->retain();
    runningScene_ = next;
    if (previous)
        previous->release();
    // Leaving a transition, its own exit has finished the new scene's entry.
    if (!runningIsTransition) {
        runningScene_->onEnter();
        runningScene_->onEnterTransitionDidFinish();
    }
}

void Director::mainLoop(float dt) {
    // Must come before the `ended_` test, which would otherwise return first and leave the scenes
    // in place.
    if (purgePending_) {
        purge();
        return;
    }
    if (!animating_ || ended_)
        return;
    if (resetDelta_) {
        dt = 0.f;
        resetDelta_ = false;
    }
    deltaTime_ = dt;
    if (stats_)
        stats_->beginFrame();

    eventDispatcher_->dispatchQueued();
    actionManager_->update(dt);
    scheduler_->update(dt);
    // The switch comes before drawing, so a scene requested in this frame is already the one
    // drawn.
    if (nextScene_)
        setNextScene();
    if (stats_)
        stats_->endFrame(runningScene_, dt, renderer_ ? renderer_->getLastCommandCount() : 0);
    if (renderer_ && runningScene_)
        renderer_->drawFrame(runningScene_);
    // Drained last, so objects autoreleased during the frame live through its drawing.
    AutoreleasePool::getInstance().drain();
    ++totalFrames_;
}

void Director::setDisplayStats(bool on) {
    if (on && !stats_)
        stats_ = std::make_unique<FrameStats>();
    else if (!on)
        stats_.reset();
}

void Director::purge() {
    purgePending_ = false;
    if (runningScene_) {
        runningScene_->onExitTransitionDidStart();
        runningScene_->onExit();
        runningScene_->cleanup();
        runningScene_->release();
        runningScene_ = nullptr;
    }
    nextScene_ = nullptr;
    std::vector<Scene*> stack;
    // Emptied before the releases, so code run by a scene's destructor sees no stack of dying
    // scenes.
    stack.swap(stack_);
    for (Scene* scene : stack) scene->release();
    AutoreleasePool::getInstance().drain();
}

void Director::reset() {
    stats_.reset();
    // Scenes go first, while the managers still hold their entries, so exit hooks can unregister;
    // removeAll then clears what is left, and the second drain frees what that released.
    purge();
    actionManager_->removeAll();
    scheduler_->removeAll();
    eventDispatcher_->removeAll();
    AutoreleasePool::getInstance().drain();
    setView(nullptr);
    renderer_ = nullptr;
    animationInterval_ = 1.f / 60.f;
    animating_ = true;
    resetDelta_ = false;
    ended_ = false;
    deltaTime_ = 0.f;
    totalFrames_ = 0;
}

}  // namespace eng
