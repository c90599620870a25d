#pragma once

#include <string>

namespace puzzle {

// The host's answers to simple questions (new user, version, launch from a notification, price
// multiplier, game services present) and the ads' mute switch; each is one static host call, or
// a constant.
//
// Threading: game thread only. No state.
class GameCenter {
public:
    GameCenter() = delete;

    static bool getIfNewUser();
    static int getCurrentAppVersionCode();
    static std::string getCurrentAppVersionName();
    // The app was opened from a notification.
    static bool getIfFromNotificationOnce();
    static double getPriceMultiplier();
    static bool isGooglePlayGamesInstalled();
    // Mutes (true) or unmutes the ads' sound.
    static void setMobileAdsMute(bool mute);
    // The main activity's own score, update-with-date-limit question and device name.
    static void reportScore(int score);
    static bool getIfFromUpdateWithDateLimit(int a, int b, int c);
    static std::string getDeviceName();
    // Constants, asking nobody: the attribution id "none" and an empty ads-experiment text.
    static std::string getAppsflyerId() { return "none"; }
    static std::string getRemoteConfig5rodEzer() { return ""; }
};

}  // namespace puzzle
