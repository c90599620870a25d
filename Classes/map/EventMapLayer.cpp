/*
 * Builds and runs the shared map screen of an event: background, level buttons, wallet and
 * progress panels, popups, and the ways into a level and back to the level map. Subclasses supply
 * the look and the hooks, which init calls in a fixed order: sheets, panels, level items, final
 * step. A level tap passes the hearts check, opens the pre-level popup with its optional boosts,
 * and the play button then replaces the scene. Popups go through the shared queue under this map's
 * layer type and are polled every frame. Callbacks that may outlive the layer hold a weak
 * reference.
 */
#include "map/EventMapLayer.h"

#include <algorithm>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WeakRef.h"
#include "app/WelcomeScreen.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/InAppPurchases.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionMoveInR.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "map/OutOfEnergyPopup.h"
#include "online/FireBase.h"
#include "online/Notifications.h"
#include "popups/BasePopUp.h"
#include "popups/ELayersType.h"
#include "popups/PopUpManager.h"
#include "popups/WidgetText.h"
#include "qa/NewQaPopup.h"

namespace puzzle {

namespace {

constexpr const char* kLevelFont = "level_btn_numbers.fnt";
constexpr const char* kTitleFont = "title_font-export.fnt";
constexpr const char* kWeekFont = "challenge_title_stroke_font-export.fnt";
constexpr float kButtonScale = 0.12f;  // a level button's width over the window's
constexpr float kDesignWidth = 720.f;  // the level places are points of a map this wide
constexpr int kRevovoRazuvMode = 2;    // the weekly event whose map the QA console's coin row reads

using Touch = eng::ui::Widget::TouchEventType;

// Sizes on this map are fractions of the visible area, so the layout follows the device.
eng::Size visibleSize() {
    return eng::Director::getInstance()->getVisibleSize();
}

// A sprite scaled so that its width is `fraction` of the window's; null (logged) when missing.
eng::Sprite* spriteOfWidth(const std::string& image, float fraction) {
    // Looks among the loaded sheet frames first and falls back to a separate image file, so
    // callers need not know where the picture is stored.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(image);
    if (!sprite)
        sprite = eng::Sprite::create(image);
    if (!sprite) {
        ENG_LOGW("map", "event map image \"%s\" is missing", image.c_str());
        return nullptr;
    }
    const float width = sprite->getContentSize().width;
    // On a window 720 wide, fraction 0.12 asks for 86.4, so a picture 172.8 wide gets scale 0.5. A
    // zero width or fraction leaves the scale alone.
    if (width > 0.f && fraction > 0.f)
        sprite->setScale(visibleSize().width * fraction / width);
    return sprite;
}

// Puts a bitmap font label on a parent at fractions of its unscaled size. The label inherits the
// parent's scale on top of its own. Without a parent it is returned unattached.
eng::Label* labelOn(eng::Node* parent, const char* font, const std::string& text, float scale,
                    const eng::Vec2& at) {
    eng::Label* label = eng::Label::createWithBMFont(font, text);
    if (!label || !parent)
        return label;
    label->setScale(scale);
    const eng::Size size = parent->getContentSize();
    label->setPosition(eng::Vec2(size.width * at.x, size.height * at.y));
    parent->addChild(label, 5);
    return label;
}

// A one-item menu on `parent` whose item is `image`, centred at `at`, and runs `action`. The item
// takes over the image's scale: it is as large as the image's unscaled art, so a scaled image inside
// it would be drawn and touched off its place.
eng::Menu* menuWith(eng::Node* parent, eng::Node* image, eng::MenuItemSprite::Callback action, eng::Vec2 at,
                    int z) {
    if (!image)
        return nullptr;
    const float scale = image->getScale();
    image->setScale(1.f);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(image, nullptr, std::move(action));
    if (!item)
        return nullptr;
    item->setScale(scale);
    eng::Menu* menu = eng::Menu::create({item});
    // With the menu at the parent's origin, the item's position can be given directly in the
    // parent's coordinates.
    menu->setPosition(eng::Vec2());
    item->setPosition(at);
    parent->addChild(menu, z);
    return menu;
}

}  // namespace

EventMapLayer::~EventMapLayer() {
    // Uses the layer type stored by init, because a virtual call to popupLayerType in a destructor
    // would no longer reach the subclass.
    StorePopupManager::getInstance()->SceneDestroy(layerType_);
    // Balances the retain made in init.
    if (outOfEnergy_)
        outOfEnergy_->release();
}

// Builds the whole screen once. The hooks are called from here and not from the constructor, where
// a virtual call would not reach the subclass.
bool EventMapLayer::init() {
    SharedMembers* members = SharedMembers::getInstance();
    FireBase::getInstance()->crashlyticsLog(std::string(look().sceneName) + "Layer::init start");
    // Has to come before the first sprite is made, since sprites are looked up by frame name.
    loadSheets();
    // Minus one means that no level is requested; BackClicked then returns to the plain map
    // instead of opening a level there.
    members->levelToOpenOnMap = -1;
    const auto type = static_cast<ELayersType>(popupLayerType());
    layerType_ = type;
    PopUpManager::getInstance()->SetStartCallbackManager(type, [] {});
    PopUpManager::getInstance()->SetEndCallbackManager(type, [] {});
    setKeyboardEnabled(true);
    members->gameMode = look().gameMode;

    outOfEnergy_ = OutOfEnergyPopup::Create(this, [] {});
    if (outOfEnergy_) {
        // The extra reference keeps the pointer valid up to the destructor, even if the popup is
        // taken off the layer earlier.
        outOfEnergy_->retain();
        // Built ahead and unseen until it opens: it waits beside the screen, part of it in view.
        outOfEnergy_->setVisible(false);
        addChild(outOfEnergy_, 100);
    }

    const eng::Size window = visibleSize();
    mapNode_ = eng::Node::create();
    mapNode_->setContentSize(window);
    addChild(mapNode_, 0);
    if (eng::Sprite* background =
            eng::Sprite::create(SharedFiles::getInstance()->GetChallengeBackgroundImage())) {
        const eng::Size size = background->getContentSize();
        // Taking the larger ratio covers the window and lets the rest overflow: a 720 by 1280
        // picture on a 720 by 1440 window gets 1.125 and becomes 810 wide.
        if (size.width > 0.f && size.height > 0.f)
            background->setScale(std::max(window.width / size.width, window.height / size.height));
        background->setPosition(eng::Vec2(window.width / 2, window.height / 2));
        mapNode_->addChild(background, -2);
    }
    if (eng::Sprite* trail = spriteOfWidth(look().trail, 1.f)) {
        trail->setPosition(eng::Vec2(window.width / 2, window.height / 2));
        mapNode_->addChild(trail, -1);
    }
    levelMenu_ = eng::Menu::create();
    levelMenu_->setPosition(eng::Vec2());
    mapNode_->addChild(levelMenu_, 20);

    // The order matters: afterBuild may look up a button by its tag, so the panels and the level
    // items must exist by then.
    buildPanels();
    addLevelItems();
    afterBuild();
    if (NewQaPopup::getInstance()->getCheatsActive()) {
        if (look().gameMode == kRevovoRazuvMode)
            NewQaPopup::getInstance()->setCoinsCountForQA(coinsLabel_);
        NewQaPopup::getInstance()->createQAButton(this, NewQaPopup::kFromEventMap);
    }
    return true;
}

// Lays out the progress panel, the two wallets above it and the back button, then fills the
// labels. The wallets are placed from the panel's top edge and are built only if the panel's image
// was found.
void EventMapLayer::buildPanels() {
    const Look& looks = look();
    const eng::Size window = visibleSize();
    WeakRef self(this);
    // Turns a parameterless method into a menu callback that does nothing once the layer is gone.
    auto guarded = [self](void (EventMapLayer::*action)()) {
        return [self, action](eng::Ref*) {
            if (auto* layer = static_cast<EventMapLayer*>(self.get()))
                (layer->*action)();
        };
    };

    // The progress panel with the week label, and the coins and hearts panels above it.
    if (eng::Sprite* panel = spriteOfWidth(looks.panelImage, looks.panelScale)) {
        // Size and scale must be read before menuWith, which resets the image's scale to 1 and
        // moves it to the menu item.
        const eng::Size shown = panel->getBoundingBox().size;
        // The look gives the panel's lower left corner, while an item is placed by its centre, so
        // half the shown size is added. For x 0.07 and a shown width of 216 on a window 720 wide:
        // 50.4 + 108 = 158.4.
        const eng::Vec2 at(window.width * looks.panelPosition.x + shown.width / 2,
                           window.height * looks.panelPosition.y + shown.height / 2);
        // The week label keeps its own scale on the screen, whatever the panel's.
        const float timerScale = looks.timerScale / std::max(0.01f, panel->getScale());
        progressMenu_ = menuWith(this, panel, guarded(&EventMapLayer::medalsClicked), at, 10);
        // Subclasses may use the stored panel later, as the medal award does, so it is kept as
        // well as passed to buildProgress.
        progressPanel_ = panel;
        weekLabel_ = labelOn(panel, kWeekFont, "", timerScale, looks.timerPosition);
        buildProgress(panel);
        const float top = at.y + shown.height / 2;
        if (eng::Sprite* coins = spriteOfWidth("wallet_coins_event.png", 0.3f)) {
            coinsMenu_ = menuWith(
                this, coins,
                [self](eng::Ref*) {
                    auto* layer = static_cast<EventMapLayer*>(self.get());
                    if (!layer)
                        return;
                    // Blocks the panel menus while the store is open, so a second tap cannot open
                    // another one.
                    layer->enableOrDisableButtons(false);
                    StorePopupManager::getInstance()->CreateStorePopupManager(
                        layer, 1, 0, static_cast<ELayersType>(layer->popupLayerType()), false, true);
                },
                eng::Vec2(window.width * 0.27f, top + window.height * 0.06f * looks.coinsPanelY), 10);
            coinsLabel_ = labelOn(coins, kTitleFont, "", 0.7f, eng::Vec2(0.5f, looks.coinsLabelY));
        }
        if (eng::Sprite* hearts = spriteOfWidth("wallet_hearts_event.png", 0.3f)) {
            heartsMenu_ = menuWith(this, hearts, guarded(&EventMapLayer::OpenOutOfEnergy),
                                   eng::Vec2(window.width * 0.73f, top + window.height * 0.06f * 1.1f), 10);
            heartsCountLabel_ = labelOn(hearts, kTitleFont, "", 0.7f, eng::Vec2(0.14f, 0.6f));
            heartsTimerLabel_ = labelOn(hearts, kTitleFont, "", 0.7f, eng::Vec2(0.5f, 0.6f));
        }
    }
    if (eng::Sprite* back = spriteOfWidth("challenge_back_icon.png", 0.2f * 0.6f)) {
        // This menu is not stored, so enableOrDisableButtons does not touch it and the way back
        // stays active while the panels are blocked.
        menuWith(
            this, back,
            [self](eng::Ref* sender) {
                if (auto* layer = static_cast<EventMapLayer*>(self.get()))
                    layer->BackClicked(sender);
            },
            eng::Vec2(window.width * 0.88f, window.height * 0.94f), 10);
    }
    // The labels were created empty; filling them now avoids a blank first second before the
    // scheduled updates start.
    UpdateStoreCoinsCount();
    updateEnergyBar(0.f);
    updateTimers(0.f);
}

eng::Size EventMapLayer::mapSize() const {
    // Falls back to the window's size, which is also the size init gives the map node.
    return mapNode_ ? mapNode_->getContentSize() : visibleSize();
}

// Adds one level button to the level menu and returns it, or null if its image, the menu or the
// item is missing. The tag is the level number that LevelClicked reads back; the printed number
// may differ, since it can count across medals.
eng::MenuItemSprite* EventMapLayer::addLevelButton(int tag, int zOrder, const std::string& frame,
                                                   const eng::Vec2& position, float numberScale,
                                                   const eng::Vec2& numberPosition, int number, bool enabled,
                                                   bool current) {
    eng::Sprite* image = spriteOfWidth(frame, kButtonScale);
    if (!image || !levelMenu_)
        return nullptr;
    // Moves the image's scale to the item, for the same reason as in menuWith; number and aura
    // then scale with the button.
    const float scale = image->getScale();
    image->setScale(1.f);
    WeakRef self(this);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(image, nullptr, [self](eng::Ref* sender) {
        if (auto* layer = static_cast<EventMapLayer*>(self.get()))
            layer->LevelClicked(sender);
    });
    if (!item)
        return nullptr;
    item->setScale(scale);
    item->setTag(tag);
    item->setEnabled(enabled);
    // One ratio, taken from the width, serves both axes and keeps the trail's proportions. On a
    // map 1080 wide it is 1.5, so the place 290, 365 becomes 435, 547.5.
    const float ratio = mapSize().width / kDesignWidth;
    item->setPosition(eng::Vec2(position.x * ratio, position.y * ratio));
    if (eng::Label* label = labelOn(item, kLevelFont, std::to_string(number), numberScale, numberPosition))
        label->setTag(kLevelNumberTag);
    levelMenu_->addChild(item, zOrder);
    if (current) {
        // A pulsing aura around the level to play.
        if (eng::Sprite* aura = eng::Sprite::createWithSpriteFrameName("level_burron_aura.png")) {
            const eng::Size size = item->getContentSize();
            aura->setPosition(eng::Vec2(size.width / 2, size.height / 2));
            aura->setTag(kAuraTag);
            // The aura grows to one and a half times the button's width: for a button 150 wide and
            // an aura 100 wide the target scale is 2.25.
            const float grown = 1.5f * size.width / std::max(1.f, aura->getContentSize().width);
            // One cycle grows and fades for 1.25 seconds, rests unseen for 0.25, and then resets
            // scale and opacity in steps of zero length. Without the reset the second cycle would
            // have nothing left to animate.
            aura->runAction(eng::RepeatForever::create(eng::Sequence::create(
                {eng::Spawn::create({eng::ScaleTo::create(1.25f, grown), eng::FadeTo::create(1.25f, 0)}),
                 eng::DelayTime::create(0.25f), eng::ScaleTo::create(0.f, 1.f),
                 eng::FadeTo::create(0.f, 255)})));
            item->addChild(aura, -1);
        }
    }
    return item;
}

void EventMapLayer::onEnter() {
    eng::Layer::onEnter();
    SharedMembers* members = SharedMembers::getInstance();
    members->currentScreenName = look().sceneName;
    // BackClicked sets the mode to 0, and other screens share the field, so it is claimed again on
    // each entry.
    members->gameMode = look().gameMode;
    // Paired with the removal in onExit, so the shop does not keep a pointer to a layer that has
    // left the stage.
    InAppPurchases::getInstance()->AddObserver(this);
    scheduleUpdate();
    schedule(&EventMapLayer::updateEnergyBar, 1.0f);
    schedule(&EventMapLayer::updateTimers, 1.0f);
}

void EventMapLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    // The layer becomes the popup queue's current one after the transition, not during it, so
    // popups do not open on a map still sliding in.
    PopUpManager::getInstance()->SetCurrentLayer(this, static_cast<ELayersType>(popupLayerType()));
}

