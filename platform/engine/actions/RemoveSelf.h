#pragma once

#include "engine/actions/Action.h"

namespace eng {

// Removes the target from its parent, by default with cleanup (which stops the target's actions,
// this one's Sequence included: later children never run). The target may lose its last owner
// here; the action manager keeps it alive until the step ends.
class RemoveSelf : public ActionInstant {
public:
    // Autoreleased.
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

private:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}

    bool cleanup_;
};

}  // namespace eng
