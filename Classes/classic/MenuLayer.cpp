/*
 * Runs the in-game menu of the classic mode: a panel that slides up from below the screen, the
 * button that toggles it, and the cross-promotion offers around them. initMenuLayer() has to build
 * the panel before hideMenu() can have an effect. panelHidden_ decides which way hideMenu() moves
 * and whether the floating offer reacts to taps. Opening the panel also brings in an offer as a
 * child tagged kMenuAdTag, and that tag is the only record here that one is on screen. Two timers
 * started in init() drive the popup queue and the search for a floating offer.
 */
#include "classic/MenuLayer.h"

#include <algorithm>
#include <cmath>

#include "app/ClassicDefaultRezedoMenuItem.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "classic/SharedMembers.h"
#include "economy/MediationManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/ui/menu/Menu.h"
#include "online/CrossPromotion.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

namespace classic {
namespace {

// Shared by makeButton() and the sound button's change of picture, so that a button keeps its size
// when its look is replaced.
constexpr float kButtonScale = 0.85f;
// The row's height and spacing are in the panel's own units, before its scale, because the buttons
// are placed inside the panel.
constexpr float kRowY = 87.f;
constexpr float kRowGap = 40.f;
// Seconds; the panel and its offer use the same time so that they arrive and leave together.
constexpr float kSlide = 0.3f;

eng::Size visibleSize() {
    return eng::Director::getInstance()->getVisibleSize();
}

eng::Size winSize() {
    return eng::Director::getInstance()->getWinSize();
}

float bannerHeight() {
    return static_cast<float>(MediationManager::getInstance()->getBannerHeight(false));
}

bool puzzleModeSet() {
    return puzzle::SharedMembers::getInstance()->gameMode != 0;
}

float width(const eng::Node* node) {
    return node->getBoundingBox().size.width;
}

float height(const eng::Node* node) {
    return node->getBoundingBox().size.height;
}

}  // namespace

MenuLayer* MenuLayer::create() {
    return createWith(new MenuLayer());
}

MenuLayer::~MenuLayer() {
    ENG_LOGI("classic", "destructing MenuLayer S");
    instructionsPopup_ = nullptr;
    gameServicesPopup_ = nullptr;
    ENG_LOGI("classic", "destructing MenuLayer E");
}

bool MenuLayer::init() {
    if (!eng::Layer::init())
        return false;
    // Intervals in seconds. updateCP() unschedules itself once its offer is up, while
    // updatePopup() is not stopped in this file.
    schedule(&MenuLayer::updateCP, 5.f);
    schedule(&MenuLayer::updatePopup, 1.f);
    PopUpManager* queue = PopUpManager::getInstance();
    queue->SetStartCallbackManager(EClassicMenu, [] {});
    queue->SetEndCallbackManager(EClassicMenu, [] {});
    return true;
}

void MenuLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // Left until the transition has ended, so the popup queue is given this layer only when the
    // scene change is over.
    PopUpManager::getInstance()->SetCurrentLayer(this, EClassicMenu);
}

void MenuLayer::updatePopup(float /*dt*/) {
    PopUpManager::getInstance()->CheckPopups();
}

void MenuLayer::initMenuLayer(const eng::Vec2& pos) {
    CreateInGameMenu(pos);
}

DefaultRezedoMenuItem* MenuLayer::makeButton(const char* name, void (MenuLayer::*handler)(eng::Ref*)) {
    // Two sprites from one picture, because the normal and the selected look are separate nodes
    // and a node can have only one parent.
    eng::Sprite* normal = eng::Sprite::createFromFrameOrFile(name);
    eng::Sprite* selected = eng::Sprite::createFromFrameOrFile(name);
    DefaultRezedoMenuItem* item = DefaultRezedoMenuItem::menuWithSprites(
        normal, selected, kButtonScale, kButtonScale,
        [this, handler](eng::Ref* sender) { (this->*handler)(sender); });
    // Callers have to expect null: the row below skips missing buttons instead of failing.
    if (!item) {
        ENG_LOGW("classic", "menu button \"%s\" has no picture", name);
        return nullptr;
    }
    item->StopDancing();
    // A left-edge anchor, so the x given in the row is where the button begins.
    item->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    return item;
}

