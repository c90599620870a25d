/*
 * Gives the shared lantern and animation code in BoostHelper the bomb's images, frame patterns and
 * timings. The base class reads them through a pointer to one constant table, while the explosion
 * and idle overrides pass bomb frames to the base's own players.
 */
#include "boosts/BombBoostHelper.h"

#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/actions/CallFunc.h"
#include "online/FireBase.h"

namespace {

constexpr float kFrameDelay = 0.039f;

// The values are matched by position, so their order must follow the members of Looks. The helper
// keeps only the address, which static storage keeps valid.
const BoostHelper::Looks kLooks{
    "bomb.png",
    "cannon_bomb.png",
    "pressed_on_bomb_lantern",
    "arrow_lantern_bomb_deactive",
    0,
    {201, 248, 255},
    "bomb_empty.png",
    "bomb_shine.png",
    "bomb_full.png",
    "bombshine_00.png",
    "bombtoshine_%02d.png",
    "bombshine_%02d.png",
    0.036f,
    1234124,
    false,
};

}  // namespace

BombBoostHelper::BombBoostHelper() : BoostHelper(NAME_BOMB, &kLooks) {}

// A call that plays the bomb's explosion once at the ball, at 0.67 of its sprite's scale.
eng::FiniteTimeAction* BombBoostHelper::createFirstExplodeAnimation(puzzle::BaseRezedosModeProtocol* board,
                                                                    int /*colour*/, puzzle::Ball* ball) {
    // The reference travels with the action, so the ball stays alive until the call has run or the
    // action is dropped. The board is held as a bare pointer and must outlive the action.
    eng::RefPtr<puzzle::Ball> held(ball);
    return eng::CallFunc::create([board, held] {
        playExplosionAt(board, held.get(), framesOf("rezedo_exp_%02d.png"), 0.67f, kFrameDelay);
    });
}

const char* BombBoostHelper::getBoostLoadSound() {
    return puzzle::SharedFiles::getInstance()->GetBombLoadSound();
}

void BombBoostHelper::runIdleAnimation(puzzle::BaseRezedosModeProtocol* board, bool /*flag*/) {
    puzzle::FireBase::getInstance()->crashlyticsLog("run Bomb Idle Animation 01");
    const float scale = static_cast<float>(puzzle::SharedMembers::getInstance()->ballFrameScale);
    runSpriteSheetIdleAnimation(board, "bomb_idle_pt_%02d.png", scale, 0.05f);
}
