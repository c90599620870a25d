/*
 * Builds the buttons over the map and moves them in and out of view. Left-hand groups share one
 * offset, the other buttons have a shown and a hidden position, and moveTopMenu slides between the
 * two states; HideMenu and ShowMenu guard it with menuHidden_. Popups block the menu's return and
 * the map's touches until the last one closes, while update brings the menu back after a scroll.
 * createRateUsButton has to run before CreateTopMenu, which reads its box to place the more-games
 * button.
 */
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/DefaultRezedoMenuItem.h"
#include "app/SharedMethods.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/StorePopupManager.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/extension/ScrollView.h"
#include "engine/ui/menu/Menu.h"
#include "map/LevelsMapLayer.h"
#include "online/AchievementsClient.h"
#include "online/CrossPromotion.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

// The top menu over the map, its slides, the timed steps, the indicators, the share and rate-us
// buttons and the ad placements.

namespace puzzle {

namespace {

constexpr float kSlideSeconds = 0.1f;
constexpr int kMapVideoType = 5;
constexpr double kMenuReturnSeconds = 1.0;
constexpr int64_t kShareDayMillis = 86400000;
const char* const kShareLog = "share_button";
const char* const kBalanceFont = "title_font-export.fnt";

void slide(eng::Node* node, const eng::Vec2& to) {
    if (!node)
        return;
    // An earlier slide is stopped first; two moves at once would pull the node to different
    // targets.
    node->stopAllActions();
    node->runAction(eng::MoveTo::create(kSlideSeconds, to));
}

std::string numberText(int number) {
    // Sixteen bytes hold the longest 32-bit value, -2147483648, which takes 11 characters and the
    // terminator.
    char text[16];
    std::snprintf(text, sizeof text, "%d", number);
    return text;
}

void playMenuSound() {
    if (SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetMenuButtonSound(),
                                                        false);
}

}  // namespace

// --- The menu ------------------------------------------------------------------------------------

eng::Menu* LevelsMapLayer::addMenuGroup(DefaultRezedoMenuItem* button) {
    eng::Menu* menu = eng::Menu::create();
    // With the menu at the origin, a button's position is also its position on the map layer, and
    // moving the menu by an offset moves the button by the same amount.
    menu->setPosition(0.f, 0.f);
    if (button)
        menu->addChild(button);
    addChild(menu, 10);
    return menu;
}

void LevelsMapLayer::createRateUsButton() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::Sprite* normal = eng::Sprite::create("rate_us_btn.png");
    if (!normal)
        return;
    const float scale = 0.25f * window.width / normal->getContentSize().width;
    DefaultRezedoMenuItem* button = DefaultRezedoMenuItem::menuWithSprites(
        normal, nullptr, scale, scale, [](eng::Ref*) { ZintrelClient::getInstance()->rateUsClicked(); },
        false);
    if (!button)
        return;
    button->setTag(15749);
    const eng::Size box = button->getBoundingBox().size;
    // For a 1000 by 2000 window and a box of 250 by 100 the shown place is (850, 1939.4) and the
    // hidden one (1125, 2050), past the top right corner.
    rateUsShown_ = eng::Vec2(window.width - 0.6f * box.width, window.height - box.height / 1.65f);
    rateUsHidden_ = eng::Vec2(window.width + 0.5f * box.width, window.height + 0.5f * box.height);
    button->setPosition(rateUsShown_);
    rateUsMenu_ = addMenuGroup(button);
    rateUsButton_ = button;
    showRateUsButton();
}

void LevelsMapLayer::showRateUsButton() {
    if (!rateUsButton_)
        return;
    // The button needs both a win in the last game and a connection, and is disabled as well as
    // hidden so that an unseen button takes no tap.
    const bool on = SharedMembers::getInstance()->GetDidLastWin() && ZintrelClient::ziHasInternetConnection();
    rateUsButton_->setVisible(on);
    static_cast<DefaultRezedoMenuItem*>(rateUsButton_)->setEnabled(on);
}

