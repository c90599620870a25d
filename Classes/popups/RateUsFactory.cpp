/*
 * Hands out coins around asking for a store rating, along separate paths. giftBeforeRateUs shows a
 * coin popup to players in one country while a daily and weekly budget, kept in the user defaults,
 * allows it. showRateUs makes a one-time offer in two steps: collecting from the claim popup pays
 * the coins and queues the deal popup, whose button leads to the store. The native functions pass
 * a request to the host and record the time when it has finished. start() has to load the budget
 * before it is used, since each save writes all four counters.
 */
#include "popups/RateUsFactory.h"

#include "app/BaseMediaPlayer.h"
#include "app/HostInterface.h"
#include "app/LogManager.h"
#include "app/SceneLayer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/RoiOrOrg.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/TextBMFont.h"
#include "level/ArcadeLevelLayer.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

constexpr int kDaySeconds = 86400;
constexpr int kWeekSeconds = 604800;

RateUsFactory* instance = nullptr;

eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}
int now() {
    return static_cast<int>(eng::Clock::now());
}

}  // namespace

RateUsFactory* RateUsFactory::getInstance() {
    if (!instance)
        instance = new RateUsFactory();
    return instance;
}

void RateUsFactory::destroyInstance() {
    if (instance)
        instance->release();
    instance = nullptr;
}

void RateUsFactory::nativeRateUsInit(bool flag) {
    if (LogManager::getInstance()->GetLogActive()) {
        switch (puzzle::SharedMembers::getInstance()->gameMode) {
            case 0:
                LogManager::LogMessage("native_rate_us", "started from puzzle mode");
                break;
            case 1:
                LogManager::LogMessage("native_rate_us", "started from arcade mode");
                break;
            case 2:
                LogManager::LogMessage("native_rate_us", "started from quest mode");
                break;
            default:
                break;
        }
    }
    // The host is asked whether or not the log is active; game modes outside 0 to 2 just go
    // unlogged.
    HostInterface::nativeRateUsInit(flag);
}

void RateUsFactory::nativeRateUsFinished() {
    puzzle::SharedMembers::getInstance()->SetLastShowRateToNow();
    if (auto* level = SceneLayer::runningAs<puzzle::ArcadeLevelLayer>())
        level->gameEndPopup(0);
}

void RateUsFactory::nativeRateUsFinishedFromClassic() {
    puzzle::SharedMembers::getInstance()->SetLastShowRateToNow();
}

// --- Gift budget -------------------------------------------------------------------------------

void RateUsFactory::start() {
    giftsInDay_ = store()->getIntegerForKey("gifts_in_day", 0);
    giftsInWeek_ = store()->getIntegerForKey("gifts_in_week", 0);
    timeOfFirstGiftInDay_ = store()->getIntegerForKey("time_of_first_gift_in_day", 0);
    timeOfFirstGiftInWeek_ = store()->getIntegerForKey("time_of_first_gift_in_week", 0);
}

void RateUsFactory::storeCounters() const {
    store()->setIntegerForKey("gifts_in_day", giftsInDay_);
    store()->setIntegerForKey("gifts_in_week", giftsInWeek_);
    store()->setIntegerForKey("time_of_first_gift_in_day", timeOfFirstGiftInDay_);
    store()->setIntegerForKey("time_of_first_gift_in_week", timeOfFirstGiftInWeek_);
    store()->flush();
}

void RateUsFactory::setGiftTime(GiftTime which) {
    (which == GIFT_TIME_DAY ? timeOfFirstGiftInDay_ : timeOfFirstGiftInWeek_) = now();
    storeCounters();
}

void RateUsFactory::setGiftAmount(GiftTime which, int count) {
    (which == GIFT_TIME_DAY ? giftsInDay_ : giftsInWeek_) = count;
    storeCounters();
}

bool RateUsFactory::giftTimerAvailable(GiftTime which) const {
    const int first = which == GIFT_TIME_DAY ? timeOfFirstGiftInDay_ : timeOfFirstGiftInWeek_;
    // A start time of 0 means no window was opened, so it never counts as over. The limit itself
    // is excluded: a day window opened at 1000 is over from 87401, not at 87400.
    return first > 0 && now() - first > (which == GIFT_TIME_DAY ? kDaySeconds : kWeekSeconds);
}