void EventMapLayer::onExit() {
    InAppPurchases::getInstance()->RemoveObserver(this);
    eng::Layer::onExit();
}

void EventMapLayer::update(float /*dt*/) {
    // Popups are pushed to a queue rather than opened directly; this call lets the queue work each
    // frame.
    PopUpManager::getInstance()->CheckPopups();
}

void EventMapLayer::onKeyReleased(int keyCode) {
    if (keyCode != BasePopUp::kBackKey)
        return;
    // With the pre-level popup open, the back key must not leave the map underneath it.
    if (preLevelPopup_ && preLevelPopup_->isOpen())
        return;
    BackClicked(nullptr);
}

// --- Levels ---------------------------------------------------------------------------------------

void EventMapLayer::LevelClicked(eng::Ref* button) {
    auto* node = dynamic_cast<eng::Node*>(button);
    if (!node)
        return;
    // Without hearts the refill popup opens instead, and the method ends before the panel menus
    // are blocked or the current level changes. No heart is taken here.
    if (SharedMembers::getInstance()->GetEnergyCountOfRevovoRazuv() <= 0) {
        OpenOutOfEnergy();
        return;
    }
    enableOrDisableButtons(false);
    eng::UserDefault::getInstance()->setBoolForKey("first_time_christ_mode", false);
    if (look().gameMode == kRevovoRazuvMode && NewQaPopup::getInstance()->getCheatsActive())
        NewQaPopup::getInstance()->SetTextOfLevelInQaIcon(node->getTag(), false);
    LevelsFactory::getInstance()->SetCurrentLevel(node->getTag());
    OpenPreLevelCommon(node->getTag());
}

