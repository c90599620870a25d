#pragma once

#include "engine/actions/Action.h"

namespace eng {

class ProgressTarget;

// Changes the percentage of a target that implements ProgressTarget from its value at start to
// the given one (0..100). Any other target is logged at start and left alone.
class ProgressTo : public ActionInterval {
public:
    // Autoreleased; duration in seconds.
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

protected:
    ProgressTo(float duration, float percent);
    // The percentage the change starts from.
    virtual float startFrom(const ProgressTarget& target) const;

    float to_;

private:
    float from_ = 0.f;
};

}  // namespace eng