void LevelsMapLayer::CreateTopMenu() {
    eng::Director* director = eng::Director::getInstance();
    const eng::Size window = director->getWinSize();
    const eng::Size visible = director->getVisibleSize();
    // The list is filled again below; old pointers left in it would reach setMapTouch.
    topMenuGroups_.clear();

    // The coin bar: the bar, the coin and the plus button all open the store.
    auto openStore = [this](eng::Ref*) {
        StorePopupManager::getInstance()->CreateStorePopupManager(getParent(), 1, 0, ELevelsMap, false, true);
    };
    if (eng::Sprite* bar = eng::Sprite::create("mapui_wood_bg.png")) {
        const float scale = 0.2f * getContentSize().width / bar->getContentSize().width;
        DefaultRezedoMenuItem* button =
            DefaultRezedoMenuItem::menuWithSprites(bar, nullptr, scale, scale, openStore, false);
        if (button) {
            // Two measures are in use: the scaled box places the bar on the map, while the
            // unscaled size places its children, which inherit the bar's scale.
            const eng::Size barSize = button->getContentSize();
            const eng::Size box = button->getBoundingBox().size;
            button->setPosition(0.95f * box.width, window.height - 0.8f * box.height);
            if (eng::Sprite* coin = eng::Sprite::create("mapui_coin.png")) {
                coin->setScale(0.9f * barSize.height / coin->getContentSize().height);
                coin->setPosition(0.f, 0.5f * barSize.height);
                button->addChild(coin, 2);
            }
            if (eng::Sprite* plusImage = eng::Sprite::create("mapui_plus_btn.png")) {
                const float s = barSize.height / plusImage->getContentSize().height;
                if (DefaultRezedoMenuItem* plus =
                        DefaultRezedoMenuItem::menuWithSprites(plusImage, nullptr, s, s, openStore, false)) {
                    plus->setPosition(0.95f * barSize.width, 0.5f * barSize.height);
                    button->addChild(plus, 2);
                    plusButton_ = plus;
                }
            }
            coinLabel_ = eng::Label::createWithBMFont(kBalanceFont,
                                                      numberText(Wallet::getInstance()->GetCoinsCount()));
            if (coinLabel_) {
                const float h = coinLabel_->getContentSize().height;
                if (h > 0)
                    coinLabel_->setScale(0.6f * barSize.height / h);
                coinLabel_->setPosition(0.5f * barSize.width, 0.6f * barSize.height);
                button->addChild(coinLabel_, 2);
            }
            coinMenu_ = addMenuGroup(button);
            // The largest distance asked for wins, because one offset moves the left-hand groups
            // together. A bar 200 wide asks for 190 + 240 = 430.
            hideDistance_ = std::max(hideDistance_, button->getPositionX() + 1.2f * box.width);
        }
    }

    // Settings, game services and the social network, stacked up from the bottom left.
    if (eng::Sprite* image = eng::Sprite::create("mapui_settings_btn.png")) {
        const float imageWidth = image->getContentSize().width;
        const float scale = 0.16f * visible.width / imageWidth;
        DefaultRezedoMenuItem* settings = DefaultRezedoMenuItem::menuWithSprites(
            image, nullptr, scale, scale, [this](eng::Ref* sender) { openSettingsMenuButtonClicked(sender); },
            false);
        if (settings) {
            settings->StopAnimation();
            const eng::Size box = settings->getBoundingBox().size;
            settings->setPosition(box.width / 1.5f, box.height / 1.5f);
            // The right edge is kept for placement 0, whose ad area starts beside this button.
            settingsRight_ = static_cast<int>(settings->getBoundingBox().getMaxX());
            settingsMenu_ = addMenuGroup(settings);
            hideDistance_ = std::max(hideDistance_, settings->getPositionX() + 1.2f * box.width);
            auto stacked = [&](const char* file, float rise,
                               DefaultRezedoMenuItem::Callback action) -> eng::Menu* {
                eng::Sprite* picture = eng::Sprite::create(file);
                if (!picture)
                    return nullptr;
                // The shift lines up the left edges of images of different widths. At scale 0.5, a
                // picture 140 wide above a settings image 100 wide moves 0.5 * 40 / 2 = 10 to the
                // right.
                const float x =
                    settings->getPositionX() + scale * (picture->getContentSize().width - imageWidth) / 2;
                DefaultRezedoMenuItem* button = DefaultRezedoMenuItem::menuWithSprites(
                    picture, nullptr, scale, scale, std::move(action), false);
                if (!button)
                    return nullptr;
                button->StopAnimation();
                button->setPosition(x, settings->getPositionY() + rise * box.height);
                return addMenuGroup(button);
            };
            // These two are placed from the settings button and so are built just when it is; the
            // rises are in heights of its box.
            servicesMenu_ = stacked("mapui_google_btn.png", 1.2f,
                                    [this](eng::Ref* sender) { GooglePlayServicesClicked(sender); });
            socialMenu_ = stacked("mapui_fb_btn.png", 2.4f,
                                  [this](eng::Ref* sender) { connectFcebookButtonClicked(sender); });
        }
    }
    if (socialMenu_)
        ZintrelClient::getInstance()->fbIsLoggedIn([this](const fbELoginStatus& status) {
            if (status == FB_LOGGED_IN && socialMenu_) {
                socialMenu_->setOpacity(0);
                setFacebookVisibility(false);
            }
        });
    // setMapTouch uses the listed pointers without a test, so a group whose image was missing must
    // not get in as null.
    for (eng::Menu* group : {settingsMenu_, socialMenu_, servicesMenu_, coinMenu_})
        if (group)
            topMenuGroups_.push_back(group);

    // More games, on the right under the rate-us button.
    if (eng::Sprite* image = eng::Sprite::create("more_games_btn.png")) {
        const float imageWidth = image->getContentSize().width;
        const float scale = 0.2f * window.width / imageWidth;
        DefaultRezedoMenuItem* button = DefaultRezedoMenuItem::menuWithSprites(
            image, nullptr, scale, scale, [](eng::Ref*) { CrossPromotion::getInstance()->startCpCarousel(); },
            false);
        if (button) {
            const float h = button->getBoundingBox().size.height;
            const float bottom = rateUsButton_ ? rateUsButton_->getBoundingBox().getMinY() : 0.f;
            // The button stays under the rate-us button and no higher than 85 percent of the
            // window. With that button's bottom at 1800, a height of 200 and a window 2000 high,
            // min(1690, 1700) gives 1690.
            moreGamesShown_ =
                eng::Vec2(0.86f * window.width, std::min(bottom - 0.55f * h, 0.85f * window.height));
            moreGamesHidden_ = eng::Vec2(moreGamesShown_.x + 2.35f * imageWidth, moreGamesShown_.y);
            button->setPosition(moreGamesShown_);
            moreGamesMenu_ = addMenuGroup(button);
            moreGamesButton_ = button;
        }
    }

    CreateEventButtons();
    addRvTagToCoinsBarIfNeeded();
    if (shoudShowShareButton())
        createShareButton();
    if (greatestLevel() == 0) {
        // HideMenu returns at once when the flag is already set, so it is cleared first to make
        // sure the groups really move.
        menuHidden_ = false;
        HideMenu();
    }
}

