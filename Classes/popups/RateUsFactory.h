#pragma once

#include <functional>

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "popups/ELayersType.h"

class BasePopUp;

// The rate-us flow: hands a rating request to the host, whose own dialog asks the player, and
// continues the level's end when the host reports the dialog finished. Also a popup offer with a
// coin gift ("rate_us_deal_claim", then "rate_us_deal") and a small coin gift before rating
// ("rate_us_gift") with a daily and weekly budget; no scene starts those.
//
// Settings keys: "gifts_in_day", "gifts_in_week", "time_of_first_gift_in_day",
// "time_of_first_gift_in_week" (ints, seconds since the epoch for the times, default 0),
// "rateus_gift_given" (bool, false).
//
// Ownership: a process-wide engine object created on first use; it keeps the offer's popups
// alive while they are in use. Threading: game thread only (the host's callback only queues).
class RateUsFactory : public eng::Ref {
public:
    // The game's title on the rating offer.
    static constexpr const char* GAME_NAME = "Plin Varo";
    // Which gift budget: a day or a week.
    enum GiftTime { GIFT_TIME_DAY = 1, GIFT_TIME_WEEK = 2 };

    static RateUsFactory* getInstance();
    // Drops the instance and its popups (tests).
    static void destroyInstance();

    // Asks the host for its rating dialog (logged with the game mode when logging is on).
    void nativeRateUsInit(bool flag);
    // The end of the rating dialog: the time of the last rating request is now, and a running
    // level scene goes on to its end popup.
    void nativeRateUsFinished();
    void nativeRateUsFinishedFromClassic();

    // --- Gift budget ---------------------------------------------------------------------------
    void start();
    int getGiftsInDay() const { return giftsInDay_; }
    int getGiftsInWeek() const { return giftsInWeek_; }
    void setGiftTime(GiftTime which);
    void setGiftAmount(GiftTime which, int count);
    // More than a day (a week) has passed since that period's first gift.
    bool giftTimerAvailable(GiftTime which) const;
    // Counts a gift when the budget allows one: 3 a day, 9 a week.
    bool canGiveGiftBeforeRateUs();

    // --- Gift before rating --------------------------------------------------------------------
    // Players in the listed countries get 5 coins before the rating, within the budget; otherwise
    // (and after the gift) `callback` runs.
    void giftBeforeRateUs(eng::Node* parent, ELayersType layerType, std::function<void()> callback);
    void createGiftBeforeRateUsPopup(eng::Node* parent, std::function<void()> callback);
    void collectGiftBeforeRateUsClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- The offer -----------------------------------------------------------------------------
    // Once per player: the claim popup with `amount` coins, then the rating offer.
    void showRateUs(eng::Node* parent, ELayersType layerType, int amount);
    void createRateUsPopups(eng::Node* parent);
    void collectClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void rateUsClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void goToRateUsPopup();
    void goToStore();

    BasePopUp* getGiftPopup() const { return giftPopup_; }
    BasePopUp* getClaimPopup() const { return claimPopup_.get(); }
    BasePopUp* getDealPopup() const { return dealPopup_.get(); }

private:
    RateUsFactory() = default;

    void releasePopups();
    void storeCounters() const;

    BasePopUp* giftPopup_ = nullptr;  // the owner field: cleared when the popup is destroyed
    eng::RefPtr<BasePopUp> giftHold_;
    ELayersType layerType_ = ECurrentLayer;
    eng::RefPtr<BasePopUp> claimPopup_;
    eng::RefPtr<BasePopUp> dealPopup_;
    eng::ui::Widget* giftCollectButton_ = nullptr;
    eng::ui::Widget* claimCollectButton_ = nullptr;
    eng::ui::Widget* rateButton_ = nullptr;
    int giftAmount_ = 30;
    int giftBeforeRateUsCoins_ = 5;
    int giftsInDay_ = 0;
    int giftsInWeek_ = 0;
    int timeOfFirstGiftInDay_ = 0;
    int timeOfFirstGiftInWeek_ = 0;
};
