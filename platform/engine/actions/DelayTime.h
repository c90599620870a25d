#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Does nothing for its duration; a pause between the children of a Sequence.
class DelayTime : public ActionInterval {
public:
    // Autoreleased; duration in seconds (0 ends at the first step).
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    // A delay is its own reverse.
    DelayTime* reverse() const override;

private:
    explicit DelayTime(float duration) { initWithDuration(duration); }
};

}  // namespace eng