void LevelsMapLayer::addRvTagToCoinsBarIfNeeded() {
    if (!plusButton_ || !MonetizingRemoteConfig::getInstance()->isRvStoreActiveFromRemoteConfig()) {
        ENG_LOGI("map", "Quorvix_rv_store CreateTopMenu. not adding tag: the video store is off");
        return;
    }
    if (eng::Sprite* tag = eng::Sprite::create("video_tag.png")) {
        // Tag and plus button share a parent, so the position needs no conversion, and one step
        // more in the z-order puts the tag on top.
        tag->setPosition(plusButton_->getPosition());
        plusButton_->getParent()->addChild(tag, plusButton_->getLocalZOrder() + 1, kVideoTagTag);
        ENG_LOGI("map", "Quorvix_rv_store CreateTopMenu. Adding the tag");
    }
}

void LevelsMapLayer::moveTopMenu(bool show) {
    // The left-hand groups move as whole menus by an offset, with zero as their shown state, since
    // their buttons keep their own positions. The other buttons travel between two stored points
    // instead.
    const eng::Vec2 groupsAt = show ? eng::Vec2() : eng::Vec2(-hideDistance_, 0.f);
    for (eng::Menu* group : {coinMenu_, socialMenu_, settingsMenu_, servicesMenu_}) slide(group, groupsAt);
    if (rateUsButton_)
        slide(rateUsButton_, show ? rateUsShown_ : rateUsHidden_);
    // Allowed and showing creates or wakes the button; not allowed removes it in both directions;
    // allowed but hiding leaves it to slide out below. The check itself may reset the stored click
    // count.
    if (show && shoudShowShareButton()) {
        createShareButton();
    } else if (!shoudShowShareButton()) {
        ENG_LOGI("map", "%s the share button should not show", kShareLog);
        removeShareButton();
    }
    if (shareButton_) {
        slide(shareButton_, show ? shareShown_ : shareHidden_);
        static_cast<DefaultRezedoMenuItem*>(shareButton_)->ResetAnimation();
    }
    if (moreGamesButton_) {
        slide(moreGamesButton_, show ? moreGamesShown_ : moreGamesHidden_);
        static_cast<DefaultRezedoMenuItem*>(moreGamesButton_)->ResetAnimation();
    }
    if (show) {
        ShowEventButtons();
        Monetizing::getInstance()->MapTV_ShowMenu();
    } else {
        HideEventButtons();
        Monetizing::getInstance()->MapTV_HideMenu();
    }
    SharedMethods::OrderButtonsOnMapByPriority();
}

