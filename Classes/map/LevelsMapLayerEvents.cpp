/*
 * Puts the weekly event buttons on the levels map and keeps them, their countdowns and their
 * invitation popups in step with the event state. CreateEventButtons builds the buttons and
 * schedules one-second updates, which show or hide each button and refresh the time on both button
 * and popup. Hiding or showing the menu slides the buttons between stored places; the Revovo Razuv
 * button only records its slide in questSlideState_, and runChallengeBtnMovmentActions plays it
 * later. A tap on a button, or on an invitation's play button once the popup is told to close,
 * ends in ChallengeModeClicked, which replaces the scene with the event's map.
 */
#include <algorithm>
#include <cstdio>

#include "app/DefaultRezedoMenuItem.h"
#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WeakRef.h"
#include "board/ChallengeLevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/InAppPurchases.h"
#include "economy/MonetizingRemoteConfig.h"
#include "engine/actions/MoveTo.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/director/TransitionSlideInR.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/menu/Menu.h"
#include "map/ChallengeMapLayer.h"
#include "map/LevelsMapLayer.h"
#include "map/ZavaviRiraMapLayer.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

// The top menu's event buttons, their slides with the menu and their order, and the weekly events'
// invitations. The daily bonus lives in LevelsMapLayerDaily.cpp, the starter pack in
// LevelsMapLayerStarter.cpp.

namespace puzzle {

namespace {

constexpr float kEventSlideSeconds = 0.1f;
// Each key holds the time, in seconds, at which that event's invitation was last stamped.
constexpr const char* kLastChallengePopup = "last_show_challenge_popup";
constexpr const char* kLastHeroPopup = "last_show_zavavi_rira_popup";

int64_t nowSeconds() {
    return static_cast<int64_t>(eng::Clock::now());
}

// An event is open while at least one whole second is left, the common start time has passed, the
// player has reached the minimum level and the series is unfinished. With end at 1000, a clock of
// 999 still counts as open and 1000 does not.
bool eventsOpenFor(int64_t end, bool progressLeft) {
    const int64_t now = nowSeconds();
    return progressLeft && end - now >= 1 && now >= LevelsMapLayer::kEventsStart &&
           LevelsFactory::getInstance()->GetGreatestLevel() >= LevelsMapLayer::kEventsMinLevel;
}

std::string timerText(ChallengeType type) {
    return SharedMethods::UpdateChallengeTimer(
        static_cast<int>(SharedMethods::getTimeLimitForChallenge(type) - nowSeconds()));
}

// A key that was never stored reads as 0, so the gap is then the full clock value and a first
// invitation isn't held back by the spacing.
bool invitationDue(const char* key) {
    return nowSeconds() - eng::UserDefault::getInstance()->getIntegerForKey(key, 0) >=
           LevelsMapLayer::kInvitationSpacing;
}

// The flush writes the stamp out at once, so the spacing still holds if the app is closed right
// after the popup appears.
void storeNow(const char* key) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey(key, static_cast<int>(nowSeconds()));
    store->flush();
}

}  // namespace

// The third medal closes the event for this player even with time left. The remote switch is not
// part of the answer, so callers test it separately.
bool LevelsMapLayer::GetIsChallengeActive() {
    return eventsOpenFor(SharedMethods::getTimeLimitForChallenge(CHALLENGE_REVOVO_RAZUV),
                         SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv() != 3);
}

// Works like GetIsChallengeActive, but here reaching level 10 ends the player's run.
bool LevelsMapLayer::GetIsZavaviRiraActive() {
    return eventsOpenFor(SharedMethods::getTimeLimitForChallenge(CHALLENGE_ZAVAVI_RIRA),
                         SharedMembers::getInstance()->GetCurLevelOfZavaviRira() != 10);
}

