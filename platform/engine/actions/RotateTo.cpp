/*
 * Turns a node by linear interpolation between two angles fixed at start. The end angle comes from
 * endFrom(), so a subclass can change the goal without touching update().
 */
#include "engine/actions/RotateTo.h"

#include <cmath>

#include "engine/scene/Node.h"

namespace eng {

RotateTo* RotateTo::create(float duration, float degrees) {
    return autoreleased(new RotateTo(duration, degrees));
}

RotateTo::RotateTo(float duration, float value) : value_(value) {
    initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return create(getDuration(), value_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getRotation();
    // From 30 with value_ 90, this gives 90 here and 120 in RotateBy.
    to_ = endFrom(from_);
}

void RotateTo::update(float t) {
    if (Node* target = getTarget())
        target->setRotation(std::lerp(from_, to_, t));
}

}  // namespace eng
