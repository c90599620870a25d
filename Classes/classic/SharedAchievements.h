#pragma once

namespace classic {

class AchievementsArray;

// The classic mode's seven achievement groups, which the loading screen builds and hands here.
//
// Ownership: a process-wide singleton created on first use; the groups, once set, are owned by it
// and live for the whole run. Threading: game thread only.
class SharedAchievements {
public:
    // The groups' slots, in this order.
    enum Group {
        TOTAL_SCORE = 0,
        HIGHSCORE,
        SCORE_SEQUENCE,
        COMBO,
        BURSTING_SEQUENCES,
        CLEARING_SCREEN,
        MINIMAL_WIN,
        GROUP_COUNT
    };

    static SharedAchievements* getInstance();

    AchievementsArray* groups[GROUP_COUNT] = {};

private:
    SharedAchievements() = default;
};

}  // namespace classic
