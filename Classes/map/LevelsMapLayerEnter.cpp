/*
 * Takes the player from a tapped level on the map into its scene, and restores the map afterwards.
 * A tap selects the level and fills one reusable pre-level popup, where boosts can be switched on
 * without being spent. The play button then deducts the active boosts, puts the video paywall in
 * between when it applies, and closes the popup before the scene is replaced. The selected level
 * is shared through LevelsFactory and the boost and paywall flags through SharedMembers, while
 * boost amounts live in UserDefault. CreatePrelevelPopup has to succeed before the popup can be
 * shown, and several methods simply return without it.
 */
#include <algorithm>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/myutils.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/Monetizing.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionSlideInR.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/extension/TableView.h"
#include "level/ArcadeLevelLayer.h"
#include "map/LevelsMapLayer.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/WidgetText.h"
#include "qa/NewQaPopup.h"

// Entering a level from the map: the pre-level popup, its pre-boosts, the video paywall, the move
// into the level scene and the way back.

namespace puzzle {

namespace {

using Touch = eng::ui::Widget::TouchEventType;

constexpr float kLevelTransitionSeconds = 0.2f;
constexpr int kPaywallVideoType = 5;
constexpr int kBoostPopupZ = 101;
// Multiplied into a button's colour, this halves its brightness; white puts the normal look back.
const eng::Color3B kDimmed{128, 128, 128};

// The format must contain exactly one %d. The longest use, "LEVEL %d" with a full-length negative
// int, needs 18 bytes including the terminator, so 32 is enough.
std::string numberText(const char* format, int number) {
    char text[32];
    std::snprintf(text, sizeof text, format, number);
    return text;
}

// Accepts null, so widgets that a layout does not contain can be passed without a check.
void show(eng::ui::Widget* widget, bool visible) {
    if (widget)
        widget->setVisible(visible);
}

eng::ui::Widget* childOf(eng::Node* parent, const char* name) {
    return parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
}

}  // namespace

// Builds the popup once and keeps it for the life of the map; a second call returns at once.
// Everything that differs between levels is left to OpenPreLevelCommon, and only the fixed wiring
// is done here.
void LevelsMapLayer::CreatePrelevelPopup() {
    if (preLevelPopup_.get())
        return;
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, "start_game", "x_btn",
        [this] {
            if (eng::ui::Widget* panel = preLevelPopup_->getChildByName("friends_panel"))
                if (eng::Node* spinner = panel->getChildByTag(kFriendsSpinnerTag))
                    spinner->setVisible(false);
        },
        nullptr, true, true);
    if (!popup) {
        ENG_LOGE("map", "the pre-level popup \"start_game\" cannot be built");
        return;
    }
    // The map's own reference keeps the popup alive while it is detached between openings. It has
    // to be taken before the creator's reference is released, or the count could drop to zero in
    // between.
    preLevelPopup_.reset(popup);
    popup->release();  // made with attach-on-open: it came with the creator's reference
    popup->setTag(kPreLevelPopupTag);
    // The two callbacks mirror each other: whatever opening switches on, closing switches off, and
    // the reverse. A change to one needs the matching change in the other.
    popup->SetOpenCallBackFunc([] {
        changeAdVisibility(2, true);
        changeAdVisibility(0, false);
    });
    popup->SetCloseEndCallback([] {
        changeAdVisibility(2, false);
        changeAdVisibility(0, true);
    });
    if (eng::ui::Widget* panel = popup->getChildByName("friends_panel")) {
        // Added hidden and fully transparent, under a fixed tag by which the close callback and
        // closeStartPopUp find it again.
        if (eng::Sprite* spinner = eng::Sprite::create(SharedFiles::getInstance()->GetLoadingImage())) {
            spinner->setScale(0.8f);
            spinner->setOpacity(0);
            spinner->setVisible(false);
            spinner->setPosition(panel->getContentSize().width / 2, panel->getContentSize().height / 2);
            panel->addChild(spinner, 5, kFriendsSpinnerTag);
        }
    }
    for (const char* name :
         {"choose_boost_txt", "go_btn_stage_1_boosters_panel", "go_btn_stage_2_boosters_panel",
          "go_btn_stage_3_boosters_panel", "thunderstorm_boosters_panel"})
        show(popup->getChildByName(name), false);
    if (eng::ui::Widget* connect = popup->getChildByName("connect_btn"))
        connect->addTouchEventListener(
            myutils::MakeTouchCallback(this, &LevelsMapLayer::FacebookLoginClicked));
    if (eng::ui::Widget* me = popup->getChildByName("me_btn"))
        me->addTouchEventListener(myutils::MakeTouchCallback(this, &LevelsMapLayer::MeButtonClicked));
    for (const char* name : {"super_aim_btn", "rezedo_swap_btn"})
        if (eng::ui::Widget* button = popup->getChildByName(name)) {
            // The second letter tells the two names apart: "su" gives the aim tag and "re" the
            // swap tag. The click handler, the reset and the purchase display all identify the
            // buttons by these tags, so a new name in the list needs its own case.
            button->setTag(name[0] == 's' && name[1] == 'u' ? kSuperAimButtonTag : kSuperSwapButtonTag);
            button->setTouchEnabled(true);
            button->addTouchEventListener(
                myutils::MakeTouchCallback(this, &LevelsMapLayer::PreBoostButtonClicked));
        }
    choosePlayButton();
    CreateFacebookList();
    // The resting position, put back by closeStartPopUp and when a level is chosen while the popup
    // is still open.
    preLevelPopupPosition_ = popup->getPosition();
}

