#include "classic/SharedAchievements.h"

namespace classic {

SharedAchievements* SharedAchievements::getInstance() {
    static SharedAchievements* instance = new SharedAchievements();
    return instance;
}

}  // namespace classic
