/*
 * Decides which steps of a group a new value unlocks and reports them to the game services. A step
 * is chosen in one of three ways: by the current index, by the threshold band that holds the
 * value, or by counting every open step at once. The achieved flag keeps the band and counting
 * checks from reporting a step again. Band checks need the thresholds sorted in the direction the
 * caller names.
 */
#include "classic/AchievementsArray.h"

#include "online/AchievementsClient.h"

namespace classic {

AchievementsArray::AchievementsArray(const char* title, const char* description, const char** names,
                                     int* thresholds, const char** urls, int* times, EAchievementType* ids,
                                     int count)
    : title(title), description(description) {
    for (int i = 0; i < count; ++i) {
        // A std::string cannot be built from a null pointer, so a null name becomes an empty one.
        auto step = std::make_unique<Achievement>(names[i] ? names[i] : "", thresholds[i],
                                                  times ? times[i] : 0, i, ids[i]);
        if (urls && urls[i])
            step->shareUrl = urls[i];
        steps.push_back(std::move(step));
    }
}

void AchievementsArray::unlock(int i) {
    Achievement& step = *steps[static_cast<size_t>(i)];
    currentIndex = i;
    AchievementsClient::getInstance()->PublishAchievement(step.type);
    step.achieved = true;
}

// Ascending 1000, 10000, 50000 with value 12000 gives step 1; if that is already achieved the
// result is -1, not a lower step. Descending 25000, 10000, 5000, 3000 with value 7000 also gives
// step 1.
int AchievementsArray::bandOf(int value, bool ascending) const {
    const int last = static_cast<int>(steps.size()) - 1;
    for (int i = 0; i < last; ++i) {
        const Achievement& step = *steps[static_cast<size_t>(i)];
        const int next = steps[static_cast<size_t>(i) + 1]->threshold;
        const bool inBand =
            ascending ? (step.threshold <= value && value < next) : (step.threshold >= value && value > next);
        if (inBand && !step.achieved)
            return i;
    }
    if (last < 0)
        return -1;
    const Achievement& step = *steps[static_cast<size_t>(last)];
    const bool reached = ascending ? value >= step.threshold : step.threshold >= value;
    return reached && !step.achieved ? last : -1;
}

bool AchievementsArray::Check(int value) {
    // The index can come from the settings store, so both ends are checked before it is used.
    if (currentIndex < 0 || currentIndex >= static_cast<int>(steps.size()))
        return false;
    Achievement& step = *steps[static_cast<size_t>(currentIndex)];
    if (!step.Check(value))
        return false;
    AchievementsClient::getInstance()->PublishAchievement(step.type);
    // One call moves one step at most, even when the value also reaches later thresholds.
    ++currentIndex;
    return true;
}

bool AchievementsArray::CheckAndMove(int value) {
    // The bands of ascending thresholds do not overlap: at most one step counts.
    const int i = bandOf(value, true);
    if (i < 0)
        return false;
    Achievement& step = *steps[static_cast<size_t>(i)];
    ++step.count;
    AchievementsClient::getInstance()->IncreamentAchievement(step.type);
    if (step.count >= step.times) {
        step.achieved = true;
        currentIndex = i;
    }
    return false;
}

bool AchievementsArray::CheckAnyAndMove() {
    bool any = false;
    for (size_t i = 0; i < steps.size(); ++i) {
        Achievement& step = *steps[i];
        if (step.achieved)
            continue;
        ++step.count;
        AchievementsClient::getInstance()->IncreamentAchievement(step.type);
        // Steps needing 1, 10 and 25 all count together: the first call unlocks the first, the
        // tenth call the second.
        if (step.count >= step.times) {
            unlock(static_cast<int>(i));
            any = true;
        }
    }
    return any;
}

bool AchievementsArray::unlockBand(int value, bool ascending) {
    const int i = bandOf(value, ascending);
    if (i < 0)
        return false;
    unlock(i);
    return true;
}

bool AchievementsArray::CheckAnyBigger(int value) {
    return unlockBand(value, true);
}

bool AchievementsArray::CheckAnySmaller(int value) {
    return unlockBand(value, false);
}

void AchievementsArray::InitTimes() {
    for (auto& step : steps)
        if (!step->achieved)
            step->count = 0;
}

std::vector<Achievement*> AchievementsArray::GetAchievedForFace() const {
    std::vector<Achievement*> found;
    // Writing i + 1 < size keeps an empty group from wrapping the unsigned size below zero.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        Achievement* step = steps[i].get();
        if (step->achieved && !step->shareUrl.empty() && !step->posted)
            found.push_back(step);
    }
    return found;
}

}  // namespace classic
