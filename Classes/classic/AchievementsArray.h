#pragma once

#include <memory>
#include <vector>

#include "classic/Achievement.h"

namespace classic {

// One achievement group: its steps in order and the step it is at. The loading screen fills the
// steps' flags and counts and the current index from the settings store.
//
// This body builds the group; the checks that unlock steps are added to this same class.
// Ownership: owns its steps. Threading: game thread only.
class AchievementsArray {
public:
    // One step per entry i < count: names[i], thresholds[i], times[i] (0 when `times` is null),
    // index i, ids[i], share URL urls[i] ("" when `urls` or the entry is null). The texts are
    // copied except the title and description, which must outlive the group.
    AchievementsArray(const char* title, const char* description, const char** names, int* thresholds,
                      const char** urls, int* times, EAchievementType* ids, int count);

    const char* title;
    const char* description;
    int currentIndex = 0;
    std::vector<std::unique_ptr<Achievement>> steps;
};

}  // namespace classic
