/*
 * Decides whether the player counts as being in the consent zone, asks for consent to targeted
 * ads, and records the answer. The zone comes from static atomics, country and state flags, and a
 * value kept in UserDefault. Two kinds of question exist: one on the loading screen, held in
 * consentPopup_, and one before videos, held in innerPopup_, which may be followed by a refusal
 * notice. The answers that change consent write "isTargetedAds" first and then call
 * setUseNonPersonalizedAds, which flushes the store and tells the host.
 */
#include "popups/GDPRPopup.h"

#include <cstdint>

#include "app/BaseMediaPlayer.h"
#include "app/HostInterface.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "app/WelcomeScreen.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Button.h"
#include "online/FireBase.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/WebPages.h"

std::atomic<int> GDPRPopup::userLocatedInGdprZone{GDPRPopup::kZoneUnknown};
std::atomic<bool> GDPRPopup::isUserFromEurope{false};

namespace {

using Touch = eng::ui::Widget::TouchEventType;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}

const char* yesNo(bool value) {
    return value ? "true" : "false";
}

void playMenuSound() {
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(
            puzzle::SharedFiles::getInstance()->GetMenuButtonSound(), false);
}

// Called for both answers on the loading screen; the question before videos does not add to this
// count.
void countAnswer() {
    store()->setIntegerForKey("timesGDPRWatched", store()->getIntegerForKey("timesGDPRWatched", 0) + 1);
}

// Hidden, untouchable and disabled.
void switchOff(BasePopUp* popup, const char* name) {
    if (eng::ui::Widget* widget = popup->getChildByName(name)) {
        widget->setVisible(false);
        widget->setTouchEnabled(false);
        widget->setEnabled(false);
    }
}

void hide(BasePopUp* popup, const char* name) {
    if (eng::ui::Widget* widget = popup->getChildByName(name))
        widget->setVisible(false);
}

}  // namespace

// The instance is created on first use and keeps its `new` reference for the rest of the run. The
// button listeners and callbacks below capture `this` unretained and depend on that.
GDPRPopup* GDPRPopup::getInstance() {
    static GDPRPopup* instance = [] {
        auto* popup = new GDPRPopup();
        popup->init();
        return popup;
    }();
    return instance;
}

// The Europe flag follows each call, while the zone changes only if still unknown. With the zone
// already 0, setUserInEea(true) leaves it 0, yet getIsUserLocatedInGdprZone still answers true,
// because it tests the flag first.
void GDPRPopup::setUserInEea(bool inEea) {
    isUserFromEurope.store(inEea);
    int unknown = kZoneUnknown;
    // Only the first decision counts: a zone already set by the country check stays.
    userLocatedInGdprZone.compare_exchange_strong(unknown, inEea ? 1 : 0);
}

// Drops the popup references without closing the popups, and leaves the values in UserDefault as
// they are.
void GDPRPopup::resetForTests() {
    userLocatedInGdprZone = kZoneUnknown;
    isUserFromEurope = false;
    GDPRPopup* self = getInstance();
    self->isUserFromCanada = self->isUserFromCalifornia = self->isUserFromBrazil = false;
    self->consentPopup_.reset(nullptr);
    self->innerPopup_.reset(nullptr);
    self->refusalPopup_.reset(nullptr);
    self->openedAtStart_ = false;
    self->innerCallback_ = nullptr;
    self->innerParent_ = nullptr;
    self->innerLayerType_ = ECurrentLayer;
    self->innerMayRevoke_ = false;
}

// --- Where the player is -----------------------------------------------------------------------

void GDPRPopup::checkAndSetGdprCountry(const std::string& country) {
    if (country.empty())
        return;
    setCountry(country);
    // This branch sets only a flag and leaves the zone alone; the other two assign the zone
    // outright, replacing an earlier decision. Matching is by exact spelling, so a country such as
    // "US" ends in the last branch with zone 0.
    if (country == "CA" || country == "Ca" || country == "ca") {
        isUserFromCanada = true;
    } else if (country == "BR" || country == "Br" || country == "br") {
        isUserFromBrazil = true;
        userLocatedInGdprZone = 1;
        ENG_LOGI("popups", "DederudUdLogs>>>> new_gdpr: GDPRPopup::userLocatedInGdprZone = 1 -> 1");
    } else {
        userLocatedInGdprZone = 0;
    }
}

