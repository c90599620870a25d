#pragma once

#include "popups/ELayersType.h"

namespace eng {
class Node;
}

// The coin store's manager: opens the store popup over a screen and keeps one per layer type.
//
// This body only exists: start-up creates it early when the store was never shown; opening the
// store only logs that the store is missing. The store popups are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class StorePopupManager {
public:
    static StorePopupManager* getInstance();

    // Opens the coin store over `parent` for the popup layer type (the queue's current type when
    // 0); `origin` says where the player came from, `value` is the coins the caller needed.
    void CreateStorePopupManager(eng::Node* parent, int origin, int value, ELayersType layer, bool first,
                                 bool second);

    // Set while a restore of purchases runs (the settings popup sets it); the popups' back key does
    // nothing meanwhile.
    bool isRestoreInProgress() const { return restoreInProgress_; }
    void setRestoreInProgress(bool inProgress) { restoreInProgress_ = inProgress; }

private:
    StorePopupManager() = default;

    bool restoreInProgress_ = false;
};
