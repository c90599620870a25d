#pragma once

#include "map/LevelsMapLayer.h"
#include "popups/PopUpManager.h"

// A level map whose popup queue steps with the frames, for tests that drive the map's popups
// without building its timed steps.
class SteppingMap : public puzzle::LevelsMapLayer {
public:
    static SteppingMap* create() { return createWith(new SteppingMap()); }
    void onEnter() override {
        LevelsMapLayer::onEnter();
        scheduleUpdate();
    }
    void update(float /*dt*/) override { PopUpManager::getInstance()->CheckPopups(); }
};