void GDPRPopup::checkAndSetGdprState(const std::string& country, const std::string& state) {
    if (country.empty() || state.empty())
        return;
    setState(state);
    if (country == "US" && (state == "CA" || state == "ca" || state == "Ca")) {
        isUserFromCalifornia = true;
        // Written to the store, not to the atomic zone: the country check has no case for "US" and
        // sets 0 there. The two values then differ, which leads getIsUserLocatedInGdprZone to its
        // flag test.
        store()->setIntegerForKey("isUserLocatedInGdprZone", 1);
        // Targeted ads are switched on by default only until the player has given an answer; after
        // that the stored choice stands.
        if (!store()->getBoolForKey("isGDPRStatusWasChanged", false))
            store()->setBoolForKey("isTargetedAds", true);
    }
}

std::string GDPRPopup::getCountry() const {
    return store()->getStringForKey("userFromCountry", "error");
}

std::string GDPRPopup::getState() const {
    return store()->getStringForKey("userFromState", "error");
}

void GDPRPopup::setCountry(const std::string& country) {
    store()->setStringForKey("userFromCountry", country);
}

void GDPRPopup::setState(const std::string& state) {
    store()->setStringForKey("userFromState", state);
}

// Sources are tried in order: the Europe flag, agreement between the stored and current zone, the
// country and state flags, then the current zone. For example, stored 1, zone 0 and
// isUserFromCalifornia set gives true through the third step; without such a flag, 0 would be
// stored and the answer would be false.
bool GDPRPopup::getIsUserLocatedInGdprZone() {
    const int stored = store()->getIntegerForKey("isUserLocatedInGdprZone", -1);
    if (isUserFromEurope) {
        ENG_LOGI("popups", "DederudUdLogs>>>> new_gdpr: GDPRPopup::isUserFromEurope %s", "true");
        return true;
    }
    // Read once, so the comparison, the log line and the stored value all use the same number even
    // if the atomic changes meanwhile.
    const int zone = userLocatedInGdprZone;
    if (stored == zone)
        return stored == 1;
    if (isUserFromCanada || isUserFromCalifornia || isUserFromBrazil) {
        ENG_LOGI("popups", "DederudUdLogs>>>> new_gdpr: GDPRPopup::getInstance()->isUserFromCanada %s",
                 yesNo(isUserFromCanada));
        ENG_LOGI("popups", "DederudUdLogs>>>> new_gdpr: GDPRPopup::getInstance()->isUserFromCalifornia %s",
                 yesNo(isUserFromCalifornia));
        ENG_LOGI("popups", "DederudUdLogs>>>> new_gdpr: GDPRPopup::getInstance()->isUserFromBrazil %s",
                 yesNo(isUserFromBrazil));
        store()->setIntegerForKey("isUserLocatedInGdprZone", 1);
        return true;
    }
    ENG_LOGI("popups", "DederudUdLogs>>>> new_gdpr: GDPRPopup::userLocatedInGdprZone %d", zone);
    // The default is returned but not stored, so a zone that arrives later can still be saved.
    if (zone < 0) {
        ENG_LOGI("popups",
                 "DederudUdLogs>>>> new_gdpr consent: still not received isUserLocatedInGdprZone from "
                 "android, will "
                 "apply true by default");
        return true;
    }
    store()->setIntegerForKey("isUserLocatedInGdprZone", zone);
    return zone == 1;
}

// --- First-start popup -------------------------------------------------------------------------

void GDPRPopup::wire(BasePopUp* popup, const char* name,
                     void (GDPRPopup::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType)) {
    eng::ui::Widget* widget = popup->getChildByName(name);
    // A missing widget is logged and skipped, so the remaining buttons of the layout still get
    // their handlers.
    if (!widget) {
        ENG_LOGW("popups", "layout \"%s\" has no \"%s\"", popup->getLayoutName().c_str(), name);
        return;
    }
    widget->addTouchEventListener(
        [this, handler](eng::Ref* sender, Touch type) { (this->*handler)(sender, type); });
    widget->setTouchEnabled(true);
    if (auto* button = dynamic_cast<eng::ui::Button*>(widget))
        button->setAnimationEnabled(false);
}

