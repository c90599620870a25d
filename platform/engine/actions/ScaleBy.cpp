/*
 * Builds, copies and inverts scalings by a factor, leaving the start and update steps to ScaleTo.
 */
#include "engine/actions/ScaleBy.h"

#include "engine/base/Log.h"

namespace eng {

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return autoreleased(new ScaleBy(duration, Vec2(factorX, factorY)));
}

ScaleBy* ScaleBy::clone() const {
    return create(getDuration(), value_.x, value_.y);
}

ScaleBy* ScaleBy::reverse() const {
    // Tested before dividing, since a zero factor has no inverse. Factors 2 and 0.5 reverse to 0.5
    // and 2.
    if (value_.x == 0.f || value_.y == 0.f) {
        ENG_LOGW("actions", "ScaleBy: a scale by 0 has no reverse");
        return nullptr;
    }
    return create(getDuration(), 1.f / value_.x, 1.f / value_.y);
}

}  // namespace eng
