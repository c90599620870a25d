#pragma once

// The coin store's manager: opens the store popup over a screen and keeps one per layer type.
//
// This body only exists: start-up creates it early when the store was never shown. The store
// popups are added to this same class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class StorePopupManager {
public:
    static StorePopupManager* getInstance();

private:
    StorePopupManager() = default;
};