// Shows the popup before a level. It is built on first use, with its listeners attached once;
// title and boost choices are set again on every call.
void EventMapLayer::OpenPreLevelCommon(int level) {
    SharedMembers* members = SharedMembers::getInstance();
    if (resetsBoostsOnPreLevel()) {
        BoostManager::getInstance()->ResetBoostsInNewLevel(false);
        // The mode is written again after the reset, so the level starts in this event's mode.
        members->gameMode = look().gameMode;
    }
    // Set here as well as in LevelClicked, so that a direct call also selects the right level.
    LevelsFactory::getInstance()->SetCurrentLevel(level);
    if (!preLevelPopup_) {
        WeakRef self(this);
        preLevelPopup_ = BasePopUp::CreateHorizontal(
            this, "start_game_challenge.json", "x_btn",
            [self] {
                if (auto* layer = static_cast<EventMapLayer*>(self.get()))
                    layer->enableOrDisableButtons(true);
            },
            nullptr, false, true);
        if (!preLevelPopup_)
            return;
        addChild(preLevelPopup_, 100);
        for (const char* hidden : {"friends_panel", "star_panel"})
            if (eng::ui::Widget* node = preLevelPopup_->getChildByName(hidden))
                node->setVisible(false);
        for (int tag : {kSuperAimButtonTag, kSuperSwapButtonTag})
            if (eng::ui::Widget* button = preLevelPopup_->getChildByName(
                    tag == kSuperAimButtonTag ? "super_aim_btn" : "rezedo_swap_btn")) {
                // The tag identifies the boost from now on: refreshBoostButton finds the button by
                // it, and PreBoostButtonClicked uses it to tell the two apart.
                button->setTag(tag);
                button->addTouchEventListener([self](eng::Ref* sender, Touch touch) {
                    if (auto* layer = static_cast<EventMapLayer*>(self.get()))
                        layer->PreBoostButtonClicked(sender, touch);
                });
            }
        if (eng::ui::Widget* play = preLevelPopup_->getChildByName("play_btn"))
            play->addTouchEventListener([self](eng::Ref* sender, Touch touch) {
                if (auto* layer = static_cast<EventMapLayer*>(self.get()))
                    layer->PlayLevelClicked(sender, touch);
            });
    }
    char title[32];
    std::snprintf(title, sizeof title, "LEVEL %d", titleLevel(level));
    setWidgetText(preLevelPopup_->getChildByName("level_title"), title);
    // Choices do not carry over from an earlier opening. The local flags drive the buttons and the
    // shared ones are read outside this layer, so both pairs are cleared together.
    superAimOn_ = false;
    superSwapOn_ = false;
    members->SetIsSuperAimActive(false);
    members->superSwapActive = false;
    refreshBoostButton(kSuperAimButtonTag);
    refreshBoostButton(kSuperSwapButtonTag);
    // A popup already on screen has been updated in place and must not enter the queue a second
    // time.
    if (!preLevelPopup_->isOpen())
        PopUpManager::getInstance()->Push(static_cast<ELayersType>(popupLayerType()), preLevelPopup_);
    // PlayLevelClicked disables this button; since the popup is reused, it has to be switched on
    // again here.
    SharedMethods::TurnOnOffButton(preLevelPopup_->getChildByName("play_btn"), true);
}

