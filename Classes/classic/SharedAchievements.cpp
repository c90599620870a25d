/*
 * Keeps the achievement groups for the whole run; a pointer got from group() dangles once setGroup
 * replaces that slot, because the move assignment deletes the old group.
 */
#include "classic/SharedAchievements.h"

#include <utility>

#include "classic/AchievementsArray.h"

namespace classic {

SharedAchievements::SharedAchievements() = default;
SharedAchievements::~SharedAchievements() = default;

SharedAchievements* SharedAchievements::getInstance() {
    static SharedAchievements* instance = new SharedAchievements();
    return instance;
}

void SharedAchievements::setGroup(Group slot, std::unique_ptr<AchievementsArray> group) {
    groups_[slot] = std::move(group);
}

}  // namespace classic
