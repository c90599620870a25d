/*
 * Turns the game's reminder sets into host calls that cancel a range of ids and then schedule
 * notices. A set operation calls Clear for the kinds it supersedes, then uses a
 * NotificationScheduler local to the call, which numbers the new notices from the base of their
 * kind. The daily-bonus and life setters read the stored switch first and leave everything
 * untouched when it is off, while the challenge and welcome-back sets do not consult it.
 */
#include "online/Notifications.h"

#include <cstdint>
#include <vector>

#include "app/SharedMethods.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"

namespace {
const char* const kHostNotifications = "plinvaro/zirir/outsource/notifications/Notifications";
constexpr int64_t kSecondsPerDay = 86400;
}  // namespace

void Notifications::NotificationScheduler::ScheduleNotification(int days, int hours, int minutes,
                                                                const std::string& title,
                                                                const std::string& text) {
    // The four ints of the signature are the id, days, hours and minutes, in that order, then come
    // the title and the text. JNI finds a method by its name and signature, so the arguments, the
    // signature and the host method must change together.
    host::JniCall::callStaticVoidMethod(kHostNotifications, "ScheduleNotification",
                                        "(IIIILjava/lang/String;Ljava/lang/String;)V", nextId_, days, hours,
                                        minutes, title, text);
    ++nextId_;
}

Notifications* Notifications::getInstance() {
    static Notifications* instance = new Notifications();
    return instance;
}

bool Notifications::GetNotificationsStatus() const {
    return eng::UserDefault::getInstance()->getBoolForKey("notif_status", true);
}

void Notifications::SetNotificationsStatus(bool on) {
    eng::UserDefault::getInstance()->setBoolForKey("notif_status", on);
    eng::UserDefault::getInstance()->flush();
}

void Notifications::Clear(NotificationType kind, int count) {
    host::JniCall::callStaticVoidMethod(kHostNotifications, "ClearNotifications", "(II)V",
                                        static_cast<int>(kind), count);
}

void Notifications::ScheduleDays(NotificationType kind, std::initializer_list<int> days,
                                 const std::string& text) {
    // A fresh scheduler starts at the base id, so the position in `days` picks the id, not the day
    // itself: {1, 2, 7, 14} for kind 1 gives the ids 100 to 103.
    NotificationScheduler scheduler(kind);
    for (int day : days) scheduler.ScheduleNotification(day, 0, 0, GAME_NAME, text);
}

void Notifications::SetNotificationsBeforeFirstDailyBonus() {
    if (!GetNotificationsStatus())
        return;
    // The counts match the lengths of the lists scheduled for these kinds: 4, 4 and 8. A list that
    // grows needs a higher count wherever its kind is cleared, or its last notices would stay
    // pending.
    Clear(NOTIFICATION_BEFORE_FIRST_DAILY_BONUS, 4);
    Clear(NOTIFICATION_FOR_FIRST_DAILY_BONUS, 4);
    Clear(NOTIFICATION_DAILY_BONUS, 8);
    ScheduleDays(NOTIFICATION_BEFORE_FIRST_DAILY_BONUS, {1, 2, 7, 14}, "Your bonus is waiting after level 5");
}

void Notifications::SetNotificationsForFirstDailyBonus() {
    if (!GetNotificationsStatus())
        return;
    // The ids 100 to 103 of this set itself are not cleared; the list below schedules exactly
    // those four again.
    Clear(NOTIFICATION_BEFORE_FIRST_DAILY_BONUS, 4);
    Clear(NOTIFICATION_DAILY_BONUS, 8);
    ScheduleDays(NOTIFICATION_FOR_FIRST_DAILY_BONUS, {1, 2, 7, 14},
                 "Your Daily bonus is waiting for you, Claim it now!");
}

void Notifications::SetDailyNotifications() {
    if (!GetNotificationsStatus())
        return;
    // The daily set itself is not cancelled: a notice of the same id replaces the pending one.
    Clear(NOTIFICATION_BEFORE_FIRST_DAILY_BONUS, 4);
    Clear(NOTIFICATION_FOR_FIRST_DAILY_BONUS, 4);
    ScheduleDays(NOTIFICATION_DAILY_BONUS, {1, 2, 7, 14, 30, 60, 90, 120}, "Come claim your daily bonus!");
}