// Redraws one boost button from the choice and the stored amount. One of three marks shows: the
// check when chosen, the amount when some are owned, or the plus when none are left.
void EventMapLayer::refreshBoostButton(int tag) {
    if (!preLevelPopup_)
        return;
    eng::ui::Widget* button = preLevelPopup_->getChildByTag(tag);
    if (!button)
        return;
    const bool aim = tag == kSuperAimButtonTag;
    const bool on = aim ? superAimOn_ : superSwapOn_;
    // An amount never stored reads as 2, so a new player starts with two of each.
    // PreBoostButtonClicked and PlayLevelClicked must use the same default, or display and
    // spending would disagree.
    const int owned =
        eng::UserDefault::getInstance()->getIntegerForKey(aim ? "super_aim_amount" : "super_swap_amount", 2);
    auto* amount = dynamic_cast<eng::ui::Widget*>(button->getChildByName("boost_amount_font"));
    auto* plus = dynamic_cast<eng::ui::Widget*>(button->getChildByName("+_txt"));
    auto* check = dynamic_cast<eng::ui::Widget*>(button->getChildByName("v_icon"));
    setWidgetText(amount, std::to_string(owned));
    if (amount)
        amount->setVisible(!on && owned > 0);
    if (plus)
        plus->setVisible(!on && owned <= 0);
    if (check)
        check->setVisible(on);
}

