/*
 * Scales a node along x and y between two pairs of values fixed at start. startWithTarget() must
 * run before update(), because it fills both pairs, the second through the overridable endFrom().
 */
#include "engine/actions/ScaleTo.h"

#include "engine/actions/Interpolate.h"
#include "engine/scene/Node.h"

namespace eng {

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return autoreleased(new ScaleTo(duration, Vec2(scaleX, scaleY)));
}

ScaleTo::ScaleTo(float duration, const Vec2& value) : value_(value) {
    initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return create(getDuration(), value_.x, value_.y);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Read at start and not at creation, so changes made to the scale in between are taken into
    // account.
    from_ = Vec2(target->getScaleX(), target->getScaleY());
    to_ = endFrom(from_);
}

void ScaleTo::update(float t) {
    Node* target = getTarget();
    if (!target)
        return;
    const Vec2 scale = interpolate::vec2(from_, to_, t);
    target->setScale(scale.x, scale.y);
}

}  // namespace eng
