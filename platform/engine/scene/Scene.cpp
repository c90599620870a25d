/*
 * Sets up a window-sized screen root and its default camera, which the child list keeps alive;
 * camera_ itself retains nothing.
 */
#include "engine/scene/Scene.h"

#include "engine/director/Director.h"
#include "engine/scene/Camera.h"

namespace eng {

Scene* Scene::create() {
    return createWith(new Scene());
}

bool Scene::init() {
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Director::getInstance()->getWinSize());
    camera_ = Camera::create();
    addChild(camera_, 0);
    return true;
}

}  // namespace eng
