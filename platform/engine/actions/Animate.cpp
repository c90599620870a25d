/*
 * Maps an interval's progress onto the frames of an Animation and sets the chosen one on a Sprite.
 * The duration is taken from the animation at construction. Starting forgets the frame last shown,
 * and update works out the index from t alone, so a long step simply skips frames.
 */
#include "engine/actions/Animate.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Animation.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"

namespace eng {

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        ENG_LOGW("actions", "Animate: null animation");
        return nullptr;
    }
    return autoreleased(new Animate(animation));
}

Animate::Animate(Animation* animation) : animation_(animation) {
    initWithDuration(animation->getDuration());
}

Animate* Animate::clone() const {
    return create(animation_.get());
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Without this, a second run that begins on the index shown last would not set its frame.
    shown_ = kNone;
    if (!dynamic_cast<Sprite*>(target)) {
        ENG_LOGW("actions", "Animate: the target is not a sprite; nothing will show");
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty())
        return;
    // 3 frames in 2 loops give indices 0 to 5; the empty check above keeps the subtraction from
    // wrapping.
    const size_t last = frames.size() * animation_->getLoops() - 1;
    size_t index = last;
    const float delay = animation_->getDelayPerUnit();
    if (t < 1.f && delay > 0.f) {
        // The tolerance keeps a frame from showing one step late when the frame steps add up to
        // a hair under its start time.
        const double elapsed = static_cast<double>(std::max(0.f, t)) * getDuration();
        // At 0.25 s with a delay of 0.1 s the quotient is about 2.5, so index 2 shows.
        index = std::min(last, static_cast<size_t>(std::floor((elapsed + TOLERANCE) / delay)));
    }
    if (index == shown_)
        return;
    shown_ = index;
    sprite->setSpriteFrame(frames[index % frames.size()]);
}

}  // namespace eng