void MenuLayer::CreateInGameMenu(const eng::Vec2& pos) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The stored flag means that the first run is over: it is missing, and so false, only the
    // first time. The branch then sets it, and later menus leave "livehelp" alone.
    if (!store->getBoolForKey("firstrun", false)) {
        store->setBoolForKey("firstrun", true);
        store->setBoolForKey("livehelp", false);
        store->flush();
    }
    const eng::Size visible = visibleSize();
    panel_ = eng::Sprite::create("settings_popup.png");
    const float panelWidth = panel_->getContentSize().width;
    panel_->setScale(panelWidth > 0 ? visible.width / panelWidth : 1.f);
    panel_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The upper edge lies exactly at y 0, just out of sight. hideMenu() slides the panel back to
    // this same point, and panelHidden_ has to start as true to match it.
    panel_->setPosition(visible.width / 2, -height(panel_) / 2);
    addChild(panel_, 100);
    panelHidden_ = true;

    const puzzle::SharedMembers* puzzleMembers = puzzle::SharedMembers::getInstance();
    replayButton_ =
        makeButton(puzzle::SharedFiles::getInstance()->GetInGameMenuReplayImage(), &MenuLayer::replayClicked);
    soundButton_ = makeButton(puzzleMembers->GetIfSound() ? "sound_on.png" : "sound_off.png",
                              &MenuLayer::soundOnOffButtonClicked);
    gearButton_ = makeButton("gear.png", &MenuLayer::SettingsClicked);
    infoButton_ = makeButton("menu_info.png", &MenuLayer::openInstruction);
    mapButton_ = makeButton(puzzleModeSet() ? "back_menu_icon.png" : "map_btn.png", &MenuLayer::mapClicked);
    gameServicesButton_ = makeButton("game_services_btn.png", &MenuLayer::gameServicesClicked);
    if (NewQaPopup::getInstance()->getCheatsActive())
        NewQaPopup::getInstance()->createQAButton(this, puzzleMembers->gameMode == 4 ? 5 : 4);

    const bool modeZero = !puzzleModeSet();
    const char* menuPicture = modeZero ? "menue_btn.png" : "menue_icon.png";
    eng::Sprite* menuNormal = eng::Sprite::createFromFrameOrFile(menuPicture);
    const float menuWidth = std::max(1.f, menuNormal->getContentSize().width);
    // Makes the button as wide as 93 panel units look on screen, whatever the picture's size. With
    // a panel scale of 0.5 and a picture 186 wide the scale is 0.5 x 93 / 186 = 0.25, so it is
    // 46.5 wide, or about 39.5 after the 0.85 of game mode 0.
    const float menuScale = panel_->getScale() * 93.f / menuWidth * (modeZero ? kButtonScale : 1.f);
    menuButton_ = DefaultRezedoMenuItem::menuWithSprites(
        menuNormal, eng::Sprite::createFromFrameOrFile(menuPicture), menuScale, menuScale,
        [this](eng::Ref* sender) { menuButtonClicked(sender); });
    if (menuButton_) {
        // Game mode 0 ignores `pos` for the button and puts it near the upper right corner, inset
        // by half a ball; the other modes use `pos` as given.
        if (modeZero) {
            const float d = SharedMembers::getInstance()->ballSize;
            menuButton_->setPosition(visible.width - d / 2 - width(menuButton_),
                                     winSize().height - 0.6f * height(menuButton_));
        } else {
            menuButton_->setPosition(pos);
        }
    }
    // Kept in both cases, since hideMenu() derives the open panel's height from it even when the
    // button itself was placed elsewhere.
    panelShownY_ = pos.y;

    // The row, right to left from the menu button's left edge, in the panel's space.
    const float menuLeft =
        menuButton_ ? std::floor(menuButton_->getPositionX() - width(menuButton_) / 2) : 0.f;
    // Needs the panel's scale, anchor and position set above. With a 640 wide panel at scale 0.5
    // filling a 320 wide view, a screen x of 260 becomes 520 in the panel.
    float x = panel_->convertToNodeSpace(eng::Vec2(menuLeft, 0.f)).x;
    for (DefaultRezedoMenuItem* item :
         {replayButton_, gearButton_, gameServicesButton_, soundButton_, infoButton_, mapButton_}) {
        if (!item)
            continue;
        // Moves left before placing, because the anchor is the left edge. From 520, a button 80
        // wide goes to 400 and ends at 480, leaving the gap of 40; one 60 wide then goes to 300. A
        // missing button leaves no hole.
        x -= width(item) + kRowGap;
        item->setPosition(x, kRowY);
    }
    panelMenu_ = eng::Menu::createWithArray(
        {soundButton_, replayButton_, gearButton_, infoButton_, mapButton_, gameServicesButton_});
    panelMenu_->setAnchorPoint(eng::Vec2(0.f, 0.f));
    panelMenu_->setPosition(eng::Vec2(0.f, 0.f));
    // Matches the hidden panel; hideMenu() turns the row on and off together with panelHidden_.
    panelMenu_->setEnabled(false);
    panel_->addChild(panelMenu_);
    // A menu of its own, outside the panel, so the button neither slides with the panel nor goes
    // dead when the row is disabled.
    menuButtonMenu_ = eng::Menu::createWithArray({menuButton_});
    menuButtonMenu_->setAnchorPoint(eng::Vec2(0.f, 0.f));
    menuButtonMenu_->setPosition(eng::Vec2(0.f, 0.f));
    addChild(menuButtonMenu_, 100);
}