// Returns null when the image or the item can't be made, and callers must check for it. On success
// the item already sits in a menu through addMenuGroup, so it can be placed straight away.
DefaultRezedoMenuItem* LevelsMapLayer::addTopButton(const char* image, float width,
                                                    DefaultRezedoMenuItem::Callback action) {
    eng::Sprite* sprite = eng::Sprite::createFromFrameOrFile(image);
    if (!sprite) {
        ENG_LOGW("map", "the top menu's image \"%s\" is missing", image);
        return nullptr;
    }
    // One factor serves both axes, so the image keeps its proportions: a 300-wide sprite asked to
    // be 150 wide gets 0.5. The floor of 1 avoids dividing by zero for an empty sprite.
    const float scale = width / std::max(1.f, sprite->getContentSize().width);
    // The button is in this map's own menu and dies with it: the action holds the map by a plain
    // pointer. A weak reference would hold the map until the next frame's pass.
    DefaultRezedoMenuItem* item =
        DefaultRezedoMenuItem::menuWithSprites(sprite, nullptr, scale, scale, std::move(action), false);
    if (item)
        addMenuGroup(item);
    return item;
}

// Takes the place as fractions of the button's unscaled size, so (0.5, -0.1) on a 200 by 100
// button becomes (100, -10), centred and just below its lower edge. As a child of the button, the
// label moves along with it. The button must not be null.
eng::Label* LevelsMapLayer::addButtonLabel(eng::Node* button, const char* font, const std::string& text,
                                           const eng::Vec2& at, float scale) {
    eng::Label* label = eng::Label::createWithBMFont(font, text);
    if (!label)
        return nullptr;
    const eng::Size size = button->getContentSize();
    label->setScale(scale);
    label->setPosition(eng::Vec2(at.x * size.width, at.y * size.height));
    button->addChild(label, 1);
    return label;
}

// Gives the height of the coin menu's first child, in that menu's own space, or the top of the
// window when there is no such child.
float LevelsMapLayer::coinBarY() const {
    if (coinMenu_ && !coinMenu_->getChildren().empty())
        return coinMenu_->getChildren().front()->getPositionY();
    return eng::Director::getInstance()->getWinSize().height;
}

void LevelsMapLayer::CreateRevovoRazuvButton() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    challengeButton_ = addTopButton("challenge.png", 0.2f * window.width, [this](eng::Ref* sender) {
        ChallengeModeClicked(sender, CHALLENGE_REVOVO_RAZUV);
    });
    if (!challengeButton_)
        return;
    // The button's height comes from the lower edge of the rate-us button, so that one must
    // already be placed; without it the window's top is used.
    const float y = rateUsButton_ ? rateUsButton_->getBoundingBox().getMinY() : window.height;
    const float width = challengeButton_->getBoundingBox().size.width;
    // Both places share one height and differ only in x. In a window 1000 wide with a 200-wide
    // button, shown is 850 and hidden is 1300, past the right edge.
    questPlaces_ = {eng::Vec2(0.85f * window.width, y), eng::Vec2(0.85f * window.width + 2.25f * width, y)};
    challengeButton_->setPosition(questPlaces_.shown);
    // Stays invisible until updateChallengeBtnTimer finds the event active.
    challengeButton_->setVisible(false);
    challengeTimer_ =
        addButtonLabel(challengeButton_, "boost_font-export.fnt", "", eng::Vec2(0.5f, -0.1f), 0.5f);
}

void LevelsMapLayer::CreateZavaviRiraButton() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    // Sized from the starter button, 10% wider, which is why the starter button has to be created
    // before this one. If there is none, a fifth of the window's width is the base.
    const float width =
        1.1f * (starterButton_ ? starterButton_->getBoundingBox().size.width : 0.2f * window.width);
    zavaviRiraButton_ = addTopButton("challenge_heroes.png", width, [this](eng::Ref* sender) {
        ChallengeModeClicked(sender, CHALLENGE_ZAVAVI_RIRA);
    });
    if (!zavaviRiraButton_)
        return;
    // Its menu sits at (0.87 W, 0.4 H) with the button at the menu's origin; hidden, it goes to the
    // starter button's hidden place (in its menu's space).
    zavaviRiraButton_->getParent()->setPosition(eng::Vec2(0.87f * window.width, 0.4f * window.height));
    heroPlaces_ = {eng::Vec2(), starterPlaces_.hidden};
    zavaviRiraButton_->setPosition(heroPlaces_.shown);
    zavaviRiraButton_->setVisible(false);
    zavaviRiraTimer_ =
        addButtonLabel(zavaviRiraButton_, "title_font-export.fnt", "00:00:00", eng::Vec2(0.5f, -0.1f), 1.f);
    // Stretches the countdown to the button's width, measured on the placeholder text: a 300-wide
    // button over a 200-wide label gives 1.5. The scale isn't worked out again when the real time
    // replaces the placeholder.
    if (zavaviRiraTimer_ && zavaviRiraTimer_->getContentSize().width > 0)
        zavaviRiraTimer_->setScale(zavaviRiraButton_->getContentSize().width /
                                   zavaviRiraTimer_->getContentSize().width);
}

