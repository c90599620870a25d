/*
 * Gives the fireball boost its own art, sound and effects on top of BoostHelper. The constructor
 * hands the base a fixed table of image names and values, and the three overrides supply what the
 * table does not hold. Explosion and idle frames come from numbered file patterns, while sound and
 * ball size are read from the shared board singletons at each call.
 */
#include "boosts/FireballBoostHelper.h"

#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/actions/DelayTime.h"

namespace {

constexpr float kFrameDelay = 0.039f;
constexpr float kExplodeWait = 0.03f;

// Has static storage, so the address handed to the base constructor outlives the helper.
// "pressed_on_fireball_lantern" is the same text as the tutorial key in NewBoost.
const BoostHelper::Looks kLooks{
    "fireball.png",
    "cannon_fireball.png",
    "pressed_on_fireball_lantern",
    "arrow_lantern_fireball_deactive",
    3,
    {255, 180, 0},
    "fireball_empty.png",
    "fireball_shine.png",
    "fireball_full.png",
    "fbshine_00.png",
    "fbtoshine_%02d.png",
    "fbshine_%02d.png",
    0.036f,
    1234123,
    true,
};

}  // namespace

FireballBoostHelper::FireballBoostHelper() : BoostHelper(NAME_FIREBALL, &kLooks) {}

// The fireball's explosion plays at once at the ball; then a 0.03 s wait. Without a ball or its
// sprite the base's explosion stands in.
eng::FiniteTimeAction* FireballBoostHelper::createFirstExplodeAnimation(
    puzzle::BaseRezedosModeProtocol* board, int colour, puzzle::Ball* ball) {
    if (!ball || !ball->GetSprite())
        return BoostHelper::createFirstExplodeAnimation(board, colour, ball);
    playExplosionAt(board, ball, framesOf("fbexp_%02d.png"), 1.f, kFrameDelay);
    // Only the wait is returned: the explosion already runs on its own and is not part of this
    // action.
    return eng::DelayTime::create(kExplodeWait);
}

const char* FireballBoostHelper::getBoostLoadSound() {
    return puzzle::SharedFiles::getInstance()->GetFireBallLoadSound();
}

void FireballBoostHelper::runIdleAnimation(puzzle::BaseRezedosModeProtocol* board, bool /*flag*/) {
    // Frames scale with the board's balls: a ballSize of 64 gives 0.64.
    const float scale = static_cast<float>(puzzle::SharedMembers::getInstance()->ballSize * 0.01);
    runSpriteSheetIdleAnimation(board, "fireball_idle_pt_%02d.png", scale, 0.03f);
}
