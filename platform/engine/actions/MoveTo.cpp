/*
 * Interpolates a node's position between two points fixed at start, so starting must come before
 * update.
 */
#include "engine/actions/MoveTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace eng {

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return autoreleased(new MoveTo(duration, position));
}

MoveTo::MoveTo(float duration, const Vec2& value) : value_(value) {
    initWithDuration(duration);
}

MoveTo* MoveTo::clone() const {
    return create(getDuration(), value_);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getPosition();
    // The virtual endFrom() decides the end: from (5, 5) with a value of (10, 0), MoveTo ends at
    // (10, 0) and MoveBy at (15, 5).
    to_ = endFrom(from_);
}

void MoveTo::update(float t) {
    if (Node* target = getTarget())
        target->setPosition(interpolate::vec2(from_, to_, t));
}

}  // namespace eng
