/*
 * Moves a node by evaluating a cubic curve at the progress t. Starting must come before update,
 * since it records the start and lets the virtual resolve() turn the config into the points used.
 */
#include "engine/actions/BezierTo.h"

#include "engine/scene/Node.h"

namespace eng {

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    return autoreleased(new BezierTo(duration, config));
}

BezierTo::BezierTo(float duration, const BezierConfig& config) : config_(config) {
    initWithDuration(duration);
}

BezierTo* BezierTo::clone() const {
    return create(getDuration(), config_);
}

void BezierTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
    // Kept apart from config_, so clones and later starts still work from the configured values.
    points_ = resolve(start_);
}

void BezierTo::update(float t) {
    Node* target = getTarget();
    if (!target)
        return;
    // Bernstein form: at t = 1 every weight but the end's is 0, so the curve ends exactly there.
    const float u = 1.f - t;
    // At t = 0.5 the weights are 0.125, 0.375, 0.375 and 0.125; they add up to 1 for every t.
    const float w0 = u * u * u;
    const float w1 = 3.f * u * u * t;
    const float w2 = 3.f * u * t * t;
    const float w3 = t * t * t;
    target->setPosition(start_ * w0 + points_.control1 * w1 + points_.control2 * w2 + points_.end * w3);
}

}  // namespace eng
