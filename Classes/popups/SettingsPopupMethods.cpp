/*
 * Builds and runs the settings and social-network popups for the scene layers that derive from
 * this class. A popup is created from a JSON layout, its widgets are looked up by name, and its
 * handlers are attached only when its open callback runs, so nothing reacts while it is still
 * queued. Handlers change the shared sound, music, notification or consent state first and then
 * redraw the switches from that state. Connecting runs from part one, through the scene's own
 * loading popup, to part two, which performs the login and reports its result. Widget fields are
 * valid only while their popup lives, so the close callbacks null them.
 */
#include "popups/SettingsPopupMethods.h"

#include "app/BaseMediaPlayer.h"
#include "app/SceneLayer.h"
#include "app/WelcomeScreen.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/InAppPurchases.h"
#include "economy/StorePopupManager.h"
#include "engine/actions/FadeIn.h"
#include "engine/base/Log.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "map/LevelsMapLayer.h"
#include "online/CrossPromotion.h"
#include "online/GameCenter.h"
#include "online/Notifications.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/GDPRPopup.h"
#include "popups/PopUpManager.h"
#include "popups/WebPages.h"
#include "popups/WidgetText.h"
#include "qa/NewQaPopup.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

bool soundOn() {
    return puzzle::SharedMembers::getInstance()->GetIfSound();
}

void playEffect(const char* file) {
    BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

// Depends on the sound flag at the moment of the call, so a handler that flips the flag must
// choose whether to call this before or after.
void playSlideIfSound() {
    if (soundOn())
        playEffect(puzzle::SharedFiles::getInstance()->GetSlidBSound());
}

void playMenuIfSound() {
    if (soundOn())
        playEffect(puzzle::SharedFiles::getInstance()->GetMenuButtonSound());
}

// Accepts null because layouts need not contain every widget, and because the fields are null
// again once their popup has closed.
void setTouch(eng::ui::Widget* widget, bool on) {
    if (widget)
        widget->setTouchEnabled(on);
}

// The cast gives null both for a missing widget and for one that is not a Button, so either is
// skipped.
void pressAnimationOff(eng::ui::Widget* widget) {
    if (auto* button = dynamic_cast<eng::ui::Button*>(widget))
        button->setAnimationEnabled(false);
}

// Null when the running scene is not of this type; callers must check before using it.
SettingsPopupMethods* runningSettingsScene() {
    return SceneLayer::runningAs<SettingsPopupMethods>();
}

}  // namespace

eng::Scene* SettingsPopupMethods::createScene() {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::Layer::create());
    return scene;
}

void SettingsPopupMethods::PreloadCache() {
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(
        puzzle::SharedFiles::getInstance()->GetRezedosPlist());
}

bool SettingsPopupMethods::init() {
    if (!Layer::init())
        return false;
    setKeyboardEnabled(true);
    setTouchEnabled(true);
    // A null popup field is what lets the open methods below build that popup. An exit popup
    // handed over through setExitPopup() before init() would be forgotten here.
    connectPopup_ = settingsPopup_ = exitPopup_ = howToPlayPopup_ = loadFailedPopup_ = nullptr;
    return true;
}

void SettingsPopupMethods::onKeyReleased(int /*keyCode*/) {}

// Forwards every touch phase, not just the end, so each handler has to filter for ENDED itself.
// The listener captures this layer unretained and must not fire after the layer is gone; the
// widgets wired here sit in popups that are children of the layer.
void SettingsPopupMethods::wire(eng::ui::Widget* widget,
                                void (SettingsPopupMethods::*handler)(eng::Ref*,
                                                                      eng::ui::Widget::TouchEventType)) {
    if (!widget)
        return;
    widget->addTouchEventListener(
        [this, handler](eng::Ref* sender, Touch type) { (this->*handler)(sender, type); });
}

// --- The settings popup ------------------------------------------------------------------------

