#pragma once

#include <string>

// Local notifications: daily-bonus reminders, the weekly events' notices and the full-lives
// notice, scheduled through the host. Every kind of notice owns the ids kind x 100 upward; each
// set first cancels what it replaces, then schedules a fresh set (what is pending lives at the
// host). The daily sets and the lives notice follow the player's switch; the events' notices do
// not.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class Notifications {
public:
    enum NotificationType {
        NOTIFICATION_BEFORE_FIRST_DAILY = 0,
        NOTIFICATION_FIRST_DAILY = 1,
        NOTIFICATION_DAILY = 2,
        NOTIFICATION_LIFE = 3,
        NOTIFICATION_REVOVO_RAZUV = 4,
        NOTIFICATION_WELCOME_BACK = 5,
        NOTIFICATION_ZAVAVI_RIRA = 7,
    };
    // The title of the notices.
    static constexpr const char* GAME_NAME = "Plin Varo";

    static Notifications* getInstance();

    // The reminders before the first daily bonus (days 1, 2, 7, 14).
    void SetNotificationsBeforeFirstDailyBonus();
    // The reminders of the first daily bonus (days 1, 2, 7, 14).
    void SetNotificationsForFirstDailyBonus();
    // After a collection: days 1, 2, 7, 14, 30, 60, 90, 120.
    void SetDailyNotifications();
    // The event hearts are full in `minutes`.
    void SetLifeNotification(int minutes);
    void ClearLifeNotification();
    // The notices of weekly event `event` (0 Revovo Razuv, else Zavavi Rira) at its dates.
    void SetChallengeNotifications(int event);

    // The player's switch "notif_status" (bool, default true); the setter stores and flushes it.
    bool GetNotificationsStatus() const;
    void SetNotificationsStatus(bool on);

private:
    Notifications() = default;

    static void clear(NotificationType kind, int count);
    // Schedules a set of notices of `kind` at whole days, ids from kind x 100.
    static void scheduleDays(NotificationType kind, std::initializer_list<int> days, const std::string& text);
    static void schedule(int id, int days, int hours, int minutes, const std::string& text);
};
