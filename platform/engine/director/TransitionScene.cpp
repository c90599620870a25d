/*
 * Runs the old and new scenes as one scene while a subclass draws the progress between them.
 * onEnter starts the new scene and suspends input, update advances the time, and finish asks the
 * director for the new scene; onExit then restores input and completes the hooks of both.
 */
#include "engine/director/TransitionScene.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"

namespace eng {

TransitionScene::~TransitionScene() {
    if (inScene_)
        inScene_->release();
    if (outScene_)
        outScene_->release();
}

bool TransitionScene::initWithDuration(float seconds, Scene* inScene) {
    if (!inScene || !Scene::init())
        return false;
    duration_ = std::max(0.f, seconds);
    inScene->retain();
    inScene_ = inScene;
    outScene_ = Director::getInstance()->getRunningScene();
    if (!outScene_) {
        // Nothing to animate from: an empty scene stands in for the old one.
        outScene_ = Scene::create();
    }
    outScene_->retain();
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    // Read on entry, because the flag describes the latest scene change and finish() requests
    // another.
    cleanupOutScene_ = Director::getInstance()->isSendCleanupToScene();
    Director::getInstance()->getEventDispatcher()->setSuspended(true);
    outScene_->onExitTransitionDidStart();
    inScene_->onEnter();
    applyProgress(0.f);
    scheduleUpdate();
}

void TransitionScene::update(float dt) {
    if (finished_)
        return;
    elapsed_ += dt;
    // The tolerance absorbs rounding in the summed time. A zero duration is done at the first
    // update, so the division below is not reached.
    const bool done = elapsed_ + ActionInterval::TOLERANCE >= duration_;
    applyProgress(done ? 1.f : std::clamp(static_cast<float>(elapsed_ / duration_), 0.f, 1.f));
    if (done)
        finish();
}

void TransitionScene::finish() {
    finished_ = true;
    unscheduleUpdate();
    // Undoes what applyProgress did to the transforms, so the new scene runs on from the origin.
    for (Scene* scene : {inScene_, outScene_}) {
        scene->setPosition(Vec2());
        scene->setScale(1.f);
        scene->setRotation(0.f);
    }
    inScene_->setVisible(true);
    outScene_->setVisible(false);
    Director::getInstance()->replaceScene(inScene_);
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setSuspended(false);
    outScene_->onExit();
    inScene_->onEnterTransitionDidFinish();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (cleanupOutScene_)
        outScene_->cleanup();
}

}  // namespace eng
