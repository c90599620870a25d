#pragma once

#include <string>

// General remote-configuration values, asked from the host's bridge on every call.
//
// Ownership: a process-wide singleton created on first use; no state. Threading: game thread.
class RemoteConfigManager {
public:
    static RemoteConfigManager* getInstance();

    // Decimal texts; above 0 switches the daily bonus / the weekly events on.
    std::string getDailyBonusActiveController() const;
    std::string getQuestActiveController() const;

private:
    RemoteConfigManager() = default;
};
