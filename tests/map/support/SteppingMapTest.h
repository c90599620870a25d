#pragma once

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"
#include "map/LevelsMapLayer.h"
#include "map/support/SteppingMap.h"
#include "popups/PopUpManager.h"
#include "popups/PopupTest.h"

// The popup fixture on the built assets with a stepping map (`map_`) running in a scene of its own
// as the popup queue's current layer; the map and its scene go, and their last frames run, at the
// end of each test.
class SteppingMapTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        useBuiltAssets();
        map_.reset(SteppingMap::create());
        beforeEnter();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(map_.get());
        runScene(scene);
        PopUpManager::getInstance()->SetCurrentLayer(map_.get(), ELevelsMap);
    }
    void TearDown() override {
        map_.reset(nullptr);
        runScene();
        step(3);
        PopupTest::TearDown();
    }
    // Runs after the map is made and before it enters the scene.
    virtual void beforeEnter() {}

    eng::RefPtr<SteppingMap> map_;
};