void SettingsPopupMethods::openSettingsMenuButtonClicked(eng::Ref* /*sender*/) {
    if (settingsPopup_)
        return;
    // The address of settingsPopup_ goes in as the owner field, which is cleared when the popup is
    // destroyed. That is what lets the guard above pass again and a fresh popup be built next
    // time.
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, "settings.json", "x_btn", [this] { SettingsPopupClosed(); }, &settingsPopup_, false, false);
    if (!popup)
        return;
    settingsPopup_ = popup;
    addChild(popup, 100);

    // Lookups only; a widget absent from the layout leaves its field null, and the later steps
    // skip it.
    soundButton_ = popup->getChildByName("sound_btn");
    musicButton_ = popup->getChildByName("music_btn");
    facebookButton_ = popup->getChildByName("facebook_st_btn");
    notificationsButton_ = popup->getChildByName("notifications_btn");
    privacyButton_ = popup->getChildByName("gdpr_privacy_btn");
    // Layouts name the privacy button in one of two ways; the second name is tried only when the
    // first finds nothing.
    if (!privacyButton_)
        privacyButton_ = popup->getChildByName("gdpr_info_btn");
    termsButton_ = popup->getChildByName("gdpr_terms_btn");
    targetedAdsButton_ = popup->getChildByName("taget_ads_btn");
    restoreButton_ = popup->getChildByName("restore_purchases");
    musicSwitch_ = popup->getChildByName("switch");
    soundSwitch_ = popup->getChildByName("switch_1");
    notificationsSwitch_ = popup->getChildByName("switch_2");
    facebookSwitch_ = popup->getChildByName("switch_3");
    for (eng::ui::Widget* button : {soundButton_, musicButton_, facebookButton_, notificationsButton_,
                                    privacyButton_, termsButton_, targetedAdsButton_, restoreButton_})
        pressAnimationOff(button);
    if (facebookButton_)
        facebookButton_->setTag(kFacebookButtonTag);

    // A player without an identifier yet sees "ID: Undefined" rather than an empty label.
    const std::string customer = ZintrelClient::getInstance()->getCustomerIdentifier();
    setWidgetText(popup->getChildByName("user_id"),
                  "ID: " + (customer.empty() ? std::string("Undefined") : customer));
    setWidgetText(popup->getChildByName("version_label"),
                  "Version: " + puzzle::GameCenter::getCurrentAppVersionName());

    // Set before the popup is queued, so the callback is in place whenever the queue gets round to
    // opening it.
    popup->SetOpenCallBackFunc([this] { SettingsPopupOpened(); });
    PopUpManager::getInstance()->PushToFront(ECurrentLayer, popup);
}

void SettingsPopupMethods::settingsFromPopupClicked(eng::Ref* sender, Touch type) {
    if (type != Touch::ENDED)
        return;
    playMenuIfSound();
    // The exit popup is told to close before settings are requested, so the settings popup takes
    // its place instead of joining it.
    if (exitPopup_)
        exitPopup_->CloseWithPresetCallback();
    openSettingsMenuButtonClicked(sender);
}

// Keeps a button and its switch looking alike; either may be missing.
void SettingsPopupMethods::setPairHighlight(eng::ui::Widget* button, eng::ui::Widget* toggle,
                                            bool highlighted) {
    if (button)
        button->setHighlighted(highlighted);
    if (toggle)
        toggle->setHighlighted(highlighted);
}

