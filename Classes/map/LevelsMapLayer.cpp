/*
 * Builds the map layer in timed steps and connects it to the shared services while it is on
 * screen. setScene runs step 0 at once, and each step queues the next until the last one sets
 * mapBuilt_. Because the layer is reused, onEnter and onExit pair up the purchase observer,
 * timers, popup state and ad visibility on each visit, while the wallet delegate stays from step 0
 * until the destructor. The shared mapLayerDestroyed flag tells a queued step whether it may still
 * touch the layer.
 */
#include "map/LevelsMapLayer.h"

#include "app/BaseMediaPlayer.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WelcomeScreen.h"
#include "board/LevelInitializer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/InAppPurchases.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "online/CrossPromotion.h"
#include "online/FireBase.h"
#include "online/GooglePlayServices.h"
#include "online/RemoteConfigManager.h"
#include "online/SPromotionalAd.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

// The map's set-up, the staged build and the lifecycle. The map itself is in
// LevelsMapLayerScroll.cpp, the top menu in LevelsMapLayerMenu.cpp, entering a level in
// LevelsMapLayerEnter.cpp, friends in LevelsMapLayerFriends.cpp and the back key in
// LevelsMapLayerExit.cpp.

namespace puzzle {

namespace {

void breadcrumb(const std::string& text) {
    FireBase::getInstance()->crashlyticsLog("LevelsMapLayer::" + text);
}

// The map whose build last cleared the shared "map layer destroyed" flag; compared, never used.
// A map can die after the next one was set up (a weak reference to it lets go only in the next
// frame's pass): its destructor must not mark the live map as gone.
const LevelsMapLayer* liveMap = nullptr;

}  // namespace

LevelsMapLayer::LevelsMapLayer(CreatedCallback callback) : createdCallback_(std::move(callback)) {}

LevelsMapLayer* LevelsMapLayer::create(CreatedCallback callback) {
    return createWith(new LevelsMapLayer(std::move(callback)));
}

eng::Scene* LevelsMapLayer::createScene(CreatedCallback callback) {
    eng::Scene* scene = eng::Scene::create();
    // When the layer cannot be created, the caller still gets a scene, but an empty one.
    if (LevelsMapLayer* layer = create(std::move(callback)))
        scene->addChild(layer);
    return scene;
}

bool LevelsMapLayer::init() {
    if (!SettingsPopupMethods::init())
        return false;
    friendsLoaded_ = false;
    return true;
}

LevelsMapLayer::~LevelsMapLayer() {
    if (liveMap == this) {
        liveMap = nullptr;
        SharedMembers::getInstance()->mapLayerDestroyed = true;
        StorePopupManager::getInstance()->SceneDestroy(ELevelsMap);
    }
    // Outside the liveMap check because each layer registered itself, so an older map must
    // deregister too.
    Wallet::getInstance()->RemoveDelegate(this);
    InAppPurchases::getInstance()->RemoveObserver(this);
    // The Band holds its own reference to the node, attached or not, so the nodes are taken apart
    // here rather than left to the scene tree.
    for (Band& band : bands_) {
        if (band.node.get()) {
            band.node->stopAllActions();
            band.node->removeAllChildren();
            band.node->removeFromParentAndCleanup(true);
        }
    }
}

void LevelsMapLayer::PreloadCache() {
    SharedFiles* files = SharedFiles::getInstance();
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(files->GetLevelButtonPlist());
    eng::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("coin.plist");
    eng::AudioEngine* audio = eng::AudioEngine::getInstance();
    audio->preloadEffect(files->GetMenuButtonSound());
    audio->preloadEffect(files->GetLeverPulledSound());
    audio->preloadBackgroundMusic(files->GetLosingBackgroundMusic());
    audio->preloadBackgroundMusic(files->GetWinningBackgroundMusic());
}

void LevelsMapLayer::setScene(eng::Scene* /*scene*/) {
    // Both must be set before step 0 runs: a queued step gives up while the flag is true, and the
    // destructor resets the flag for the layer recorded here.
    liveMap = this;
    SharedMembers::getInstance()->mapLayerDestroyed = false;
    setSceneScheduled(0);
}

eng::Node* LevelsMapLayer::buildStepHost() const {
    if (classic::WelcomeScreen* loading = SceneLayer::runningAs<classic::WelcomeScreen>())
        return loading;
    // The cast is needed because this method is const while the caller runs an action on the
    // returned node.
    return const_cast<LevelsMapLayer*>(this);
}

// Does the work of `step` now, then queues step + 1. A case that breaks falls to the queueing code
// below the switch; the default case returns and so ends the chain. Seven waits of 0.05 s put step
// 7 at least 0.35 s after step 0.
void LevelsMapLayer::setSceneScheduled(int step) {
    SharedMembers* members = SharedMembers::getInstance();
    switch (step) {
        case 0: {
            PopUpManager* popups = PopUpManager::getInstance();
            popups->SetStartCallbackManager(ELevelsMap, [this] { PopupOpened(); });
            popups->SetEndCallbackManager(ELevelsMap, [this] { PopupClosed(); });
            members->gameMode = 0;
            menuReturnBlocked_ = false;
            dailyPopupOpening_ = false;
            paywallPopup_ = nullptr;
            members->SetIsSuperAimActive(false);
            members->superSwapActive = false;
            members->payWallVideoPlaying = false;
            Wallet::getInstance()->AddDelegate(this);
            setMapScrollView();
            break;
        }
        case 1:
            menuReturnBlocked_ = false;
            break;
        case 2:
            // Read before step 3, since the top menu builds its daily button when this value is
            // above 0.
            dailyBonusController = SharedMethods::RemoteCount(
                RemoteConfigManager::getInstance()->getDailyBonusActiveController());
            members->setQuestControllerVal();
            createRateUsButton();
            break;
        case 3:
            CreateTopMenu();
            setUpConnectionIndicators(1.f);
            break;
        case 4:
            CreatePrelevelPopup();
            // The callback runs after the pre-level popup is created, so it can open a level
            // straight away. The flag is set after it returns, overriding the false from step 1.
            if (createdCallback_) {
                createdCallback_(this);
                menuReturnBlocked_ = true;
            }
            break;
        case 5:
            // Marks level indices 2, 7, 12 and so on; with 20 levels the last is 17. Filled before
            // the scroll pass below, which attaches the bands near the screen and builds their
            // buttons.
            if (levelCount_ > 2)
                for (int level = 2; level < levelCount_; level += kCoinLevelsInterval)
                    coinLevels_[level] = kCoinLevelValue;
            onMapScrolled(nullptr);
            break;
        // Adds no work, just one more interval before the final step.
        case 6:
            break;
        default:
            setUpHatWithBear(0.f, false);
            setLevelAura();
            initFacebookData();
            placeAds();
            // Set last, because the loading screen polls it to learn that the build is over.
            mapBuilt_ = true;
            return;
    }
    eng::Node* host = buildStepHost();
    const bool onLoading = host != this;
    host->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kBuildStepSeconds), eng::CallFunc::create([this, step, onLoading] {
             // The action may sit on the loading screen and outlive this layer, so the shared flag
             // is tested before any member is used through the captured pointer.
             if (SharedMembers::getInstance()->mapLayerDestroyed)
                 return;
             // Looked up again because the loading screen may have gone during the wait. Steps 0
             // to 6 pass it 3 to 9.
             if (onLoading)
                 if (classic::WelcomeScreen* loading = SceneLayer::runningAs<classic::WelcomeScreen>())
                     loading->loadLevelsScoreAndStarsToArrays(step + 3);
             setSceneScheduled(step + 1);
         })}));
}