// The order matters: the Zavavi Rira button reads the starter button's size and hidden place. The
// null checks keep a repeated call from making a second event button.
void LevelsMapLayer::CreateEventButtons() {
    CreateDailyButton();
    CreateStarterPackButton();
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    if (remote->isRevovoRazuvActiveInFB() && !challengeButton_)
        CreateRevovoRazuvButton();
    if (remote->isZavaviRiraActiveInFB() && !zavaviRiraButton_)
        CreateZavaviRiraButton();
    // Run once by hand so that the buttons have the right visibility and text now, not a second
    // later when the first scheduled call arrives.
    updateChallengeBtnTimer(0.f);
    updateZavaviRiraBtnTimer(0.f);
    schedule(&LevelsMapLayer::updateChallengeBtnTimer, 1.0f);
    schedule(&LevelsMapLayer::updateZavaviRiraBtnTimer, 1.0f);
    schedule(&LevelsMapLayer::updateDailyTimers, 1.0f);
    OpenEventInvitations();
}

// Accepts a null button, so callers needn't check whether it was created.
void LevelsMapLayer::slideButton(eng::Node* button, const SlidePlaces& places, bool show) {
    if (!button)
        return;
    // Drops a slide still under way, so a quick hide after a show starts from where the button is
    // now and two moves don't pull it in opposite directions.
    button->stopAllActions();
    button->runAction(eng::MoveTo::create(kEventSlideSeconds, show ? places.shown : places.hidden));
    if (auto* item = dynamic_cast<DefaultRezedoMenuItem*>(button))
        item->ResetAnimation();
}

// A button joins the menu's slides only if it exists, its event is switched on remotely and
// questControllerVal is above zero.
bool LevelsMapLayer::eventButtonTakesPart(const eng::Node* button, bool switchOn) {
    return button && switchOn && SharedMembers::getInstance()->questControllerVal > 0;
}

// The starter button slides whenever it exists, while the daily button also needs
// dailyBonusController above zero. In questSlideState_, 1 asks for a show, 2 for a hide and 0
// means nothing is waiting; a newer request overwrites one not yet played.
void LevelsMapLayer::slideEventButtons(bool show) {
    slideButton(starterButton_, starterPlaces_, show);
    if (dailyBonusController > 0)
        slideButton(dailyButton_, dailyPlaces_, show);
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    // The Revovo Razuv button moves when the buttons are put in order (runChallengeBtnMovmentActions).
    if (eventButtonTakesPart(challengeButton_, remote->isRevovoRazuvActiveInFB()))
        questSlideState_ = show ? 1 : 2;
    if (eventButtonTakesPart(zavaviRiraButton_, remote->isZavaviRiraActiveInFB()))
        slideButton(zavaviRiraButton_, heroPlaces_, show);
}

void LevelsMapLayer::HideEventButtons() {
    slideEventButtons(false);
}

void LevelsMapLayer::ShowEventButtons() {
    slideEventButtons(true);
}

bool LevelsMapLayer::IsChallengeButtonVisibile() const {
    return challengeButton_ && challengeButton_->isVisible();
}

// Changes both places together so that the slide stays horizontal. The button itself doesn't move
// here; the new height takes effect with the next slide or the next idle timer update.
void LevelsMapLayer::SetChallengeButtonYPosition(double y) {
    questPlaces_.shown.y = static_cast<float>(y);
    questPlaces_.hidden.y = static_cast<float>(y);
}

void LevelsMapLayer::runChallengeBtnMovmentActions() {
    if (!challengeButton_ || questSlideState_ == 0)
        return;
    slideButton(challengeButton_, questPlaces_, questSlideState_ == 1);
    // Cleared so that one request plays once; further calls do nothing until slideEventButtons
    // asks again.
    questSlideState_ = 0;
}

