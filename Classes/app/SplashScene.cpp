/*
 * Builds a scene around one layer holding a single picture, then hands the screen over. The
 * picture is placed during init, but the timer starts only in onEnter, so the wait counts from the
 * moment the layer is on stage. When it fires, the next scene is fully built before the switch is
 * requested.
 */
#include "app/SplashScene.h"

#include <algorithm>

#include "app/WelcomeScreen.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionFade.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "online/GooglePlayServices.h"

namespace {

const char* const kSplashImage = "splash_screen.png";

}  // namespace

eng::Scene* SplashScene::createScene() {
    eng::Scene* scene = eng::Scene::create();
    if (SplashScene* layer = create())
        scene->addChild(layer);
    return scene;
}

SplashScene* SplashScene::create() {
    return createWith(new SplashScene());
}

bool SplashScene::init() {
    if (!Layer::init())
        return false;
    // A missing picture leaves the layer empty; the timed step still runs.
    eng::Sprite* splash = eng::Sprite::create(kSplashImage);
    if (!splash)
        return true;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const eng::Size size = splash->getContentSize();
    // The larger ratio covers both axes: a 500x1000 picture in a 1000x1500 window gets max(2, 1.5)
    // = 2. The check avoids dividing by zero.
    if (size.width > 0 && size.height > 0)
        splash->setScale(std::max(window.width / size.width, window.height / size.height));
    splash->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    splash->setPosition(window.width / 2, 0.f);
    addChild(splash, 0);
    return true;
}

void SplashScene::onEnter() {
    Layer::onEnter();
    scheduleOnce(&SplashScene::showLoadingScreen, kShowSeconds);
}

void SplashScene::showLoadingScreen(float /*dt*/) {
    eng::Scene* loading = classic::WelcomeScreen::createScene(true);
    if (loading) {
        eng::Director::getInstance()->replaceScene(eng::TransitionFade::create(kFadeSeconds, loading));
    } else {
        ENG_LOGE("app", "the loading screen could not be built; the splash stays");
    }
    GooglePlayServices::getInstance()->updateApp();
    removeAllChildren();
}
