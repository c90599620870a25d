#include "online/Notifications.h"

#include <cstdint>
#include <vector>

#include "app/SharedMethods.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"

namespace {

constexpr const char* kHostClass = "plinvaro/zirir/outsource/notifications/Notifications";

}  // namespace

Notifications* Notifications::getInstance() {
    static Notifications* instance = new Notifications();
    return instance;
}

void Notifications::clear(NotificationType kind, int count) {
    host::JniCall::callStaticVoidMethod(kHostClass, "ClearNotifications", "(II)V", static_cast<int>(kind),
                                        count);
}

void Notifications::schedule(int id, int days, int hours, int minutes, const std::string& text) {
    host::JniCall::callStaticVoidMethod(kHostClass, "ScheduleNotification",
                                        "(IIIILjava/lang/String;Ljava/lang/String;)V", id, days, hours,
                                        minutes, std::string(GAME_NAME), text);
}

void Notifications::scheduleDays(NotificationType kind, std::initializer_list<int> days,
                                 const std::string& text) {
    int id = kind * 100;
    for (int day : days) schedule(id++, day, 0, 0, text);
}

void Notifications::SetNotificationsBeforeFirstDailyBonus() {
    clear(NOTIFICATION_BEFORE_FIRST_DAILY, 4);
    clear(NOTIFICATION_FIRST_DAILY, 4);
    clear(NOTIFICATION_DAILY, 8);
    if (GetNotificationsStatus())
        scheduleDays(NOTIFICATION_BEFORE_FIRST_DAILY, {1, 2, 7, 14}, "Your bonus is waiting after level 5");
}

void Notifications::SetNotificationsForFirstDailyBonus() {
    clear(NOTIFICATION_BEFORE_FIRST_DAILY, 4);
    clear(NOTIFICATION_DAILY, 8);
    if (GetNotificationsStatus())
        scheduleDays(NOTIFICATION_FIRST_DAILY, {1, 2, 7, 14},
                     "Your Daily bonus is waiting for you, Claim it now!");
}

void Notifications::SetDailyNotifications() {
    clear(NOTIFICATION_BEFORE_FIRST_DAILY, 4);
    clear(NOTIFICATION_FIRST_DAILY, 4);
    if (GetNotificationsStatus())
        scheduleDays(NOTIFICATION_DAILY, {1, 2, 7, 14, 30, 60, 90, 120}, "Come claim your daily bonus!");
}

void Notifications::SetLifeNotification(int minutes) {
    if (!GetNotificationsStatus())
        return;
    clear(NOTIFICATION_LIFE, 1);
    schedule(NOTIFICATION_LIFE * 100, 0, 0, minutes, "Your lives are full! Come and play now!");
}

void Notifications::ClearLifeNotification() {
    ENG_LOGI("online", "Quelm ClearLifeNotification start");
    clear(NOTIFICATION_LIFE, 1);
}

void Notifications::SetChallengeNotifications(int event) {
    const bool revovoRazuv = event == 0;
    const NotificationType kind = revovoRazuv ? NOTIFICATION_REVOVO_RAZUV : NOTIFICATION_ZAVAVI_RIRA;
    const char* text =
        revovoRazuv ? "Hurry up! The Revovo Razuv ends in 24 hours, Awesome rewards are waiting for you!"
                    : "The Zavavi Rira is ready to roll! Join the fun & get awesome gifts!";
    const std::vector<int64_t> dates = revovoRazuv ? SharedMethods::getDateOfNotificationForRevovoRazuv()
                                                   : SharedMethods::getDateOfNotificationsForZavaviRira();
    clear(kind, static_cast<int>(dates.size()));
    const int32_t now = static_cast<int32_t>(eng::Clock::now());
    int id = kind * 100;
    for (int64_t date : dates) {
        const int32_t delta = static_cast<int32_t>(date) - now;
        const int hours = (delta % 86400) / 3600;
        schedule(id++, delta / 86400, hours, (delta % 86400) / 60 - 60 * hours, text);
    }
}

bool Notifications::GetNotificationsStatus() const {
    return eng::UserDefault::getInstance()->getBoolForKey("notif_status", true);
}

void Notifications::SetNotificationsStatus(bool on) {
    eng::UserDefault::getInstance()->setBoolForKey("notif_status", on);
    eng::UserDefault::getInstance()->flush();
}
