/*
 * Builds pauses that hold just a duration, so copy and reverse are both a fresh delay of equal
 * length.
 */
#include "engine/actions/DelayTime.h"

namespace eng {

DelayTime* DelayTime::create(float duration) {
    return autoreleased(new DelayTime(duration));
}

DelayTime* DelayTime::clone() const {
    return create(getDuration());
}

DelayTime* DelayTime::reverse() const {
    return clone();
}

}  // namespace eng