void Notifications::SetLifeNotification(int minutes) {
    if (!GetNotificationsStatus())
        return;
    Clear(NOTIFICATION_LIFE, 1);
    // The whole wait travels in the minutes part: 150 is sent as 0 days, 0 hours and 150 minutes,
    // not as 2 hours and 30 minutes.
    NotificationScheduler(NOTIFICATION_LIFE)
        .ScheduleNotification(0, 0, minutes, GAME_NAME, "Your lives are full! Come and play now!");
}

void Notifications::ClearLifeNotification() {
    ENG_LOGI("online", "Quelm ClearLifeNotification start");
    // Not gated by the switch, so a pending notice can still be cancelled after the player has
    // turned notifications off.
    Clear(NOTIFICATION_LIFE, 1);
}

void Notifications::SetChallengeNotifications(ChallengeType event) {
    // This one flag picks the kind, the text and the dates, which must stay in step. Every value
    // other than CHALLENGE_REVOVO_RAZUV takes the second choice.
    const bool revovoRazuv = event == CHALLENGE_REVOVO_RAZUV;
    const NotificationType kind = revovoRazuv ? NOTIFICATION_REVOVO_RAZUV : NOTIFICATION_ZAVAVI_RIRA;
    const std::string text =
        revovoRazuv ? "Hurry up! The Revovo Razuv ends in 24 hours, Awesome rewards are waiting for you!"
                    : "The Zavavi Rira is ready to roll! Join the fun & get awesome gifts!";
    const std::vector<int64_t> dates = revovoRazuv ? SharedMethods::getDateOfNotificationForRevovoRazuv()
                                                   : SharedMethods::getDateOfNotificationsForZavaviRira();
    // The count comes from the new list: three dates of kind 4 clear the ids 400 to 402. An empty
    // list clears no ids and schedules nothing.
    Clear(kind, static_cast<int>(dates.size()));
    // Read once, so that all the dates are measured from the same moment.
    const int64_t now = static_cast<int64_t>(eng::Clock::now());
    NotificationScheduler scheduler(kind);
    for (int64_t date : dates) {
        // Dates are 32-bit seconds; a past date gives zero or negative parts, passed as they are
        // (division truncates toward zero).
        const int64_t delta = static_cast<int32_t>(date) - now;
        // Example: a delta of 93784 seconds is 1 day with 7384 seconds left, which make 2 hours,
        // and 123 - 120 = 3 minutes. The last 4 seconds are dropped.
        const int64_t days = delta / kSecondsPerDay;
        const int64_t hours = (delta % kSecondsPerDay) / 3600;
        const int64_t minutes = (delta % kSecondsPerDay) / 60 - 60 * hours;
        scheduler.ScheduleNotification(static_cast<int>(days), static_cast<int>(hours),
                                       static_cast<int>(minutes), GAME_NAME, text);
    }
}

void Notifications::SetWelcomeBackNotifications() {
    // Covers the ids 500 to 503, which the four calls below use again in the order they are
    // written.
    Clear(NOTIFICATION_WELCOME_BACK, 4);
    NotificationScheduler scheduler(NOTIFICATION_WELCOME_BACK);
    scheduler.ScheduleNotification(3, 0, 0, "Rezedos won\u2019t pop themselves\u2026",
                                   "We have a free gift to get you going \U0001F381");
    scheduler.ScheduleNotification(8, 0, 0, "We miss you!", "Come back for a FREE reward \U0001F4B0");
    scheduler.ScheduleNotification(15, 0, 0,
                                   "You\u2019d better claim your reward, before it expires\u2026 \u23F3",
                                   "Claim your reward now!");
    scheduler.ScheduleNotification(21, 0, 0, "You\u2019re missing out on FREE COINS",
                                   " Last chance! \U0001F449 Tap to collect \U0001F448");
}

void Notifications::ClearAllNotifications() {
    host::JniCall::callStaticVoidMethod(kHostNotifications, "ClearAllNotifications", "()V");
}