// Decides which of two play buttons is live: the popup's own, or the one inside the rewarded video
// panel. It runs again at each opening, so a changed remote setting takes effect then. The popup
// must exist, as it is used here without a check.
void LevelsMapLayer::choosePlayButton() {
    BasePopUp* popup = preLevelPopup_.get();
    eng::ui::Widget* mainGo = popup->getChildByName("go_btn");
    eng::ui::Widget* panel = popup->getChildByName("watch_rv_panel");
    eng::ui::Widget* panelGo = childOf(panel, "go_btn");
    eng::ui::Widget* watch = childOf(panel, "watch_rv_btn");
    // The panel is chosen only if it contains a play button of its own; otherwise the main one
    // stays, so the player is not left without a way to start.
    if (MonetizingRemoteConfig::getInstance()->shouldShowRvOnStartGameActiveRM() && panelGo) {
        show(panel, true);
        show(mainGo, false);
        show(panelGo, true);
        if (watch) {
            show(watch, true);
            watch->setEnabled(true);
            watch->setTouchEnabled(true);
            watch->addTouchEventListener(
                myutils::MakeTouchCallback(this, &LevelsMapLayer::onRvClickedOnStartPopUp));
        }
        setWidgetText(childOf(panel, "boost_amount_txt"), "1");
        // The rest of the code works through playButton_, so locking and unlocking reach whichever
        // button was chosen here.
        playButton_ = panelGo;
    } else {
        show(panelGo, false);
        show(watch, false);
        show(mainGo, true);
        playButton_ = mainGo;
    }
    if (playButton_) {
        playButton_->addTouchEventListener(
            myutils::MakeTouchCallback(this, &LevelsMapLayer::PlayLevelClicked));
        playButton_->setTouchEnabled(true);
    }
}

void LevelsMapLayer::onRvClickedOnStartPopUp(eng::Ref* sender, Touch type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (type != Touch::ENDED || !button)
        return;
    // The tag tells the video flow which offer was tapped, so it is set before the button is
    // handed on as the sender.
    button->setTag(SharedMethods::GenerateTagByName("rv_fire_ball_start_game"));
    Monetizing::getInstance()->ShowVideoClicked(button, Touch::ENDED);
}

