#include <algorithm>
#include <cstdio>

#include "app/SceneLayer.h"
#include "app/SharedMethods.h"
#include "app/WeakRef.h"
#include "board/ChallengeLevelCase.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "economy/MonetizingRemoteConfig.h"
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
#include "engine/ui/menu/MenuItemSprite.h"
#include "map/ChallengeMapLayer.h"
#include "map/LevelsMapLayer.h"
#include "map/ZavaviRiraMapLayer.h"
#include "online/RemoteConfigManager.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

// The top menu's event buttons and the weekly events' invitations. The daily bonus's popup lives in
// LevelsMapLayerDaily.cpp (its button is not built yet), the starter pack's in
// LevelsMapLayerStarter.cpp.

namespace puzzle {

namespace {

constexpr const char* kLastChallengePopup = "last_show_challenge_popup";
constexpr const char* kLastHeroPopup = "last_show_zavavi_rira_popup";

int64_t nowSeconds() {
    return static_cast<int64_t>(eng::Clock::now());
}

bool eventsOpenFor(int64_t end, bool progressLeft) {
    const int64_t now = nowSeconds();
    return progressLeft && end - now >= 1 && now >= LevelsMapLayer::kEventsStart &&
           LevelsFactory::getInstance()->GetGreatestLevel() >= LevelsMapLayer::kEventsMinLevel;
}

std::string timerText(ChallengeType type) {
    return SharedMethods::UpdateChallengeTimer(
        static_cast<int>(SharedMethods::getTimeLimitForChallenge(type) - nowSeconds()));
}

bool invitationDue(const char* key) {
    return nowSeconds() - eng::UserDefault::getInstance()->getIntegerForKey(key, 0) >=
           LevelsMapLayer::kInvitationSpacing;
}

void storeNow(const char* key) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey(key, static_cast<int>(nowSeconds()));
    store->flush();
}

}  // namespace

bool LevelsMapLayer::GetIsChallengeActive() {
    return eventsOpenFor(SharedMethods::getTimeLimitForChallenge(CHALLENGE_REVOVO_RAZUV),
                         SharedMembers::getInstance()->GetCurMedalOfRevovoRazuv() != 3);
}

bool LevelsMapLayer::GetIsZavaviRiraActive() {
    return eventsOpenFor(SharedMethods::getTimeLimitForChallenge(CHALLENGE_ZAVAVI_RIRA),
                         SharedMembers::getInstance()->GetCurLevelOfZavaviRira() != 10);
}

eng::Node* LevelsMapLayer::makeEventButton(const char* image, const char* font, float labelScale,
                                           ChallengeType type, eng::Label** label, float y) {
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(image);
    if (!sprite)
        sprite = eng::Sprite::create(image);
    if (!sprite) {
        ENG_LOGW("map", "event button image \"%s\" is missing", image);
        return nullptr;
    }
    const eng::Size window = eng::Director::getInstance()->getVisibleSize();
    WeakRef self(this);
    eng::MenuItemSprite* item = eng::MenuItemSprite::create(sprite, nullptr, [self, type](eng::Ref* sender) {
        if (auto* map = static_cast<LevelsMapLayer*>(self.get()))
            map->ChallengeModeClicked(sender, type);
    });
    if (!item)
        return nullptr;
    item->setScale(window.width * 0.16f / std::max(1.f, sprite->getContentSize().width));
    item->setPosition(eng::Vec2(window.width * 0.1f, window.height * y));
    item->setVisible(false);
    *label = eng::Label::createWithBMFont(font, "");
    if (*label) {
        (*label)->setScale(labelScale);
        (*label)->setPosition(eng::Vec2(item->getContentSize().width / 2, 0.f));
        item->addChild(*label, 2);
    }
    eng::Menu* menu = eng::Menu::create({item});
    menu->setPosition(eng::Vec2());
    addChild(menu, 10);
    return item;
}

