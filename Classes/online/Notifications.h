#pragma once

#include <initializer_list>
#include <string>

#include "app/ChallengeType.h"

// The kinds of local notice. Each kind owns the ids kind * 100 upward; the k-th notice of a set
// (k from 0) has the id kind * 100 + k.
enum NotificationType {
    NOTIFICATION_BEFORE_FIRST_DAILY_BONUS = 0,  // 4 notices
    NOTIFICATION_FOR_FIRST_DAILY_BONUS = 1,     // 4 notices
    NOTIFICATION_DAILY_BONUS = 2,               // 8 notices
    NOTIFICATION_LIFE = 3,                      // 1 notice
    NOTIFICATION_REVOVO_RAZUV = 4,              // one per date
    NOTIFICATION_WELCOME_BACK = 5,              // 4 notices
    NOTIFICATION_ZAVAVI_RIRA = 7,               // one per date
};

// The game's display name, the title of most notices.
inline constexpr const char* GAME_NAME = "Plin Varo";

// Local notifications through the host: reminders of the daily bonus before and after its first
// collection, the notice that a weekly event's hearts are full, the notices before the weekly
// events, and the player's on/off switch. Nothing pending is recorded here: every set operation
// cancels its kinds by id range and schedules a fresh set. Times are (days, hours, minutes) from
// now, as the host takes them.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class Notifications {
public:
    // Hands out the ids of one set: kind * 100, then one more per notice.
    class NotificationScheduler {
    public:
        explicit NotificationScheduler(NotificationType kind) : nextId_(static_cast<int>(kind) * 100) {}
        // Schedules the next id of the set and moves on to the one after.
        void ScheduleNotification(int days, int hours, int minutes, const std::string& title,
                                  const std::string& text);

    private:
        int nextId_;
    };

    static Notifications* getInstance();

    // The player's switch "notif_status" (bool, default true); the setter stores and flushes it.
    // Switching off cancels nothing.
    bool GetNotificationsStatus() const;
    void SetNotificationsStatus(bool on);

    // The daily-bonus sets. Each cancels the other daily kinds first; with the switch off they
    // neither cancel nor schedule.
    void SetNotificationsBeforeFirstDailyBonus();
    void SetNotificationsForFirstDailyBonus();
    void SetDailyNotifications();
    // The hearts are full in `minutes`: replaces the pending hearts notice (switch on only).
    void SetLifeNotification(int minutes);
    void ClearLifeNotification();
    // The notices before a weekly event's dates, whatever the switch says.
    void SetChallengeNotifications(ChallengeType event);
    void SetWelcomeBackNotifications();
    void ClearAllNotifications();
    // The platform asks for no permission: nothing.
    void AskPermission() {}

private:
    Notifications() = default;

    // Cancels the ids kind * 100 .. kind * 100 + count - 1.
    static void Clear(NotificationType kind, int count);
    // One notice at each of `days` (0 hours, 0 minutes), titled GAME_NAME.
    static void ScheduleDays(NotificationType kind, std::initializer_list<int> days, const std::string& text);
};
