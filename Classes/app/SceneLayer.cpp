/*
 * Finds a scene's layer by its position and type. Each lookup ends in of(), which answers null
 * where the layer is missing, and setScene() relies on that same answer.
 */
#include "app/SceneLayer.h"

#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"

namespace {

constexpr size_t kLayerIndex = 1;

}  // namespace

eng::Layer* SceneLayer::of(const eng::Scene* scene) {
    if (!scene)
        return nullptr;
    const auto& children = scene->getChildren();
    // Index 1 needs two children, so a size of 1 must return before the read.
    if (children.size() <= kLayerIndex)
        return nullptr;
    return dynamic_cast<eng::Layer*>(children[kLayerIndex]);
}

eng::Layer* SceneLayer::ofRunningScene() {
    return of(eng::Director::getInstance()->getRunningScene());
}

void SceneLayer::setScene(eng::Scene* scene) {
    eng::Layer* layer = of(scene);
    if (!layer) {
        ENG_LOGW("app", "setScene: the scene has no layer to set up");
        return;
    }
    layer->setScene(scene);
}
