#pragma once

#include <string>

#include "classic/EAchievementType.h"

namespace classic {

// One step of an achievement group: reached once its threshold is reached (`times` times in a
// row for a counted step). Plain record; the group owns it. Game thread only.
class Achievement {
public:
    Achievement(std::string name, int threshold, int times, int index, EAchievementType type);

    // Achieved := value >= threshold; returns it.
    bool Check(int value);
    // A value at or above the threshold counts once more; achieved holds only while the count
    // equals `times`. Returns achieved.
    bool CheckAndMove(int value);

    std::string name;
    bool achieved = false;
    int threshold;
    int times;      // 0 for a step that is not counted
    int count = 0;  // times reached so far
    int index;      // position in its group
    std::string shareUrl;
    bool posted = false;  // posted to the social network
    EAchievementType type;
};

}  // namespace classic
