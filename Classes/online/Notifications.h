#pragma once

// Local notifications: daily-bonus reminders, the weekly events' notices and the full-lives
// notice, scheduled through the host.
//
// This body keeps the notifications switch and schedules nothing; the reminders are added to this
// same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class Notifications {
public:
    static Notifications* getInstance();

    // Replaces the reminders sent before the first daily bonus (none yet).
    void SetNotificationsBeforeFirstDailyBonus();

    // The player's switch "notif_status" (bool, default true); the setter stores and flushes it.
    bool GetNotificationsStatus() const;
    void SetNotificationsStatus(bool on);

private:
    Notifications() = default;
};
