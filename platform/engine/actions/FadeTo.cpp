/*
 * Interpolates a node's opacity between a value read at start and a fixed end, so starting must
 * come before update.
 */
#include "engine/actions/FadeTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace eng {

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return autoreleased(new FadeTo(duration, opacity));
}

FadeTo::FadeTo(float duration, uint8_t opacity) : to_(opacity) {
    initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return create(getDuration(), to_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read here and not at creation, so opacity changes made in between count.
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    // From 0 to 255, t = 0.5 gives 127.5, which rounds to 128.
    if (Node* target = getTarget())
        target->setOpacity(interpolate::byte(from_, to_, t));
}

}  // namespace eng