void LevelsMapLayer::onEnter() {
    SettingsPopupMethods::onEnter();
    breadcrumb("onEnter start");
    SharedMembers* members = SharedMembers::getInstance();
    PopUpManager::getInstance()->SetCurrentLayer(this, ELevelsMap);
    members->gameMode = 0;
    members->currentScreenName = "PuzzleMap";
    InAppPurchases::getInstance()->AddObserver(this);
    breadcrumb("onEnter 1");
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // A one-time signal: the stored progress is shown again, then the key is cleared so that the
    // next entry skips the reload.
    if (store->getBoolForKey("gameCenterSynced", false)) {
        ReloadMap(false);
        store->setBoolForKey("gameCenterSynced", false);
    }
    PopUpManager* popups = PopUpManager::getInstance();
    // The controller is 0 until build step 2, so an entry before that never opens the bonus. It
    // also gives way to a popup that is open or queued.
    if (dailyBonusController > 0 && classic::WelcomeScreen::initial_map_layer == this &&
        !popups->GetIsAnyPopupOpened() && !popups->IsTherePopupWaiting())
        setDailyBonus();
    scheduleUpdate();
    startTimedSteps();
    breadcrumb("onEnter 2");
    refreshCoinsOnMap();
    setLevelAura();
    // Undoes the PopupOpened call that onExit made when the map was last left.
    PopupClosed();
    showRateUsButton();
    breadcrumb("onEnter 3");
    if (NewQaPopup::getInstance()->getCheatsActive()) {
        // The layer is entered many times, so the previous button goes first; otherwise each visit
        // would add another.
        if (eng::Node* old = getChildByTag(NewQaPopup::kButtonTag)) {
            if (eng::Node* label = old->getChildByTag(NewQaPopup::kLevelTextTag))
                label->removeFromParent();
            old->removeFromParent();
        }
        NewQaPopup::getInstance()->createQAButton(this, 0);
    }
    changeAdVisibility(0, true);
    breadcrumb("onEnter end");
}

