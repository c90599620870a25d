#pragma once

#include <atomic>

#include "engine/scene/Layer.h"

// The privacy-consent service: where the player stands with the consent rules (the European
// economic area, Brazil, Canada, California) and the popups that ask for consent.
//
// This body holds only the consent state that the host writes; the region checks and the popups
// are added to this same class.
//
// Threading: the two class-wide values are written by the host's user-in-EEA callback on a host
// thread and read on the game thread, so they are atomic and need no lock. Everything else is
// game thread only.
//
// Ownership: a process-wide singleton created on first use and never destroyed; it is a layer
// only by kind and is never added to a scene.
class GDPRPopup : public eng::Layer {
public:
    // The zone state before anybody has decided it.
    static constexpr int kZoneUnknown = -2;

    // Zone state: -2 not yet known, 1 the player is in a consent zone, 0 not.
    static std::atomic<int> userLocatedInGdprZone;
    // The host reported that the player is in the European economic area.
    static std::atomic<bool> isUserFromEurope;

    static GDPRPopup* getInstance();

    // The host's user-in-EEA report (any thread): sets the EEA flag and, only while the zone
    // state is still unknown, the zone state (1 in the EEA, else 0).
    static void setUserInEea(bool inEea);

    // Back to the state of a fresh start: zone unknown, not from Europe, no flags, no popups
    // (tests).
    static void resetForTests();

private:
    GDPRPopup() = default;
};
