#include "engine/director/TransitionSlideInR.h"

#include <cmath>

#include "engine/director/Director.h"

namespace eng {

TransitionSlideInR* TransitionSlideInR::create(float seconds, Scene* scene) {
    return make<TransitionSlideInR>(seconds, scene);
}

void TransitionSlideInR::applyProgress(float progress) {
    const float width = Director::getInstance()->getWinSize().width;
    // Eased out: fast at first, settling at the end.
    const float shift = width * std::sqrt(progress);
    getInScene()->setPosition(Vec2(width - shift, 0.f));
    getOutScene()->setPosition(Vec2(-shift, 0.f));
}

}  // namespace eng
