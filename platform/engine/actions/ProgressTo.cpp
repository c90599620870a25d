/*
 * Interpolates the percentage of a target that implements ProgressTarget. Starting fixes the first
 * value through the virtual startFrom(), and update then moves from there to the end value.
 */
#include "engine/actions/ProgressTo.h"

#include <cmath>

#include "engine/actions/ProgressTarget.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace eng {

ProgressTo* ProgressTo::create(float duration, float percent) {
    return autoreleased(new ProgressTo(duration, percent));
}

ProgressTo::ProgressTo(float duration, float percent) : to_(percent) {
    initWithDuration(duration);
}

ProgressTo* ProgressTo::clone() const {
    return create(getDuration(), to_);
}

float ProgressTo::startFrom(const ProgressTarget& target) const {
    return target.getPercentage();
}

void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    if (auto* progress = dynamic_cast<ProgressTarget*>(target)) {
        // Goes through the virtual call so that ProgressFromTo can put its given value in place of
        // the current one.
        from_ = startFrom(*progress);
    } else {
        ENG_LOGW("actions", "progress: the target is not a progress target; nothing will change");
    }
}

void ProgressTo::update(float t) {
    // The cast gives null both for a missing target and for one of another type, so either is
    // skipped.
    auto* progress = dynamic_cast<ProgressTarget*>(getTarget());
    // From 20 to 80, t = 0.5 sets 50 and an overshooting t = 1.1 sets 86, unclamped.
    if (progress)
        progress->setPercentage(std::lerp(from_, to_, t));
}

}  // namespace eng
