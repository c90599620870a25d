#pragma once

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "app/ChallengeType.h"
#include "economy/VideoAds.h"

namespace eng {
class Node;
class SpriteFrame;
}  // namespace eng

// Minutes for one heart of the weekly events to come back.
inline constexpr int TIME_FOR_ENERGY = 30;

// Stateless helpers that many scenes share: the weekly event clock and its hearts, time texts,
// conversions, widget tags from names, animation frames, and a few helpers for coins, levels,
// buttons and popups. State lives in puzzle::SharedMembers and the key-value settings store.
//
// Time is eng::Clock's, in whole seconds since the epoch. Game thread only.
class SharedMethods {
public:
    SharedMethods() = delete;

    // --- Weekly event clock ------------------------------------------------------------------
    // Weeks are counted from the anchor (Friday 5 January 2018, 22:00 UTC). Revovo Razuv is open
    // for the first 216000 s of a week, Zavavi Rira from 345601 s to 475200 s.
    static constexpr int64_t CHALLENGE_WEEK_ANCHOR = 1515189600;
    static constexpr int64_t CHALLENGE_WEEK_SECONDS = 604800;
    // What getTimeLimitForChallenge answers for an event that is not open.
    static constexpr int64_t CHALLENGE_CLOSED_TIME_LIMIT = 11111;

    // The event open now: CHALLENGE_REVOVO_RAZUV, CHALLENGE_ZAVAVI_RIRA or CHALLENGE_NONE.
    static ChallengeType getNameOfCurrentChallenge();
    // The end of `type`'s open window (seconds since the epoch); CHALLENGE_CLOSED_TIME_LIMIT when
    // that event is not open.
    static int64_t getTimeLimitForChallenge(ChallengeType type);
    // Whether the event's weekly state is due for a reset: always when it was never reset;
    // otherwise only for a player past level 4, inside the event's window, once the stored start
    // of the next window ("next_time_init_of_challenge" / "next_time_init_of_zavaviRira") came.
    static bool ifInitRevovoRazuvParam();
    static bool ifInitZavaviRiraParam();
    // Resets the event's weekly state and stores the start of next week's window.
    static void initializeRevovoRazuvUserDefault();
    static void initializeZavaviRiraUserDefault();
    // The Revovo Razuv level being played, 1..15.
    static int GetRevovoRazuvLevel();
    // The times (seconds since the epoch) of the next 8 weekly notices, a week apart; empty while
    // the current level is 4 or below. Revovo Razuv: 24 hours before its window ends; Zavavi Rira:
    // 600 s after its window starts.
    static std::vector<int64_t> getDateOfNotificationForRevovoRazuv();
    static std::vector<int64_t> getDateOfNotificationsForZavaviRira();

    // --- Hearts ------------------------------------------------------------------------------
    // The countdown to the next heart ("mm:ss"), refilling hearts as a side effect: one heart per
    // TIME_FOR_ENERGY minutes since the last refill, at most CHALLENGE_MAX_ENERGY; time beyond the
    // whole hearts is dropped. A refill time in the future (the clock was set back) restarts the
    // countdown at now. Called every second by the event maps.
    static std::string getChallengeEnergyTimer();

    // --- Time texts --------------------------------------------------------------------------
    // "hh:mm:ss", or short "mm:ss" (minutes within the hour); zeros for seconds <= 0.
    static std::string ChangeFromTimerToString(int seconds, bool shortForm);
    // "%d Days" from 2 days on, "1 Day" from 1 day on, else the long clock text.
    static std::string UpdateChallengeTimer(int seconds);

    // --- Conversions -------------------------------------------------------------------------
    // The decimal number at the start of `text` as a formatted stream reads it (leading blanks
    // skipped, reading stops at the first non-digit); 0 when there is none.
    static int SToI(const std::string& text);
    static unsigned long long SToULL(const std::string& text);
    // A count or switch from the remote configuration: the decimal number at the start of `text`;
    // 0 for garbage, a negative number or one an int cannot hold.
    static int RemoteCount(const std::string& text);
    // `value` as a default formatted stream writes it (60.0 gives "60").
    template <class T>
    static std::string ToString(const T& value) {
        std::ostringstream out;
        out << value;
        return out.str();
    }
    // The non-empty pieces of `text` between any of the `delimiters` characters.
    static std::vector<std::string> split(const std::string& text, const std::string& delimiters);
    // The integer tag of a widget name, from its first 15 characters.
    static int GenerateTagByName(const std::string& name);

    // --- Assets and host ---------------------------------------------------------------------
    // The sprite frames prefix + "00.png", prefix + "01.png", ... up to `count` of them, from the
    // sprite-frame cache. Stops at the first frame the cache lacks (logged), so the list never
    // holds a null frame and may be shorter than `count`. The frames stay owned by the cache.
    static std::vector<eng::SpriteFrame*> getAnimationFrames(const std::string& prefix, int count);
    // The host's data directory; "" when it names none.
    static std::string getDataDirPath();

    // --- Coins, levels, buttons, popups ------------------------------------------------------
    // Credits `value` coins, or with `set` the difference up to a balance of `value`, through the
    // wallet (reason "Cheats" or "TicketsUpdate"); never takes coins away.
    static void SetOrAddCoins(int value, bool set, bool cheats);
    // Marks the puzzle levels 1..upTo passed with `stars` stars (1, 2, else 3) and that many
    // stars' score, skipping levels that have stars unless `overwrite`; appends the records to
    // the stored results and marks them for upload.
    static void UpdateLevelsInPuzzleMode(int upTo, int stars, bool overwrite);
    // Moves the open event's progress to `level` (0-based) when that is not behind the stored
    // progress: Revovo Razuv while its window is open and level < 15, otherwise Zavavi Rira for
    // level < 10. Negative levels are ignored.
    static void UpdateLevelsInChallengeMode(int level);
    // Shows a widget and turns its touch and enabled state on (z-order 5), or all off (z-order
    // 0). Nothing for a null node or one that is no widget.
    static void TurnOnOffButton(eng::Node* widget, bool on);
    // A rewarded video is ready and `type` is one of the soft-currency kinds (0, 13).
    static bool canShowSoftCurrencyVideo(VideoType type, int unused);
    // The Revovo Razuv button's heights on the map, as fractions of the window's height.
    static constexpr float MAP_TOP_BUTTON_POS_Y = 0.62f;
    static constexpr float MAP_BOTTOM_BUTTON_POS_Y = 0.3f;
    // Puts the map's Revovo Razuv button high (MAP_TOP_BUTTON_POS_Y) while it shows or that event
    // is offered, else low (MAP_BOTTOM_BUTTON_POS_Y), and runs its pending slide; logged under
    // "Map Buttons". Acts on the kept map (the running one when none is kept); nothing without a
    // map.
    static void OrderButtonsOnMapByPriority();
    // Hides an end popup's reward panels ("0_objective_panel" .. "4_objective_panel") and its
    // "objective_txt" where present. Nothing for a null popup.
    static void resetAllRecievedItems(eng::Node* popup);
};
