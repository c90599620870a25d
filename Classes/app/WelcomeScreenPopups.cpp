// The loading screen's own popups: the back key's exit popup and the restore-purchases answer.

#include <functional>

#include "app/WelcomeScreen.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/StorePopupManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/Button.h"
#include "online/CrossPromotion.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

namespace classic {

namespace {

using Touch = eng::ui::Widget::TouchEventType;

constexpr int kExitPopupZ = 100;
// Above kExitPopupZ, so the restore answer is drawn over an exit popup on the same layer.
constexpr int kRestorePopupZ = 105;
// The product id of a restore of purchases.
constexpr int kRestoreProduct = 24;

void playIfSound(const char* file) {
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        eng::AudioEngine::getInstance()->playEffect(file);
}

// `action` on touch end of the popup's button `name`, after its sound; press animation on.
void bindButton(BasePopUp* popup, const char* name, const char* sound, std::function<void()> action) {
    eng::ui::Widget* widget = popup->getChildByName(name);
    // A button missing from the layout is logged and passed over, so the rest of the popup still
    // gets its actions.
    if (!widget) {
        ENG_LOGW("app", "layout \"%s\" has no \"%s\"", popup->getLayoutName().c_str(), name);
        return;
    }
    widget->setTouchEnabled(true);
    if (auto* button = dynamic_cast<eng::ui::Button*>(widget))
        button->setAnimationEnabled(true);
    // The listener keeps the sound's pointer, not its characters, so the text must live as long as
    // the widget. Touch phases other than the end are ignored, so one press runs the action once.
    widget->addTouchEventListener([sound, action = std::move(action)](eng::Ref*, Touch type) {
        if (type != Touch::ENDED)
            return;
        playIfSound(sound);
        action();
    });
}

void setShown(BasePopUp* popup, const char* name, bool shown) {
    if (eng::ui::Widget* widget = popup->getChildByName(name))
        widget->setVisible(shown);
}

}  // namespace

void WelcomeScreen::onKeyReleased(int keyCode) {
#if BUBBLES_QA_CONSOLE
    // A testing aid of builds with the console: its key activation listens here.
    NewQaPopup::getInstance()->activateQaPopup(this, keyCode, NewQaPopup::kFromMap);
#endif
    // Keys other than back go on to the settings methods. Back opens the exit popup only while no
    // consent popup and no managed popup is open, so it never stacks on another one.
    if (keyCode != BasePopUp::kBackKey) {
        SettingsPopupMethods::onKeyReleased(keyCode);
        return;
    }
    if (gdprOpen_ || PopUpManager::getInstance()->GetIsAnyPopupOpened())
        return;
    openExitPopup();
}

void WelcomeScreen::openExitPopup() {
    // Built at the first back press and then kept, so the buttons are bound a single time. After a
    // failed build exitPopup_ is still null, and the next press tries again.
    if (!exitPopup_) {
        exitPopup_ = BasePopUp::CreateHorizontal(
            this, "exit_game", "x_btn", [] {}, nullptr, false, false);
        if (!exitPopup_) {
            ENG_LOGW("app", "no exit popup: the back key does nothing");
            return;
        }
        addChild(exitPopup_, kExitPopupZ);
        const char* menuSound = puzzle::SharedFiles::getInstance()->GetMenuButtonSound();
        BasePopUp* popup = exitPopup_;
        bindButton(popup, "stay_btn", menuSound, [popup] { popup->CloseWithPresetCallback(); });
        bindButton(popup, "exit_btn", puzzle::SharedFiles::getInstance()->GetCloseBSound(),
                   [this] { exitButtonClicked(); });
        bindButton(popup, "rateus_btn", menuSound, [] { ZintrelClient::getInstance()->rateUsClicked(); });
        bindButton(popup, "moregames_btn", menuSound, [this] { moreGamesButtonClicked(); });
    }
    // Asked at each opening because the popup is reused. The rating offer appears only after a won
    // game.
    const bool won = puzzle::SharedMembers::getInstance()->GetDidLastWin();
    setShown(exitPopup_, "rateus_btn", won);
    setShown(exitPopup_, "rateus_txt", won);
    // Touch follows visibility, so the hidden button cannot be pressed either.
    if (eng::ui::Widget* rate = exitPopup_->getChildByName("rateus_btn"))
        rate->setTouchEnabled(won);
    PopUpManager::getInstance()->Push(EWelcomeScreen, exitPopup_);
}

// Ends the game at once, or, when the remote settings ask for an ad on exit, leaves the ending to
// the callback given to the ad popup.
void WelcomeScreen::exitButtonClicked() {
    if (!MonetizingRemoteConfig::getInstance()->shouldShowInterstitialOnExit()) {
        eng::Director::getInstance()->end();
        return;
    }
    MediationManager::getInstance()->showFullScreenAdPopup([] { eng::Director::getInstance()->end(); }, false,
                                                           EWelcomeScreen, true);
}

void WelcomeScreen::moreGamesButtonClicked() {
    CrossPromotion* promotion = CrossPromotion::getInstance();
    SPromotionalAd ad;
    // Without an ad for this unit the button does nothing; the second call is made only when the
    // first says there is one.
    if (!promotion->hasAdForUnit("moregames") || !promotion->adForUnit("moregames", false, ad))
        return;
    eng::TextureCache* textures = eng::TextureCache::getInstance();
    // Both images are put in the texture cache before the carousel starts.
    textures->addImage(puzzle::SharedFiles::getInstance()->GetMainBackgroundImage());
    textures->addImage("cross_maingame_x_kvo.png");
    promotion->startCpCarousel();
}

// Reacts only to the restore product while a restore is in progress; other purchases pass through
// untouched. No connection shows an error popup, failure and success share the restore popup, and
// any other status shows nothing.
void WelcomeScreen::TransactionStatusChanged(const int& product, const ETransactionStatus& status) {
    StorePopupManager* store = StorePopupManager::getInstance();
    if (product != kRestoreProduct || !store->isRestoreInProgress())
        return;
    const int answer = static_cast<int>(status);
    if (answer == TRANSACTION_NO_CONNECTION) {
        if (ErrorPopup* error = ErrorPopup::Create(
                this, "Failed to restore", "No internet connection", [] {}, false, true)) {
            PopUpManager::getInstance()->PushImmediately(EWelcomeScreen, error);
            // Held by this layer until it closes and destroys itself.
            error->release();
        }
    } else if (answer == TRANSACTION_FAILED || answer == TRANSACTION_PURCHASED) {
        openRestorePopup(answer == TRANSACTION_PURCHASED);
    }
    // Cleared whatever the status was, so a second report for the same restore stops at the check
    // above and opens no second popup.
    store->setRestoreInProgress(false);
}

void WelcomeScreen::openRestorePopup(bool succeeded) {
    // Built once and kept like the exit popup. After a failed build the function returns, and the
    // caller still clears its restore flag.
    if (!restorePopup_) {
        restorePopup_ = BasePopUp::CreateCentral(
            this, "restore_purchases", "x_btn", [] {}, nullptr, false, false, false);
        if (!restorePopup_) {
            ENG_LOGW("app", "no restore-purchases popup");
            return;
        }
        addChild(restorePopup_, kRestorePopupZ);
    }
    // Both texts are set at every opening, since a reused popup still shows the last answer;
    // exactly one of them is visible.
    setShown(restorePopup_, "succeeded_txt", succeeded);
    setShown(restorePopup_, "failed_txt", !succeeded);
    PopUpManager::getInstance()->PushImmediately(EWelcomeScreen, restorePopup_);
}

}  // namespace classic