void LevelsMapLayer::HideMenu() {
    // Without the coin group nothing is moved, and a set flag means the groups are already out.
    if (menuHidden_ || !coinMenu_)
        return;
    menuHidden_ = true;
    moveTopMenu(false);
}

void LevelsMapLayer::ShowMenu() {
    // A refused call leaves menuHidden_ as it is, so a later one can still bring a hidden menu in.
    if (PopUpManager::getInstance()->GetIsAnyPopupOpened() || !menuHidden_ || !coinMenu_ || !settingsMenu_)
        return;
    menuHidden_ = false;
    moveTopMenu(true);
}

void LevelsMapLayer::setMapTouch(bool enabled) {
    if (!scrollView_)
        return;
    scrollView_->setTouchEnabled(enabled);
    // Stopping the scroll view alone would leave the level buttons pressable; their menus are
    // switched too, found by tag in each band.
    for (Band& band : bands_)
        if (auto* menu = dynamic_cast<eng::Menu*>(band.node->getChildByTag(kBandMenuTag)))
            menu->setEnabled(enabled);
    for (eng::Menu* group : topMenuGroups_) group->setEnabled(enabled);
}

void LevelsMapLayer::PopupOpened() {
    const int mode = SharedMembers::getInstance()->gameMode;
    // Modes 1 and 4 are left out here and in PopupClosed alike, so what one switches off the other
    // can switch on again.
    if (mode == 1 || mode == 4)
        return;
    // Clearing the pending return and blocking it keeps update from sliding the menu in under the
    // open popup.
    showPending_ = false;
    menuReturnBlocked_ = true;
    HideMenu();
    setMapTouch(false);
}

void LevelsMapLayer::PopupClosed() {
    const int mode = SharedMembers::getInstance()->gameMode;
    // One of several popups closing changes nothing; the map comes back when none is open.
    if (mode == 1 || mode == 4 || PopUpManager::getInstance()->GetIsAnyPopupOpened())
        return;
    ZintrelClient::getInstance()->SetRunningSceneEnabled(true);
    menuReturnBlocked_ = false;
    setMapTouch(true);
    ShowMenu();
}

