/*
 * Forwards achievement events and scores as single ints to static methods of the host's
 * game-services class. The four reporting methods share one helper that first checks that the
 * services are installed; ShowAchievements calls the host directly.
 */
#include "online/AchievementsClient.h"

#include "host/JniCall.h"
#include "online/GameCenter.h"

namespace classic {
namespace {

// One int-taking method of the host's game services, when they are installed.
void reportToGameServices(const char* method, int value) {
    // Without the services the report is dropped, not queued for later.
    if (!puzzle::GameCenter::isGooglePlayGamesInstalled())
        return;
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/outsource/gamecenter/GameCenter", method, "(I)V",
                                        value);
}

}  // namespace

AchievementsClient* AchievementsClient::getInstance() {
    static AchievementsClient* instance = new AchievementsClient();
    return instance;
}

// The enum's numeric value is what the host receives, so reordering EAchievementType changes which
// achievement is reported.
void AchievementsClient::PublishAchievement(EAchievementType type) {
    reportToGameServices("submitAchievement", static_cast<int>(type));
}

void AchievementsClient::IncreamentAchievement(EAchievementType type) {
    reportToGameServices("increaseAchieve", static_cast<int>(type));
}

void AchievementsClient::SubmitScoreForAchievePuzzle(int level) {
    reportToGameServices("submitScoreForAchievePuzzle", level);
}

void AchievementsClient::SubmitScoreForAchieve(int value) {
    // Java method names are case-sensitive: this one starts with a capital, unlike the puzzle one
    // above.
    reportToGameServices("SubmitScoreForAchieve", value);
}

void AchievementsClient::ShowAchievements() {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/outsource/gamecenter/GameCenter", "showAchievements",
                                        "()V");
}

}  // namespace classic
