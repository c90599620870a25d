#pragma once

#include <string>

namespace eng {
class Dictionary;
}

// Attribution events handed to the host's attribution library. The free int arguments are the
// callers' business; the level, time and id arguments are added here.
//
// Ownership: a process-wide singleton created on first use; no state. Threading: game thread.
class AppsFlyerAnalytics {
public:
    static AppsFlyerAnalytics* getInstance();

    void trackEventAppsFlyerLevel(int a, int b);
    void trackEventAppsFlyerStarterPack();
    void trackEventAppsFlyerLevelStarted(int a, int b, int c);
    void trackEventAppsFlyerLevelReached(int level);
    // Passes the current level, greatest level + 1 and total played seconds before `a`, `b`, `text`.
    void trackEventAppsFlyerLevelUp(int a, int b, const std::string& text);
    // Passes greatest level + 1, total played seconds and the map's close count before `a`, `b`,
    // `c`, then the attribution id ("" for "none") and `text`.
    void trackEventAppsFlyerDailyBonusPopup(const std::string& text, int a, int b, int c);
    // Not reported to the host.
    void trackEventAppsFlyerCoins(int /*coins*/) {}
    void trackEventAppsFlyerVideoWatched(const std::string& /*text*/, int /*n*/) {}

    // A new autoreleased dictionary: "i_game_mode", "i_level" and "i_max_level" of the current mode.
    eng::Dictionary* getGameMode() const;

private:
    AppsFlyerAnalytics() = default;
};