// The daily-bonus popup takes the back key first when it is open.
bool LevelsMapLayer::closeDailyPopupOnBack() {
    if (!dailyPopup_ || !dailyPopup_->isOpen())
        return false;
    // Passes a finished touch, so the back key takes the same path as a tap on the popup's close
    // button. The true returned afterwards tells the caller that the key was used.
    xButtonClicked(dailyPopup_, eng::ui::Widget::TouchEventType::ENDED);
    return true;
}

// Only the starter pack is bought on the map, and its results count only while its popup shows:
// the coin store's products and the boosts bought with coins report here too.
void LevelsMapLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    // The range test relies on the order of the product enum: whatever is numbered from
    // BEGINNER_BUNDLE to XL_COINS_PACK is ignored here.
    if (product >= BEGINNER_BUNDLE && product <= XL_COINS_PACK)
        return;
    if (InAppPurchases::GetProductType(product) != STARTER_PACK_DISCOUNT)
        return;
    if (!starterPopup_ || !starterPopup_->isOpen())
        return;
    StarterPackTransaction(product, status);
}

// Runs every second and also just before the invitation opens. The popup's countdown is refreshed
// even when the button is missing, since the two are checked separately.
void LevelsMapLayer::updateChallengeBtnTimer(float /*dt*/) {
    if (!MonetizingRemoteConfig::getInstance()->isRevovoRazuvActiveInFB())
        return;
    const std::string text = timerText(CHALLENGE_REVOVO_RAZUV);
    if (challengeButton_) {
        const bool active = GetIsChallengeActive();
        if (active) {
            if (challengeTimer_)
                challengeTimer_->setString(text);
            // Ordering comes before the placement below because it may change the heights in
            // questPlaces_. The running-actions check keeps this update from snapping a sliding
            // button to its end.
            SharedMethods::OrderButtonsOnMapByPriority();
            // With no slide under way the button stands at the place of the menu's state, at the
            // height the order gave it.
            if (challengeButton_->getNumberOfRunningActions() == 0)
                challengeButton_->setPosition(menuHidden_ ? questPlaces_.hidden : questPlaces_.shown);
        }
        challengeButton_->setVisible(active);
    }
    if (auto* label = dynamic_cast<eng::ui::Text*>(challengePopupTimer_))
        label->setString(text);
}

// Unlike the Revovo Razuv update, this one leaves the position alone, as that button's places are
// fixed at creation.
void LevelsMapLayer::updateZavaviRiraBtnTimer(float /*dt*/) {
    if (!MonetizingRemoteConfig::getInstance()->isZavaviRiraActiveInFB())
        return;
    const std::string text = timerText(CHALLENGE_ZAVAVI_RIRA);
    if (zavaviRiraButton_) {
        const bool active = GetIsZavaviRiraActive();
        zavaviRiraButton_->setVisible(active);
        if (active && zavaviRiraTimer_)
            zavaviRiraTimer_->setString(text);
    }
    if (auto* label = dynamic_cast<eng::ui::Text*>(heroPopupTimer_))
        label->setString(text);
}

// Both invitations can open in the same call, the Zavavi Rira one being pushed first. Its time is
// stamped here, while the other popup stamps itself in CreateAndOpenChallengePopup, so opening
// that one from anywhere restarts its spacing.
void LevelsMapLayer::OpenEventInvitations() {
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    if (remote->isZavaviRiraActiveInFB() && GetIsZavaviRiraActive() && invitationDue(kLastHeroPopup)) {
        CreateAndOpenHeroPopup(3);
        storeNow(kLastHeroPopup);
    }
    if (remote->isRevovoRazuvActiveInFB() && GetIsChallengeActive() && invitationDue(kLastChallengePopup))
        CreateAndOpenChallengePopup(2);
}

