/*
 * Creates the shared instance and picks the pop sound for each burst in a sequence.
 */
#include "classic/SharedFiles.h"

#include "classic/ABTests.h"

namespace classic {

SharedFiles* SharedFiles::getInstance() {
    static SharedFiles* instance = new SharedFiles();
    return instance;
}

const char* SharedFiles::GetExplodeSound(int n) const {
    // Tested first, so n matters only when the switch is 1. The default case then takes 6 and
    // above, and negative values too.
    if (ABTests::getInstance()->ExplosionSounds() != 1)
        return "sounds_ogg/bang.ogg";
    switch (n) {
        case 0:
        case 1:
            return "sounds_ogg/pop1.ogg";
        case 2:
            return "sounds_ogg/pop2.ogg";
        case 3:
            return "sounds_ogg/pop3.ogg";
        case 4:
            return "sounds_ogg/pop4.ogg";
        case 5:
            return "sounds_ogg/pop5.ogg";
        default:
            return "sounds_ogg/pop6.ogg";
    }
}

}  // namespace classic