// Takes a reference of its own, since the creators used here return an autoreleased popup, then
// adds it to the parent. A null popup changes nothing, and the callers stop before wiring buttons
// or pushing.
bool GDPRPopup::adoptConsentPopup(BasePopUp* popup, eng::Node* parent, Callback after) {
    if (!popup)
        return false;
    consentPopup_.reset(popup);
    popup->setTag(kConsentPopupTag);
    popup->SetCloseEndCallback(std::move(after));
    parent->addChild(popup, 100);
    return true;
}

void GDPRPopup::createGDPRPopup(eng::Node* parent, Callback after) {
    // The parent and `after` matter only to the call that builds the popup. A later call pushes
    // the existing one again, and createTargetedGDPRPopup shares the same slot, so whichever runs
    // first decides the layout.
    if (!consentPopup_) {
        BasePopUp* popup = BasePopUp::CreateNoAnimate(parent, "gdpr_popup_v2.json", "", nullptr, nullptr,
                                                      false, false, false, false);
        if (!adoptConsentPopup(popup, parent, std::move(after)))
            return;
        wire(popup, "accept_btn", &GDPRPopup::OKClicked);
        wire(popup, "terms_btn", &GDPRPopup::termsClicked);
        wire(popup, "privacy_btn", &GDPRPopup::privacyClicked);
        // Makes closeConsentPopup skip the exit animation, to match a popup that appeared without
        // one.
        openedAtStart_ = true;
    }
    PopUpManager::getInstance()->PushImmediately(EWelcomeScreen, consentPopup_.get());
}

void GDPRPopup::createTargetedGDPRPopup(eng::Node* parent, Callback after) {
    if (!consentPopup_) {
        BasePopUp* popup =
            BasePopUp::CreateCentral(parent, "gdpr_popup_v3.json", "", nullptr, nullptr, false, false, false);
        if (!adoptConsentPopup(popup, parent, std::move(after)))
            return;
        wire(popup, "yes_btn", &GDPRPopup::OKClicked);
        wire(popup, "privacy_btn", &GDPRPopup::privacyClicked);
        wire(popup, "privacy_btn_second", &GDPRPopup::privacyClicked);
        wire(popup, "terms_btn", &GDPRPopup::termsClicked);
        wire(popup, "no_btn", &GDPRPopup::proceedButtonClicked);
    }
    PopUpManager::getInstance()->PushImmediately(EWelcomeScreen, consentPopup_.get());
}

// The reference is kept after closing, so the same popup can be pushed again. The null callbacks
// passed to Close leave the close-end callback stored at creation in place.
void GDPRPopup::closeConsentPopup() {
    if (!consentPopup_)
        return;
    if (openedAtStart_)
        consentPopup_->closeNoAnimate(nullptr);
    else
        consentPopup_->Close(nullptr, nullptr);
}

void GDPRPopup::OKClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    playMenuSound();
    store()->setBoolForKey("if_watched_gdpr", true);
    store()->setBoolForKey("if_watched_gdpr_new", true);
    countAnswer();
    // Must precede setUseNonPersonalizedAds, whose flush then covers this key and the ones above.
    store()->setBoolForKey("isTargetedAds", true);
    setUseNonPersonalizedAds(false);
    closeConsentPopup();
}

// Records a refusal. Unlike OKClicked it leaves both "if_watched_gdpr" keys untouched, and it
// clears the loading scene's open mark before closing, provided that scene is the one running.
void GDPRPopup::proceedButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    countAnswer();
    playMenuSound();
    store()->setBoolForKey("isTargetedAds", false);
    setUseNonPersonalizedAds(true);
    if (auto* loading = SceneLayer::runningAs<classic::WelcomeScreen>())
        loading->setGDPROpen(false);
    closeConsentPopup();
}

void GDPRPopup::termsClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    playMenuSound();
    WebPages::open(WebPages::termsAndConditions());
}

