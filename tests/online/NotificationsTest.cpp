/*
 * Checks the notices that Notifications asks the host to schedule or cancel. Host calls are turned
 * into short texts, so a whole sequence, order included, can be compared with a list. Most tests
 * set the switch, level or clock, run one setter and take the recorded calls, which clears the
 * record; the last one installs the desktop host and looks at what stays pending there. Notice ids
 * are the kind times 100 plus an index, and cancelling names a kind and a count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/SharedMethods.h"
#include "board/LevelDataFixture.h"
#include "board/SharedMembers.h"
#include "engine/base/Clock.h"
#include "host/substitute/SubstituteHost.h"
#include "online/Notifications.h"

namespace {

const char* const kHostNotifications = "plinvaro/zirir/outsource/notifications/Notifications";

// One host call of the notifications class, as text: "clear 0 4" or "notice 200 1 0 0 <title> | <text>".
std::string describe(const host::HostCall& call) {
    // The four numbers are the id, then the delay as days, hours and minutes: "notice 400 1 2 5"
    // is notice 400 in 1 day, 2 hours and 5 minutes. An argument that is absent or of another type
    // throws and fails the test.
    auto number = [&](size_t i) { return std::to_string(std::get<int32_t>(call.arguments.at(i))); };
    // Every other method is read as a notice with six arguments, so a new host method on this
    // class needs its own branch.
    if (call.method == "ClearNotifications")
        return "clear " + number(0) + " " + number(1);
    return "notice " + number(0) + " " + number(1) + " " + number(2) + " " + number(3) + " " +
           std::get<std::string>(call.arguments.at(4)) + " | " + std::get<std::string>(call.arguments.at(5));
}

class NotificationsTest : public LevelDataFixture {
protected:
    static Notifications* notifications() { return Notifications::getInstance(); }

    // The calls of the notifications class so far, in order, forgetting them.
    std::vector<std::string> takeCalls() {
        // Keeps the calls in order and skips other host classes, but the clearing afterwards
        // forgets those as well.
        std::vector<std::string> out;
        for (const host::HostCall& call : host().calls()) {
            if (call.className == kHostNotifications)
                out.push_back(describe(call));
        }
        host().clearCalls();
        return out;
    }
};

TEST_F(NotificationsTest, EachSetCancelsItsKindsInOrderAndObeysTheSwitch) {
    const std::string before = "Plin Varo | Your bonus is waiting after level 5";
    const std::string first = "Plin Varo | Your Daily bonus is waiting for you, Claim it now!";
    const std::string daily = "Plin Varo | Come claim your daily bonus!";
    const std::string lives = "Plin Varo | Your lives are full! Come and play now!";
    // A row lists the exact calls, cancels first. "clear 2 8" covers ids 200 to 207, the eight
    // that the daily set creates. With the switch off the setters make no call, not even a cancel,
    // while ClearLifeNotification still cancels.
    const struct {
        const char* what;
        void (*run)();
        bool on;
        std::vector<std::string> calls;
    } cases[] = {
        {"before the first bonus",
         [] { notifications()->SetNotificationsBeforeFirstDailyBonus(); },
         true,
         {"clear 0 4", "clear 1 4", "clear 2 8", "notice 0 1 0 0 " + before, "notice 1 2 0 0 " + before,
          "notice 2 7 0 0 " + before, "notice 3 14 0 0 " + before}},
        {"for the first bonus",
         [] { notifications()->SetNotificationsForFirstDailyBonus(); },
         true,
         {"clear 0 4", "clear 2 8", "notice 100 1 0 0 " + first, "notice 101 2 0 0 " + first,
          "notice 102 7 0 0 " + first, "notice 103 14 0 0 " + first}},
        {"daily bonus collected",
         [] { notifications()->SetDailyNotifications(); },
         true,
         {"clear 0 4", "clear 1 4", "notice 200 1 0 0 " + daily, "notice 201 2 0 0 " + daily,
          "notice 202 7 0 0 " + daily, "notice 203 14 0 0 " + daily, "notice 204 30 0 0 " + daily,
          "notice 205 60 0 0 " + daily, "notice 206 90 0 0 " + daily, "notice 207 120 0 0 " + daily}},
        {"hearts",
         [] { notifications()->SetLifeNotification(90); },
         true,
         {"clear 3 1", "notice 300 0 0 90 " + lives}},
        {"before the first bonus, off",
         [] { notifications()->SetNotificationsBeforeFirstDailyBonus(); },
         false,
         {}},
        {"daily, off", [] { notifications()->SetDailyNotifications(); }, false, {}},
        {"hearts, off", [] { notifications()->SetLifeNotification(90); }, false, {}},
        {"hearts cleared, off", [] { notifications()->ClearLifeNotification(); }, false, {"clear 3 1"}},
    };
    for (const auto& c : cases) {
        notifications()->SetNotificationsStatus(c.on);
        // Clears after the switch is set, so that the row sees nothing but its own calls.
        host().clearCalls();
        c.run();
        EXPECT_EQ(takeCalls(), c.calls) << c.what;
    }
}

TEST_F(NotificationsTest, SwitchingOffIsStoredAndCancelsNothing) {
    EXPECT_TRUE(notifications()->GetNotificationsStatus());
    host().clearCalls();
    notifications()->SetNotificationsStatus(false);
    EXPECT_TRUE(takeCalls().empty());
    // The restart makes the second check read the stored setting instead of the value in memory.
    restart();
    EXPECT_FALSE(notifications()->GetNotificationsStatus());
}

TEST_F(NotificationsTest, WeeklyEventNoticesSplitTheTimeLeftAndIgnoreTheSwitch) {
    puzzle::SharedMembers::getInstance()->SetUserCurrentLevel(10);
    const std::vector<int64_t> dates = SharedMethods::getDateOfNotificationForRevovoRazuv();
    // The checks below read the calls for the first two dates, so there have to be at least two.
    ASSERT_GE(dates.size(), 2u);
    // 1 day, 2 hours and 5 minutes (and 30 seconds, truncated) before the first date.
    eng::Clock::set((dates[0] - (86400 + 2 * 3600 + 5 * 60 + 30)) * 1000);
    // The dates depend on the clock, so this makes sure that moving it has not changed them.
    ASSERT_EQ(SharedMethods::getDateOfNotificationForRevovoRazuv(), dates);
    notifications()->SetNotificationsStatus(false);
    host().clearCalls();

    notifications()->SetChallengeNotifications(CHALLENGE_REVOVO_RAZUV);
    const std::vector<std::string> calls = takeCalls();
    // One cancel and then one notice for each date, with the switch off.
    ASSERT_EQ(calls.size(), dates.size() + 1);
    const std::string text =
        "Plin Varo | Hurry up! The Revovo Razuv ends in 24 hours, Awesome rewards are waiting "
        "for you!";
    EXPECT_EQ(calls[0], "clear 4 " + std::to_string(dates.size()));
    EXPECT_EQ(calls[1], "notice 400 1 2 5 " + text);
    EXPECT_EQ(calls[2].substr(0, 11), "notice 401 ");
}

TEST_F(NotificationsTest, WithoutDatesTheKindIsOnlyCancelled) {
    puzzle::SharedMembers::getInstance()->SetUserCurrentLevel(10);
    const std::vector<int64_t> dates = SharedMethods::getDateOfNotificationsForZavaviRira();
    ASSERT_FALSE(dates.empty());
    host().clearCalls();
    notifications()->SetChallengeNotifications(CHALLENGE_ZAVAVI_RIRA);
    EXPECT_EQ(takeCalls().at(0), "clear 7 " + std::to_string(dates.size()));

    // Below level 5 the event dates are empty: the kind is cancelled with a count of 0.
    puzzle::SharedMembers::getInstance()->SetUserCurrentLevel(3);
    notifications()->SetChallengeNotifications(CHALLENGE_ZAVAVI_RIRA);
    // The whole list is compared, so no notice may follow the cancel.
    EXPECT_EQ(takeCalls(), std::vector<std::string>{"clear 7 0"});
}

TEST_F(NotificationsTest, WelcomeBackTextsPassByteForByte) {
    notifications()->SetWelcomeBackNotifications();
    const std::vector<std::string> calls = takeCalls();
    // One cancel and four notices, ids 500 to 503.
    ASSERT_EQ(calls.size(), 5u);
    EXPECT_EQ(calls[0], "clear 5 4");
    // A hex escape takes in every hex digit that follows it, so the character after one has to be
    // something else. Here "t", "r", a space or the closing quote ends each escape; a text going
    // on with a letter from a to f would need the literal split.
    EXPECT_EQ(calls[1],
              "notice 500 3 0 0 Rezedos won\xE2\x80\x99t pop themselves\xE2\x80\xA6 | We have a free gift to "
              "get you going \xF0\x9F\x8E\x81");
    EXPECT_EQ(calls[4],
              "notice 503 21 0 0 You\xE2\x80\x99re missing out on FREE COINS |  Last chance! "
              "\xF0\x9F\x91\x89 Tap to collect \xF0\x9F\x91\x88");
}

TEST_F(NotificationsTest, TheDesktopHostKeepsWhatIsPending) {
    host::SubstituteHost& desktop = installHost(true);
    notifications()->SetNotificationsBeforeFirstDailyBonus();
    notifications()->SetLifeNotification(30);
    // Five are pending after this: ids 0 to 3 and a single 300, with 45 minutes in place of 30.
    notifications()->SetLifeNotification(45);  // the same id replaces
    auto pending = desktop.pendingNotices();
    ASSERT_EQ(pending.size(), 5u);
    EXPECT_EQ(pending.at(3).days, 14);
    EXPECT_EQ(pending.at(300).minutes, 45);
    EXPECT_EQ(pending.at(300).title, "Plin Varo");

    notifications()->SetDailyNotifications();  // cancels 0..3 and 100..103
    // The earlier result was a copy, so it is fetched again to see the change.
    pending = desktop.pendingNotices();
    EXPECT_EQ(pending.count(0), 0u);
    EXPECT_EQ(pending.count(200), 1u);
    EXPECT_EQ(pending.count(207), 1u);
    // The daily set does not cancel the hearts kind, so 300 is still there until everything is
    // cleared.
    EXPECT_EQ(pending.count(300), 1u);
    notifications()->ClearAllNotifications();
    EXPECT_TRUE(desktop.pendingNotices().empty());
}

}  // namespace
