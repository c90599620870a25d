#pragma once

#include <functional>

#include "popups/BasePopUp.h"

// The popup that refills the weekly events' hearts ("fill_lives_exit"). One of three panels shows:
//  - "Panel_3" at full hearts (its button only closes the popup);
//  - "Panel_1" below full hearts when a rewarded video is ready, the player is a CPI-type user and
//    fewer than kVideoHeartsPerLevel hearts were bought with videos on this Revovo Razuv level:
//    five hearts for kHeartsPriceCoins coins, or one heart for a video;
//  - "Panel_2" otherwise: the coins offer only.
// While it is open the hearts countdown ("price_0", or "FULL") ticks every second.
//
// Ownership: autoreleased by Create; the event maps retain theirs, the level scene's parent owns
// its own. Game thread only.
class OutOfEnergyPopup : public BasePopUp {
public:
    // The wallet's product of the hearts refill, and its price.
    static constexpr int kHeartsProduct = 26;
    static constexpr int kHeartsPriceCoins = 25;
    // Hearts a video may buy on one Revovo Razuv level.
    static constexpr int kVideoHeartsPerLevel = 2;
    // The rewarded video's zone and kind.
    static constexpr const char* kVideoZone = "out_of_hearts";
    static constexpr int kVideoType = 20;
    // The first-time mark set once the player asked for a hearts video.
    static constexpr int kVideoFirstTimeEvent = 12;

    // Builds the popup on `parent` (at the origin); null when the layout cannot be loaded.
    // `onClose` runs when the popup closes; `owner`, when given, is cleared when it goes away.
    static OutOfEnergyPopup* Create(eng::Node* parent, const std::function<void()>& onClose,
                                    BasePopUp** owner = nullptr);

    // Chooses the panel, starts the countdown, then opens as every popup does.
    void Open(OpenSelector selector = nullptr) override;
    // Stops the countdown, then closes as every popup does.
    void Close(Callback closeCallback, Callback closeEndCallback) override;

    // The countdown label: the shared hearts timer (which also refills due hearts), "FULL" at 5.
    void updateEnergyTimer(float dt);
    // Buys five hearts for coins (touch end, while the popup runs no action).
    void BuyEnergyButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Plays the hearts video (touch end): an error popup without network; the consent question
    // first when the consent service asks for it.
    void ShowVideoClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The video's completion: a watched video closes the popup and pays one heart (never past 5).
    void VideoAdCompleted(eng::Ref* sender);

    // Forgets the hearts bought with videos on a Revovo Razuv level (memory only, for the run; a
    // new level starts the count again).
    static void resetVideoHearts() { videoHearts_ = 0, videoHeartsLevel_ = -1; }

protected:
    OutOfEnergyPopup() = default;

private:
    void playVideo();
    void bindVideoButton();

    eng::Node* parent_ = nullptr;
    eng::ui::Widget* videoButton_ = nullptr;  // a child of the layout

    static int videoHearts_;
    static int videoHeartsLevel_;
};
