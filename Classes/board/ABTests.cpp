/*
 * Turns stored settings and the current game mode into small variant numbers, keeping no copy of
 * them.
 */
#include "board/ABTests.h"

#include <algorithm>

#include "board/SharedMembers.h"
#include "engine/store/UserDefault.h"

namespace puzzle {

ABTests* ABTests::getInstance() {
    static ABTests* instance = new ABTests();
    return instance;
}

int ABTests::AimingMethod() const {
    int aimType = eng::UserDefault::getInstance()->getIntegerForKey("aimType", 0);
    // The higher bound is tested first, since 70 passes both tests and must give 3; 66 gives 2 and
    // 32 gives 0.
    if (aimType > 66)
        return 3;
    if (aimType > 32)
        return 2;
    return 0;
}

int ABTests::ComicsMethod() const {
    return eng::UserDefault::getInstance()->getBoolForKey("showComicsAB", false) ? 0 : 2;
}

int ABTests::GetLevelsTestGroup() const {
    SharedMembers* members = SharedMembers::getInstance();
    if (members->gameMode != 2 && members->gameMode != 3)
        return LEVEL_SELECTION_MODIFIER;
    return std::min(members->GetCurMedalOfRevovoRazuv() - 1, 1);
}

}  // namespace puzzle
