#include "app/WelcomeScreen.h"

#include <algorithm>

#include "app/LevelLauncher.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"

namespace classic {

puzzle::LevelsMapLayer* WelcomeScreen::initial_map_layer = nullptr;
WelcomeScreen* WelcomeScreen::instance = nullptr;

namespace {

const char* const kBackground = "bg.jpg";

}  // namespace

eng::Scene* WelcomeScreen::createScene(bool firstStart) {
    WelcomeScreen* layer = create(firstStart);
    if (!layer)
        return nullptr;
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(layer);
    return scene;
}

WelcomeScreen* WelcomeScreen::create(bool firstStart) {
    auto* layer = new WelcomeScreen(firstStart);
    instance = layer;
    return createWith(layer);
}

WelcomeScreen* WelcomeScreen::getInstance() {
    if (!instance) {
        instance = new WelcomeScreen(false);
        instance->autorelease();
    }
    return instance;
}

WelcomeScreen::~WelcomeScreen() {
    if (instance == this)
        instance = nullptr;
}

void WelcomeScreen::loadLevelsScoreAndStarsToArrays(int /*step*/) {}

bool WelcomeScreen::init() {
    if (!Layer::init())
        return false;
    // The background is optional: without it the screen stays empty.
    if (!eng::FileUtils::getInstance()->isFileExist(kBackground))
        return true;
    eng::Sprite* background = eng::Sprite::create(kBackground);
    if (!background)
        return true;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const eng::Size size = background->getContentSize();
    if (size.width > 0 && size.height > 0)
        background->setScale(std::max(window.width / size.width, window.height / size.height));
    background->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    background->setPosition(window.width / 2, window.height / 2);
    addChild(background, 0);
    return true;
}

void WelcomeScreen::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    if (!firstStart_ || started_)
        return;
    started_ = true;
    runAction(eng::Sequence::create({eng::DelayTime::create(kPlaySeconds), eng::CallFunc::create([] {
                                         if (eng::Scene* level = LevelLauncher::createLevelScene(0))
                                             eng::Director::getInstance()->replaceScene(level);
                                     })}));
}

}  // namespace classic