// Toggles a boost for the coming level. Choosing does not spend it; the amount drops in
// PlayLevelClicked, so a choice can be taken back without loss.
void EventMapLayer::PreBoostButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (type != Touch::ENDED || !button)
        return;
    const bool aim = button->getTag() == kSuperAimButtonTag;
    // A reference, so the assignments below change the layer's own flag.
    bool& on = aim ? superAimOn_ : superSwapOn_;
    SharedMembers* members = SharedMembers::getInstance();
    if (on) {
        on = false;
    } else if (eng::UserDefault::getInstance()->getIntegerForKey(
                   aim ? "super_aim_amount" : "super_swap_amount", 2) > 0) {
        on = true;
        playSound(aim ? SharedFiles::getInstance()->GetSuperAimSound()
                      : SharedFiles::getInstance()->GetSuperSwapSound());
    } else {
        const int product = aim ? kSuperAimProduct : kSuperSwapProduct;
        if (!boostPopup_) {
            WeakRef self(this);
            boostPopup_ = PurchaseBoostPopup::Create(
                this, POPUP_HORIZONTAL, product, nullptr,
                [self, product](int) {
                    if (auto* layer = static_cast<EventMapLayer*>(self.get()))
                        layer->BuyBoost(product);
                },
                "map", 0, nullptr);
            if (boostPopup_)
                boostPopup_->setLocalZOrder(101);
        }
        if (boostPopup_)
            PopUpManager::getInstance()->PushImmediately(static_cast<ELayersType>(popupLayerType()),
                                                         boostPopup_);
        return;
    }
    // Mirrors the new choice into the shared state, to be read once the level runs.
    if (aim)
        members->SetIsSuperAimActive(on);
    else
        members->superSwapActive = on;
    refreshBoostButton(button->getTag());
}