// Runs when the popup has opened: attaches the handlers, brings the switches in line with the
// stored state, and decides which consent controls show.
void SettingsPopupMethods::SettingsPopupOpened() {
    NewQaPopup::getInstance()->setCheatsON(this, 2);
    struct Pair {
        eng::ui::Widget* button;
        eng::ui::Widget* toggle;
        void (SettingsPopupMethods::*handler)(eng::Ref*, Touch);
    };
    // Button and switch of a pair share one handler, so a tap on either has the same effect. Only
    // the button has its touch turned on here; the switch keeps whatever its layout gave it.
    const Pair pairs[] = {
        {soundButton_, soundSwitch_, &SettingsPopupMethods::settingsSoundButtonClicked},
        {musicButton_, musicSwitch_, &SettingsPopupMethods::settingsMusicButtonClicked},
        {facebookButton_, facebookSwitch_, &SettingsPopupMethods::settingsFacebookButtonClicked},
        {notificationsButton_, notificationsSwitch_,
         &SettingsPopupMethods::settingsNotificationsOnOffClicked},
    };
    for (const Pair& pair : pairs) {
        wire(pair.button, pair.handler);
        wire(pair.toggle, pair.handler);
        setTouch(pair.button, true);
    }
    settingsRefreshSoundButtonImage();
    settingsRefreshMusicButtonImage();
    settingsRefreshFacebookButtonImage();
    SetNotificationsButtonText();

    if (targetedAdsButton_) {
        GDPRPopup* gdpr = GDPRPopup::getInstance();
        // The targeted-ads switch is offered only where one of these four location checks holds;
        // elsewhere it is hidden and untouchable, and no handler is attached.
        const bool inZone = gdpr->getIsUserLocatedInGdprZone() || gdpr->isUserFromCanada ||
                            gdpr->isUserFromCalifornia || gdpr->isUserFromBrazil;
        targetedAdsButton_->setVisible(inZone);
        targetedAdsButton_->setTouchEnabled(inZone);
        if (inZone) {
            wire(targetedAdsButton_, &SettingsPopupMethods::settingsTargetedAdsOnOffClicked);
            toggleTargetedAdsBtn(eng::UserDefault::getInstance()->getBoolForKey("isTargetedAds", false));
        }
    }

    if (eng::ui::Widget* andText = settingsPopup_ ? settingsPopup_->getChildByName("and_txt") : nullptr)
        andText->setVisible(true);
    GDPRPopup* gdpr = GDPRPopup::getInstance();
    if (privacyButton_) {
        privacyButton_->setVisible(true);
        // Captures the GDPR singleton rather than this layer, since the click needs nothing from
        // the settings scene.
        privacyButton_->addTouchEventListener(
            [gdpr](eng::Ref* sender, Touch type) { gdpr->privacyClicked(sender, type); });
    }
    if (termsButton_) {
        termsButton_->setVisible(true);
        const eng::Vec2 percent = termsButton_->getPositionPercent();
        // Shifts the link right by 2% of its own position: 0.50 becomes 0.51. The factor applies
        // to the current value, so a second run on the same popup would shift it again, to 0.5202.
        termsButton_->setPositionPercent(eng::Vec2(percent.x * 1.02f, percent.y));
        termsButton_->addTouchEventListener(
            [gdpr](eng::Ref* sender, Touch type) { gdpr->termsClicked(sender, type); });
    }
    wire(restoreButton_, &SettingsPopupMethods::settingsRestoreClicked);
    // Set last, so isSettingsOpen() turns true only after the handlers are attached.
    settingsOpen_ = true;
}

void SettingsPopupMethods::forgetSettingsWidgets() {
    soundButton_ = musicButton_ = facebookButton_ = notificationsButton_ = privacyButton_ = termsButton_ =
        nullptr;
    targetedAdsButton_ = restoreButton_ = musicSwitch_ = soundSwitch_ = notificationsSwitch_ =
        facebookSwitch_ = nullptr;
}

void SettingsPopupMethods::SettingsPopupClosed() {
    // Has to come before the fields are cleared, as setTouch() does nothing with a null widget.
    setTouch(facebookButton_, false);
    settingsOpen_ = false;
    // The popup destroys itself once it has slid out: nothing may point into it after that.
    forgetSettingsWidgets();
}

// Works with or without a live settings popup: null widgets are skipped and the popup's own parts
// are touched only if it exists. The keyboard is switched on both the popup and this layer, so the
// back key does not reach either while they are covered.
void SettingsPopupMethods::setSettingsButtonsTouch(bool on) {
    for (eng::ui::Widget* widget :
         {soundButton_, musicButton_, facebookButton_, notificationsButton_, restoreButton_, extraButton_})
        setTouch(widget, on);
    if (settingsPopup_) {
        setTouch(settingsPopup_->getChildByName("scrollView"), on);
        setTouch(settingsPopup_->getChildByName("close_btn"), on);
        settingsPopup_->setKeyboardEnabled(on);
    }
    setKeyboardEnabled(on);
}

