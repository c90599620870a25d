#pragma once

#include <string>
#include <vector>

#include "engine/base/Ref.h"

namespace eng {
class Dictionary;
}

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

// The analytics and crash-report service: named events with their parameters, printed as JSON
// and handed to the host's analytics class; breadcrumbs handed to its crash reporter; the level's
// counters that the end-of-level events report; and the work of four host notices.
//
// Every event carries the common parameters (total played time except on the four end-of-level
// names, greatest level + 1, level, level set, game mode, tester flag, app version). Events are
// dropped in the two weekly-event modes (2 and 3). Fire and forget: nothing is returned.
//
// Ownership: a process-wide singleton created on first use. Threading: game thread only (the host
// notices reach it through the host-callback executor).
class FireBase : public eng::Ref {
public:
    static FireBase* getInstance();

    // Sends `name` with the parameters of `parameters` (may be null) plus the common ones, which
    // replace the sender's under the same key. `level` -1: worked out by getCurrLevel.
    void FirebaseEvent(const std::string& name, eng::Dictionary* parameters, int level);
    // The level reported for -1: the current level in the puzzle mode, else -1.
    int getCurrLevel(const std::string& name) const;
    // The host's app version name (one host call).
    std::string getAppVersion() const;
    // Hands one breadcrumb line, unchanged, to the host's crash reporter (in every mode).
    void crashlyticsLog(const std::string& line);

    // --- Senders in use ---------------------------------------------------------------------
    void send_Level_Started(int level);
    void send_Level_Failed(int level, int seconds);
    // Two events, `name` + "_1" and `name` + "_2", with the level's results and counters;
    // `completed` and `spare` are not read.
    void send_Level_Finished(const char* name, int level, bool completed, int score, int spare,
                             int shotsGranted, int shotsLeft, int seconds);
    // A purchase with coins of `item` for `cost` coins.
    void send_On_purchase(const std::string& item, int cost);
    // A purchase with money. For the store's products (48..59) it grants the product's bombs and
    // fireballs, in every mode, before the event is built; the caller runs it once per granted order.
    // Only `product` is read.
    void send_On_coin_purchase(int pack, const std::string& price, int product, bool questFlag, bool spare);
    // Adds the balance and sends `name` with level -1.
    void send_default_values(const std::string& name, eng::Dictionary* parameters);
    // The consent choice changed: the player's region, the consent popup's showings, the choice.
    void send_gdpr_status_changed_event();

    // --- Senders nothing calls yet ------------------------------------------------------------
    void send_empty_event(const std::string& name);
    void send_holiday_Level_Started(int level);
    void send_Level_up(const std::string& character, int level, int coinsBonus);
    void send_fte_starter_pack_purchase(int cost);
    void send_mcop_with_usd(const std::string& name, double usd);
    void send_ServerGeoLocation(const std::string& country);
    void send_cp_shown(bool shown, int a, int b, int c, int d);
    // Adds the Revovo Razuv series, its letter and the last event level file to `parameters`.
    void send_rezedo_quest_values(eng::Dictionary* parameters);

    // "PuzzleMode", "ArcadeMode", "Challenge", "ClassicMode", else "UndefinedGameMode".
    static std::string getGameModeName(int mode);
    // The `game_mode` name of the current mode.
    std::string enumToString() const;
    // The Revovo Razuv hearts in its mode, else 0.
    int getHeartsCount() const;

    // The counters of the level in play; callers change the fields in place.
    level_completed_struct* get_level_completed_struct() { return &levelCompleted_; }
    void reset_level_completed_struct() { levelCompleted_ = level_completed_struct(); }

    // --- Host notices, run on the game thread ---------------------------------------------------
    // Installed apps identified by the host: kept, with a found flag when any; one 10 s timer.
    void onIdentifiedApps(const std::vector<std::string>& apps);
    // A returned-day notice: kept until the next 1 s check empties the list.
    void onReturnedDay(int day);
    const std::vector<std::string>& identifiedApps() const { return identifiedApps_; }
    bool identifiedAppsFound() const { return identifiedAppsFound_; }
    const std::vector<int>& pendingReturnedDays() const { return returnedDays_; }

private:
    FireBase() = default;

    level_completed_struct levelCompleted_;
    std::vector<std::string> identifiedApps_;
    bool identifiedAppsFound_ = false;
    std::vector<int> returnedDays_;
};

}  // namespace puzzle
