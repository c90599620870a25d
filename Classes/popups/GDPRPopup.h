#pragma once

#include <atomic>
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "popups/ELayersType.h"

class BasePopUp;

// The privacy-consent service: where the player stands with the consent rules (the European
// economic area, Brazil, Canada, California), the first-start consent popup (versions 2 and 3),
// the targeted-ads question asked again before rewarded videos, the refusal popup, and the host's
// non-personalised-ads switch.
//
// Settings keys: "userFromCountry", "userFromState" (strings, default "error"),
// "isUserLocatedInGdprZone" (int, -1), "isTargetedAds", "isGDPRStatusWasChanged",
// "if_watched_gdpr", "if_watched_gdpr_new" (bools, false), "timesGDPRWatched" (int, 0).
//
// Threading: the two class-wide values are written by the host's user-in-EEA callback on a host
// thread and read on the game thread, so they are atomic and need no lock. Everything else is
// game thread only.
//
// Ownership: a process-wide singleton created on first use and never destroyed; it is a layer
// only by kind and is never added to a scene. It keeps the popups it built alive (the first-start
// popup for the run; the inner and refusal popups until they close).
class GDPRPopup : public eng::Layer {
public:
    using Callback = std::function<void()>;

    // The zone state before anybody has decided it.
    static constexpr int kZoneUnknown = -2;
    // Tags of the first-start popups and of the inner question (the back key skips them).
    static constexpr int kConsentPopupTag = 100207;
    static constexpr int kInnerPopupTag = 1212333;

    // Zone state: -2 not yet known, 1 the player is in a consent zone, 0 not.
    static std::atomic<int> userLocatedInGdprZone;
    // The host reported that the player is in the European economic area.
    static std::atomic<bool> isUserFromEurope;

    static GDPRPopup* getInstance();

    // The host's user-in-EEA report (any thread): sets the EEA flag and, only while the zone
    // state is still unknown, the zone state (1 in the EEA, else 0).
    static void setUserInEea(bool inEea);

    // Back to the state of a fresh start: zone unknown, not from Europe, no flags, no popups
    // (tests).
    static void resetForTests();

    // --- Where the player is -------------------------------------------------------------------
    // The location service's country code: Canada and Brazil set their flags (Brazil is a consent
    // zone at once); any other code makes the zone state 0. "" does nothing.
    void checkAndSetGdprCountry(const std::string& country);
    // California (country "US", state "CA") sets its flag and the stored zone decision, and
    // allows personalised ads while the player never changed the consent. "" does nothing.
    void checkAndSetGdprState(const std::string& country, const std::string& state);
    std::string getCountry() const;
    std::string getState() const;
    void setCountry(const std::string& country);
    void setState(const std::string& state);
    // Whether the player counts as inside a consent zone (true until the host has answered).
    bool getIsUserLocatedInGdprZone();

    // Shows the first-start consent popup at the end of loading wherever the player is. Nothing
    // sets it yet: it stays false.
    bool forceGdprPopup = false;

    bool isUserFromCanada = false;
    bool isUserFromCalifornia = false;
    bool isUserFromBrazil = false;

    // --- First-start popup ----------------------------------------------------------------------
    // Built once and shown at once over the loading screen; `after` runs when it has closed.
    void createGDPRPopup(eng::Node* parent, Callback after);
    void createTargetedGDPRPopup(eng::Node* parent, Callback after);
    void OKClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void proceedButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The maker's terms-and-conditions and privacy-policy pages in the browser.
    void termsClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void privacyClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    BasePopUp* getConsentPopup() const { return consentPopup_.get(); }

    // --- The question before videos --------------------------------------------------------------
    // False once personalised ads are allowed; otherwise asked on every (remote value + 1)-th
    // completed video of the run.
    bool shouldShowInnerTargetedGDPRPopup();
    // Shows the targeted-ads question at once over `layerType`'s screen. `mayRevoke`: the player
    // allows personalised ads and may take it back (keep / revoke); otherwise asked (agree / no
    // thanks). `afterClose` runs when it has closed; `onAgree` when the answer lets the video go
    // ahead.
    void createInnerTargetedGDPRPopup(eng::Node* parent, bool mayRevoke, ELayersType layerType,
                                      Callback afterClose, Callback onAgree);
    void laterButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void revokeButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void agreeButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Explains that videos need personalised ads; unlocks the popup queue when it closes.
    void createRefusingToShowAdsPopup(eng::Node* parent, ELayersType layerType);
    BasePopUp* getInnerPopup() const { return innerPopup_.get(); }
    BasePopUp* getRefusalPopup() const { return refusalPopup_.get(); }

    // Tells the host whether to ask for non-personalised ads, marks the consent as changed and
    // reports the change to analytics.
    void setUseNonPersonalizedAds(bool nonPersonalized);

private:
    GDPRPopup() = default;

    // The consent popup's buttons; `handler` on touch end, press animation off.
    void wire(BasePopUp* popup, const char* name,
              void (GDPRPopup::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType));
    // Keeps a newly built first-start popup: tag, after callback, child of `parent`. False for
    // none.
    bool adoptConsentPopup(BasePopUp* popup, eng::Node* parent, Callback after);
    // Closes the first-start popup as its opening asked: at once when it opened at start.
    void closeConsentPopup();
    // Closes the inner popup and forgets it.
    void closeInnerPopup();

    eng::RefPtr<BasePopUp> consentPopup_;
    eng::RefPtr<BasePopUp> innerPopup_;
    eng::RefPtr<BasePopUp> refusalPopup_;
    bool openedAtStart_ = false;
    Callback innerCallback_;
    eng::Node* innerParent_ = nullptr;  // not retained
    ELayersType innerLayerType_ = ECurrentLayer;
    bool innerMayRevoke_ = false;
};
