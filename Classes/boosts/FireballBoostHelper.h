#pragma once

#include "boosts/BoostHelper.h"

// The fireball boost's look: its lantern images and frames, load sound, idle animation and
// explosion. Game thread only.
class FireballBoostHelper : public BoostHelper {
public:
    FireballBoostHelper();

    eng::FiniteTimeAction* createFirstExplodeAnimation(puzzle::BaseRezedosModeProtocol* board, int colour,
                                                       puzzle::Ball* ball) override;
    void runIdleAnimation(puzzle::BaseRezedosModeProtocol* board, bool flag) override;
    const char* getBoostLoadSound() override;
};
