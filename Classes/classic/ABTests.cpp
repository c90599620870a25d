/*
 * Creates the single instance on the first request and lets three of the five switches be
 * overridden together.
 */
#include "classic/ABTests.h"

namespace classic {

ABTests* ABTests::getInstance() {
    static ABTests* instance = new ABTests();
    return instance;
}

void ABTests::SetForTesting(int shootingSpeed, int explosionType, int explosionSounds) {
    shootingSpeed_ = shootingSpeed;
    explosionType_ = explosionType;
    explosionSounds_ = explosionSounds;
}

}  // namespace classic
