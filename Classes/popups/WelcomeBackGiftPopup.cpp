/*
 * Pays a returning player a coin gift whose size depends on a day count supplied by the host.
 * shouldOpenWelcomeBackNotification stores the days and the gift, showWelcomeBackGiftPopup builds
 * and queues the popup, and either the collect button or the popup's own close callback ends in
 * payGift. The order matters: gift_ starts at 0 and is set only by the first step.
 */
#include "popups/WelcomeBackGiftPopup.h"

#include <string>

#include "app/HostInterface.h"
#include "app/LogManager.h"
#include "economy/Wallet.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

namespace {

WelcomeBackGiftPopup* instance = nullptr;

}  // namespace

WelcomeBackGiftPopup* WelcomeBackGiftPopup::getInstance() {
    if (!instance)
        instance = new WelcomeBackGiftPopup();
    return instance;
}

void WelcomeBackGiftPopup::destroyInstance() {
    if (instance)
        instance->release();
    // Clearing the pointer lets the next getInstance build a fresh object, with shown_ false
    // again.
    instance = nullptr;
}

int WelcomeBackGiftPopup::getIfFromWelcomeBackNotification() const {
    return HostInterface::getIsFromWelcomeBackNotification();
}

bool WelcomeBackGiftPopup::shouldOpenWelcomeBackNotification(eng::Ref* /*scene*/) {
    days_ = getIfFromWelcomeBackNotification();
    if (LogManager::getInstance()->GetLogActive())
        LogManager::LogMessage(
            "notification", "shouldOpenWelcomeBackNotification number of days is: " + std::to_string(days_));
    // Only showing the popup sets shown_, so asking repeatedly before that can still answer true.
    if (days_ == 0 || shown_)
        return false;
    // Any other non-zero count keeps this base amount: 3 days give 10, 8 give 25, 21 give 50.
    gift_ = 10;
    if (days_ == 8 || days_ == 15)
        gift_ = 25;
    if (days_ == 21)
        gift_ = 50;
    return true;
}

void WelcomeBackGiftPopup::payGift() const {
    // gift_ is read at payment time, not when the popup is built.
    Wallet::getInstance()->FoundCoins(gift_, "WelcomeBackGift");
}

void WelcomeBackGiftPopup::showWelcomeBackGiftPopup(eng::Node* parent, ELayersType layerType) {
    if (!parent)
        return;
    // The popup is kept after it closes, so a later call queues the same one again and uses
    // `parent` only for the null check.
    if (!popup_) {
        // Closing by X or the back key pays too.
        BasePopUp* popup = BasePopUp::CreateHorizontal(
            parent, "welcome_back_popup.json", "x_btn", [this] { payGift(); }, nullptr, false, false);
        if (!popup)
            return;
        popup_.reset(popup);
        parent->addChild(popup, 105);
        collectButton_ = popup->getChildByName("collect_btn");
        if (collectButton_)
            collectButton_->addTouchEventListener(
                [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    collectClicked(sender, type);
                });
    }
    shown_ = true;
    PopUpManager::getInstance()->Push(layerType, popup_.get());
}

void WelcomeBackGiftPopup::collectClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    // Only a finished touch on an open popup pays. The isClosing test stops a second tap during
    // the closing from paying again.
    if (type != eng::ui::Widget::TouchEventType::ENDED || !popup_ || popup_->isClosing() || !popup_->isOpen())
        return;
    payGift();
    popup_->CloseWithEndCallback(nullptr, nullptr);
}

void WelcomeBackGiftPopup::update(float /*dt*/) {
    PopUpManager::getInstance()->CheckPopups();
}