void LevelsMapLayer::LevelClicked(eng::Ref* button) {
    auto* node = dynamic_cast<eng::Node*>(button);
    if (!node)
        return;
    // The button's tag is the level number counted from 1, while the marker index counts from 0:
    // tag 5 puts the marker on index 4. The inner max keeps the upper bound from falling below 0
    // when there are no levels, since clamp needs ordered bounds.
    const int level = node->getTag();
    markerLevel_ = std::clamp(level - 1, 0, std::max(0, levelCount_ - 1));
    if (marker_)
        SetHatPos(markerLevel_);
    LevelsFactory::getInstance()->SetCurrentLevel(level);
    OpenPreLevelCommon(level);
}

// Refills the popup for a level and queues it if it is not already waiting or open. The unnamed
// parameters have no effect. The menu is hidden and the boosts are reset even when the popup does
// not exist.
void LevelsMapLayer::OpenPreLevelCommon(int level, bool, bool, bool, bool, int, bool, bool) {
    BasePopUp* popup = preLevelPopup_.get();
    HideMenu();
    BoostManager::getInstance()->ResetBoostsInNewLevel(false);
    if (!popup)
        return;
    choosePlayButton();
    if (popup->isOpen())
        popup->setPosition(preLevelPopupPosition_);
    // Set before GetSelectedLevel is asked below, so that the move count shown belongs to this
    // level.
    LevelsFactory::getInstance()->SetCurrentLevel(level);
    setWidgetText(popup->getChildByName("level_txt"), numberText("LEVEL %d", level));
    show(popup->getChildByName("friends_panel"), true);
    show(popup->getChildByName("invite_friend_panel"), false);
    // Stars are indexed from 0, so level 7 reads entry 6. A result of 2 lights the left and centre
    // stars and leaves the right one off.
    const int stars = SharedMembers::getInstance()->GetLevelsStars(level - 1);
    show(popup->getChildByName("star_full_left"), stars >= 1);
    show(popup->getChildByName("star_full_center"), stars >= 2);
    show(popup->getChildByName("star_full_right"), stars >= 3);

    selectedLevel_ = LevelsFactory::getInstance()->GetSelectedLevel();
    BasePopUp::setChildrenVisibilityByTag(popup->getChildren(), false, "hard");
    setWidgetText(popup->getChildByName("mission_font"),
                  numberText("%d", selectedLevel_ ? selectedLevel_->moveCount : 0));

    // The previous level's scores and selection are dropped before the table reloads, so it does
    // not draw rows that belong to another level.
    friendsScores_.clear();
    selectedFriendRow_ = -1;
    if (friendsTable_)
        friendsTable_->reloadData();
    initPreBoostButton(kSuperAimButtonTag, "super_aim_amount");
    initPreBoostButton(kSuperSwapButtonTag, "super_swap_amount");

    // In any other game mode the popup's contents are prepared but it is not queued here.
    if (SharedMembers::getInstance()->gameMode != 0)
        return;
    // Both tests are needed: a popup may be waiting in the queue without being open, or be open
    // already, and pushing it in either case would show it twice.
    if (!PopUpManager::getInstance()->CheckIfAlreadyExists(ELevelsMap, popup) && !popup->isOpen())
        PopUpManager::getInstance()->Push(ELevelsMap, popup);
    popup->setKeyboardEnabled(true);
    if (eng::ui::Widget* connect = popup->getChildByName("connect_btn")) {
        connect->setVisible(false);
        connect->setEnabled(false);
    }
    if (eng::ui::Widget* panel = popup->getChildByName("friends_panel")) {
        eng::ui::Widget* connect = popup->getChildByName("connect_btn");
        const bool connectShown = connect && connect->isVisible();
        panel->setTouchEnabled(!connectShown);
        panel->setVisible(!connectShown);
    }
    show(popup->getChildByName("fb_popup"), false);
    show(popup->getChildByName("high_score_img"), false);
    if (eng::ui::Widget* me = popup->getChildByName("me_btn")) {
        me->setVisible(false);
        me->setEnabled(false);
        me->setScale(1.f);
        if (eng::ui::Widget* close = popup->getChildByName("x_btn"))
            me->setPosition(
                eng::Vec2(close->getPositionX() - close->getContentSize().width, close->getPositionY()));
    }
    // PlayLevelClicked locks the button after a tap, so it has to be unlocked again for the next
    // opening.
    if (playButton_)
        playButton_->setTouchEnabled(true);
    fillFriendsPanel(level);
    show(popup->getChildByName("first_try_icon"), false);
}