void LevelsMapLayer::CreateEventButtons() {
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    if (remote->isRevovoRazuvActiveInFB() && !challengeButton_)
        challengeButton_ = makeEventButton("challenge.png", "boost_font-export.fnt", 0.5f,
                                           CHALLENGE_REVOVO_RAZUV, &challengeTimer_, 0.7f);
    if (remote->isZavaviRiraActiveInFB() && !zavaviRiraButton_)
        zavaviRiraButton_ = makeEventButton("challenge_heroes.png", "title_font-export.fnt", 1.f,
                                            CHALLENGE_ZAVAVI_RIRA, &zavaviRiraTimer_, 0.58f);
    updateChallengeBtnTimer(0.f);
    updateZavaviRiraBtnTimer(0.f);
    schedule(&LevelsMapLayer::updateChallengeBtnTimer, 1.0f);
    schedule(&LevelsMapLayer::updateZavaviRiraBtnTimer, 1.0f);
    dailyBonusController =
        SharedMethods::SToI(RemoteConfigManager::getInstance()->getDailyBonusActiveController());
    schedule(&LevelsMapLayer::updateDailyTimers, 1.0f);
    CreateStarterPackButton();
    OpenEventInvitations();
}

void LevelsMapLayer::HideEventButtons() {}

void LevelsMapLayer::ShowEventButtons() {}

// The daily-bonus popup takes the back key first when it is open.
bool LevelsMapLayer::closeDailyPopupOnBack() {
    if (!dailyPopup_ || !dailyPopup_->isOpen())
        return false;
    xButtonClicked(dailyPopup_, eng::ui::Widget::TouchEventType::ENDED);
    return true;
}

// Only the starter pack is bought on the map.
void LevelsMapLayer::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    StarterPackTransaction(product, status);
}

void LevelsMapLayer::updateChallengeBtnTimer(float /*dt*/) {
    if (!MonetizingRemoteConfig::getInstance()->isRevovoRazuvActiveInFB())
        return;
    const std::string text = timerText(CHALLENGE_REVOVO_RAZUV);
    if (challengeButton_) {
        const bool active = GetIsChallengeActive();
        challengeButton_->setVisible(active);
        if (active && challengeTimer_)
            challengeTimer_->setString(text);
    }
    if (auto* label = dynamic_cast<eng::ui::Text*>(challengePopupTimer_))
        label->setString(text);
}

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

void LevelsMapLayer::OpenEventInvitations() {
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    if (remote->isZavaviRiraActiveInFB() && GetIsZavaviRiraActive() && invitationDue(kLastHeroPopup)) {
        CreateAndOpenHeroPopup(3);
        storeNow(kLastHeroPopup);
    }
    if (remote->isRevovoRazuvActiveInFB() && GetIsChallengeActive() && invitationDue(kLastChallengePopup))
        CreateAndOpenChallengePopup(2);
}

BasePopUp* LevelsMapLayer::makeInvitation(
    const char* layout, void (LevelsMapLayer::*play)(eng::Ref*, eng::ui::Widget::TouchEventType),
    const char* coins, const char* fireballs, const char* bombs, eng::ui::Widget** timer) {
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        this, layout, "x_btn", [] {}, nullptr, false, true);
    if (!popup)
        return nullptr;
    if (eng::ui::Widget* panel = popup->getChildByName("timer_panel"))
        *timer = dynamic_cast<eng::ui::Widget*>(panel->getChildByName("timer"));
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

void LevelsMapLayer::CreateAndOpenChallengePopup(int /*gameMode*/) {
    if (!challengePopup_)
        challengePopup_ = makeInvitation("event_popup.json", &LevelsMapLayer::ChallengeButtonClicked, "X45",
                                         "1", "2", &challengePopupTimer_);
    if (!challengePopup_)
        return;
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

void LevelsMapLayer::ChallengeModeClicked(eng::Ref* /*sender*/, ChallengeType type) {
    const bool zavaviRira = type == CHALLENGE_ZAVAVI_RIRA;
    SharedMembers::getInstance()->gameMode = zavaviRira ? 3 : 2;
    // The weekly resets come first: a week's first entry must draw and show this week's series,
    // not last week's.
    if (SharedMethods::ifInitRevovoRazuvParam())
        SharedMethods::initializeRevovoRazuvUserDefault();
    if (SharedMethods::ifInitZavaviRiraParam())
        SharedMethods::initializeZavaviRiraUserDefault();
    ChallengeLevelCase::getInstance()->initLevels();
    eng::Scene* scene = zavaviRira ? ZavaviRiraMapLayer::createScene() : ChallengeMapLayer::createScene();
    eng::Director::getInstance()->replaceScene(eng::TransitionSlideInR::create(kEventEnterSeconds, scene));
}

}  // namespace puzzle
