#pragma once

// Local notifications: daily-bonus reminders, the weekly events' notices and the full-lives
// notice, scheduled through the host.
//
// This body schedules nothing; the reminders are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class Notifications {
public:
    static Notifications* getInstance();

    // Replaces the reminders sent before the first daily bonus (none yet).
    void SetNotificationsBeforeFirstDailyBonus();

private:
    Notifications() = default;
};