// Counterpart of settingsSecondaryPopupClosed(); the two belong in pairs, otherwise the settings
// popup stays moved aside with its buttons dead.
void SettingsPopupMethods::settingsSecondaryPopupOpened() {
    if (settingsPopup_)
        settingsPopup_->MoveForSecondaryPopupOpen();
    setSettingsButtonsTouch(false);
}

void SettingsPopupMethods::settingsSecondaryPopupClosed() {
    if (settingsPopup_)
        settingsPopup_->MoveBackAfterSecondaryPopupClose();
    setSettingsButtonsTouch(true);
}

// --- Switches ----------------------------------------------------------------------------------

void SettingsPopupMethods::settingsSoundButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    NewQaPopup::getInstance()->setCheatsON(this, 1);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Switched first, so the slide is heard when sound has just come on.
    members->SetIfSound(!members->GetIfSound());
    playSlideIfSound();
    settingsRefreshSoundButtonImage();
}

void SettingsPopupMethods::settingsMusicButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    // Follows the sound setting, not the music one, so the slide can be heard even as music is
    // turned off.
    playSlideIfSound();
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (!members->GetIfMusic()) {
        members->SetIfMusic(true);
        BaseMediaPlayer::getInstance()->playMusic(
            puzzle::SharedFiles::getInstance()->GetMainBackgroundMusic(), true);
    } else {
        members->SetIfMusic(false);
        BaseMediaPlayer::getInstance()->stopMusic();
    }
    // Read back from the stored flag, so it has to follow the change above.
    settingsRefreshMusicButtonImage();
    NewQaPopup::getInstance()->setCheatsON(this, 0);
}

void SettingsPopupMethods::settingsNotificationsOnOffClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    playSlideIfSound();
    Notifications* notifications = Notifications::getInstance();
    notifications->SetNotificationsStatus(!notifications->GetNotificationsStatus());
    SetNotificationsButtonText();
}

void SettingsPopupMethods::settingsTargetedAdsOnOffClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED || !targetedAdsButton_)
        return;
    // Blocks further taps while the choice is being settled. Both ways out turn it on again: at
    // once when permission is given, or in the consent popup's callback when it is being
    // withdrawn.
    targetedAdsButton_->setEnabled(false);
    playSlideIfSound();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (!store->getBoolForKey("isTargetedAds", false)) {
        store->setBoolForKey("isTargetedAds", true);
        // Giving permission needs no question, so the stored flag, the ad setting and the switch
        // all change right here.
        GDPRPopup::getInstance()->setUseNonPersonalizedAds(false);
        toggleTargetedAdsBtn(true);
        targetedAdsButton_->setEnabled(true);
        return;
    }
    // Taking the permission back is the consent popup's question; the switch follows its answer.
    GDPRPopup::getInstance()->createInnerTargetedGDPRPopup(
        this, true, ECurrentLayer,
        [this] {
            // Rereads the stored flag instead of assuming an answer: a player who keeps the
            // permission sees the switch stay on. The button may be null by now if settings closed
            // meanwhile, which both steps tolerate.
            toggleTargetedAdsBtn(eng::UserDefault::getInstance()->getBoolForKey("isTargetedAds", false));
            if (targetedAdsButton_)
                targetedAdsButton_->setEnabled(true);
        },
        nullptr);
}

// Shows exactly one of the two images when the layout has both; the press animation is enabled
// only in the off state.
void SettingsPopupMethods::toggleTargetedAdsBtn(bool on) {
    if (!targetedAdsButton_)
        return;
    if (eng::Node* shown = targetedAdsButton_->getChildByName("toggle_on"))
        shown->setVisible(on);
    if (eng::Node* hidden = targetedAdsButton_->getChildByName("toggle_off"))
        hidden->setVisible(!on);
    if (auto* button = dynamic_cast<eng::ui::Button*>(targetedAdsButton_))
        button->setAnimationEnabled(!on);
}