// Sends the purchase through the same handler as a shop transaction, which refreshes the coins,
// then redraws the button from the stored amount.
void EventMapLayer::BuyBoost(int product) {
    TransactionStatusChanged(product, TRANSACTION_PURCHASED);
    refreshBoostButton(product == kSuperAimProduct ? kSuperAimButtonTag : kSuperSwapButtonTag);
}

void EventMapLayer::PlayLevelClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type != Touch::ENDED || !preLevelPopup_)
        return;
    playSound(SharedFiles::getInstance()->GetMenuButtonSound());
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Chosen boosts are paid for at this point: with 2 owned and the boost on, 1 is stored. The
    // flag can be on only if at least one was owned when it was chosen.
    if (superAimOn_)
        store->setIntegerForKey("super_aim_amount", store->getIntegerForKey("super_aim_amount", 2) - 1);
    if (superSwapOn_)
        store->setIntegerForKey("super_swap_amount", store->getIntegerForKey("super_swap_amount", 2) - 1);
    store->flush();
    // Stops a second touch from spending the boosts again while the scene changes.
    for (const char* name : {"play_btn", "connect_btn"})
        if (eng::ui::Widget* button = preLevelPopup_->getChildByName(name))
            button->setEnabled(false);
    EnterLevelCommon();
}

// Creates the level scene for the level selected earlier and slides it in. The level number is not
// passed along; it must already be set in LevelsFactory.
void EventMapLayer::EnterLevelCommon() {
    SharedMembers::getInstance()->questEnergyTaken = false;
    if (preLevelPopup_) {
        // The popup stays on screen during the transition, so touch and keys are shut off first.
        preLevelPopup_->setTouchEnabled(false);
        preLevelPopup_->setKeyboardEnabled(false);
        preLevelPopup_->MoveForSecondaryPopupOpen();
    }
    eng::Scene* scene = ArcadeLevelLayer::createScene({0, 0, 0}, nullptr, false);
    // Checks that the scene really holds a level layer before the map is given up; if not, the map
    // stays the running scene.
    if (!SceneLayer::as<ArcadeLevelLayer>(scene)) {
        ENG_LOGE("map", "the event level %d could not be set up",
                 LevelsFactory::getInstance()->GetCurrentLevel());
        return;
    }
    SceneLayer::setScene(scene);
    eng::Director::getInstance()->replaceScene(eng::TransitionMoveInR::create(kEnterSeconds, scene));
}

