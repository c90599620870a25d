/*
 * Runs the starter pack offer on the levels map: a button with a countdown, the popup it opens,
 * and the purchase. The saved start time is the one source for the countdown, so the button's
 * timer and the popup's digits come from the same tick, which also restarts an expired window. A
 * press on the buy button starts a purchase, and its outcome comes back through the transaction
 * handler, which closes the popup, reports a failure or marks the pack as bought. The button has
 * to exist before the popup can be opened from it, and both are kept in fields and reused.
 */
#include <algorithm>
#include <cstdio>

#include "app/BaseMediaPlayer.h"
#include "app/DefaultRezedoMenuItem.h"
#include "app/SharedMethods.h"
#include "app/WeakRef.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/ITransactionObserver.h"
#include "economy/InAppPurchases.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/Text.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "map/LevelsMapLayer.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"

// The starter pack: an offer in windows of three days that restart by themselves, bought once.

namespace puzzle {

namespace {

// Both keys name saved data. Under another name a running window would start over, and a bought
// pack would be offered again.
constexpr const char* kStarterTime = "starter_time";
constexpr const char* kBought = "did_buy_starter";
constexpr const char* kFont = "boost_font-export.fnt";

int64_t nowSeconds() {
    return static_cast<int64_t>(eng::Clock::now());
}

// Zero or less means the window is over. A missing start time reads as 0, which gives a large
// negative result and so also counts as over.
int secondsLeft() {
    return static_cast<int>(eng::UserDefault::getInstance()->getIntegerForKey(kStarterTime, 0) +
                            LevelsMapLayer::kStarterWindowSeconds - nowSeconds());
}

// Flushed at once so that the new start is saved without waiting for a later write.
void startWindow() {
    eng::UserDefault::getInstance()->setIntegerForKey(kStarterTime, static_cast<int>(nowSeconds()));
    eng::UserDefault::getInstance()->flush();
}

// The cast gives null for a missing widget as well as for one that is no text, so layouts without
// the node are simply skipped.
void setText(eng::ui::Widget* widget, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(widget))
        label->setString(text);
}

// Negative values become "00" and 7 becomes "07". Two is only the minimum width, so 100 would stay
// "100".
std::string twoDigits(int value) {
    char text[8];
    std::snprintf(text, sizeof text, "%02d", std::max(0, value));
    return text;
}

}  // namespace

// May be called again: the window is renewed if needed, but the button, its labels and the
// schedule are made only once.
void LevelsMapLayer::CreateStarterPackButton() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    const int start = store->getIntegerForKey(kStarterTime, 0);
    if (start == 0 || nowSeconds() - start > kStarterWindowSeconds)
        startWindow();
    if (starterButton_)
        return;
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    DefaultRezedoMenuItem* item = addTopButton("starter_pack_btn.png", 0.2f * window.width,
                                               [this](eng::Ref* sender) { StarterPackClicked(sender); });
    if (!item)
        return;
    const eng::Size box = item->getBoundingBox().size;
    // The two places share a height. For a box 100 wide the first x is 60 and the second is 60 -
    // 125 = -65.
    const eng::Vec2 shown(0.6f * box.width, coinBarY() - 3.2f * box.height);
    starterPlaces_ = {shown, eng::Vec2(shown.x - 1.25f * box.width, shown.y)};
    item->setPosition(shown);
    // Each label is scaled to 70% of the button's width: on a button 100 wide, a label of 140 gets
    // scale 0.5. The timer is measured with its placeholder and keeps that scale when the text
    // changes.
    const float fit = 0.7f * item->getContentSize().width;
    eng::Label* finishes = addButtonLabel(item, kFont, "FINISHES IN", eng::Vec2(0.5f, 0.f), 1.f);
    starterTimer_ = addButtonLabel(item, kFont, "00:00:00", eng::Vec2(0.5f, -0.2f), 1.f);
    for (eng::Label* label : {finishes, starterTimer_})
        if (label) {
            label->setColor(eng::Color3B::WHITE);
            if (label->getContentSize().width > 0)
                label->setScale(fit / label->getContentSize().width);
        }
    // Must be set before the next call, which works on this field.
    starterButton_ = item;
    StarterPackBtnEnable(!store->getBoolForKey(kBought, false));
    // Replaces the placeholder now instead of one second later.
    updateStarterTimer(0.f);
    schedule(&LevelsMapLayer::updateStarterTimer, 1.0f);
}

void LevelsMapLayer::StarterPackBtnEnable(bool enable) {
    if (auto* item = dynamic_cast<eng::MenuItemSprite*>(starterButton_)) {
        item->setVisible(enable);
        item->setEnabled(enable);
    }
}

