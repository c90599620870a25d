#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}

// The first screen: the splash picture ("splash_screen.png", scaled to cover the window, standing
// on the bottom edge). 1.0 s after it comes up it fades (0.3 s) into the loading screen, asks the
// host to check for an app update and lets go of its picture.
//
// Ownership: an engine object owned by its scene; the director releases the scene when the
// loading screen replaces it. Game thread only.
class SplashScene : public eng::Layer {
public:
    static constexpr float kShowSeconds = 1.0f;
    static constexpr float kFadeSeconds = 0.3f;

    // A new scene holding a new splash layer; the scene is left without it when the layer cannot
    // be set up (and then never moves on).
    static eng::Scene* createScene();
    static SplashScene* create();

    void onEnter() override;

protected:
    SplashScene() = default;
    bool init() override;

private:
    // Moves on to the loading screen.
    void showLoadingScreen(float dt);
};