// --- The panel ----------------------------------------------------------------------------------

void MenuLayer::menuButtonClicked(eng::Ref* /*sender*/) {
    if (panel_)
        panel_->stopAllActions();
    // Asks for the opposite of the current state, which makes each click a toggle.
    hideMenu(!panelHidden_, false);
}

float MenuLayer::baseMoveToPos(bool hidden) const {
    const float h = panel_ ? height(panel_) : 0.f;
    return hidden ? -h * 2 / 3 : h / 2 + bannerHeight();
}

void MenuLayer::hideMenu(bool hide, bool keepMenuButton) {
    if (!panel_)
        return;
    panel_->stopAllActions();
    const eng::Size visible = visibleSize();
    eng::FiniteTimeAction* move = nullptr;
    // A move is made only when the state really changes. In both branches the flag flips as the
    // slide starts, so code that runs during the slide already sees the state it is heading for.
    if (!panelHidden_ && hide) {
        // Undoes the switch-off that showMenuAd() makes when it puts up an offer.
        CrossPromotion::getInstance()->setPromotionalAdsEnabled(true);
        panelMenu_->setEnabled(false);
        move = eng::MoveTo::create(kSlide, eng::Vec2(visible.width / 2, -height(panel_) / 2));
        panelHidden_ = true;
        // The offer leaves over the top edge and removes itself there. Until then its tag is still
        // found, so showMenuAd() adds no second one during the slide.
        if (eng::Node* ad = getChildByTag(kMenuAdTag)) {
            ad->runAction(eng::Sequence::create({
                eng::MoveTo::create(kSlide,
                                    eng::Vec2(winSize().width / 2, winSize().height + height(ad) / 2)),
                eng::RemoveSelf::create(),
            }));
            CrossPromotion::getInstance()->adDissmissed();
        }
    } else if (panelHidden_ && !hide) {
        // An item has its own enabled flag besides that of its menu, so these three are switched
        // on separately from the row.
        for (DefaultRezedoMenuItem* item : {infoButton_, gearButton_, gameServicesButton_})
            if (item)
                item->setEnabled(true);
        panelMenu_->setEnabled(true);
        // The open height is the stored y plus 25 panel units on screen: a y of 60 with a scale of
        // 0.5 gives 72.5.
        move = eng::MoveTo::create(kSlide,
                                   eng::Vec2(visible.width / 2, panelShownY_ + panel_->getScale() * 25.f));
        panelHidden_ = false;
        showMenuAd();
    } else {
        return;
    }
    // Here the menu button stays usable during the slide, either because the caller asked for it
    // or because there is none.
    if (keepMenuButton || !menuButton_) {
        panel_->runAction(move);
        return;
    }
    // A local copy lets the callbacks hold the button itself instead of the layer. The button is
    // off for the length of the slide, so a second tap cannot turn the panel round halfway.
    DefaultRezedoMenuItem* button = menuButton_;
    panel_->runAction(eng::Sequence::create({
        eng::CallFunc::create([button] { button->setEnabled(false); }),
        move,
        eng::CallFunc::create([button] { button->setEnabled(true); }),
    }));
}

// --- Buttons of the panel -------------------------------------------------------------------------

void MenuLayer::replayClicked(eng::Ref* /*sender*/) {
    // The callback holds a counted reference, so the layer stays alive for as long as the ad popup
    // keeps the callback.
    eng::RefPtr<MenuLayer> self(this);
    MediationManager::getInstance()->showFullScreenAdPopup([self] { self->newGameButtonClicked(nullptr); },
                                                           false, EClassicMenu, false);
}

