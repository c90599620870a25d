#include "online/Notifications.h"

Notifications* Notifications::getInstance() {
    static Notifications* instance = new Notifications();
    return instance;
}

void Notifications::SetNotificationsBeforeFirstDailyBonus() {}
