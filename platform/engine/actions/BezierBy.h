#pragma once

#include "engine/actions/BezierTo.h"

namespace eng {

// Moves the target along a cubic Bezier curve whose points are offsets from where it is at start.
class BezierBy : public BezierTo {
public:
    // Autoreleased; duration in seconds; the config holds offsets from the start.
    static BezierBy* create(float duration, const BezierConfig& offsets);
    BezierBy* clone() const override;
    // The same curve walked from its end back to its start.
    BezierBy* reverse() const override;

protected:
    using BezierTo::BezierTo;
    BezierConfig resolve(const Vec2& start) const override;
};

}  // namespace eng
