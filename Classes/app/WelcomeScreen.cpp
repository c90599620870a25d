/*
 * Sets up the loading screen's layer and its menu, and leads from there into the game. init lays
 * out the background, buttons and logo, folds in stored coins and arms the first timed loading
 * step. Loading ends in LoadingFinished, which reveals PLAY or, for a start from a notification,
 * goes straight to the press handler. That handler pushes the pre-built level scene if one is
 * held, else moves the shared map layer into a new scene.
 */
#include "app/WelcomeScreen.h"

#include <algorithm>

#include "app/ClassicDefaultRezedoMenuItem.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "classic/AchievementsBuilder.h"
#include "economy/InAppPurchases.h"
#include "economy/RoiOrOrg.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/Menu.h"
#include "map/LevelsMapLayer.h"
#include "online/FireBase.h"
#include "online/GameCenter.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "rules/EaseMechanism.h"

namespace classic {

puzzle::LevelsMapLayer* WelcomeScreen::initial_map_layer = nullptr;
WelcomeScreen* WelcomeScreen::instance = nullptr;

namespace {

const char* const kLogo = "logo.png";
const char* const kPlayImage = "welcome_btn.png";
const char* const kRateImage = "rate_us_btn.png";
// First-time events of the play button: pressed at all, and the map reached from it.
constexpr int kPlayPressedFte = 9;
constexpr int kMapFromPlayFte = 33;

void breadcrumb(const char* line) {
    puzzle::FireBase::getInstance()->crashlyticsLog(line);
}

void playEffectIfSound(const char* file) {
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        eng::AudioEngine::getInstance()->playEffect(file);
}

void saveFteOnce(int index) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    if (!members->GetFTE(index))
        members->SaveFTE(index);
}

// Shows or hides a menu button and lets it take presses only while shown.
void showButton(DefaultRezedoMenuItem* button, bool shown) {
    // The button is null on a layer that never ran initMenu, such as the bare one getInstance
    // makes.
    if (!button)
        return;
    button->setVisible(shown);
    button->setEnabled(shown);
}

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
    // Set before createWith runs the set-up, so code reached from init that asks for getInstance
    // gets this layer instead of making a second, bare one.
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
    // A newer screen may already have taken instance: if B is created while A still lives, A's
    // later destruction must leave B in place.
    if (instance == this)
        instance = nullptr;
}

// Replaces the null of a failed load with an empty sprite, so callers use the result unchecked;
// they must still guard divisions by its size, which may be zero.
eng::Sprite* WelcomeScreen::imageOrEmpty(const char* file) {
    if (eng::Sprite* sprite = eng::Sprite::create(file))
        return sprite;
    return eng::Sprite::create();
}

bool WelcomeScreen::init() {
    if (firstStart_)
        initGdprData();
    progressTimer_ = nullptr;
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->lastPlayedLevel = -1;
    members->isFirstStart = firstStart_;
    if (!SettingsPopupMethods::init())
        return false;
    loadingFinished_ = false;
    setKeyboardEnabled(true);

    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::Sprite* background = imageOrEmpty(puzzle::SharedFiles::getInstance()->GetMainBackgroundImage());
    const eng::Size backgroundSize = background->getContentSize();
    // Covers the window: 500x800 in 1000x2000 gives max(2, 2.5) = 2.5, so the image becomes 1250
    // wide and loses 125 on each side.
    if (backgroundSize.width > 0 && backgroundSize.height > 0)
        background->setScale(
            std::max(window.width / backgroundSize.width, window.height / backgroundSize.height));
    background->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    background->setPosition(window.width / 2, 0.f);
    addChild(background, 0);

    // Must precede the logo, whose height on the screen is worked out from the play button's box.
    initMenu();

    eng::Sprite* logo = imageOrEmpty(kLogo);
    const float logoWidth = logo->getContentSize().width;
    if (logoWidth > 0)
        logo->setScale(0.8f * window.width / logoWidth);
    // Centres the logo between the top of PLAY and the top of the window: with playTop 900 and a
    // height of 2000 it sits at 1450. Without a button, the window's middle stands in for playTop.
    const float playTop = playButton_ ? playButton_->getBoundingBox().getMaxY() : window.height / 2;
    logo->setPosition(window.width / 2, (playTop + window.height) / 2);
    addChild(logo, 1);

    InitAchievements();
    exitPopup_ = nullptr;
    restorePopup_ = nullptr;

    // Coins earned while offline are folded in once. The wallet is the only writer of "coins" and
    // reads its own default (Wallet::INITIAL_COINS) when the key was never written.
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The flag defaults to true, so a store without it enters this block once; it is turned off
    // even when there was nothing to add. With 120 stored, the wallet gains 120 and the key
    // returns to 0. The flush comes after both keys are changed.
    if (store->getBoolForKey("excludeOfflineCoins", true)) {
        const int offline = store->getIntegerForKey("offline_coins", 0);
        if (offline > 0) {
            Wallet::getInstance()->FoundCoins(offline, "OfflineCoins");
            store->setIntegerForKey("offline_coins", 0);
        }
        store->setBoolForKey("excludeOfflineCoins", false);
        store->flush();
    }

    addSyncDataProgreessBar();
    // Runs as an action on this layer, so the loading chain starts only once the layer is in a
    // running scene, after init has returned.
    after(0.05f, [this] { loadLevelsScoreAndStarsToArrays(0); });
    RoiOrOrg::getInstance()->Start();
    return true;
}