// --- Timed steps ---------------------------------------------------------------------------------

void LevelsMapLayer::startTimedSteps() {
    // The names are what stopTimedSteps cancels by, so a new step needs its key in both places.
    schedule([this](float dt) { updateActiveNodes(dt); }, 1.f, "map_active_nodes");
    schedule([this](float dt) { updateNetworkConnection(dt); }, 5.f, "map_network");
    if (!Monetizing::getInstance()->getMapVideoButton()) {
        mapVideoTries_ = 0;
        schedule([this](float dt) { checkMapRVAvailability(dt); }, 1.f, "map_video");
    }
}

void LevelsMapLayer::stopTimedSteps() {
    for (const char* key : {"map_active_nodes", "map_network", "map_video"}) unschedule(key);
}

void LevelsMapLayer::update(float /*dt*/) {
    PopUpManager::getInstance()->CheckPopups();
    // Back one full second after the last scroll.
    if (eng::Clock::nowSeconds() - hideDeadline_ > kMenuReturnSeconds && showPending_ &&
        !menuReturnBlocked_) {
        // The request is used up by one attempt, even if ShowMenu refuses, so it is not repeated
        // each frame.
        ShowMenu();
        showPending_ = false;
    }
}

void LevelsMapLayer::checkMapRVAvailability(float /*dt*/) {
    Monetizing* monetizing = Monetizing::getInstance();
    // An inactive placement returns without using up a try, so the step goes on asking each
    // second.
    if (!monetizing->isMapRvActive())
        return;
    if (monetizing->getMapVideoButton()) {
        monetizing->showDailyMapVideoButton();
        monetizing->MapTV_ShowMenu();
        mapVideoTries_ = 0;
        unschedule("map_video");
        return;
    }
    if (VideoAds::getInstance()->canShow(kMapVideoType)) {
        const eng::Size window = eng::Director::getInstance()->getWinSize();
        // The step stays scheduled after this; a later run that finds the button shows it and ends
        // the step.
        monetizing->createMapTV(this, eng::Vec2(0.8f * window.width, 0.75f * window.height));
        return;
    }
    // Ten misses, one second apart, end the step.
    if (++mapVideoTries_ >= 10)
        unschedule("map_video");
}

// --- Indicators and balance ----------------------------------------------------------------------

void LevelsMapLayer::setUpConnectionIndicators(float scale) {
    SharedFiles* files = SharedFiles::getInstance();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 at(0.08f * visible.width, 0.5f * visible.height);
    connectionSprite_ = eng::Sprite::create(files->GetWifiImage());
    if (connectionSprite_) {
        connectionSprite_->setScale(scale * 0.5f);
        connectionSprite_->setOpacity(0);
        connectionSprite_->setPosition(at);
        addChild(connectionSprite_, 2);
    }
    noConnectionSprite_ = eng::Sprite::create(files->GetWifiImage());
    if (noConnectionSprite_) {
        noConnectionSprite_->setScale(visible.width / noConnectionSprite_->getContentSize().width / 7.f);
        noConnectionSprite_->setPosition(at);
        if (eng::Sprite* cross = eng::Sprite::create(files->GetWifiXImage())) {
            const eng::Size size = noConnectionSprite_->getContentSize();
            cross->setPosition(size.width / 2, size.height / 2);
            cross->setRotation(5.f);
            noConnectionSprite_->addChild(cross, 1);
        }
        noConnectionSprite_->setVisible(!ZintrelClient::ziHasInternetConnection());
        addChild(noConnectionSprite_, 2);
    }
}

