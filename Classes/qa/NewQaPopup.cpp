#include "qa/NewQaPopup.h"

#include "app/SceneLayer.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/text/Label.h"

NewQaPopup* NewQaPopup::getInstance() {
    static NewQaPopup* instance = new NewQaPopup();
    return instance;
}

void NewQaPopup::setCheatsON(eng::Layer* /*layer*/, int /*press*/) {}

void NewQaPopup::createQAButton(eng::Node* parent, int comeFrom) {
    if (!parent)
        return;
    ENG_LOGI("qa", "the QA button of screen %d opens no console yet", comeFrom);
    eng::Node* button = eng::Node::create();
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    button->setPosition(0.5f * window.width, 0.95f * window.height);
    if (eng::Label* text = eng::Label::createWithSystemFont("", "Arial", 24.f))
        button->addChild(text, 1, kLevelTextTag);
    parent->addChild(button, 1000, kButtonTag);
}

void NewQaPopup::SetTextOfLevelInQaIcon(int level, bool clear) {
    eng::Layer* screen = SceneLayer::ofRunningScene();
    eng::Node* button = screen ? screen->getChildByTag(kButtonTag) : nullptr;
    auto* text = button ? dynamic_cast<eng::Label*>(button->getChildByTag(kLevelTextTag)) : nullptr;
    if (text)
        text->setString(clear ? std::string() : std::to_string(level));
}

void NewQaPopup::closeAndDestroyPopup() {}