void SettingsPopupMethods::settingsRefreshSoundButtonImage() {
    // Highlighted means off: with sound on, GetIfSound() is true and the pair gets false. Music
    // and notifications use the same inversion.
    setPairHighlight(soundButton_, soundSwitch_, !puzzle::SharedMembers::getInstance()->GetIfSound());
}

void SettingsPopupMethods::settingsRefreshMusicButtonImage() {
    setPairHighlight(musicButton_, musicSwitch_, !puzzle::SharedMembers::getInstance()->GetIfMusic());
}

void SettingsPopupMethods::settingsRefreshFacebookButtonImage() {
    // No inversion here, because the getter is already true in the "off" case, when the player is
    // not connected.
    setPairHighlight(facebookButton_, facebookSwitch_, getFacebookVisibility());
}

void SettingsPopupMethods::SetNotificationsButtonText() {
    setPairHighlight(notificationsButton_, notificationsSwitch_,
                     !Notifications::getInstance()->GetNotificationsStatus());
}

void SettingsPopupMethods::settingsRestoreClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    playMenuIfSound();
    StorePopupManager* store = StorePopupManager::getInstance();
    // One restore at a time: the flag is raised before the request goes out, so repeated taps end
    // here until it is lowered, which this class does not do itself.
    if (store->isRestoreInProgress())
        return;
    store->setRestoreInProgress(true);
    InAppPurchases::getInstance()->RestorePurchases(classic::WelcomeScreen::initial_map_layer);
}

void SettingsPopupMethods::settingsToSClicked(eng::Ref* /*sender*/, Touch type) {
    if (type == Touch::ENDED)
        WebPages::open(WebPages::termsOfService());
}

// --- Social network ----------------------------------------------------------------------------

void SettingsPopupMethods::connectFcebookButtonClicked(eng::Ref* /*sender*/) {
    // Non-null while a connect popup exists, so a second tap cannot stack another one; the field's
    // address is passed below as the owner field.
    if (connectPopup_)
        return;
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, "connect_fb.json", "x_btn", [this] { FacebookPopupClosed(); }, &connectPopup_, false, false);
    if (!popup)
        return;
    connectPopup_ = popup;
    addChild(popup, 100);
    // Five texts, tags 6000 to 6004, get a large font drawn at a fifth of its size: 215 * 0.2
    // gives an effective size of 43. Tags that are missing or not Text widgets are skipped.
    for (int tag = 6000; tag <= 6004; ++tag) {
        if (auto* text = dynamic_cast<eng::ui::Text*>(popup->getChildByTag(tag))) {
            text->setFontSize(215);
            text->setScale(0.2f);
        }
    }
    connectButton_ = popup->getChildByName("fb_btn");
    pressAnimationOff(connectButton_);
    popup->SetOpenCallBackFunc([this] { FacebookPopupOpened(); });
    PopUpManager::getInstance()->PushImmediately(ELevelsMap, popup);
    setKeyboardEnabled(false);
}

void SettingsPopupMethods::FacebookPopupOpened() {
    wire(connectButton_, &SettingsPopupMethods::ConnectToFacebookClickedPartOne);
    setTouch(connectButton_, true);
    setKeyboardEnabled(false);
}

void SettingsPopupMethods::FacebookPopupClosed() {
    // Touch goes off while the pointer is still set; after the next line it could no longer be
    // reached.
    setTouch(connectButton_, false);
    // The connect popup destroys itself once closed.
    connectButton_ = nullptr;
}

void SettingsPopupMethods::showConnectionError() {
    ErrorPopup* error = ErrorPopup::Create(
        this, "Failed to connect", "No internet connection", [] {}, false, true);
    if (!error)
        return;
    PopUpManager::getInstance()->PushImmediately(ECurrentLayer, error);
    // Held by this layer until it closes and destroys itself.
    error->release();
}

// First half of connecting. Settings close whether or not there is a connection; then either the
// scene's loading popup opens, leading on to part two, or the connection error shows.
void SettingsPopupMethods::ConnectToFacebookClickedPartOne(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    playMenuIfSound();
    if (settingsPopup_)
        settingsPopup_->Close([this] { SettingsPopupClosed(); }, nullptr);
    if (ZintrelClient::ziHasInternetConnection()) {
        if (connectPopup_)
            connectPopup_->CloseWithPresetCallback();
        openLoadingFaceBookPopUp();
    } else {
        showConnectionError();
    }
}

