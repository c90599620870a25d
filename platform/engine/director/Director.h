#pragma once

#include <memory>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

class ActionManager;
class EventDispatcher;
class FrameStats;
class PlatformView;
class Renderer;
class Scene;
class Scheduler;

// Runs the scenes: the scene stack, scene changes, and one frame at a time. Owns the scheduler,
// the action manager and the event dispatcher. Game thread only.
//
// One frame (mainLoop): input; actions; per-frame updates by priority; interval and once timers;
// functions queued for the game thread (HTTP completions); the last scene change requested
// during the frame; drawing; the autorelease pool drain.
class Director {
public:
    static Director* getInstance();

    // The first scene. The running scene stays null until the next frame applies it.
    void runWithScene(Scene* scene);
    // Replaces the top of the stack (the covered scenes stay). The old scene exits, is cleaned
    // up and released when the change applies; of several requests in a frame the last wins.
    void replaceScene(Scene* scene);
    // Covers the running scene, which exits but stays on the stack.
    void pushScene(Scene* scene);
    // Drops the top scene and re-enters the one under it; with nothing under it, ends.
    void popScene();
    // Stops the loop: the scenes exit and are released at the next frame.
    void end();
    bool isEnded() const { return ended_; }

    // During a transition this is the transition scene.
    Scene* getRunningScene() const { return runningScene_; }
    size_t getSceneCount() const { return stack_.size(); }
    // True when the running scene is released by the next change (it was replaced or popped).
    bool isSendCleanupToScene() const { return sendCleanupToScene_; }

    void setView(PlatformView* view);
    PlatformView* getView() const { return view_; }
    // In points; the view's frame size (720 x 1280 before a view exists).
    Size getWinSize() const;
    Size getWinSizeInPixels() const { return getWinSize(); }
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;

    // Seconds per frame the runner aims for.
    void setAnimationInterval(float seconds) { animationInterval_ = seconds; }
    float getAnimationInterval() const { return animationInterval_; }
    // While stopped the frame does no input, ticking or drawing; the first frame after a start
    // runs with dt 0 so a long pause is not one huge step.
    void stopAnimation() { animating_ = false; }
    void startAnimation();
    bool isAnimating() const { return animating_; }

    // The frame-statistics display (frames per second, frame time, draw commands) in the
    // bottom-left corner of every running scene; off by default.
    void setDisplayStats(bool on);
    bool isDisplayStats() const { return static_cast<bool>(stats_); }
    // The display while it is on, else null.
    const FrameStats* getFrameStats() const { return stats_.get(); }

    // The renderer draws each frame; not owned. Null draws nothing.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }

    // One frame of dt seconds.
    void mainLoop(float dt);
    unsigned long long getTotalFrames() const { return totalFrames_; }
    float getDeltaTime() const { return deltaTime_; }

    // Back to a fresh director: scenes, actions, timers, listeners and pending releases dropped
    // (tests, shutdown).
    void reset();

private:
    Director();
    void setNextScene();
    void purge();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    std::unique_ptr<FrameStats> stats_;
    std::vector<Scene*> stack_;      // retained
    Scene* runningScene_ = nullptr;  // retained
    Scene* nextScene_ = nullptr;     // weak; held by the stack
    bool sendCleanupToScene_ = false;
    bool ended_ = false;
    bool purgePending_ = false;
    PlatformView* view_ = nullptr;  // retained
    Renderer* renderer_ = nullptr;
    float animationInterval_ = 1.f / 60.f;
    bool animating_ = true;
    bool resetDelta_ = false;
    float deltaTime_ = 0.f;
    unsigned long long totalFrames_ = 0;
};

}  // namespace eng
