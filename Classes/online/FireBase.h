#pragma once

#include <string>

#include "engine/base/Ref.h"

namespace puzzle {

// The per-level analytics counters of the level in play, zeroed when a level starts.
struct level_completed_struct {
    int coinsSpent = 0;
    int bombsUsed = 0;
    int fireballsUsed = 0;
    int extraShotMoves = 0;
    int coinsEarned = 0;
    int extraShotsFromVideo = 0;
    bool fiveShotFireballBought = false;
    bool fiveShotBought = false;
    bool tenShotBought = false;
    int bombBonus = 0;
    int fireballBonus = 0;
    int fireballsPurchased = 0;
    int bombsPurchased = 0;
};

// The analytics and crash-report service: events and breadcrumbs handed to the host.
//
// This body writes breadcrumbs and keeps the level's counters; the events are added to this same
// class.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only.
class FireBase : public eng::Ref {
public:
    static FireBase* getInstance();

    // Hands one breadcrumb line, unchanged, to the host's crash reporter.
    void crashlyticsLog(const std::string& line);
    // The analytics event of a consent change ("gdpr_status_changed"). Analytics events are not
    // sent yet: this only logs the event.
    void send_gdpr_status_changed_event();
    // The analytics event of a coin purchase ("On_purchase") of `item` for `cost` coins. Analytics
    // events are not sent yet: this only logs the event.
    void send_On_purchase(const std::string& item, int cost);

    // The counters of the level in play; callers change the fields in place.
    level_completed_struct* get_level_completed_struct() { return &levelCompleted_; }
    void reset_level_completed_struct() { levelCompleted_ = level_completed_struct(); }

private:
    FireBase() = default;

    level_completed_struct levelCompleted_;
};

}  // namespace puzzle
