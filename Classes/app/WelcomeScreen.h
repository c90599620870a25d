#pragma once

#include "engine/scene/Layer.h"

namespace eng {
class Scene;
}
namespace puzzle {
class LevelsMapLayer;
}

namespace classic {

// The loading screen's layer: the scene the splash fades into, and the one the game builds again
// (without showing it) when it comes back to the map.
//
// Interim body: shows the loading screen's background ("bg.jpg", when the asset is there); on the
// start-up's screen, once it has shown (kPlaySeconds), every player goes into the level scene of
// their greatest open level, as there is no map yet. The loading steps, the progress bar and the
// play button are added to this same class.
//
// Ownership: an engine object owned by its scene. Game thread only.
class WelcomeScreen : public eng::Layer {
public:
    // A new scene holding create(firstStart); null when the layer cannot be set up.
    static eng::Scene* createScene(bool firstStart);
    // `firstStart` is true for the start-up's loading screen, false for the one built again on
    // coming back to the map.
    static WelcomeScreen* create(bool firstStart);
    ~WelcomeScreen() override;

    bool isFirstStart() const { return firstStart_; }

    // The current loading screen: set when one is created, cleared by its destructor. With none,
    // getInstance() makes a bare one that was never set up (autoreleased) and stores it.
    static WelcomeScreen* instance;
    static WelcomeScreen* getInstance();

    // Loading step `step`: the map's staged build runs steps 3 and up, one per stage.
    void loadLevelsScoreAndStarsToArrays(int step);

    // The run's one level-map layer, built and retained by the loading steps; null until then.
    static puzzle::LevelsMapLayer* initial_map_layer;

    // The consent popup is showing over the loading screen.
    void setGDPROpen(bool open) { gdprOpen_ = open; }
    bool getGDPROpen() const { return gdprOpen_; }

    // Seconds the start-up's screen shows before the level starts.
    static constexpr float kPlaySeconds = 1.0f;

protected:
    explicit WelcomeScreen(bool firstStart) : firstStart_(firstStart) {}
    bool init() override;
    void onEnterTransitionDidFinish() override;

private:
    bool firstStart_;
    bool gdprOpen_ = false;
    bool started_ = false;  // the level was asked for once
};

}  // namespace classic