void MenuLayer::soundOnOffButtonClicked(eng::Ref* /*sender*/) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // The setting is flipped before the picture is chosen, so the icon shows the new state, by the
    // same rule as when the row was built.
    members->SetIfSound(!members->GetIfSound());
    const char* name = members->GetIfSound() ? "sound_on.png" : "sound_off.png";
    // This sprite is never added to the scene; it only supplies the texture and rectangle for the
    // frame.
    eng::Sprite* look = eng::Sprite::createFromFrameOrFile(name);
    eng::SpriteFrame* frame = eng::SpriteFrame::create(look->getTexture(), look->getTextureRect());
    if (soundButton_ && frame) {
        soundButton_->changeImageFrames(frame, frame, kButtonScale, kButtonScale, false);
        // Set again after the change of picture so that the button keeps its left-edge place in
        // the row.
        soundButton_->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    }
}

void MenuLayer::mapClicked(eng::Ref* sender) {
    // A menu item reports a finished tap, so ENDED is passed to get through the touch check of the
    // shared handler.
    onCloseLevelClicked(sender, eng::ui::Widget::TouchEventType::ENDED);
}

void MenuLayer::onCloseLevelClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED)
        return;
    if (getChildByTag(kMenuAdTag)) {
        removeChildByTag(kMenuAdTag);
        CrossPromotion::getInstance()->adDissmissed();
    }
}

// --- Cross-promotion ------------------------------------------------------------------------------

void MenuLayer::showMenuAd() {
    CrossPromotion* promotion = CrossPromotion::getInstance();
    SPromotionalAd ad;
    // The tag test comes first, so no further offer is requested while one is on screen; `ad` is
    // filled by the last call.
    if (getChildByTag(kMenuAdTag) || !promotion->hasAdForUnit("menu") ||
        !promotion->adForUnit("menu", true, ad))
        return;
    if (!ad.picture) {
        ENG_LOGI("classic", "the menu's cross-promotion offer has no picture; not shown");
        return;
    }
    eng::Sprite* frame = eng::Sprite::createFromFrameOrFile("pop_up_gameservices.png");
    const eng::Size win = winSize();
    const eng::Size size = frame->getContentSize();
    if (size.width <= 0 || size.height <= 0)
        return;
    // The smaller of two fits: 80 % of the window's width, or the height left above the banner and
    // 400 panel units. For a 512 square frame on a 320 x 480 window, banner 50 and panel scale
    // 0.5, these are 0.5 and 230 / 512 = 0.45, so 0.45 is used.
    frame->setScale(std::min(win.width * 0.8f / size.width,
                             (win.height - bannerHeight() - panel_->getScale() * 400.f) / size.height));
    frame->setTag(kMenuAdTag);
    // Starts with its lower edge on the window's upper edge, out of sight, ready to slide down.
    frame->setPosition(win.width / 2, win.height + height(frame) / 2);
    addChild(frame, 100);
    eng::Sprite* adPicture = eng::Sprite::createWithTexture(ad.picture->getTexture());
    const eng::Size pictureSize = adPicture->getContentSize();
    // Fits the picture into 90 % of the frame, measured in the frame's unscaled units because the
    // picture becomes its descendant and takes on its scale.
    const float scale = std::min(0.9f * size.width / std::max(1.f, pictureSize.width),
                                 0.9f * size.height / std::max(1.f, pictureSize.height));
    DefaultRezedoMenuItem* item = DefaultRezedoMenuItem::menuWithSprites(
        adPicture, eng::Sprite::createWithTexture(ad.picture->getTexture()), scale, scale,
        [ad](eng::Ref*) { CrossPromotion::getInstance()->openLink(ad); });
    if (item) {
        item->setPosition(size.width / 2, size.height / 2);
        eng::Menu* menu = eng::Menu::createWithArray({item});
        menu->setPosition(eng::Vec2(0.f, 0.f));
        frame->addChild(menu);
    }
    const eng::Size visible = visibleSize();
    // Ends halfway between the top of the view and the combined height of banner and panel: for a
    // height of 480, a banner of 50 and a panel of 150, the centre is at 340, midway between 200
    // and 480.
    frame->runAction(eng::MoveTo::create(
        kSlide, eng::Vec2(visible.width / 2, (visible.height + bannerHeight() + height(panel_)) / 2)));
    // Reached only once an offer is really up, so the early returns above leave promotional ads as
    // they were.
    promotion->setPromotionalAdsEnabled(false);
    promotion->startCpCarousel();
}

