#include "map/ZavaviRiraMapLayer.h"

#include "engine/scene/Scene.h"

ZavaviRiraMapLayer* ZavaviRiraMapLayer::create() {
    return createWith(new ZavaviRiraMapLayer());
}

eng::Scene* ZavaviRiraMapLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (ZavaviRiraMapLayer* layer = create())
        scene->addChild(layer);
    return scene;
}
