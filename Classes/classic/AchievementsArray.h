#pragma once

#include <memory>
#include <vector>

#include "classic/Achievement.h"

namespace classic {

// One achievement group: its steps in order and the step it is at. The loading screen fills the
// steps' flags and counts and the current index from the settings store (AchievementsBuilder).
// The checks report what they unlock to the host's game services (AchievementsClient): a
// published step, or one more increment of a counted one. None of them writes the store.
//
// Ownership: owns its steps. Threading: game thread only.
class AchievementsArray {
public:
    // One step per entry i < count: names[i], thresholds[i], times[i] (0 when `times` is null),
    // index i, ids[i], share URL urls[i] ("" when `urls` or the entry is null). The texts are
    // copied except the title and description, which must outlive the group.
    AchievementsArray(const char* title, const char* description, const char** names, int* thresholds,
                      const char** urls, int* times, EAchievementType* ids, int count);

    // The current step reached by `value`: published, and the group moves to the next step.
    // False once past the last step.
    bool Check(int value);
    // Counted steps: the step whose band [threshold, next threshold) holds `value` (the last step:
    // at or above its threshold), when not achieved, counts once more and reports an increment;
    // reaching its times achieves it and makes it current. Always false (nothing is published).
    bool CheckAndMove(int value);
    // Every step not achieved counts once more (an increment each); those that reach their times
    // are published, achieved and made current. True when one was.
    bool CheckAnyAndMove();
    // Ascending thresholds: unlocks the one step not achieved whose band holds `value` (the last
    // step: at or above its threshold). At most one step per call.
    bool CheckAnyBigger(int value);
    // Descending thresholds: the same with bands (next threshold, threshold].
    bool CheckAnySmaller(int value);
    // A run "in a row" was broken: every step not achieved counts from 0 again.
    void InitTimes();
    // The steps but the last that are achieved, have a share URL and are not posted, in order.
    std::vector<Achievement*> GetAchievedForFace() const;

    const char* title;
    const char* description;
    int currentIndex = 0;
    std::vector<std::unique_ptr<Achievement>> steps;

private:
    // Publishes step i, marks it achieved and makes it current.
    void unlock(int i);
    // Unlocks the step bandOf gives; false when none.
    bool unlockBand(int value, bool ascending);
    // The first step not achieved whose band holds `value` (ascending or descending thresholds),
    // else the last step when `value` reaches it and it is not achieved; -1 when none.
    int bandOf(int value, bool ascending) const;
};

}  // namespace classic
