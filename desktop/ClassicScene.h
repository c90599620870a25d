#pragma once

#include "engine/scene/Layer.h"

class ClassicTestBoard;
namespace eng {
class Scene;
}
namespace classic {
class MenuLayer;
}

// The runner's way to see the classic mode, which no game scene opens (`--classic`): the classic
// board double on a seeded random board with the classic arcade mode, drawn at the size the
// classic positioner gives, under the classic in-game menu. A touch goes to the menu first
// (onTouches*Local), then to the mode (OnFinger*); the cannon's angle feeds the menu's laser
// guide. The laser dots and the crosshair are moved into the board's space so they meet its
// balls.
//
// Ownership: autoreleased; the scene owns it. Game thread.
class ClassicScene : public eng::Layer {
public:
    // A new scene holding the layer; null (logged) when it cannot be built.
    static eng::Scene* createScene();

    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

protected:
    ClassicScene() = default;
    bool init() override;

private:
    static ClassicScene* create();
    eng::Vec2 boardPoint(eng::Touch* touch) const;
    int cannonColour() const;
    void feedLaser();

    ClassicTestBoard* board_ = nullptr;  // children of the scene
    classic::MenuLayer* menu_ = nullptr;
    eng::Node* cannon_ = nullptr;
    bool aiming_ = false;
};
