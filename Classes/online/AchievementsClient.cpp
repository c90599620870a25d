#include "online/AchievementsClient.h"

#include "host/JniCall.h"
#include "online/GameCenter.h"

namespace classic {
namespace {

// One int-taking method of the host's game services, when they are installed.
void reportToGameServices(const char* method, EAchievementType type) {
    if (!puzzle::GameCenter::isGooglePlayGamesInstalled())
        return;
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/outsource/gamecenter/GameCenter", method, "(I)V",
                                        static_cast<int>(type));
}

}  // namespace

AchievementsClient* AchievementsClient::getInstance() {
    static AchievementsClient* instance = new AchievementsClient();
    return instance;
}

void AchievementsClient::PublishAchievement(EAchievementType type) {
    reportToGameServices("submitAchievement", type);
}

void AchievementsClient::IncreamentAchievement(EAchievementType type) {
    reportToGameServices("increaseAchieve", type);
}

void AchievementsClient::ShowAchievements() {
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/outsource/gamecenter/GameCenter", "showAchievements",
                                        "()V");
}

}  // namespace classic
