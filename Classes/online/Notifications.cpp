#include "online/Notifications.h"

#include "engine/store/UserDefault.h"

Notifications* Notifications::getInstance() {
    static Notifications* instance = new Notifications();
    return instance;
}

void Notifications::SetNotificationsBeforeFirstDailyBonus() {}

bool Notifications::GetNotificationsStatus() const {
    return eng::UserDefault::getInstance()->getBoolForKey("notif_status", true);
}

void Notifications::SetNotificationsStatus(bool on) {
    eng::UserDefault::getInstance()->setBoolForKey("notif_status", on);
    eng::UserDefault::getInstance()->flush();
}
