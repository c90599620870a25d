#pragma once

#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "online/SPromotionalAd.h"

// The cross-promotion service: the game's side of the host's promotion bridge (the carousel, the
// offers of other games, their pictures, the promotion events). Every host method the bridge may
// lack answers its default here (0, false, or no call).
//
// Ownership: a process-wide singleton created on first use, never destroyed. Threading: game
// thread only; the host's event export reaches it through the host-callback executor.
class CrossPromotion : public eng::Ref {
public:
    // The carousel shows from this puzzle level on.
    static constexpr int kCarouselFirstLevel = 11;

    static CrossPromotion* getInstance();

    // From the current puzzle level kCarouselFirstLevel on, asks the host to show the carousel.
    void startCpCarousel();
    // Seconds without a touch before the level scene offers the carousel.
    int getCpCarouseleInActive();
    int getNumberOfPromotionalAds();
    // The host opens the offer's game.
    void openLink(const SPromotionalAd& ad);
    // The host shows the offer of a button; its answer.
    bool showButtonAd(const SPromotionalAd& ad);
    // The host holds an offer for `unit`.
    bool hasAdForUnit(const char* unit);
    // False for a null or empty unit or a false `show`; otherwise starts the carousel as
    // startCpCarousel and returns true. When the service holds an offer with a picture (the last
    // one gameResumed gave), `ad` becomes that offer shown at `unit`; otherwise it is not changed.
    bool adForUnit(const char* unit, bool show, SPromotionalAd& ad);
    void setPromotionalAdsEnabled(bool enabled);
    bool getPromotionalAdsEnabled();
    void adShown(const SPromotionalAd& ad);
    // An offer shown by the game was closed.
    void adDissmissed();
    void adClicked(const SPromotionalAd& ad);
    // The offer to show when the game resumes: its name and link, and its picture (the host's
    // encoded bytes, PNG or JPEG, in the engine's texture cache under the offer's "ad" key). The
    // unit becomes "paused". True only when the offer has a picture that decoded; the service then
    // holds that offer for adForUnit until the next promotion event.
    bool gameResumed(bool flag, SPromotionalAd& ad);
    void extraDelay();
    // The host's newer-version notice; false when it has none.
    bool getVersionUpdateData(SVersionUpdateData& data);

    // Runs `callback` once the host reports a promotion event (polled each frame from now on).
    void SendCpEvent(std::function<void()> callback);
    void CheckCpFinished(float dt);
    // Forgets the stored callback; a reported event then runs nothing.
    void ResetCpEventCallback();
    // The host's promotion event, on the game thread (the export queues it).
    static void OnCpEvent(bool clicked, const std::string& link);

    bool getLastEventClicked() const { return lastEventClicked_; }
    const std::string& getLastEventLink() const { return lastEventLink_; }
    // Forgets the event values and the held offer (tests).
    void reset();

private:
    CrossPromotion() = default;

    // Empties the held offer.
    void dropHeldAd();

    SPromotionalAd heldAd_;
    eng::RefPtr<eng::Sprite> heldPicture_;  // keeps heldAd_.picture alive
    bool lastEventClicked_ = false;
    std::string lastEventLink_;
};
