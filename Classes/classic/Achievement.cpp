#include "classic/Achievement.h"

#include <utility>

namespace classic {

Achievement::Achievement(std::string name, int threshold, int times, int index, EAchievementType type)
    : name(std::move(name)), threshold(threshold), times(times), index(index), type(type) {}

}  // namespace classic
