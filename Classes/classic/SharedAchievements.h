#pragma once

#include <memory>

namespace classic {

class AchievementsArray;

// The classic mode's seven achievement groups, which the loading screen builds
// (AchievementsBuilder::Build) and hands here.
//
// Ownership: a process-wide singleton created on first use; it owns the groups it is given:
// setting a slot deletes the group it held. Threading: game thread only.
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

    // Null until set.
    AchievementsArray* group(Group slot) const { return groups_[slot].get(); }
    // Takes `group` (may be null) and deletes the one the slot held.
    void setGroup(Group slot, std::unique_ptr<AchievementsArray> group);

private:
    SharedAchievements();
    ~SharedAchievements();

    std::unique_ptr<AchievementsArray> groups_[GROUP_COUNT];
};

}  // namespace classic
