/*
 * Compares a value with the threshold, either directly or by counting how often it was reached.
 */
#include "classic/Achievement.h"

#include <utility>

namespace classic {

Achievement::Achievement(std::string name, int threshold, int times, int index, EAchievementType type)
    : name(std::move(name)), threshold(threshold), times(times), index(index), type(type) {}

bool Achievement::Check(int value) {
    achieved = value >= threshold;
    return achieved;
}

bool Achievement::CheckAndMove(int value) {
    if (value >= threshold)
        ++count;
    // With times = 5 the fifth hit returns true and a sixth returns false.
    achieved = count == times;
    return achieved;
}

}  // namespace classic