// Returns one boost to its unselected state. The active flag is cleared before the button is
// looked up, so a selection from an earlier level does not carry over even if the button is
// missing.
void LevelsMapLayer::initPreBoostButton(int tag, const char* key) {
    BasePopUp* popup = preLevelPopup_.get();
    eng::ui::Widget* button = popup ? popup->getChildByTag(tag) : nullptr;
    if (tag == kSuperAimButtonTag)
        SharedMembers::getInstance()->SetIsSuperAimActive(false);
    else
        SharedMembers::getInstance()->superSwapActive = false;
    if (!button)
        return;
    // A player with nothing stored yet starts with 2. The same fallback is repeated in
    // PreBoostButtonClicked and PlayLevelClicked, and the three must agree or the amount shown
    // would differ from the amount spent.
    const int amount = eng::UserDefault::getInstance()->getIntegerForKey(key, 2);
    setWidgetText(childOf(button, "boost_amount_font"), numberText("%d", amount));
    show(childOf(button, "add_boost"), amount == 0);
    show(childOf(button, "boost_amount"), true);
    show(childOf(button, "v_icon"), false);
    button->setColor(eng::Color3B::WHITE);
    button->setTouchEnabled(true);
}

// Toggles a boost for the coming level. Only the flag and the button change here; the stored
// amount stays untouched until PlayLevelClicked, so switching a boost off again costs nothing.
void LevelsMapLayer::PreBoostButtonClicked(eng::Ref* sender, Touch type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (type != Touch::ENDED || !button)
        return;
    SharedMembers* members = SharedMembers::getInstance();
    SharedFiles* files = SharedFiles::getInstance();
    const bool aim = button->getTag() == kSuperAimButtonTag;
    const char* key = aim ? "super_aim_amount" : "super_swap_amount";
    const int amount = eng::UserDefault::getInstance()->getIntegerForKey(key, 2);
    const bool active = aim ? members->GetIsSuperAimActive() : members->superSwapActive;
    auto setActive = [&](bool on) {
        if (aim)
            members->SetIsSuperAimActive(on);
        else
            members->superSwapActive = on;
    };
    // Only the swap button gives the general menu click; the aim button stays silent until it is
    // switched on, when its own sound plays.
    if (!aim && members->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(files->GetMenuButtonSound(), false);
    // Checked before the amount, so an active boost can be switched off whatever the stored number
    // says.
    if (active) {
        setActive(false);
        setWidgetText(childOf(button, "boost_amount_font"), numberText("%d", amount));
        show(childOf(button, "add_boost"), amount == 0);
        show(childOf(button, "boost_amount"), true);
        show(childOf(button, "v_icon"), false);
        button->setColor(eng::Color3B::WHITE);
        return;
    }
    // With none left the tap opens the purchase popup and the boost stays off.
    if (amount < 1) {
        openBoostPurchase(aim ? kSuperAimMapProduct : kSuperSwapMapProduct);
        return;
    }
    setActive(true);
    if (members->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(
            aim ? files->GetSuperAimSound() : files->GetSuperSwapSound(), false);
    if (aim) {
        show(childOf(button, "boost_amount_font"), false);
        show(childOf(button, "+_txt"), false);
        show(childOf(button, "boost_amount"), false);
        show(childOf(button, "v_icon"), true);
        button->setColor(kDimmed);
    } else {
        // Shows what will remain after the level starts: 2 in the store reads as 1 here, although
        // the store still says 2. Switching the boost off brings the 2 back.
        setWidgetText(childOf(button, "boost_amount_font"), numberText("%d", amount - 1));
    }
}

// One popup serves both products: it is built on first use and afterwards only told which product
// to offer. If it cannot be built, the next tap tries again.
void LevelsMapLayer::openBoostPurchase(int product) {
    if (!boostPopup_) {
        // The popup is the map's child and dies with it: its callback holds the map by a plain
        // pointer.
        boostPopup_ = PurchaseBoostPopup::Create(
            this, POPUP_HORIZONTAL, product, [] {}, [this](int bought) { BuyBoost(bought); }, "map", 0,
            nullptr);
        if (!boostPopup_) {
            ENG_LOGW("map", "the boost purchase popup cannot be built (product %d)", product);
            return;
        }
    }
    boostPopup_->setProduct(product);
    // Above the pre-level popup, which is attached again at each of its openings.
    boostPopup_->setLocalZOrder(kBoostPopupZ);
    PopUpManager::getInstance()->PushImmediately(ELevelsMap, boostPopup_);
}

// Passes a purchase made in the popup on as a completed transaction, so its result is handled by
// TransactionStatusChanged and not here.
void LevelsMapLayer::BuyBoost(int product) {
    TransactionStatusChanged(product, TRANSACTION_PURCHASED);
}

// Any product other than the aim one is treated as the swap boost. The button stays tappable after
// it is dimmed, so the player can still change the selection.
void LevelsMapLayer::showBoughtPreBoost(int product) {
    BasePopUp* popup = preLevelPopup_.get();
    const int tag = product == kSuperAimMapProduct ? kSuperAimButtonTag : kSuperSwapButtonTag;
    eng::ui::Widget* button = popup ? popup->getChildByTag(tag) : nullptr;
    if (!button)
        return;
    button->setColor(kDimmed);
    button->setTouchEnabled(true);
    show(childOf(button, "add_boost"), false);
}

// Starts the level, and is the one place here where selected boosts are deducted. Taps are ignored
// while the daily popup is opening or on screen.
void LevelsMapLayer::PlayLevelClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED || dailyPopupOpening_)
        return;
    SharedMembers* members = SharedMembers::getInstance();
    if (members->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetMenuButtonSound(),
                                                        false);
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Two in the store with the boost active leaves 1. The deduction comes before the paywall
    // check, so going through the paywall does not charge the boost again: both of its exits lead
    // on without passing through this handler.
    if (members->GetIsSuperAimActive())
        store->setIntegerForKey("super_aim_amount", store->getIntegerForKey("super_aim_amount", 2) - 1);
    if (members->superSwapActive)
        store->setIntegerForKey("super_swap_amount", store->getIntegerForKey("super_swap_amount", 2) - 1);
    store->flush();
    // Locked straight after the deduction, because a second tap during the closing animation or
    // under the paywall would take another boost.
    if (playButton_)
        playButton_->setTouchEnabled(false);
    if (BasePopUp* popup = preLevelPopup_.get())
        if (eng::ui::Widget* connect = popup->getChildByName("connect_btn"))
            connect->setTouchEnabled(false);
    changeAdVisibility(2, false);
    if (paywallApplies() && !members->GetVideoPaywallAdWatched()) {
        VideoPayWallCreated();
        return;
    }
    EnterLevelCommon();
}