// Leaves for the level map, from the back button, the back key or the end tip's timer.
void EventMapLayer::BackClicked(eng::Ref* /*sender*/) {
    if (eventFinished()) {
        if (endTipPopup_ && endTipPopup_->isOpen())
            endTipPopup_->CloseWithPresetCallback();
        // Tells the timer started by openEndTip that the map is already being left, so it does not
        // replace the scene a second time.
        leaving_ = true;
    }
    if (look().gameMode == kRevovoRazuvMode && NewQaPopup::getInstance()->getCheatsActive())
        NewQaPopup::getInstance()->SetTextOfLevelInQaIcon(0, true);
    SharedMembers* members = SharedMembers::getInstance();
    // Mode 0 is set before the level map is touched, so that the map does not work in the event's
    // mode.
    members->gameMode = 0;
    // The level map is normally kept alive and reused, which saves building it again.
    LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer;
    eng::Scene* scene = nullptr;
    if (map) {
        if (members->levelToOpenOnMap < 0) {
            map->closeStartPopUp();
            map->ShowMenu();
        } else {
            // The stored level counts from 0 and the popup's level from 1, so a request of 6 opens
            // level 7.
            map->OpenPreLevelCommon(members->levelToOpenOnMap + 1);
        }
        map->mapReturned();
        scene = eng::Scene::create();
        // Removing the map from its old parent could drop its last reference and destroy it. The
        // temporary retain holds it until the new scene owns it.
        map->retain();
        map->removeFromParent();
        scene->addChild(map);
        map->release();
    } else {
        ENG_LOGW("map", "no kept level map: a new one is built");
        scene = LevelsMapLayer::createScene();
        SceneLayer::setScene(scene);
    }
    eng::Director::getInstance()->replaceScene(scene);
}

void EventMapLayer::OpenOutOfEnergy() {
    if (outOfEnergy_ && !outOfEnergy_->isOpen()) {
        // Undoes the hiding done in init. The open check keeps repeated taps from queueing the
        // popup twice.
        outOfEnergy_->setVisible(true);
        PopUpManager::getInstance()->Push(static_cast<ELayersType>(popupLayerType()), outOfEnergy_);
    }
}

// Opens the legend of rewards. The panel menus stay blocked until its close callback runs; its
// play button merely closes the legend and starts no level.
void EventMapLayer::medalsClicked() {
    playSound(SharedFiles::getInstance()->GetMenuButtonSound());
    enableOrDisableButtons(false);
    if (!legendPopup_) {
        WeakRef self(this);
        legendPopup_ = BasePopUp::CreateHorizontal(
            this, "reward_legend.json", "x_btn",
            [self] {
                if (auto* layer = static_cast<EventMapLayer*>(self.get()))
                    layer->enableOrDisableButtons(true);
            },
            nullptr, false, true);
        if (!legendPopup_)
            return;
        addChild(legendPopup_, 100);
        if (eng::ui::Widget* play = legendPopup_->getChildByName("play_now_btn"))
            play->addTouchEventListener([self](eng::Ref*, Touch touch) {
                auto* layer = static_cast<EventMapLayer*>(self.get());
                if (touch != Touch::ENDED || !layer || !layer->legendPopup_)
                    return;
                layer->playSound(SharedFiles::getInstance()->GetMenuButtonSound());
                layer->legendPopup_->CloseWithPresetCallback();
            });
    }
    PopUpManager::getInstance()->Push(static_cast<ELayersType>(popupLayerType()), legendPopup_);
}

