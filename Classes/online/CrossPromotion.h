#pragma once

#include "engine/base/Ref.h"
#include "online/SPromotionalAd.h"

// The cross-promotion service: the host's carousel and offers of other games.
//
// This body makes the host calls the start-up and the loading screen use; the offers' pictures,
// the promotion scene and the event poll are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class CrossPromotion : public eng::Ref {
public:
    static CrossPromotion* getInstance();

    // From current level 11 on, asks the host to show the carousel; below that nothing.
    void startCpCarousel();
    // Seconds without a touch before the level scene offers the carousel; no remote value is read
    // yet, so a minute.
    int getCpCarouseleInActive() const { return 60; }
    // The host holds an offer for `unit`.
    bool hasAdForUnit(const char* unit);
    // False for a null or empty unit or a false `show`; otherwise starts the carousel as
    // startCpCarousel and returns true. `ad` is not changed.
    bool adForUnit(const char* unit, bool show, SPromotionalAd& ad);
    // Asks the host for the offer to show when the game resumes and fills `ad`'s name and link;
    // the unit becomes "paused". True when the offer has a picture (this body loads none).
    bool gameResumed(bool flag, SPromotionalAd& ad);
    // The host's promotional ads on or off.
    void setPromotionalAdsEnabled(bool enabled);
    // The host opens the offer's game.
    void openLink(const SPromotionalAd& ad);
    // The host shows the offer of a button; its answer (false without the method).
    bool showButtonAd(const SPromotionalAd& ad);
    // An offer shown by the game was closed.
    void adDissmissed();

private:
    CrossPromotion() = default;
};
