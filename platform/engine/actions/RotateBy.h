#pragma once

#include "engine/actions/RotateTo.h"

namespace eng {

// Turns the target by an angle in degrees (clockwise when positive) from its rotation at start.
class RotateBy : public RotateTo {
public:
    // Autoreleased; duration in seconds.
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    // The turn by the negated angle.
    RotateBy* reverse() const override;

protected:
    using RotateTo::RotateTo;
    float endFrom(float start) const override { return start + value_; }
};

}  // namespace eng