// Not a plain query: returning true also books the gift, so call it once per gift. Windows run
// from their first gift, not by calendar. Three gifts fit in a day window and nine in a week
// window: after three gifts the counts are 3 and 3 and a fourth is refused; once the day window is
// over, the next gift makes them 1 and 4.
bool RateUsFactory::canGiveGiftBeforeRateUs() {
    if (giftsInDay_ == 0 && giftsInWeek_ == 0) {
        timeOfFirstGiftInDay_ = timeOfFirstGiftInWeek_ = now();
        giftsInDay_ = giftsInWeek_ = 1;
        storeCounters();
        return true;
    }
    if (giftTimerAvailable(GIFT_TIME_WEEK)) {
        // The week is over: a new one starts with this gift.
        timeOfFirstGiftInWeek_ = now();
        // Zero, not one, because the day step below adds this gift.
        giftsInWeek_ = 0;
    } else if (giftsInWeek_ > 8) {
        return false;
    }
    if (giftTimerAvailable(GIFT_TIME_DAY)) {
        timeOfFirstGiftInDay_ = now();
        giftsInDay_ = 1;
        ++giftsInWeek_;
    } else if (giftsInDay_ > 2) {
        // Saved although no gift is given, because the week may just have been restarted above.
        storeCounters();
        return false;
    } else {
        ++giftsInDay_;
        ++giftsInWeek_;
    }
    storeCounters();
    return true;
}

// --- Gift before rating ------------------------------------------------------------------------

void RateUsFactory::giftBeforeRateUs(eng::Node* parent, ELayersType layerType,
                                     std::function<void()> callback) {
    // The country is tested first because canGiveGiftBeforeRateUs uses up budget when it returns
    // true; players elsewhere leave the counters alone.
    if (RoiOrOrg::IsRelevantCountry("IN", RoiOrOrg::getInstance()->getUserCountry()) &&
        canGiveGiftBeforeRateUs()) {
        createGiftBeforeRateUsPopup(parent, std::move(callback));
        if (giftPopup_) {
            PopUpManager::getInstance()->Push(layerType, giftPopup_);
            return;
        }
    }
    if (callback)
        callback();
}

void RateUsFactory::createGiftBeforeRateUsPopup(eng::Node* parent, std::function<void()> callback) {
    if (giftPopup_)
        return;
    giftPopup_ = BasePopUp::CreateHorizontal(parent, "rate_us_gift.json", "x_btn", std::move(callback),
                                             &giftPopup_, true, false, true);
    if (!giftPopup_)
        return;
    // Attached on open and autoreleased: held here until it has closed.
    giftHold_.reset(giftPopup_);
    giftPopup_->SetAfterPopupLKilledCallback([this] { giftHold_.reset(nullptr); });
    giftCollectButton_ = giftPopup_->getChildByName("collect_btn");
    if (giftCollectButton_)
        giftCollectButton_->addTouchEventListener(
            [this](eng::Ref* sender, Touch type) { collectGiftBeforeRateUsClicked(sender, type); });
}

void RateUsFactory::collectGiftBeforeRateUsClicked(eng::Ref* /*sender*/, Touch type) {
    // Only a finished touch counts, and the isClosing test keeps a second tap during closing from
    // paying the coins twice.
    if (type != Touch::ENDED || !giftPopup_ || giftPopup_->isClosing())
        return;
    Wallet::getInstance()->FoundCoins(giftBeforeRateUsCoins_, "GiftBeforeRateUs");
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(puzzle::SharedFiles::getInstance()->GetCloseBSound(),
                                                        false);
    giftPopup_->CloseWithPresetCallback();
}

// --- The offer ---------------------------------------------------------------------------------

