/*
 * Hands game events to static methods of the host's attribution class, and separately describes
 * the current game mode as a dictionary. The simple events pass their arguments straight through.
 * The level-up and daily-bonus events first add progress and play time read from LevelsFactory and
 * SharedMembers at the moment of the call.
 */
#include "online/AppsFlyerAnalytics.h"

#include "app/JsonNumber.h"
#include "app/SharedMethods.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"
#include "host/JniCall.h"

namespace {

const char* const kAttribution = "plinvaro/zirir/analytics/AppsFlyerAnalytics";

// Shared by the two richer events and getGameMode, so all three report the same figure: a greatest
// level of 9 is sent as 10.
int greatestLevelPlusOne() {
    return puzzle::LevelsFactory::getInstance()->GetGreatestLevel() + 1;
}

// Cast to int because the host signatures take this value as "I".
int totalPlayedSeconds() {
    return static_cast<int>(puzzle::SharedMembers::getInstance()->GetTotalPlayedTime());
}

}  // namespace

AppsFlyerAnalytics* AppsFlyerAnalytics::getInstance() {
    static AppsFlyerAnalytics* instance = new AppsFlyerAnalytics();
    return instance;
}

void AppsFlyerAnalytics::trackEventAppsFlyerLevel(int a, int b) {
    host::JniCall::callStaticVoidMethod(kAttribution, "trackEventAppsFlyerLevel", "(II)V", a, b);
}

void AppsFlyerAnalytics::trackEventAppsFlyerStarterPack() {
    // The host method takes an int although this event has none to give, so a constant 0 fills the
    // place.
    host::JniCall::callStaticVoidMethod(kAttribution, "trackEventAppsFlyerStarterPack", "(I)V", 0);
}

void AppsFlyerAnalytics::trackEventAppsFlyerLevelStarted(int a, int b, int c) {
    host::JniCall::callStaticVoidMethod(kAttribution, "trackEventAppsFlyerLevelStarted", "(III)V", a, b, c);
}

void AppsFlyerAnalytics::trackEventAppsFlyerLevelReached(int level) {
    host::JniCall::callStaticVoidMethod(kAttribution, "trackEventAppsFlyerLevelReached", "(I)V", level);
}

// With current level 7, greatest level 9 and 120 s played, a call with 1 and 2 sends 7, 10, 120,
// 1, 2 and the text. The order must match the signature, since five ints in a row would hide a
// swap.
void AppsFlyerAnalytics::trackEventAppsFlyerLevelUp(int a, int b, const std::string& text) {
    host::JniCall::callStaticVoidMethod(kAttribution, "trackEventAppsFlyerLevelUp",
                                        "(IIIIILjava/lang/String;)V",
                                        puzzle::LevelsFactory::getInstance()->GetCurrentLevel(),
                                        greatestLevelPlusOne(), totalPlayedSeconds(), a, b, text);
}

void AppsFlyerAnalytics::trackEventAppsFlyerDailyBonusPopup(const std::string& text, int a, int b, int c) {
    const puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    // "none" marks a missing id and is sent as an empty string.
    const std::string id = shared->GetAppsflyerId() == "none" ? std::string() : shared->GetAppsflyerId();
    // The id goes before the text; both are strings, so the signature would not reveal an
    // exchange.
    host::JniCall::callStaticVoidMethod(
        kAttribution, "trackEventAppsFlyerDailyBonusPopup", "(IIIIIILjava/lang/String;Ljava/lang/String;)V",
        greatestLevelPlusOne(), totalPlayedSeconds(), shared->mapCloseCounter, a, b, c, id, text);
}

eng::Dictionary* AppsFlyerAnalytics::getGameMode() const {
    const puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    // These defaults remain for a mode outside 0 to 4. Modes 1 and 4 replace only the name and
    // report level 0, and a maximum level is set for mode 0 alone.
    std::string name = "UndefinedGameMode";
    int level = 0;
    int maxLevel = 0;
    switch (shared->gameMode) {
        case 0:
            name = "Normal Map";
            level = puzzle::LevelsFactory::getInstance()->GetCurrentLevel();
            maxLevel = greatestLevelPlusOne();
            break;
        case 1:
            name = "Arcade";
            break;
        case 2:
            name = "Challenge";
            level = SharedMethods::GetRevovoRazuvLevel();
            break;
        case 3:
            name = "ZavaviRira";
            level = shared->GetCurLevelOfZavaviRira();
            break;
        case 4:
            name = "Perpetual";
            break;
        default:
            break;
    }
    eng::Dictionary* parameters = eng::Dictionary::create();
    parameters->setObject(eng::String::create(name), "i_game_mode");
    parameters->setObject(JsonNumber::create(level), "i_level");
    parameters->setObject(JsonNumber::create(maxLevel), "i_max_level");
    return parameters;
}