// The paywall concerns only levels beyond the greatest one reached, and only when a video can be
// shown. It stops for good once the watched counter reaches 2.
bool LevelsMapLayer::paywallApplies() const {
    if (SharedMembers::getInstance()->getPayWallWatchedCounter() >= 2)
        return false;
    const int greatest = greatestLevel();
    const int current = LevelsFactory::getInstance()->GetCurrentLevel();
    if (current <= greatest || !VideoAds::getInstance()->canShow(kPaywallVideoType))
        return false;
    // Past the first paywall level it comes right after a coin level: if coinLevels_ contains 20,
    // it applies on level 21, provided that is above kPaywallLevel.
    return current == kPaywallLevel || (current > kPaywallLevel && coinLevels_.count(current - 1) > 0);
}

void LevelsMapLayer::EnterLevelCommon() {
    closePreLevelIntoLevel();
}

void LevelsMapLayer::closePreLevelIntoLevel() {
    // Looks up the running map when it is called and does not capture this one, so if another
    // scene is running by then, nothing happens.
    auto enter = [] {
        if (LevelsMapLayer* map = SceneLayer::runningAs<LevelsMapLayer>())
            map->ReplaceToLevelScene();
    };
    BasePopUp* popup = preLevelPopup_.get();
    // An attached popup is closed first and the scene change follows as its callback. A detached
    // one has nothing to close, so the change happens at once.
    if (popup && popup->getParent())
        popup->closeNoAnimate(enter);
    else
        enter();
}

