#pragma once

#include "engine/scene/Scene.h"

namespace eng {

// A scene that animates from the running scene to a new one over a duration, with input off.
// Hooks: the old scene's exit-transition-start and the new scene's enter when it starts; the old
// scene's exit and the new scene's entry-transition-finished when it ends, after which the new
// scene replaces it. Retains both scenes. Game thread.
class TransitionScene : public Scene {
public:
    ~TransitionScene() override;

    Scene* getInScene() const { return inScene_; }
    Scene* getOutScene() const { return outScene_; }
    float getDuration() const { return duration_; }
    // Which of the two scenes is drawn over the other.
    virtual bool isInSceneOnTop() const { return true; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;

protected:
    TransitionScene() = default;
    bool initWithDuration(float seconds, Scene* inScene);
    // Makes an autoreleased transition of kind T, or null when `inScene` is null.
    template <class T>
    static T* make(float seconds, Scene* inScene) {
        T* transition = new T();
        if (!transition->initWithDuration(seconds, inScene)) {
            delete transition;
            return nullptr;
        }
        transition->autorelease();
        return transition;
    }
    // Shows the animation at `progress` in [0, 1].
    virtual void applyProgress(float progress) = 0;

private:
    void finish();

    Scene* inScene_ = nullptr;
    Scene* outScene_ = nullptr;
    float duration_ = 0.f;
    double elapsed_ = 0.0;
    bool finished_ = false;
    // Whether the old scene is dropped (replace, pop) or kept under the new one (push).
    bool cleanupOutScene_ = true;
};

}  // namespace eng
