/*
 * Builds an autoreleased frame list with its timing held to usable values, and owns one reference
 * to each frame it keeps until it is destroyed.
 */
#include "engine/actions/Animation.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"

namespace eng {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit, unsigned loops) {
    auto* animation = new Animation();
    for (SpriteFrame* frame : frames) {
        if (!frame) {
            ENG_LOGW("actions", "Animation: null frame skipped");
            continue;
        }
        // Paired with the release in the destructor; a frame listed twice is retained twice.
        frame->retain();
        animation->frames_.push_back(frame);
    }
    animation->delayPerUnit_ = std::max(0.f, delayPerUnit);
    animation->loops_ = std::max(1u, loops);
    animation->autorelease();
    return animation;
}

Animation::~Animation() {
    for (SpriteFrame* frame : frames_) frame->release();
}

float Animation::getDuration() const {
    // 4 frames of 0.1 s in 2 loops last 0.8 s; no frames give 0.
    return static_cast<float>(frames_.size()) * delayPerUnit_ * static_cast<float>(loops_);
}

}  // namespace eng
