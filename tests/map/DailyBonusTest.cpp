/*
 * Drives the map's daily bonus popup with a clock the tests can move: which panel and prize a
 * streak day shows, what collecting and the video pay, when the popup opens by itself and how the
 * countdown reads. A test sets the streak first, then opens the popup and collects or closes it,
 * stepping frames so that the animations finish. setDailyBonus() is the opening that depends on
 * time and level and reports whether it happened, while openPopup() opens the popup even when the
 * bonus is locked.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Text.h"
#include "map/LevelsMapLayer.h"
#include "map/support/SteppingMapTest.h"
#include "popups/BasePopUp.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

class DailyBonusTest : public SteppingMapTest {
protected:
    // Has to be in place when the map enters. Level 5 is the lowest at which the bonus opens by
    // itself.
    void beforeEnter() override {
        members()->userGreatestLevel = 5;
        map_->dailyBonusController = 1;
    }
    static puzzle::SharedMembers* members() { return puzzle::SharedMembers::getInstance(); }
    static int64_t now() { return static_cast<int64_t>(eng::Clock::now()); }
    static void hoursLater(double hours) { eng::Clock::advance(hours * 3600.0); }
    // The streak at `day`, the last collection `hoursAgo` hours ago.
    static void streak(int day, double hoursAgo) {
        // Both calls serve as setters here, whatever their names suggest: the streak day first,
        // then the time of the last collection in seconds.
        members()->checkIfToOpenDailyBonusContinuityOfDays(day);
        members()->checkIfToOpenDailyBonusTimeFromLastCollection(static_cast<int>(now() - hoursAgo * 3600.0));
    }
    BasePopUp* openPopup() {
        map_->DailyPopupOpen(map_.get(), true);
        stepSeconds(1.f);
        return map_->getDailyPopup();
    }
    // A missing panel or label gives an empty string, so the comparison fails with a message
    // instead of the test crashing.
    std::string text(const std::string& panel, const char* name) const {
        eng::ui::Widget* node = map_->getDailyPopup()->getChildByName(panel);
        auto* label = node ? dynamic_cast<eng::ui::Text*>(node->getChildByName(name)) : nullptr;
        return label ? label->getString() : "";
    }
    void collect() {
        map_->collectButtonClicked(nullptr, Touch::ENDED);
        stepSeconds(2.f);
    }
};

TEST_F(DailyBonusTest, ThePanelsFollowTheStreakDay) {
    struct Case {
        int day;
        int panel;
        int prize;
        const char* firstDay;
        const char* lastPrize;
    };
    // The nine panels repeat: day 10 gives (10 - 1) % 9 + 1 = panel 1 again, and day 18 gives
    // panel 9. In the second round the labels start at day 10 and the last prize is 15 instead of
    // 12.
    const Case cases[] = {
        {1, 1, 6, "1", "12"}, {9, 9, 12, "1", "12"}, {10, 1, 15, "10", "15"}, {18, 9, 15, "10", "15"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "day " << c.day);
        // 25 hours is more than a day, so a prize is due, and less than 48, so the streak still
        // holds.
        streak(c.day, 25);
        ASSERT_NE(openPopup(), nullptr);
        EXPECT_EQ(map_->getDailyPanel(), c.panel);
        EXPECT_EQ(map_->getDailyPrize(), c.prize);
        EXPECT_EQ(text("prize1", "day_font"), c.firstDay);
        EXPECT_EQ(text("prize9", "prize_amount_font"), c.lastPrize);
        map_->xButtonClicked(nullptr, Touch::ENDED);
        stepSeconds(1.f);
    }
}

TEST_F(DailyBonusTest, CollectingPaysTodayAndTheNextOpeningShowsTheNextDay) {
    streak(1, 25);
    Wallet::getInstance()->SetCoinsCount(100);
    EXPECT_TRUE(map_->setDailyBonus());
    stepSeconds(1.f);
    ASSERT_TRUE(map_->getDailyPopup()->isOpen());
    collect();
    // Day 1 pays 6 on top of the 100.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 106);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("daily_bonus_for_multiple", 0), 6)
        << "the video pays today's prize again, not the balance";
    EXPECT_FALSE(map_->getDailyPopup()->isOpen());
    EXPECT_FALSE(map_->setDailyBonus()) << "not due again the same day";

    // Past one day but within the 48 hours, so the streak moves on to day 2 with its prize of 7.
    hoursLater(25);
    EXPECT_TRUE(map_->setDailyBonus());
    stepSeconds(1.f);
    EXPECT_EQ(map_->getDailyPanel(), 2) << "the popup built yesterday shows today";
    EXPECT_EQ(map_->getDailyPrize(), 7);
}

// The watch button's video collects a waiting prize and pays it once more; a second report of the
// same collection pays nothing.
TEST_F(DailyBonusTest, TheVideoPaysTodaysPrizeOnceMore) {
    streak(1, 25);
    Wallet::getInstance()->SetCoinsCount(100);
    ASSERT_NE(openPopup(), nullptr);
    map_->DailyVideoWatched();
    stepSeconds(2.f);
    // 100, plus 6 for the waiting prize, plus the same 6 for the video.
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 112);
    EXPECT_FALSE(map_->getDailyPopup()->isOpen());
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("can_watch_daily_video", true));
    map_->DailyVideoWatched();
    stepSeconds(2.f);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 112);
}

TEST_F(DailyBonusTest, AStreakLastsUntil48HoursWithoutACollection) {
    struct Case {
        double hoursAgo;
        int panel;
    };
    // After 30 hours day 4 still shows panel 4; after 49 hours the streak is broken and begins
    // again at panel 1.
    for (const Case& c : {Case{30, 4}, Case{49, 1}}) {
        SCOPED_TRACE(testing::Message() << c.hoursAgo << " h");
        streak(4, c.hoursAgo);
        ASSERT_TRUE(map_->setDailyBonus());
        stepSeconds(1.f);
        EXPECT_EQ(map_->getDailyPanel(), c.panel);
        map_->xButtonClicked(nullptr, Touch::ENDED);
        stepSeconds(1.f);
    }
}

TEST_F(DailyBonusTest, BelowLevelFiveItNeverOpensByItselfAndShowsTheLock) {
    members()->userGreatestLevel = 4;
    streak(1, 25);
    EXPECT_FALSE(map_->setDailyBonus());
    // Opening by hand works below level five too, but the popup then shows the level lock and not
    // the time lock.
    ASSERT_NE(openPopup(), nullptr);
    eng::ui::Widget* lock = map_->getDailyPopup()->getChildByName("unlock_popup");
    EXPECT_TRUE(lock->getChildByName("unlock_at_level_5")->isVisible());
    EXPECT_FALSE(lock->getChildByName("time_unlock")->isVisible());
}

TEST_F(DailyBonusTest, TheCountdownComesFromTheLastCollectionEachSecond) {
    streak(1, 25);
    ASSERT_NE(openPopup(), nullptr);
    collect();
    auto* timer = dynamic_cast<eng::ui::Text*>(map_->getDailyTimerFontLabel());
    ASSERT_NE(timer, nullptr);
    timer->setString("READY");  // whatever the label holds, the next second reads the clock
    hoursLater(1);
    map_->updateDailyTimers(1.f);
    // 24 hours, less the hour just added and the 2 seconds that collect() stepped.
    EXPECT_EQ(timer->getString(), "22:59:58");
}

}  // namespace