void LevelsMapLayer::onEnterTransitionDidFinish() {
    SettingsPopupMethods::onEnterTransitionDidFinish();
    SharedMembers* members = SharedMembers::getInstance();
    // Music that is already playing is left alone, so it does not restart on the way back to the
    // map.
    if (members->GetIfMusic() && !BaseMediaPlayer::getInstance()->isBackgroundMusicPlaying())
        BaseMediaPlayer::getInstance()->playMusic(SharedFiles::getInstance()->GetMainBackgroundMusic(), true);
    // The popup is made at build step 4; a transition that ends earlier skips the server calls.
    if (preLevelPopup_.get()) {
        if (connectionSprite_)
            connectionSprite_->setOpacity(0);
        // The social view shows while the player is not connected: only a connected player's
        // coins and levels go to the server.
        if (!getFacebookVisibility()) {
            ZintrelClient::getInstance()->updateCoinsOnServer(0);
            if (firstEntry_)
                LoadUserLevelsFromServer();
        }
    }
    // Cleared after the first finished transition, whether or not the levels were requested.
    firstEntry_ = false;
    GooglePlayServices::getInstance()->connnect();
    if (ZintrelClient::ziHasInternetConnection()) {
        SPromotionalAd ad;
        // The first online entry just sets the flag; the ad is requested from the second one on.
        if (!starterAdSeen_) {
            starterAdSeen_ = true;
        } else {
            CrossPromotion::getInstance()->adForUnit("starter", true, ad);
        }
    }
}

void LevelsMapLayer::onExit() {
    breadcrumb("onExit start");
    InAppPurchases::getInstance()->RemoveObserver(this);
    PopupOpened();
    // The pointer is not retained, so it is cleared along with the removal to keep later code from
    // using a freed popup.
    if (loadingFacebookPopup_) {
        loadingFacebookPopup_->removeFromParent();
        loadingFacebookPopup_ = nullptr;
    }
    unscheduleUpdate();
    stopTimedSteps();
    changeAdVisibility(0, false);
    breadcrumb("onExit end");
    // The base class exits last, after this layer has undone its own set-up, in the reverse of
    // onEnter.
    SettingsPopupMethods::onExit();
}

void LevelsMapLayer::ReloadMap(bool /*flag*/) {
    SharedMembers* members = SharedMembers::getInstance();
    const int greatest = greatestLevel();
    members->greatestLevelSnapshot = greatest;
    // A player beyond level 5, say at 6, counts as having passed the paywall already.
    if (greatest > kPaywallLevel)
        members->SetVideoPaywallAdWatched(true);
    // Includes the greatest level itself: with greatest 7, indices 0 to 7 are refreshed, eight
    // buttons. The second test stops at the last level, and before the map is laid out levelCount_
    // is 0, so nothing runs.
    for (int i = 0; i <= greatest && i < levelCount_; ++i) {
        setButtonDataActive(i);
        UpdateMenuItemForLevel(i);
    }
    // The marker and aura need a level record for their place, so they wait until records exist.
    if (!records_.empty()) {
        setUpHatWithBear(0.f, true);
        setLevelAura();
    }
    LoadFriendsLevels();
    LoadUserPicture();
    onMapScrolled(nullptr);
}

}  // namespace puzzle