void SettingsPopupMethods::ConnectToFacebookClickedPartTwo() {
    // Marks the player as connected before the login has answered, so the connect buttons are out
    // of the way while it runs.
    setFacebookVisibility(false);
    ZintrelClient::getInstance()->SetRunningSceneEnabled(false);
    ZintrelClient::getInstance()->fbLoginWrapper(
        FACEBOOK_PERMISSION,
        [this](const fbEErrorCode& code) {
            // On failure the loading popup goes first, then the stale user data, and only then is
            // the retry popup offered. A code that is neither failure nor success changes nothing
            // here.
            if (code == FB_ERROR_FAILURE) {
                closeLoadingFaceBookPopUp(false);
                removeFbUserDataFromMap();
                openFaceBookFaildToLoadPopUp();
            } else if (code == FB_ERROR_SUCCESS) {
                // The map layer may not exist, for instance when connecting from a scene without
                // one; the server levels and friend data are then not loaded here.
                if (puzzle::LevelsMapLayer* map = classic::WelcomeScreen::initial_map_layer) {
                    map->LoadUserLevelsFromServer();
                    map->initFacebookData();
                }
            }
        },
        0);
}

// One button for both directions: it connects when getFacebookVisibility() is true and logs out
// when it is false. Without a connection it does neither and shows the error.
void SettingsPopupMethods::settingsFacebookButtonClicked(eng::Ref* sender, Touch type) {
    if (type != Touch::ENDED)
        return;
    playSlideIfSound();
    if (!ZintrelClient::ziHasInternetConnection()) {
        showConnectionError();
        // Offline counts as not connected, so the connect buttons are brought back if they were
        // hidden.
        if (!getFacebookVisibility())
            setFacebookVisibility(true);
        return;
    }
    ZintrelClient::getInstance()->SetRunningSceneEnabled(false);
    if (getFacebookVisibility()) {
        // Passes ENDED explicitly, since part one ignores other touch phases.
        ConnectToFacebookClickedPartOne(sender, Touch::ENDED);
        return;
    }
    // Shows the logged-out state before the reply arrives; the failure branch below puts it back
    // to false.
    setFacebookVisibility(true);
    ZintrelClient::getInstance()->fbLogout([this](const fbEErrorCode& code) {
        if (code == FB_ERROR_FAILURE) {
            ErrorPopup* error = ErrorPopup::Create(
                this, "Facebook Error", "Error while logging out. \n     Please try again",
                [this] { settingsSecondaryPopupClosed(); }, false, true);
            if (error) {
                // While the error is up, the settings popup moves aside with its buttons off; the
                // close callback given above reverses both.
                error->SetOpenCallBackFunc([this] { settingsSecondaryPopupOpened(); });
                PopUpManager::getInstance()->PushImmediately(ECurrentLayer, error);
                error->release();
            }
            setFacebookVisibility(false);
            if (facebookButton_) {
                facebookButton_->setEnabled(true);
                // Starts fully transparent so the button fades back in over half a second.
                facebookButton_->setOpacity(0);
                facebookButton_->runAction(eng::FadeIn::create(0.5f));
            }
        } else {
            // Every code other than failure is taken as logged out: the user's data leaves the map
            // and settings close.
            removeFbUserDataFromMap();
            if (settingsPopup_)
                settingsPopup_->Close([this] { SettingsPopupClosed(); }, nullptr);
        }
    });
}

