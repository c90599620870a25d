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
    // The analytics event of a coin purchase (`pack` 1..6 for the legacy packs, 0 for the store's
    // products). Building it grants a store bundle's bombs and fireballs; the event itself is not
    // sent yet (logged).
    void send_On_coin_purchase(int pack, const std::string& price, int product, bool flag1, bool flag2);
    // The level events ("Level_Started"; `event` "Level_Completed", "Level_Failed", "Level_Exit",
    // "Level_Replay"; "Level_Failed" with the time spent; "On_purchase" of a coin purchase). Not
    // sent yet: each logs the event with its main values.
    void send_Level_Started(int level);
    void send_Level_Finished(const char* event, int level, bool won, int score, int unused, int moveAllowance,
                             int movesLeft, int seconds);
    void send_Level_Failed(int level, int seconds);

    // The counters of the level in play; callers change the fields in place.
    level_completed_struct* get_level_completed_struct() { return &levelCompleted_; }
    void reset_level_completed_struct() { levelCompleted_ = level_completed_struct(); }

private:
    FireBase() = default;

    level_completed_struct levelCompleted_;
};

}  // namespace puzzle