void RateUsFactory::showRateUs(eng::Node* parent, ELayersType layerType, int amount) {
    if (!parent || store()->getBoolForKey("rateus_gift_given", false))
        return;
    // Written before any popup is built, so the flag marks the offer as made, not the coins as
    // collected: a player who closes the popup or quits is not offered it again.
    store()->setBoolForKey("rateus_gift_given", true);
    store()->flush();
    // Kept for goToRateUsPopup, which later queues the deal popup for the same scene type.
    layerType_ = layerType;
    // Must be set before createRateUsPopups, which writes it into the claim popup's label.
    giftAmount_ = amount;
    createRateUsPopups(parent);
    if (!claimPopup_)
        return;
    PopUpManager::getInstance()->Push(layerType, claimPopup_.get());
    // Popups still held from before are reused, and collectClicked leaves this button disabled.
    if (claimCollectButton_)
        claimCollectButton_->setTouchEnabled(true);
    if (rateButton_)
        rateButton_->setTouchEnabled(true);
}

// Each popup is built only if not already held. claimPopup_ and dealPopup_ keep them alive, as the
// popup queue has only weak references. Buttons and labels absent from a layout are skipped.
void RateUsFactory::createRateUsPopups(eng::Node* parent) {
    // Both attached on open; a close callback so that their X closes them.
    if (!claimPopup_) {
        BasePopUp* claim = BasePopUp::CreateHorizontal(
            parent, "rate_us_deal_claim.json", "x_btn", [] {}, nullptr, true, false, true);
        if (claim) {
            claimPopup_.reset(claim);
            claimCollectButton_ = claim->getChildByName("collect_btn");
            if (claimCollectButton_)
                claimCollectButton_->addTouchEventListener(
                    [this](eng::Ref* sender, Touch type) { collectClicked(sender, type); });
            if (auto* amount = dynamic_cast<eng::ui::TextBMFont*>(claim->getChildByName("gift_amount")))
                amount->setString(std::to_string(giftAmount_));
        }
    }
    if (!dealPopup_) {
        BasePopUp* deal = BasePopUp::CreateHorizontal(
            parent, "rate_us_deal.json", "x_btn", [] {}, nullptr, true, false, true);
        if (deal) {
            dealPopup_.reset(deal);
            rateButton_ = deal->getChildByName("collect_btn");
            if (rateButton_)
                rateButton_->addTouchEventListener(
                    [this](eng::Ref* sender, Touch type) { rateUsClicked(sender, type); });
            if (auto* title = dynamic_cast<eng::ui::TextBMFont*>(deal->getChildByName("rate_title2"))) {
                title->setString(GAME_NAME);
                title->setScale(0.6f);
            }
        }
    }
}

void RateUsFactory::collectClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED || !claimPopup_ || claimPopup_->isClosing())
        return;
    // Disabled before paying, so further taps on the button do not pay giftAmount_ again.
    if (claimCollectButton_)
        claimCollectButton_->setTouchEnabled(false);
    Wallet::getInstance()->FoundCoins(giftAmount_, "RateUsGift");
    goToRateUsPopup();
}

void RateUsFactory::goToRateUsPopup() {
    if (!claimPopup_)
        return;
    // The deal popup is pushed from the callback given to Close, not straight away, and is tested
    // there because releasePopups may have dropped it meanwhile.
    claimPopup_->Close(nullptr, [this] {
        if (dealPopup_)
            PopUpManager::getInstance()->Push(layerType_, dealPopup_.get());
    });
}

void RateUsFactory::rateUsClicked(eng::Ref* /*sender*/, Touch type) {
    if (type != Touch::ENDED || !dealPopup_ || dealPopup_->isClosing())
        return;
    if (rateButton_)
        rateButton_->setTouchEnabled(false);
    // Closing is started before goToStore, which gives up this class's hold on the popup.
    dealPopup_->Close(nullptr, nullptr);
    goToStore();
}

void RateUsFactory::releasePopups() {
    giftHold_.reset(nullptr);
    claimPopup_.reset(nullptr);
    dealPopup_.reset(nullptr);
    // The buttons are children of the popups let go above, so their pointers are cleared with
    // them; the null tests elsewhere rely on that.
    claimCollectButton_ = rateButton_ = giftCollectButton_ = nullptr;
}

void RateUsFactory::goToStore() {
    releasePopups();
    ZintrelClient::getInstance()->rateUsClicked();
}
