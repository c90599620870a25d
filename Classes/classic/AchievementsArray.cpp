#include "classic/AchievementsArray.h"

namespace classic {

AchievementsArray::AchievementsArray(const char* title, const char* description, const char** names,
                                     int* thresholds, const char** urls, int* times, EAchievementType* ids,
                                     int count)
    : title(title), description(description) {
    for (int i = 0; i < count; ++i) {
        auto step = std::make_unique<Achievement>(names[i] ? names[i] : "", thresholds[i], times ? times[i] : 0, i,
                                                  ids[i]);
        if (urls && urls[i]) step->shareUrl = urls[i];
        steps.push_back(std::move(step));
    }
}

}  // namespace classic
