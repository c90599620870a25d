#include "online/Notifications.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

constexpr const char* kHostClass = "plinvaro/zirir/outsource/notifications/Notifications";

class NotificationsTest : public EngineTest {
protected:
    // "id days hours minutes" of every notice scheduled so far.
    std::vector<std::string> scheduled() {
        std::vector<std::string> out;
        for (const host::HostCall& call : host().callsTo(kHostClass, "ScheduleNotification")) {
            std::string line;
            for (size_t i = 0; i < 4; ++i)
                line += (i ? " " : "") + std::to_string(std::get<int32_t>(call.arguments[i]));
            out.push_back(line);
        }
        return out;
    }
    // "kind count" of every cancel so far.
    std::vector<std::string> cleared() {
        std::vector<std::string> out;
        for (const host::HostCall& call : host().callsTo(kHostClass, "ClearNotifications"))
            out.push_back(std::to_string(std::get<int32_t>(call.arguments[0])) + " " +
                          std::to_string(std::get<int32_t>(call.arguments[1])));
        return out;
    }
};

TEST_F(NotificationsTest, ACollectionReplacesTheFirstDaysRemindersWithTheDailySet) {
    Notifications::getInstance()->SetDailyNotifications();
    EXPECT_EQ(cleared(), (std::vector<std::string>{"0 4", "1 4"}));
    EXPECT_EQ(scheduled(),
              (std::vector<std::string>{"200 1 0 0", "201 2 0 0", "202 7 0 0", "203 14 0 0", "204 30 0 0",
                                        "205 60 0 0", "206 90 0 0", "207 120 0 0"}));
}

TEST_F(NotificationsTest, TheLivesNoticeHasOneIdAndFollowsTheSwitch) {
    Notifications* notices = Notifications::getInstance();
    notices->SetLifeNotification(90);
    EXPECT_EQ(scheduled(), (std::vector<std::string>{"300 0 0 90"}));
    notices->SetNotificationsStatus(false);
    notices->SetLifeNotification(60);
    EXPECT_EQ(scheduled().size(), 1u) << "nothing at all with the switch off";
    EXPECT_EQ(cleared(), (std::vector<std::string>{"3 1"}));
    notices->SetNotificationsStatus(true);
}

}  // namespace
