/*
 * Fades through a colour by swapping which scene is visible at half time, under a cover layer.
 */
#include "engine/director/TransitionFade.h"

#include "engine/scene/LayerColor.h"

namespace eng {

TransitionFade* TransitionFade::create(float seconds, Scene* scene, const Color3B& color) {
    TransitionFade* transition = make<TransitionFade>(seconds, scene);
    if (!transition)
        return nullptr;
    transition->cover_ = LayerColor::create(Color4B{color.r, color.g, color.b, 0});
    transition->addChild(transition->cover_, 1);
    return transition;
}

void TransitionFade::applyProgress(float progress) {
    const bool firstHalf = progress < 0.5f;
    getOutScene()->setVisible(firstHalf);
    getInScene()->setVisible(!firstHalf);
    // Peaks where the scenes swap: progress 0.25 and 0.75 both give 0.5, stored as opacity 128,
    // while 0.5 gives 255.
    const float cover = firstHalf ? progress * 2.f : (1.f - progress) * 2.f;
    cover_->setOpacity(static_cast<uint8_t>(cover * 255.f + 0.5f));
}

}  // namespace eng