// Hours are not wrapped at 24, since a window lasts longer than a day: 93784 seconds left show as
// 26, 03 and 04. On the tick that restarts the window the popup shows zeros, and the next tick
// counts down from the new start.
void LevelsMapLayer::updateStarterTimer(float /*dt*/) {
    // Every tick reads "starter_time": a countdown read back from its own label would drift and
    // cannot read the "3 Days" text of a window's first second.
    int left = secondsLeft();
    std::string text;
    if (left > 0) {
        text = SharedMethods::ChangeFromTimerToString(left, false);
    } else {
        startWindow();
        left = 0;
        text = "3 Days";
    }
    if (starterTimer_)
        starterTimer_->setString(text);
    if (starterPopup_) {
        setText(starterPopup_->getChildByName("hours"), twoDigits(left / 3600));
        setText(starterPopup_->getChildByName("mins"), twoDigits(left / 60 % 60));
        setText(starterPopup_->getChildByName("seconds"), twoDigits(left % 60));
    }
}

// The first click builds and fills the popup, and later clicks only open it again. If building
// fails the field stays null, so the next click tries once more.
void LevelsMapLayer::StarterPackClicked(eng::Ref* /*sender*/) {
    if (!starterPopup_) {
        starterPopup_ = BasePopUp::CreateHorizontal(
            this, "starter_pack.json", "x_btn", [] {}, nullptr, false, true);
        if (!starterPopup_)
            return;
        addChild(starterPopup_, 100);
        InAppPurchases* store = InAppPurchases::getInstance();
        eng::ui::Widget* buy = starterPopup_->getChildByName("buy_btn");
        if (buy) {
            buy->setTouchEnabled(true);
            WeakRef self(this);
            buy->addTouchEventListener([self](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                if (auto* map = static_cast<LevelsMapLayer*>(self.get()))
                    map->BuyClicked(sender, type);
            });
            // The button's tag in the layout is the product number, used here for the price and in
            // BuyClicked for the purchase.
            const std::string price = store->GetLocalePrice(buy->getTag());
            setText(starterPopup_->getChildByName("price_front"), price);
            setText(starterPopup_->getChildByName("price_back"), price);
        }
        setText(starterPopup_->getChildByName("discount_font"),
                std::to_string(InAppPurchases::GetStPackPercentage()));
        setText(starterPopup_->getChildByName("coins_amount_font"),
                std::to_string(InAppPurchases::GetStPackCoinsAmount()));
        for (const char* shown : {"timer_popup", "finish_txt", "days", "hours", "mins", "seconds"})
            if (eng::ui::Widget* node = starterPopup_->getChildByName(shown))
                node->setVisible(true);
        updateStarterTimer(0.f);
    }
    // A second click while the popup is open must not push it again or overwrite the saved back
    // key state.
    if (starterPopup_->isOpen())
        return;
    // Read before the push, so that it holds the map's own state; showStarterError hands it back.
    backKeyBeforeStarter_ = isKeyboardEnabled();
    PopUpManager::getInstance()->Push(ELevelsMap, starterPopup_);
}

void LevelsMapLayer::BuyClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    auto* button = dynamic_cast<eng::ui::Widget*>(sender);
    if (type != eng::ui::Widget::TouchEventType::ENDED || !button || !starterPopup_)
        return;
    // While the map runs an action the press is dropped, and the button loses its pressed look.
    if (getNumberOfRunningActions() > 0) {
        button->setHighlighted(false);
        return;
    }
    if (SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetMenuButtonSound(),
                                                        false);
    starterPopup_->PurchasingAction("buy_btn", button);
    // False means the purchase did not start, so the error is shown here. Otherwise the popup
    // stays open until StarterPackTransaction gets a final status.
    if (!InAppPurchases::getInstance()->Buy(button->getTag())) {
        starterPopup_->CloseWithPresetCallback();
        showStarterError();
    }
}

void LevelsMapLayer::showStarterError() {
    WeakRef self(this);
    const bool backKey = backKeyBeforeStarter_;
    ErrorPopup* error = ErrorPopup::Create(
        this, "Purchase Error", "Please try again later",
        [self, backKey] {
            // The back key comes back as it was before the starter popup opened.
            if (auto* map = static_cast<LevelsMapLayer*>(self.get()))
                map->setKeyboardEnabled(backKey);
        },
        false, true);
    if (!error)
        return;
    PopUpManager::getInstance()->Push(ELevelsMap, error);
    error->release();
}

void LevelsMapLayer::StarterPackTransaction(int /*product*/, int status) {
    if (!starterPopup_)
        return;
    switch (status) {
        case TRANSACTION_PURCHASED:
            // Saved before the screen changes; CreateStarterPackButton reads this mark to keep the
            // button hidden on later maps.
            eng::UserDefault::getInstance()->setBoolForKey(kBought, true);
            eng::UserDefault::getInstance()->flush();
            StarterPackBtnEnable(false);
            starterPopup_->CloseWithPresetCallback();
            break;
        case TRANSACTION_FAILED:
            starterPopup_->CloseWithPresetCallback();
            showStarterError();
            break;
        // The player's own cancel closes the popup without an error message.
        case TRANSACTION_CANCELLED:
            starterPopup_->CloseWithPresetCallback();
            break;
        default:
            break;
    }
}

}  // namespace puzzle
