/*
 * Supplies a fixed start value to the percentage change that ProgressTo carries out.
 */
#include "engine/actions/ProgressFromTo.h"

namespace eng {

ProgressFromTo* ProgressFromTo::create(float duration, float fromPercent, float toPercent) {
    return autoreleased(new ProgressFromTo(duration, fromPercent, toPercent));
}

ProgressFromTo::ProgressFromTo(float duration, float fromPercent, float toPercent)
    : ProgressTo(duration, toPercent), fromPercent_(fromPercent) {}

ProgressFromTo* ProgressFromTo::clone() const {
    return create(getDuration(), fromPercent_, to_);
}

ProgressFromTo* ProgressFromTo::reverse() const {
    // A change from 20 to 80 reverses to one from 80 to 20.
    return create(getDuration(), to_, fromPercent_);
}

float ProgressFromTo::startFrom(const ProgressTarget& /*target*/) const {
    // ProgressTo calls this at start; the target's own percentage is ignored, so the first update
    // may make it jump.
    return fromPercent_;
}

}  // namespace eng