// Builds the level scene for the level already set in LevelsFactory, so the selection must be made
// before this is called.
void LevelsMapLayer::ReplaceToLevelScene() {
    if (SharedMembers::getInstance()->GetNeedToCheckCampaign())
        RoiOrOrg::getInstance()->UpdateStateFromCampaign();
    if (NewQaPopup::getInstance()->getCheatsActive())
        NewQaPopup::getInstance()->SetTextOfLevelInQaIcon(LevelsFactory::getInstance()->GetCurrentLevel(),
                                                          false);
    // The smart pointer holds the scene through the registration and the creation of the
    // transition, until the director has taken over.
    eng::RefPtr<eng::Scene> scene(ArcadeLevelLayer::createScene(SExtraArcadePowerups{}, this, false));
    SceneLayer::setScene(scene.get());
    eng::Director::getInstance()->replaceScene(
        eng::TransitionSlideInR::create(kLevelTransitionSeconds, scene.get()));
    LogManager::LogMessage("qa_scene", "Current location = Puzzle Level");
}

// --- The video paywall -----------------------------------------------------------------------------

void LevelsMapLayer::VideoPayWallCreated() {
    if (paywallPopup_)
        return;
    eng::Layer* parent = SceneLayer::ofRunningScene();
    if (!parent)
        return;
    // The popup is given the address of paywallPopup_, the same field the guard above tests and
    // both exits use to find the popup.
    paywallPopup_ = BasePopUp::CreateCentral(parent, "forced_to_watch_x", "", nullptr, &paywallPopup_, false,
                                             true, false);
    if (!paywallPopup_) {
        ENG_LOGE("map", "the paywall \"forced_to_watch_x\" cannot be built: the level starts");
        // Without a popup the player would be stuck behind a locked play button, so the level is
        // entered directly.
        EnterLevelCommon();
        return;
    }
    parent->addChild(paywallPopup_, 100);
    if (eng::ui::Widget* video = paywallPopup_->getChildByName("video_btn")) {
        video->setTag(SharedMethods::GenerateTagByName("video_pay_wall"));
        video->setTouchEnabled(true);
        video->addTouchEventListener([](eng::Ref* sender, Touch type) {
            if (type != Touch::ENDED)
                return;
            SharedMembers::getInstance()->ResetVideoPlayedTime();
            Monetizing::getInstance()->ShowVideoClicked(sender, Touch::ENDED);
        });
    }
    if (eng::ui::Widget* close = paywallPopup_->getChildByName("x_btn")) {
        close->setTouchEnabled(true);
        close->addTouchEventListener(
            myutils::MakeTouchCallback(this, &LevelsMapLayer::videoPaywallXbtnClicked));
    }
    // The queue must match the scene that shows the popup: the map's own queue when the map is
    // running, and the level's otherwise.
    if (parent == this)
        PopUpManager::getInstance()->PushImmediately(ELevelsMap, paywallPopup_);
    else
        PopUpManager::getInstance()->PushToFront(EArcadeLevel, paywallPopup_);
}

