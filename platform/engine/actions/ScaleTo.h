#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// Scales the target from its scale at start to the given x and y scales (0 allowed). Sets the
// scale outright each step.
class ScaleTo : public ActionInterval {
public:
    // Autoreleased; duration in seconds.
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ScaleTo(float duration, const Vec2& value);
    // The end scale (x, y) for a scale that starts at `start`.
    virtual Vec2 endFrom(const Vec2& /*start*/) const { return value_; }

    Vec2 value_;  // the end scales; ScaleBy keeps its factors here

private:
    Vec2 from_;
    Vec2 to_;
};

}  // namespace eng
