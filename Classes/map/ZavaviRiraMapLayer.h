#pragma once

#include "map/EventMapLayer.h"

namespace eng {
class Scene;
}

// The Zavavi Rira map: ten levels with a chest after the fifth and the tenth, game mode 3.
// Popups of this map go to the queue's layer type 6.
class ZavaviRiraMapLayer : public puzzle::EventMapLayer {
public:
    static constexpr int kPopupLayerType = 6;

    // A new scene holding a new layer as its only game layer.
    static eng::Scene* createScene();
    static ZavaviRiraMapLayer* create();

    int popupLayerType() const override { return kPopupLayerType; }

protected:
    ZavaviRiraMapLayer() = default;
};
