#pragma once

namespace eng {

// A node that shows a percentage (a progress bar or ring). ProgressTo and ProgressFromTo act on a
// target that implements it. Percent is 0..100; values outside come from overshooting eases and
// are the implementer's to clamp. Game thread.
class ProgressTarget {
public:
    virtual ~ProgressTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

}  // namespace eng
