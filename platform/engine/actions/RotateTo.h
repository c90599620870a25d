#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Turns the target from its rotation at start straight to the given angle, in degrees clockwise.
// There is no wrapping or shortest way: from 350 to 10 it turns back through 340 degrees, and
// to 720 it makes whole turns. Sets the rotation outright each step.
class RotateTo : public ActionInterval {
public:
    // Autoreleased; duration in seconds.
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    RotateTo(float duration, float value);
    // The end angle of a turn that starts at `start`.
    virtual float endFrom(float /*start*/) const { return value_; }

    float value_;  // the end angle; RotateBy keeps its turn here

private:
    float from_ = 0.f;
    float to_ = 0.f;
};

}  // namespace eng
