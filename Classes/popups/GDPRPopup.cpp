#include "popups/GDPRPopup.h"

std::atomic<int> GDPRPopup::userLocatedInGdprZone{GDPRPopup::kZoneUnknown};
std::atomic<bool> GDPRPopup::isUserFromEurope{false};

GDPRPopup* GDPRPopup::getInstance() {
    static GDPRPopup* instance = [] {
        auto* popup = new GDPRPopup();
        popup->init();
        return popup;
    }();
    return instance;
}

void GDPRPopup::setUserInEea(bool inEea) {
    isUserFromEurope.store(inEea);
    int unknown = kZoneUnknown;
    // Only the first decision counts: a zone already set by the country check stays.
    userLocatedInGdprZone.compare_exchange_strong(unknown, inEea ? 1 : 0);
}

void GDPRPopup::resetForTests() {
    userLocatedInGdprZone = kZoneUnknown;
    isUserFromEurope = false;
}
