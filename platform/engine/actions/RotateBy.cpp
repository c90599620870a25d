/*
 * Supplies creation, copying and negation for a relative turn, while the inherited RotateTo steps
 * do the turning.
 */
#include "engine/actions/RotateBy.h"

namespace eng {

RotateBy* RotateBy::create(float duration, float degrees) {
    return autoreleased(new RotateBy(duration, degrees));
}

RotateBy* RotateBy::clone() const {
    return create(getDuration(), value_);
}

RotateBy* RotateBy::reverse() const {
    return create(getDuration(), -value_);
}

}  // namespace eng
