#pragma once

#include "engine/actions/ProgressTo.h"

namespace eng {

// Changes the percentage of a ProgressTarget from one given value to another (0..100), whatever
// it was at start.
class ProgressFromTo : public ProgressTo {
public:
    // Autoreleased; duration in seconds.
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    // The change from the end value back to the start value.
    ProgressFromTo* reverse() const override;

protected:
    float startFrom(const ProgressTarget& target) const override;

private:
    ProgressFromTo(float duration, float fromPercent, float toPercent);

    float fromPercent_;
};

}  // namespace eng
