#pragma once

#include "map/EventMapLayer.h"

namespace eng {
class Scene;
}

// The Revovo Razuv map: fifteen levels in three medals of five, game mode 2.
// Popups of this map go to the queue's layer type 5.
class ChallengeMapLayer : public puzzle::EventMapLayer {
public:
    static constexpr int kPopupLayerType = 5;

    // A new scene holding a new layer as its only game layer.
    static eng::Scene* createScene();
    static ChallengeMapLayer* create();

    int popupLayerType() const override { return kPopupLayerType; }

protected:
    ChallengeMapLayer() = default;
};