void MenuLayer::updateCP(float /*dt*/) {
    if (crossPromotionShown_)
        return;
    CrossPromotion* promotion = CrossPromotion::getInstance();
    SPromotionalAd ad;
    // A return before the end leaves crossPromotionShown_ false and the timer running, so the next
    // step tries again.
    if (!promotion->hasAdForUnit("button") || !promotion->adForUnit("button", true, ad))
        return;
    if (!ad.picture) {
        // Checked again at the next step.
        ENG_LOGI("classic", "the cross-promotion button's offer has no picture; not shown");
        return;
    }
    // The ball sets the sizes: the close button is one ball wide and the offer 1.6, so 28 and 44.8
    // for a ball of 28.
    const float d = SharedMembers::getInstance()->ballSize;
    eng::Sprite* close = eng::Sprite::createFromFrameOrFile("cross_maingame_x_kvo.png");
    const float closeScale = d / std::max(1.f, close->getContentSize().width);
    DefaultRezedoMenuItem* closeItem = DefaultRezedoMenuItem::menuWithSprites(
        close, eng::Sprite::createFromFrameOrFile("cross_maingame_x_kvo.png"), closeScale, closeScale,
        [this](eng::Ref* sender) { closeCPClicked(sender); });
    eng::Sprite* adPicture = eng::Sprite::createWithTexture(ad.picture->getTexture());
    const float adScale = d * 1.6f / std::max(1.f, adPicture->getContentSize().width);
    DefaultRezedoMenuItem* adItem = DefaultRezedoMenuItem::menuWithSprites(
        adPicture, eng::Sprite::createWithTexture(ad.picture->getTexture()), adScale, adScale,
        [this, ad](eng::Ref* sender) {
            // While the panel is open, or on its way up, taps on the floating offer do nothing.
            if (!panelHidden_)
                return;
            CrossPromotion::getInstance()->showButtonAd(ad);
            closeCPClicked(sender);
        });
    if (!closeItem || !adItem)
        return;
    const eng::Size visible = visibleSize();
    // The offer is lifted by the whole banner when the flag is set and by a fifth of it otherwise:
    // 50 or 10 for a banner of 50.
    const float banner = SharedMembers::getInstance()->bannerFlag ? bannerHeight() : bannerHeight() / 5;
    adItem->setPosition(visible.width * 0.1f, visible.height * 0.7f + banner);
    // Hangs the close button on the offer's lower edge, a little left of its middle. With centred
    // anchors a quarter of the button's height overlaps the picture.
    closeItem->setPosition(adItem->getPositionX() - width(closeItem) * 0.25f,
                           adItem->getPositionY() - height(adItem) * 0.5f - height(closeItem) * 0.25f);
    crossPromotionMenu_ = eng::Menu::createWithArray({adItem, closeItem});
    crossPromotionMenu_->setAnchorPoint(eng::Vec2(0.f, 0.f));
    crossPromotionMenu_->setPosition(eng::Vec2(0.f, 0.f));
    // Above the panel and the menu button, which are both at 100.
    addChild(crossPromotionMenu_, 150);
    for (DefaultRezedoMenuItem* item : {adItem, closeItem}) {
        // Made transparent before the fade starts, so the items do not flash at full strength
        // first.
        item->setOpacity(0);
        item->runAction(eng::FadeTo::create(0.2f, 255));
    }
    promotion->startCpCarousel();
    // Nothing in this file clears the flag, so a layer shows its floating offer once, even after
    // it has been closed.
    crossPromotionShown_ = true;
    unschedule(&MenuLayer::updateCP);
}

void MenuLayer::closeCPClicked(eng::Ref* /*sender*/) {
    fadeOutCrossPromotion();
}

void MenuLayer::fadeOutCrossPromotion() {
    // Null until updateCP() has built the offer, so an earlier call has nothing to fade.
    if (!crossPromotionMenu_)
        return;
    for (eng::Node* child : crossPromotionMenu_->getChildren()) {
        // The children come as plain nodes, and the enabled flag belongs to the item type. Faded
        // items stay where they are, so they are disabled to keep unseen buttons from taking taps.
        if (auto* item = dynamic_cast<eng::MenuItemSprite*>(child))
            item->setEnabled(false);
        child->runAction(eng::FadeTo::create(0.2f, 0));
    }
}

}  // namespace classic
