#include "map/ChallengeMapLayer.h"

#include "engine/scene/Scene.h"

ChallengeMapLayer* ChallengeMapLayer::create() {
    return createWith(new ChallengeMapLayer());
}

eng::Scene* ChallengeMapLayer::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (ChallengeMapLayer* layer = create())
        scene->addChild(layer);
    return scene;
}
