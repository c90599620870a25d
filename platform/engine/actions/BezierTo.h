#pragma once

#include "engine/actions/Action.h"
#include "engine/base/Geometry.h"

namespace eng {

// The points of a cubic curve after its start, in points.
struct BezierConfig {
    Vec2 control1;
    Vec2 control2;
    Vec2 end;
};

// Moves the target along a cubic Bezier curve from where it is at start through the two control
// points to the end, all in the parent's space. Sets the position outright each step.
class BezierTo : public ActionInterval {
public:
    // Autoreleased; duration in seconds.
    static BezierTo* create(float duration, const BezierConfig& config);
    BezierTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    BezierTo(float duration, const BezierConfig& config);
    // The curve's points in the parent's space for a curve that starts at `start`.
    virtual BezierConfig resolve(const Vec2& /*start*/) const { return config_; }

    BezierConfig config_;  // absolute; BezierBy keeps offsets from the start here

private:
    Vec2 start_;
    BezierConfig points_;
};

}  // namespace eng
