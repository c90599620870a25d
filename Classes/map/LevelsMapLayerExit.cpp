/*
 * Turns a released back key into a question before the map is left. The key passes several early
 * returns, and when none applies one popup is pushed; it is built on the first such press and kept
 * in exitPopup_ for later ones. Its button handlers are bound at building, while the rating offer
 * is set again at each press from the last game's result. The handlers act on the ENDED touch
 * event, so the start of a tap does nothing.
 */
#include "app/myutils.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "economy/MonetizingRemoteConfig.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/textures/TextureCache.h"
#include "map/LevelsMapLayer.h"
#include "online/CrossPromotion.h"
#include "online/SPromotionalAd.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"

// The back key on the map and the exit popup "exit_game": stay, exit (after an interstitial when
// the remote configuration asks for one), rate us, more games.

namespace puzzle {

namespace {

using Touch = eng::ui::Widget::TouchEventType;

constexpr int kBackKey = 6;
constexpr int kHiddenOnBackTag = 1000;

void endGame() {
    eng::Director::getInstance()->end();
}

}  // namespace

void LevelsMapLayer::onKeyReleased(int keyCode) {
#if BUBBLES_QA_CONSOLE
    // A testing aid of builds with the console: its key activation listens here.
    NewQaPopup::getInstance()->activateQaPopup(this, keyCode, NewQaPopup::kFromMap);
#endif
    // The order of the checks matters: a true from closeDailyPopupOnBack uses up the key first,
    // and the exit popup comes last, when no other popup is open.
    if (keyCode != kBackKey || !backEnabled_)
        return;
    if (closeDailyPopupOnBack())
        return;
    // This node is hidden even when an open popup makes the next check return.
    if (eng::Node* sprite = getChildByTag(kHiddenOnBackTag))
        sprite->setVisible(false);
    if (PopUpManager::getInstance()->GetIsAnyPopupOpened())
        return;
    if (!exitPopup_)
        createExitPopup();
    // Building can fail and leave the pointer null; the next back key then tries again.
    if (!exitPopup_)
        return;
    // The popup is reused, so both outcomes have to be written: after a loss this hides what an
    // earlier win showed.
    const bool won = SharedMembers::getInstance()->GetDidLastWin();
    if (eng::ui::Widget* panel = exitPopup_->getChildByName("rate_panel")) {
        panel->setVisible(won);
        if (eng::Node* text = panel->getChildByName("rateus_txt"))
            text->setVisible(won);
    }
    // The button is found by the tag createExitPopup gave it.
    if (eng::ui::Widget* rate = exitPopup_->getChildByTag(kExitRateUsButtonTag)) {
        rate->setVisible(won);
        rate->setEnabled(won);
    }
    PopUpManager::getInstance()->Push(ELevelsMap, exitPopup_);
}

void LevelsMapLayer::createExitPopup() {
    exitPopup_ = BasePopUp::CreateHorizontal(this, "exit_game", "x_btn", nullptr, nullptr, false, true);
    if (!exitPopup_) {
        ENG_LOGE("map", "the exit popup \"exit_game\" cannot be built");
        return;
    }
    addChild(exitPopup_, 100);
    setExitPopup(exitPopup_);
    // The callback captures nothing and tests the flag first, so it touches no member of a map
    // that is gone.
    exitPopup_->SetOpenCallBackFunc([] {
        if (SharedMembers::getInstance()->mapLayerDestroyed)
            return;
        SPromotionalAd ad;
        if (MediationManager::getInstance()->hasCoolDownTimeFromLastInterstitialPassed())
            CrossPromotion::getInstance()->adForUnit("exit_ad", true, ad);
    });
    struct Binding {
        const char* name;
        void (LevelsMapLayer::*handler)(eng::Ref*, Touch);
    };
    // A button absent from the layout is skipped and the others still get their handlers.
    for (const Binding& binding : {Binding{"stay_btn", &LevelsMapLayer::noButtonClicked},
                                   Binding{"exit_btn", &LevelsMapLayer::yesButtonClicked},
                                   Binding{"rateus_btn", &LevelsMapLayer::rateUsNow},
                                   Binding{"moregames_btn", &LevelsMapLayer::moregamesButtonClicked}}) {
        eng::ui::Widget* button = exitPopup_->getChildByName(binding.name);
        if (!button)
            continue;
        button->setTouchEnabled(true);
        button->addTouchEventListener(myutils::MakeTouchCallback(this, binding.handler));
    }
    if (eng::ui::Widget* rate = exitPopup_->getChildByName("rateus_btn"))
        rate->setTag(kExitRateUsButtonTag);
}

void LevelsMapLayer::noButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type == Touch::ENDED && exitPopup_)
        exitPopup_->Close(nullptr, nullptr);
}

void LevelsMapLayer::yesButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    ENG_LOGI("map", "inter_exit Yes exit clicked");
    // On this path the return leaves the ending to the callback; calling endGame here as well
    // would end the game without waiting for the interstitial.
    if (MonetizingRemoteConfig::getInstance()->shouldShowInterstitialOnExit()) {
        ENG_LOGI("map", "inter_exit an interstitial shows before the game ends");
        MediationManager::getInstance()->showFullScreenAdPopup(
            [] {
                ENG_LOGI("map", "inter_exit the interstitial answered: the game ends");
                endGame();
            },
            false, ELevelsMap, true);
        return;
    }
    ENG_LOGI("map", "inter_exit the game ends");
    endGame();
}

void LevelsMapLayer::rateUsNow(eng::Ref* /*sender*/, Touch type) {
    if (type == Touch::ENDED)
        ZintrelClient::getInstance()->rateUsClicked();
}

void LevelsMapLayer::moregamesButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    CrossPromotion* promotion = CrossPromotion::getInstance();
    SPromotionalAd ad;
    // The two images are loaded ahead just when adForUnit has an ad, but the carousel starts
    // either way.
    if (promotion->adForUnit("moregames", false, ad)) {
        eng::TextureCache::getInstance()->addImage(SharedFiles::getInstance()->GetMainBackgroundImage());
        eng::TextureCache::getInstance()->addImage("cross_maingame_x_kvo.png");
    }
    promotion->startCpCarousel();
}

}  // namespace puzzle