void GDPRPopup::privacyClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    playMenuSound();
    WebPages::open(WebPages::privacyPolicy());
}

// --- The question before videos ----------------------------------------------------------------

bool GDPRPopup::shouldShowInnerTargetedGDPRPopup() {
    bool show = false;
    if (!store()->getBoolForKey("isTargetedAds", false)) {
        const int64_t videos = puzzle::SharedMembers::getInstance()->watchedVideosThisRun;
        // In 64 bits: the remote value may be INT_MAX.
        const int64_t every = int64_t{HostInterface::getVideoQuantityBeforeRepeatingGdprPopup()} + 1;
        // A remote value of -1 gives period 0, which means ask only before the first video;
        // testing it first also avoids a modulo by zero. A value of -2 gives -1, which means ask
        // every time.
        if (every == 0)
            show = videos == 0;
        else if (every == -1)
            show = true;
        else
            show = videos % every == 0;
    }
    LogManager::LogMessage("Special_OOM",
                           std::string("shouldShowInnerTargetedGDPRPopup is [") + yesNo(show) + "]");
    return show;
}

void GDPRPopup::createInnerTargetedGDPRPopup(eng::Node* parent, bool mayRevoke, ELayersType layerType,
                                             Callback afterClose, Callback onAgree) {
    // An existing question that is not open is pushed again with the callbacks and buttons it was
    // built with; the new arguments other than the layer type are not used.
    if (innerPopup_) {
        if (innerPopup_->isOpen()) {
            LogManager::LogMessage("innerGDPR", "popup is already open");
            return;
        }
        PopUpManager::getInstance()->PushImmediately(layerType, innerPopup_.get());
        return;
    }
    LogManager::LogMessage("innerGDPR", "create popup");
    BasePopUp* popup =
        BasePopUp::CreateCentral(parent, "gdpr_targeted_ads.json", "", nullptr, nullptr, false, true, false);
    // Without the layout the agree callback runs at once, so the flow waiting for an answer is not
    // stuck. The after-close callback does not run here.
    if (!popup) {
        ENG_LOGW("popups", "no targeted-ads question; the video goes ahead without it");
        if (onAgree)
            onAgree();
        return;
    }
    innerPopup_.reset(popup);
    popup->SetCloseEndCallback(std::move(afterClose));
    popup->setTag(kInnerPopupTag);
    parent->addChild(popup, 350);
    // Runs on agreement, and also after a decline when non-targeted ads are allowed. In the second
    // case closeInnerPopup has already emptied innerPopup_, so the closing part is skipped and
    // only onAgree runs.
    innerCallback_ = [this, onAgree = std::move(onAgree)] {
        if (innerPopup_ && innerPopup_->isOpen())
            closeInnerPopup();
        if (onAgree)
            onAgree();
    };
    innerParent_ = parent;
    innerLayerType_ = layerType;
    innerMayRevoke_ = mayRevoke;

    switchOff(popup, "yes_btn");
    switchOff(popup, "later_btn");
    wire(popup, "privacy_btn", &GDPRPopup::privacyClicked);
    wire(popup, "privacy_btn_second", &GDPRPopup::privacyClicked);
    wire(popup, "terms_btn", &GDPRPopup::termsClicked);
    // One layout holds both button pairs. A player who may revoke sees keep and revoke, others see
    // agree and no-thanks; the unused pair is hidden so only one pair can be answered.
    if (mayRevoke) {
        wire(popup, "keep btn", &GDPRPopup::laterButtonClicked);
        wire(popup, "revoke_btn", &GDPRPopup::revokeButtonClicked);
        hide(popup, "agree_btn");
        hide(popup, "no_thanks_btn");
    } else {
        wire(popup, "agree_btn", &GDPRPopup::agreeButtonClicked);
        wire(popup, "no_thanks_btn", &GDPRPopup::laterButtonClicked);
        hide(popup, "keep btn");
        hide(popup, "revoke_btn");
    }
    PopUpManager::getInstance()->PushImmediately(layerType, popup);
}

