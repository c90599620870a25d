#pragma once

#include "classic/EAchievementType.h"
#include "engine/base/Ref.h"

namespace classic {

// Reports achievements to the host's game services; nothing when they are not installed.
//
// Ownership: a process-wide singleton created on first use; no state. Threading: game thread.
class AchievementsClient : public eng::Ref {
public:
    static AchievementsClient* getInstance();

    // The achievement is unlocked.
    void PublishAchievement(EAchievementType type);
    // One more step of a counted achievement.
    void IncreamentAchievement(EAchievementType type);
    // The puzzle level reached, for the level achievements.
    void SubmitScoreForAchievePuzzle(int level);
    // A score for the host's score achievements.
    void SubmitScoreForAchieve(int value);
    // The host's achievements screen, asked whether or not the game services are installed.
    void ShowAchievements();

private:
    AchievementsClient() = default;
};

}  // namespace classic
