/*
 * Builds moves by an offset; the stepping is inherited from MoveTo.
 */
#include "engine/actions/MoveBy.h"

namespace eng {

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return autoreleased(new MoveBy(duration, delta));
}

MoveBy* MoveBy::clone() const {
    return create(getDuration(), value_);
}

MoveBy* MoveBy::reverse() const {
    // An offset of (10, 0) becomes (-10, 0), applied from wherever the target is when the reverse
    // starts.
    return create(getDuration(), -value_);
}

}  // namespace eng