// Builds the popup shared by both events from its layout, filling in the reward texts and linking
// the play button to the given member function. Returns null if the layout can't be made. The
// timer pointer is written only when the layout has a timer panel, so it should start out null.
BasePopUp* LevelsMapLayer::makeInvitation(
    const char* layout, void (LevelsMapLayer::*play)(eng::Ref*, eng::ui::Widget::TouchEventType),
    const char* coins, const char* fireballs, const char* bombs, eng::ui::Widget** timer) {
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, layout, "x_btn", [] {}, nullptr, false, true);
    if (!popup)
        return nullptr;
    if (eng::ui::Widget* panel = popup->getChildByName("timer_panel"))
        *timer = dynamic_cast<eng::ui::Widget*>(panel->getChildByName("timer"));
    // The listener holds the map weakly and checks it before the call, so a touch that arrives
    // without a map does nothing.
    WeakRef self(this);
    if (eng::ui::Widget* button = popup->getChildByName("play_btn"))
        button->addTouchEventListener([self, play](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            if (auto* map = static_cast<LevelsMapLayer*>(self.get()))
                (map->*play)(sender, type);
        });
    const std::pair<const char*, const char*> amounts[] = {
        {"amount_coins", coins}, {"amount_fireball", fireballs}, {"amount_bomb", bombs}};
    for (const auto& [name, value] : amounts)
        if (auto* label = dynamic_cast<eng::ui::Text*>(popup->getChildByName(name)))
            label->setString(value);
    addChild(popup, 100);
    return popup;
}

// The popup is built on the first call and reused afterwards. The mode argument is ignored;
// ChallengeModeClicked sets the game mode from the event type.
void LevelsMapLayer::CreateAndOpenChallengePopup(int /*gameMode*/) {
    if (!challengePopup_)
        challengePopup_ = makeInvitation("event_popup.json", &LevelsMapLayer::ChallengeButtonClicked, "X45",
                                         "1", "2", &challengePopupTimer_);
    if (!challengePopup_)
        return;
    // Fills in the countdown before the popup is pushed, so it doesn't show the layout's own text
    // until the next tick.
    updateChallengeBtnTimer(0.f);
    PopUpManager::getInstance()->Push(ELevelsMap, challengePopup_);
    storeNow(kLastChallengePopup);
}

void LevelsMapLayer::CreateAndOpenHeroPopup(int /*gameMode*/) {
    if (!heroPopup_)
        heroPopup_ = makeInvitation("event_popup_heroes.json", &LevelsMapLayer::ZavaviRiraButtonClicked, "25",
                                    "1", "1", &heroPopupTimer_);
    if (!heroPopup_)
        return;
    updateZavaviRiraBtnTimer(0.f);
    PopUpManager::getInstance()->Push(ELevelsMap, heroPopup_);
}

// Acts only on the finished touch, since the listener is also called for the other touch phases.
// The event is entered from the callback given to Close, not directly, and the weak references
// allow for the map or button being gone by then.
void LevelsMapLayer::ChallengeButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || !challengePopup_)
        return;
    WeakRef self(this);
    WeakRef button(sender);
    challengePopup_->Close(
        [self, button] {
            if (auto* map = static_cast<LevelsMapLayer*>(self.get()))
                map->ChallengeModeClicked(button.get(), CHALLENGE_REVOVO_RAZUV);
        },
        nullptr);
}

void LevelsMapLayer::ZavaviRiraButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || !heroPopup_)
        return;
    WeakRef self(this);
    WeakRef button(sender);
    heroPopup_->Close(
        [self, button] {
            if (auto* map = static_cast<LevelsMapLayer*>(self.get()))
                map->ChallengeModeClicked(button.get(), CHALLENGE_ZAVAVI_RIRA);
        },
        nullptr);
}

// Any type other than CHALLENGE_ZAVAVI_RIRA is treated as Revovo Razuv, with mode 2 in place of 3.
// Both events' resets are checked whichever one was tapped.
void LevelsMapLayer::ChallengeModeClicked(eng::Ref* /*sender*/, ChallengeType type) {
    const bool zavaviRira = type == CHALLENGE_ZAVAVI_RIRA;
    SharedMembers::getInstance()->gameMode = zavaviRira ? 3 : 2;
    // The weekly resets come first: a week's first entry must draw and show this week's series,
    // not last week's.
    if (SharedMethods::ifInitRevovoRazuvParam())
        SharedMethods::initializeRevovoRazuvUserDefault();
    if (SharedMethods::ifInitZavaviRiraParam())
        SharedMethods::initializeZavaviRiraUserDefault();
    // Has to follow the resets above, so that the levels are set up from this week's values.
    ChallengeLevelCase::getInstance()->initLevels();
    eng::Scene* scene = zavaviRira ? ZavaviRiraMapLayer::createScene() : ChallengeMapLayer::createScene();
    eng::Director::getInstance()->replaceScene(eng::TransitionSlideInR::create(kEventEnterSeconds, scene));
}

}  // namespace puzzle