void WelcomeScreen::initMenu() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    isIphoneX_ = store->getIntegerForKey("is_iphonex", 0);
    if (members->HandleLastUpdate(puzzle::GameCenter::getCurrentAppVersionCode()))
        puzzle::EaseMechanism::getInstance()->ForceEaseCurrentLevel(2);

    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::Sprite* playNormal = imageOrEmpty(kPlayImage);
    // The floor of 1 avoids dividing by zero when the image is missing. The button aims at 30% of
    // the window's width with its scale capped at 1.3: in a 1000 wide window, a 200 wide image
    // gets min(1.3, 1.5) = 1.3 and a 400 wide one 0.75.
    const float playWidth = std::max(1.f, playNormal->getContentSize().width);
    const float playScale = std::min(1.3f, 0.3f * window.width / playWidth);
    playButton_ = DefaultRezedoMenuItem::menuWithSprites(playNormal, imageOrEmpty(kPlayImage), playScale,
                                                         playScale,
                                                         [this](eng::Ref* sender) { puzzleGameButtonClicked(sender); });

    eng::Sprite* rateNormal = imageOrEmpty(kRateImage);
    const float rateHeight = std::max(1.f, rateNormal->getContentSize().height);
    const float rateScale = 0.135f * window.width / rateHeight;
    rateButton_ = DefaultRezedoMenuItem::menuWithSprites(rateNormal, imageOrEmpty(kRateImage), rateScale,
                                                         rateScale, [](eng::Ref*) {
                                                             ZintrelClient::getInstance()->rateUsClicked();
                                                         });

    menu_ = eng::Menu::create();
    if (playButton_) {
        playButton_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const float height = playButton_->getBoundingBox().size.height;
        playButton_->setPosition(window.width / 2, window.height / 2 - 0.6f * height);
        menu_->addChild(playButton_);
        showButton(playButton_, !(firstStart_ || members->gameMode == 1));
    }
    if (rateButton_) {
        const eng::Size size = rateButton_->getBoundingBox().size;
        rateButton_->setPosition(window.width - 0.7f * size.width, 0.6f * size.height);
        rateButton_->StopDancing();
        menu_->addChild(rateButton_);
        showButton(rateButton_, !firstStart_ && members->GetDidLastWin() && members->gameMode != 1);
    }
    menu_->setPosition(0.f, 0.f);
    // Switches off the menu as a whole, separately from each button's own flag: a visible, enabled
    // button still takes no press until setMenuEnabled(true).
    setMenuEnabled(false);
    addChild(menu_, 1);
}

void WelcomeScreen::setMenuEnabled(bool enabled) {
    if (!menu_)
        return;
    menu_->setEnabled(enabled);
    menu_->setTouchEnabled(enabled);
}

void WelcomeScreen::after(float seconds, std::function<void()> step) {
    runAction(eng::Sequence::create({eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(step))}));
}

void WelcomeScreen::InitAchievements() {
    AchievementsBuilder::Build();
}

