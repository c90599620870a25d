/*
 * Places the incoming scene by the square root of progress, fast first and then settling: at 0.25
 * it is already halfway across.
 */
#include "engine/director/TransitionMoveInR.h"

#include <cmath>

#include "engine/director/Director.h"

namespace eng {

TransitionMoveInR* TransitionMoveInR::create(float seconds, Scene* scene) {
    return make<TransitionMoveInR>(seconds, scene);
}

void TransitionMoveInR::applyProgress(float progress) {
    const float width = Director::getInstance()->getWinSize().width;
    getInScene()->setPosition(Vec2(width * (1.f - std::sqrt(progress)), 0.f));
}

}  // namespace eng
