#pragma once

#include "boosts/BoostHelper.h"

// The bomb boost's look: its lantern images and frames, load sound, idle animation and
// explosion. Game thread only.
class BombBoostHelper : public BoostHelper {
public:
    BombBoostHelper();

    eng::FiniteTimeAction* createFirstExplodeAnimation(puzzle::BaseRezedosModeProtocol* board, int colour,
                                                       puzzle::Ball* ball) override;
    void runIdleAnimation(puzzle::BaseRezedosModeProtocol* board, bool flag) override;
    const char* getBoostLoadSound() override;
};
