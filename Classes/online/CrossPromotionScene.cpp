/*
 * Builds and pushes a full-screen layer for one offer, and tells CrossPromotion when it is shown
 * and dismissed. Open goes through createScene and create to setUp, which lays out the picture
 * first, because the title's size and the close button's size and place are derived from the
 * picture's scaled box. The offer is copied into ad_, which the picture's tap handler reads later.
 * Tapping the picture and closing both report the dismissal before popping the scene; a tap then
 * opens the link.
 */
#include "online/CrossPromotionScene.h"

#include <vector>

#include "engine/director/Director.h"
#include "engine/director/TransitionSlideInR.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "online/CrossPromotion.h"

namespace {

constexpr float kSlideSeconds = 0.25f;
constexpr float kAdWidthShare = 0.8f;
// A share of the scaled picture's width, not of the screen's: a picture drawn 800 wide gets a
// button 120 wide.
constexpr float kCloseWidthShare = 0.15f;
constexpr float kTitleTop = 0.98f;

}  // namespace

void CrossPromotionScene::Open(ECPSceneMode mode, eng::Sprite* background, eng::Sprite* closeSprite,
                               const SPromotionalAd& ad, const std::string& title,
                               const eng::Color3B& titleColour) {
    eng::Scene* scene = createScene(mode, background, closeSprite, ad, title, titleColour);
    // Pushing leaves the current scene on the stack, so the later popScene returns to it.
    eng::Director::getInstance()->pushScene(eng::TransitionSlideInR::create(kSlideSeconds, scene));
    CrossPromotion::getInstance()->adShown(ad);
}

eng::Scene* CrossPromotionScene::createScene(ECPSceneMode mode, eng::Sprite* background,
                                             eng::Sprite* closeSprite, const SPromotionalAd& ad,
                                             const std::string& title, const eng::Color3B& titleColour) {
    eng::Scene* scene = eng::Scene::create();
    if (CrossPromotionScene* layer = create(mode, background, closeSprite, ad, title, titleColour))
        scene->addChild(layer);
    return scene;
}

CrossPromotionScene* CrossPromotionScene::create(ECPSceneMode mode, eng::Sprite* background,
                                                 eng::Sprite* closeSprite, const SPromotionalAd& ad,
                                                 const std::string& title, const eng::Color3B& titleColour) {
    CrossPromotionScene* layer = createWith(new CrossPromotionScene());
    if (layer)
        layer->setUp(mode, background, closeSprite, ad, title, titleColour);
    return layer;
}

void CrossPromotionScene::setUp(ECPSceneMode mode, eng::Sprite* background, eng::Sprite* closeSprite,
                                const SPromotionalAd& ad, const std::string& title,
                                const eng::Color3B& titleColour) {
    // The tap handler runs after this call has returned, when the caller's ad may be gone, so it
    // works from this copy.
    ad_ = ad;
    setKeyboardEnabled(true);
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    // The size tests keep the divisions below from dividing by zero. Each axis has its own factor,
    // so a 500 x 400 background on a 1000 x 1600 screen is stretched by 2 and by 4.
    if (background && background->getContentSize().width > 0 && background->getContentSize().height > 0) {
        background->setAnchorPoint(eng::Vec2(0, 0));
        background->setScale(visible.width / background->getContentSize().width,
                             visible.height / background->getContentSize().height);
        addChild(background);
    }
    std::vector<eng::MenuItemSprite*> items;
    eng::MenuItemSprite* adItem = nullptr;
    if (ad.picture && ad.picture->getContentSize().width > 0) {
        adItem = eng::MenuItemSprite::create(ad.picture, nullptr, [this](eng::Ref*) {
            // Copied to the stack because popping the scene can end the layer's life, and ad_ with
            // it; openLink must not read from the layer.
            const SPromotionalAd shown = ad_;
            CrossPromotion::getInstance()->adDissmissed();
            eng::Director::getInstance()->popScene();
            CrossPromotion::getInstance()->openLink(shown);
        });
    }
    float itemWidth = 0, itemHeight = 0;
    if (adItem) {
        // On a screen 1000 wide, a 400-wide picture gets the scale 0.8 * 1000 / 400 = 2.
        adItem->setScale(kAdWidthShare * visible.width / ad.picture->getContentSize().width);
        adItem->setPosition(visible.width / 2, visible.height / 2);
        adItem->setLocalZOrder(1);
        // Read after setScale, so these are the sizes as drawn. Without a picture both stay 0.
        itemWidth = adItem->getBoundingBox().size.width;
        itemHeight = adItem->getBoundingBox().size.height;
        items.push_back(adItem);
    }
    eng::Node* titleNode = nullptr;
    if (mode == CP_SCENE_MORE_GAMES) {
        // The text is fixed and `title` is the font. Its size is a quarter of the height the
        // picture leaves: (1600 - 600) * 0.25 = 250.
        eng::Label* label =
            eng::Label::createWithTTF("More Games", title, (visible.height - itemHeight) * 0.25f);
        if (label) {
            label->setColor(titleColour);
            const float width = label->getContentSize().width;
            // Only shrinks: a label 1000 wide over an 800-wide picture is scaled by 0.8, a
            // narrower one is left alone.
            if (itemWidth > 0 && width > itemWidth)
                label->setScale(itemWidth / width);
            titleNode = label;
        }
    } else if (mode == CP_SCENE_IMAGE_TITLE) {
        eng::Sprite* image = eng::Sprite::create(title);
        if (image && image->getContentSize().height > 0) {
            image->setScale((visible.height - itemHeight) / 3.f / image->getContentSize().height);
            titleNode = image;
        }
    }
    if (titleNode) {
        // Anchored at its top centre, the title hangs down from 98% of the height, whatever its
        // own height.
        titleNode->setAnchorPoint(eng::Vec2(0.5f, 1.f));
        titleNode->setPosition(0.5f * visible.width, kTitleTop * visible.height);
        addChild(titleNode);
    }
    if (closeSprite && closeSprite->getContentSize().width > 0) {
        eng::MenuItemSprite* close =
            eng::MenuItemSprite::create(closeSprite, nullptr, [this](eng::Ref*) { closeButtonClicked(); });
        if (close) {
            close->setScale(kCloseWidthShare * itemWidth / closeSprite->getContentSize().width);
            if (adItem) {
                // The picture's top right corner, taken from the box after scaling and
                // positioning.
                const eng::Rect box = adItem->getBoundingBox();
                close->setPosition(box.getMaxX(), box.getMaxY());
            }
            close->setLocalZOrder(2);
            items.push_back(close);
        }
    }
    eng::Menu* menu = eng::Menu::createWithArray(items);
    // At the origin the menu adds no offset to the item positions, which were worked out in screen
    // coordinates.
    menu->setPosition(0, 0);
    addChild(menu);
}

void CrossPromotionScene::closeButtonClicked() {
    CrossPromotion::getInstance()->adDissmissed();
    eng::Director::getInstance()->popScene();
}

void CrossPromotionScene::onKeyReleased(int keyCode) {
    if (keyCode == eng::KeyCode::BACK)
        closeButtonClicked();
}