void WelcomeScreen::onEnter() {
    SettingsPopupMethods::onEnter();
    breadcrumb("WelcomeScreen::onEnter start");
    PopUpManager::getInstance()->SetCurrentLayer(this, EWelcomeScreen);
    // Paired with the removal in onExit, so purchase answers reach this layer only while it is on
    // stage.
    InAppPurchases::getInstance()->AddObserver(this);
    scheduleUpdate();
    breadcrumb("WelcomeScreen::onEnter end");
}

void WelcomeScreen::onExit() {
    breadcrumb("WelcomeScreen::onExit start");
    InAppPurchases::getInstance()->RemoveObserver(this);
    SettingsPopupMethods::onExit();
    breadcrumb("WelcomeScreen::onExit end");
}

void WelcomeScreen::update(float dt) {
    PopUpManager::getInstance()->CheckPopups();
    SettingsPopupMethods::update(dt);
}

void WelcomeScreen::PopupOpened() {
    setMenuEnabled(false);
}

void WelcomeScreen::PopupClosed() {
    setMenuEnabled(true);
}

void WelcomeScreen::openLoadingFaceBookPopUp() {
    // This screen has no loading popup of its own: the login starts at once.
    ConnectToFacebookClickedPartTwo();
}

void WelcomeScreen::setFacebookVisibility(bool /*visible*/) {
    BasePopUp* settings = getSettingsPopup();
    if (!settings)
        return;
    if (eng::ui::Widget* button = settings->getChildByName("facebook_st_btn"))
        button->setTouchEnabled(true);
    if (eng::ui::Widget* toggle = settings->getChildByName("switch_3"))
        toggle->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            settingsFacebookButtonClicked(sender, type);
        });
}

bool WelcomeScreen::getFacebookVisibility() {
    bool notLoggedIn = false;
    ZintrelClient::getInstance()->fbIsLoggedIn([&notLoggedIn](const fbELoginStatus& status) {
        if (status != 0)
            notLoggedIn = true;
    });
    return notLoggedIn;
}

void WelcomeScreen::LoadingFinished() {
    // A start from a notification acts as a PLAY press and skips the rest; the null sender is fine
    // because the handler ignores it.
    if (puzzle::GameCenter::getIfFromNotificationOnce()) {
        puzzleGameButtonClicked(nullptr);
        return;
    }
    // Both must hold to stop here: consent not yet recorded and its popup open. Unrecorded consent
    // with no popup open does not hold PLAY back.
    if (!eng::UserDefault::getInstance()->getBoolForKey("if_watched_gdpr", false) && gdprOpen_)
        return;
    showButton(playButton_, true);
    if (puzzle::SharedMembers::getInstance()->GetDidLastWin())
        showButton(rateButton_, false);
    StorePopupManager::getInstance()->setRestoreInProgress(false);
}

void WelcomeScreen::puzzleGameButtonClicked(eng::Ref* /*sender*/) {
    setMenuEnabled(false);
    playEffectIfSound(puzzle::SharedFiles::getInstance()->GetStartBSound());
    saveFteOnce(kPlayPressedFte);
    puzzle::SharedMembers::getInstance()->gameMode = 0;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey("puzzleModeCliked", true);
    store->flush();
    eng::Director* director = eng::Director::getInstance();
    // Pushing keeps this screen beneath the level. The reference is dropped only after the
    // director has the scene, since releasing it first could destroy it; with the holder empty, a
    // later press takes the map route.
    if (firstLevelScene_) {
        director->pushScene(firstLevelScene_.get());
        firstLevelScene_.reset(nullptr);
        return;
    }
    if (!initial_map_layer) {
        ENG_LOGW("app", "play pressed before the map was built: nothing to go to");
        return;
    }
    eng::Scene* scene = eng::Scene::create();
    // A node can have only one parent, so the shared layer leaves its old scene first. Passing
    // false keeps its actions and scheduled callbacks, which a cleanup would stop; the reference
    // retained by the loading steps keeps it alive between parents.
    if (initial_map_layer->getParent())
        initial_map_layer->removeFromParentAndCleanup(false);
    scene->addChild(initial_map_layer);
    saveFteOnce(kMapFromPlayFte);
    director->replaceScene(scene);
}

}  // namespace classic