// Shows the closing tip after the event's last reward and goes back to the level map by itself
// after kBackAfterTipSeconds.
void EventMapLayer::openEndTip() {
    if (!endTipPopup_) {
        // The empty button name leaves the tip without a close button; BackClicked closes it if it
        // is still open.
        endTipPopup_ = BasePopUp::CreateHorizontal(
            this, "tip_ingame.json", "", [] {}, nullptr, false, false);
        if (!endTipPopup_)
            return;
        // Done once, when the tip is created; moving it on each call would push it further away
        // every time.
        endTipPopup_->setPosition(endTipPopup_->getPosition() +
                                  eng::Vec2(0.f, -2.9f * endTipPopup_->GetPopupSize().height));
        addChild(endTipPopup_, 100);
    }
    PopUpManager::getInstance()->Push(static_cast<ELayersType>(popupLayerType()), endTipPopup_);
    WeakRef self(this);
    runAction(
        eng::Sequence::create({eng::DelayTime::create(kBackAfterTipSeconds), eng::CallFunc::create([self] {
                                   auto* layer = static_cast<EventMapLayer*>(self.get());
                                   // The player may have gone back by hand during the wait, in
                                   // which case leaving_ is already set.
                                   if (layer && !layer->leaving_)
                                       layer->BackClicked(nullptr);
                               })}));
}

// --- Panels ---------------------------------------------------------------------------------------

void EventMapLayer::updateEnergyBar(float /*dt*/) {
    const std::string countdown = SharedMethods::getChallengeEnergyTimer();
    const int hearts = SharedMembers::getInstance()->GetEnergyCountOfRevovoRazuv();
    if (heartsTimerLabel_)
        heartsTimerLabel_->setString(hearts >= CHALLENGE_MAX_ENERGY ? "FULL" : countdown);
    if (heartsCountLabel_)
        heartsCountLabel_->setString(std::to_string(hearts));
    // Notifications are rescheduled on a change of the count rather than on every tick.
    if (hearts != lastHeartsShown_) {
        if (hearts >= CHALLENGE_MAX_ENERGY)
            Notifications::getInstance()->ClearLifeNotification();
        else
            Notifications::getInstance()->SetLifeNotification(TIME_FOR_ENERGY *
                                                              (CHALLENGE_MAX_ENERGY - hearts));
        ENG_LOGD("map", "event hearts %d", hearts);
        lastHeartsShown_ = hearts;
    }
}

void EventMapLayer::updateTimers(float /*dt*/) {
    if (!weekLabel_)
        return;
    const int left =
        static_cast<int>(SharedMethods::getTimeLimitForChallenge(look().event) - eng::Clock::now());
    // Whole days are rounded down: 200000 seconds give 2 DAYS, 90000 give 1 DAY, and 86399 give 0
    // and switch to the clock text. A deadline already past also takes the clock branch.
    const int days = left / 86400;
    char text[48];
    if (days >= 1)
        std::snprintf(text, sizeof text, days == 1 ? " %d DAY" : " %d DAYS", days);
    else
        std::snprintf(text, sizeof text, " %s", SharedMethods::ChangeFromTimerToString(left, false).c_str());
    weekLabel_->setString(text);
}

void EventMapLayer::UpdateStoreCoinsCount() {
    if (coinsLabel_)
        coinsLabel_->setString(std::to_string(Wallet::getInstance()->GetCoinsCount()));
}

// Covers the progress, coins and hearts menus, skipping those whose image was missing. The level
// menu and the back button are not included.
void EventMapLayer::enableOrDisableButtons(bool on) {
    for (eng::Menu* menu : {progressMenu_, coinsMenu_, heartsMenu_})
        if (menu)
            menu->setEnabled(on);
}

void EventMapLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    // Indexed by the status value, so the order must follow the enum. The range check below keeps
    // an unknown status from reading outside the array.
    static constexpr const char* kNames[] = {"Purchasing", "Failed", "Cancelled", "Complete"};
    if (status >= TRANSACTION_PURCHASING && status <= TRANSACTION_PURCHASED)
        ENG_LOGI("map", "Transaction: %s %d", kNames[status], product);
    // Coins can have changed only after a completed purchase; the other states are just logged.
    if (status == TRANSACTION_PURCHASED)
        UpdateStoreCoinsCount();
}

void EventMapLayer::playSound(const char* file) const {
    // Respects the player's sound setting, so callers need not check it themselves.
    if (SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

}  // namespace puzzle