void LevelsMapLayer::updateNetworkConnection(float /*dt*/) {
    const bool online = ZintrelClient::ziHasInternetConnection();
    if (noConnectionSprite_)
        noConnectionSprite_->setVisible(!online);
    if (!online && connectionSprite_) {
        // A running action could go on changing the opacity, so it is stopped before the indicator
        // is cleared.
        connectionSprite_->stopAllActions();
        connectionSprite_->setOpacity(0);
    }
}

void LevelsMapLayer::OnCoinsCountChanged(Wallet* /*wallet*/, const int& coins) {
    if (coinLabel_)
        coinLabel_->setString(numberText(coins));
}

// --- Game services -------------------------------------------------------------------------------

void LevelsMapLayer::GooglePlayServicesClicked(eng::Ref* /*sender*/) {
    if (!leaderboardPopup_) {
        leaderboardPopup_ =
            BasePopUp::CreateHorizontal(this, "leaderboard", "x_btn", nullptr, nullptr, false, true);
        if (!leaderboardPopup_)
            return;
        addChild(leaderboardPopup_, 100);
        auto bind = [this](const char* name, void (*press)()) {
            eng::ui::Widget* button = leaderboardPopup_->getChildByName(name);
            if (!button)
                return;
            button->setTouchEnabled(true);
            // The listener captures the plain function pointer alone, so it needs nothing of the
            // map or of this local lambda.
            button->addTouchEventListener([press](eng::Ref*, eng::ui::Widget::TouchEventType type) {
                if (type != eng::ui::Widget::TouchEventType::ENDED)
                    return;
                playMenuSound();
                press();
            });
        };
        bind("achievements_btn", [] { classic::AchievementsClient::getInstance()->ShowAchievements(); });
        bind("leaderboard_btn",
             [] { ENG_LOGI("map", "the puzzle leaderboards are the game services' to show"); });
    }
    PopUpManager::getInstance()->Push(ELevelsMap, leaderboardPopup_);
}

// --- Share ---------------------------------------------------------------------------------------

bool LevelsMapLayer::shoudShowShareButton() {
    MonetizingRemoteConfig* config = MonetizingRemoteConfig::getInstance();
    if (!config->isShareButtonActiveRC())
        return false;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // A missing key reads as 0, so a player who has not shared yet counts as past the day and gets
    // the button without a look at the limit.
    const double dayStart = store->getDoubleForKey("last_beginning_of_day", 0.0);
    if (static_cast<double>(eng::Clock::nowMillis()) - dayStart > static_cast<double>(kShareDayMillis)) {
        store->setIntegerForKey("num_share_clicks", 0);
        return true;
    }
    // With a limit of 3 the button shows for stored counts 0, 1 and 2.
    return store->getIntegerForKey("num_share_clicks", 0) <
           MonetizingRemoteConfig::getInstance()->getShareButtonDailyLimitRC();
}

void LevelsMapLayer::createShareButton() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    if (!shareButton_) {
        ENG_LOGI("map", "%s creating the share button", kShareLog);
        eng::Sprite* normal = eng::Sprite::create("share_coins_btn.png");
        eng::Sprite* pressed = eng::Sprite::create("share_coins_btn_pressed.png");
        if (!normal)
            return;
        const float scale = 0.25f * window.width / normal->getContentSize().width;
        DefaultRezedoMenuItem* button = DefaultRezedoMenuItem::menuWithSprites(
            normal, pressed, scale, scale, [this](eng::Ref* sender) { shareButtonClicked(sender); }, true);
        if (!button)
            return;
        const eng::Size box = button->getBoundingBox().size;
        // For a 1000 by 2000 window and a box of 200 by 100 the shown place is (855, 292.5) and
        // the hidden one (1375, 292.5), so the button slides level out to the right.
        shareShown_ =
            eng::Vec2((window.width - box.width / 2) * 0.95f, (window.height - box.height / 2) * 0.15f);
        shareHidden_ = eng::Vec2((window.width + box.width / 2) * 1.25f, shareShown_.y);
        button->setPosition(shareShown_);
        shareMenu_ = addMenuGroup(button);
        shareButton_ = button;
        ENG_LOGI("map", "%s the share button is built", kShareLog);
    }
    // These lines undo removeShareButton, so a button hidden at the limit comes back when the next
    // day allows it.
    static_cast<DefaultRezedoMenuItem*>(shareButton_)->setEnabled(true);
    shareButton_->setVisible(true);
    shareMenu_->setEnabled(true);
    shareMenu_->setVisible(true);
}