void SettingsPopupMethods::CreateFaceBookFaildToLoadPopup() {
    if (loadFailedPopup_)
        return;
    // No owner field is passed, unlike the settings and connect popups: this one is kept after
    // closing and reused, so loadFailedPopup_ stays set and the guard above prevents a second
    // copy.
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, "connect_failed.json", "x_btn", [] {}, nullptr, false, false);
    if (!popup)
        return;
    loadFailedPopup_ = popup;
    popup->setTag(kLoadFailedPopupTag);
    addChild(popup, 200);
    if (eng::ui::Widget* tryAgain = popup->getChildByName("try_again_btn"))
        tryAgain->addTouchEventListener(
            [this](eng::Ref* sender, Touch type) { FaceBookFaildPopUpTryAgainClicked(sender, type); });
    // The X gets its own handler because closing this popup must also undo the connected state,
    // not just hide the popup.
    if (eng::ui::Widget* close = popup->getCancelButton())
        close->addTouchEventListener(
            [this](eng::Ref* sender, Touch type) { closeFaceBookFaildToLoadPopUp(sender, type); });
}

void SettingsPopupMethods::openFaceBookFaildToLoadPopUp() {
    CreateFaceBookFaildToLoadPopup();
    // The popup is reused, so it is queued only when it is not already showing.
    if (loadFailedPopup_ && !loadFailedPopup_->isOpen())
        PopUpManager::getInstance()->PushToFront(ECurrentLayer, loadFailedPopup_);
}

void SettingsPopupMethods::FaceBookFaildPopUpTryAgainClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    // Acts on the settings layer that is running now, which need not be the one that built the
    // popup; if there is none, the tap is dropped.
    SettingsPopupMethods* scene = runningSettingsScene();
    if (!scene)
        return;
    scene->openLoadingFaceBookPopUp();
    if (scene->loadFailedPopup_)
        scene->loadFailedPopup_->CloseWithPresetCallback();
}

void SettingsPopupMethods::closeFaceBookFaildToLoadPopUp(eng::Ref* sender, Touch type) {
    if (type != Touch::ENDED)
        return;
    SettingsPopupMethods* scene = runningSettingsScene();
    if (!scene)
        return;
    if (scene->loadFailedPopup_)
        scene->loadFailedPopup_->CloseWithPresetCallback();
    // Steers the call below into its logout branch: with the getter reporting false, the connect
    // branch is skipped and fbLogout() runs. Without this, giving up after a failed login could
    // start another login. Offline, the same call shows the error and sets the state back to true.
    scene->setFacebookVisibility(false);
    scene->settingsFacebookButtonClicked(sender, Touch::ENDED);
}

// --- Other popups --------------------------------------------------------------------------------

void SettingsPopupMethods::howToPlayButtonClicked(eng::Ref* /*sender*/) {
    if (!howToPlayPopup_) {
        // A close callback, so that its X and the back key close it.
        howToPlayPopup_ = BasePopUp::CreateHorizontal(
            this, "how_to_play.json", "x_btn", [] {}, nullptr, false, false);
        if (!howToPlayPopup_)
            return;
        // Order 105 puts it above the settings and connect popups at 100, and below the
        // load-failed popup at 200.
        addChild(howToPlayPopup_, 105);
    }
    PopUpManager::getInstance()->Push(ELevelsMap, howToPlayPopup_);
}

void SettingsPopupMethods::ExitNoButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type == Touch::ENDED && exitPopup_)
        exitPopup_->CloseWithPresetCallback();
}

void SettingsPopupMethods::ExitMoreGamesButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    CrossPromotion* promotion = CrossPromotion::getInstance();
    // With no advert ready the tap does nothing, and no textures are loaded.
    if (!promotion->hasAdForUnit("moregames"))
        return;
    // Both images are put in the texture cache before the carousel starts.
    eng::TextureCache::getInstance()->addImage("bg1.png");
    eng::TextureCache::getInstance()->addImage("screenBeforeLevel_x.png");
    promotion->startCpCarousel();
}

void SettingsPopupMethods::classicGameButtonClicked(eng::Ref* /*sender*/) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Saved only the first time; later taps find the flag set and write nothing.
    if (!members->GetFTE(7))
        members->SaveFTE(7);
}

void SettingsPopupMethods::arcadeGameButtonClicked(eng::Ref* /*sender*/) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (!members->GetFTE(8))
        members->SaveFTE(8);
    // Outside the check above, so the mode is set on every tap, not only on the first.
    members->gameMode = 1;
}