void GDPRPopup::closeInnerPopup() {
    // The local reference keeps the popup alive during Close, while the member is emptied first,
    // so a callback run by the closing chain finds no current question and may create a new one.
    eng::RefPtr<BasePopUp> popup = innerPopup_;
    innerPopup_.reset(nullptr);
    if (popup)
        popup->Close(nullptr, nullptr);
}

void GDPRPopup::agreeButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    store()->setBoolForKey("isTargetedAds", true);
    setUseNonPersonalizedAds(false);
    // A copy: the callback is replaced when the next question is asked.
    Callback callback = innerCallback_;
    if (callback)
        callback();
}

void GDPRPopup::revokeButtonClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED)
        return;
    store()->setBoolForKey("isTargetedAds", false);
    setUseNonPersonalizedAds(true);
    closeInnerPopup();
}

void GDPRPopup::laterButtonClicked(eng::Ref* /*sender*/, Touch type) {
    // closeInnerPopup empties innerPopup_ at the end of the first tap, so a second tap stops here
    // and cannot set the callbacks twice.
    if (type != Touch::ENDED || !innerPopup_ || innerPopup_->isClosing())
        return;
    playMenuSound();
    if (HostInterface::getCanShowNonTargetedAds()) {
        // Non-personalised ads are allowed: an asking question goes on to the video.
        if (!innerMayRevoke_) {
            // Captured by value because innerCallback_ can be replaced before this popup finishes
            // closing.
            Callback callback = innerCallback_;
            innerPopup_->SetAfterPopupLKilledCallback([callback] {
                if (callback)
                    callback();
            });
        }
    } else if (!innerMayRevoke_) {
        // Stays set from the tap until the after-close callback has dealt with the refusal notice.
        // The parent and layer type are copied for the same wait, since another question would
        // overwrite the members.
        PopUpManager::getInstance()->locked = true;
        eng::Node* parent = innerParent_;
        const ELayersType layerType = innerLayerType_;
        // Not retained: the callback runs in the popup's own last step.
        BasePopUp* popup = innerPopup_.get();
        innerPopup_->SetAfterPopupLKilledCallback([this, popup, parent, layerType] {
            if (eng::ui::Widget* later = popup->getChildByName("later_btn"))
                later->setTouchEnabled(true);
            createRefusingToShowAdsPopup(parent, layerType);
            PopUpManager::getInstance()->locked = false;
        });
    }
    // Has to come last: the after-close callback must be in place before the closing chain starts,
    // and innerPopup_ is null afterwards.
    closeInnerPopup();
}

// Each early exit clears the queue lock, because laterButtonClicked set it before closing the
// question. A second notice is not made while refusalPopup_ is held.
void GDPRPopup::createRefusingToShowAdsPopup(eng::Node* parent, ELayersType layerType) {
    if (!parent || refusalPopup_) {
        PopUpManager::getInstance()->locked = false;
        return;
    }
    BasePopUp* popup = BasePopUp::CreateCentral(
        parent, "gdpr_targeted_ads_info.json", "x_btn",
        [this] {
            // Empties the slot as the notice starts to close, so a later decline can build a new
            // one.
            refusalPopup_.reset(nullptr);
            PopUpManager::getInstance()->locked = false;
        },
        nullptr, true, true, false);
    if (!popup) {
        PopUpManager::getInstance()->locked = false;
        return;
    }
    refusalPopup_.reset(popup);
    PopUpManager::getInstance()->PushImmediately(layerType, popup);
    // Attached on open, the popup holds the creator's reference; ours keeps it from now on.
    popup->release();
}

// Shared end of the agree, refuse and revoke answers. The changed mark is set once and stays set,
// which stops checkAndSetGdprState from turning targeted ads back on.
void GDPRPopup::setUseNonPersonalizedAds(bool nonPersonalized) {
    if (!store()->getBoolForKey("isGDPRStatusWasChanged", false))
        store()->setBoolForKey("isGDPRStatusWasChanged", true);
    // Flushed before the event and the host call, so the answer is already written when they run.
    store()->flush();
    puzzle::FireBase::getInstance()->send_gdpr_status_changed_event();
    HostInterface::setUseNonPersonalizedAds(nonPersonalized);
}