void LevelsMapLayer::removeShareButton() {
    if (!shareButton_)
        return;
    ENG_LOGI("map", "%s hiding the share button", kShareLog);
    // The button is switched off and slid out but not destroyed, so createShareButton can reuse
    // it.
    static_cast<DefaultRezedoMenuItem*>(shareButton_)->setEnabled(false);
    shareButton_->setVisible(false);
    shareMenu_->setEnabled(false);
    shareMenu_->setVisible(false);
    slide(shareButton_, shareHidden_);
}

void LevelsMapLayer::shareButtonClicked(eng::Ref* /*sender*/) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int clicks = store->getIntegerForKey("num_share_clicks", 0);
    // The day starts with the first click and not at midnight: the stamp is set while the count is
    // 0, and shoudShowShareButton resets the count once 86400000 ms have passed.
    if (clicks == 0)
        store->setDoubleForKey("last_beginning_of_day", static_cast<double>(eng::Clock::nowMillis()));
    // The count read above does not hold this click yet: with a limit of 3, the third click reads
    // 2, and 2 + 1 removes the button.
    if (clicks + 1 >= MonetizingRemoteConfig::getInstance()->getShareButtonDailyLimitRC())
        removeShareButton();
    MonetizingRemoteConfig::getInstance()->shareButtonClicked();
}

// --- Ad placements -------------------------------------------------------------------------------

void LevelsMapLayer::initSpecialAdLocationForPlaceMent(int placement, bool visible, BasePopUp* popup) {
    MediationManager* mediation = MediationManager::getInstance();
    if (!mediation->getIfSpecificAdLocationIsActive(placement))
        return;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const int banner = mediation->getBannerHeight(false);
    const int half = banner / 2;
    int x, y, width, height;
    if (placement == 0) {
        const int right = settingsRight_;
        // The area fills the space right of the settings button, and x is its centre. With a
        // window 1000 wide and that button's edge at 200, x is 600 and the width 800.
        x = (static_cast<int>(window.width) - right) / 2 + right;
        y = half;
        width = static_cast<int>(window.width) - right;
        height = banner;
    } else if (placement == 1 || placement == 2) {
        // The popup's size is its layout root's, scaled.
        const float shown = popup ? popup->GetPopupSize().height : 0.f;
        // In a window 2000 high with a popup of 1600 and a banner of 100, top is 1000 - 800 - 50 =
        // 150 and the full 100 fits under the popup. A popup of 1840 gives 30, less than half a
        // banner, so the height shrinks to 60 and the area still ends at the window's edge.
        const float top = window.height / 2 - shown / 2 - static_cast<float>(half);
        x = static_cast<int>(window.width / 2);
        y = static_cast<int>(top);
        width = static_cast<int>(window.width);
        height = top - static_cast<float>(half) >= 0.f ? banner : static_cast<int>(2 * top);
    } else {
        return;
    }
    mediation->createSpecificAd(placement, x, y, width, height, visible);
}

void LevelsMapLayer::placeAds() {
    initSpecialAdLocationForPlaceMent(0, true, nullptr);
    // Placement 0 shows at once, while placement 2 is created hidden and waits for
    // changeAdVisibility. Its area follows the popup's height, so the popup has to exist before
    // this call; without one the height counts as 0.
    initSpecialAdLocationForPlaceMent(2, false, preLevelPopup_.get());
}

void LevelsMapLayer::changeAdVisibility(int placement, bool visible) {
    MediationManager::getInstance()->changeVisibilityToSpecificAd(placement, visible);
}

}  // namespace puzzle
