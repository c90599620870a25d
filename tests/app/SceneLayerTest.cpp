/*
 * Checks how SceneLayer finds the game layer of a scene: it looks at the second child, because a
 * new scene already holds its camera as the first. The lookup gives null when that child is
 * missing or is not a layer, and the typed forms also when it is a layer of another class. The
 * same lookup serves the running scene and the set-up hook, so both do nothing useful during a
 * transition or on a bare scene.
 */
#include <gtest/gtest.h>

#include "app/SceneLayer.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "map/LevelsMapLayer.h"
#include "support/EngineTest.h"

namespace {

// A map layer that counts the set-up hook's calls.
class HookedMap : public puzzle::LevelsMapLayer {
public:
    static HookedMap* create() { return createWith(new HookedMap()); }
    // Records the call without passing it to the base class, so the test sees the hook and none of
    // the map's own set-up.
    void setScene(eng::Scene* scene) override {
        ++calls;
        seen = scene;
    }
    int calls = 0;
    eng::Scene* seen = nullptr;
};

using SceneLayerTest = EngineTest;

TEST_F(SceneLayerTest, TheLayerIsTheSecondChildOnlyWhenItIsOne) {
    EXPECT_EQ(SceneLayer::of(nullptr), nullptr);
    eng::Scene* bare = eng::Scene::create();  // the camera alone
    EXPECT_EQ(SceneLayer::of(bare), nullptr);

    eng::Scene* withSprite = eng::Scene::create();
    withSprite->addChild(eng::Sprite::create());
    // The sprite does sit in the second place, so the null here comes from the type check and not
    // from a missing child.
    EXPECT_EQ(SceneLayer::of(withSprite), nullptr);

    eng::Scene* map = eng::Scene::create();
    auto* layer = puzzle::LevelsMapLayer::create();
    map->addChild(layer);
    map->addChild(eng::Layer::create());  // a third child is not looked at
    EXPECT_EQ(SceneLayer::of(map), layer);
    EXPECT_EQ(SceneLayer::as<puzzle::LevelsMapLayer>(map), layer);

    eng::Scene* other = eng::Scene::create();
    other->addChild(eng::Layer::create());
    EXPECT_NE(SceneLayer::of(other), nullptr);
    EXPECT_EQ(SceneLayer::as<puzzle::LevelsMapLayer>(other), nullptr);
}

TEST_F(SceneLayerTest, DuringATransitionTheRunningSceneHasNoMap) {
    eng::Scene* first = eng::Scene::create();
    first->addChild(eng::Layer::create());
    runScene(first);
    eng::Scene* map = eng::Scene::create();
    map->addChild(puzzle::LevelsMapLayer::create());
    // While the fade lasts, the running scene is the transition object itself, and the map scene
    // is only its target. The lookup therefore finds no map until the 0.3 seconds have passed,
    // which the twenty further frames cover.
    eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(0.3f, map));
    step();
    ASSERT_NE(dynamic_cast<eng::TransitionScene*>(eng::Director::getInstance()->getRunningScene()), nullptr);
    EXPECT_EQ(SceneLayer::runningAs<puzzle::LevelsMapLayer>(), nullptr);
    step(20);
    EXPECT_NE(SceneLayer::runningAs<puzzle::LevelsMapLayer>(), nullptr);
}

TEST_F(SceneLayerTest, TheSceneHookReachesTheLayerAndSkipsASceneWithout) {
    eng::Scene* scene = eng::Scene::create();
    HookedMap* layer = HookedMap::create();
    scene->addChild(layer);
    SceneLayer::setScene(scene);
    EXPECT_EQ(layer->calls, 1);
    EXPECT_EQ(layer->seen, scene);

    SceneLayer::setScene(eng::Scene::create());  // no layer: logged, nothing happens
    SceneLayer::setScene(nullptr);
    EXPECT_EQ(layer->calls, 1);
}

}  // namespace