// Common to both exits, watched or closed. The watched flag makes PlayLevelClicked skip the
// paywall, the counter feeds the limit in paywallApplies, and the play button locked by the
// earlier tap becomes usable again.
void LevelsMapLayer::paywallSeen() {
    SharedMembers::getInstance()->setPayWallWatchedCounter();
    SharedMembers::getInstance()->SetVideoPaywallAdWatched(true);
    if (playButton_)
        playButton_->setTouchEnabled(true);
}

// The exit that pays coins. The continuation runs through the popup's close when there is one, and
// directly otherwise; it may be empty.
void LevelsMapLayer::VideoPayWallWatchCompleted(std::function<void()> then) {
    paywallSeen();
    Wallet::getInstance()->FoundCoins(kPaywallCoins, "PayWall");
    if (paywallPopup_)
        paywallPopup_->Close(nullptr, std::move(then));
    else if (then)
        then();
}

void LevelsMapLayer::videoPaywallXbtnClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED || !paywallPopup_)
        return;
    eng::Node* parent = paywallPopup_->getParent();
    // Taken before closing and captured by value, since the popup may no longer have its parent
    // when the callback runs.
    const bool fromMap = parent == this;
    paywallPopup_->Close(
        [this, fromMap] {
            // Closing without watching still counts as seen, but no coins are paid. From the map
            // the player goes on into the level; over a running level a new game is started
            // instead.
            paywallSeen();
            if (fromMap) {
                closePreLevelIntoLevel();
            } else if (auto* level = SceneLayer::runningAs<ArcadeLevelLayer>()) {
                level->newGameButtonClicked();
            }
        },
        nullptr);
}

// --- Coming back ----------------------------------------------------------------------------------

void LevelsMapLayer::mapReturned() {
    SharedMembers* members = SharedMembers::getInstance();
    const int greatest = greatestLevel();
    members->greatestLevelSnapshot = greatest;
    const int last = std::max(0, levelCount_ - 1);
    auto refresh = [&](int index) {
        // The greatest level can equal the level count once everything is finished, which is one
        // past the last button, so the index is capped. With 50 levels, 50 becomes 49.
        index = std::min(index, last);
        setButtonDataActive(index);
        UpdateMenuItemForLevel(index);
    };
    // A greatest level of 7 refreshes buttons 6 and 7, the one just finished and the one now open.
    // For 0 or 1 a single button is refreshed.
    if (greatest < 2) {
        refresh(greatest);
    } else {
        refresh(greatest - 1);
        refresh(greatest);
    }
    // The played level may lie far below the greatest one, as in a replay for more stars, so it is
    // refreshed separately along with the one before it. The value -1 means there is none, and
    // resetting it keeps the next return from repeating this.
    if (members->lastPlayedLevel >= 0) {
        const int played = members->lastPlayedLevel;
        refresh(played);
        if (played > 0)
            refresh(played - 1);
        members->lastPlayedLevel = -1;
    }
    setUpHatWithBear(0.f, false);
    setLevelAura();
}

// Detaches the popup without destroying it, so it can be shown again.
void LevelsMapLayer::closeStartPopUp() {
    BasePopUp* popup = preLevelPopup_.get();
    if (!popup)
        return;
    if (eng::ui::Widget* panel = popup->getChildByName("friends_panel"))
        if (eng::Node* spinner = panel->getChildByTag(kFriendsSpinnerTag))
            spinner->setVisible(false);
    // Passing false keeps its listeners and actions, and the map's own reference keeps the object
    // alive. The position is put back because the next opening starts from wherever the popup was
    // left.
    popup->removeFromParentAndCleanup(false);
    popup->setPosition(preLevelPopupPosition_);
    setKeyboardEnabled(true);
}

}  // namespace puzzle
