#pragma once

#include <functional>
#include <utility>

#include "engine/actions/Action.h"

namespace eng {

// Calls a function once. The function may do anything to the target, remove it or drop its last
// owner included: the target stays alive until the step ends. Actions stopped by the call never
// step again; the action manager does not call stop() on them, so a Sequence stopped that way
// still runs the instant children it reaches in the same step.
class CallFunc : public ActionInstant {
public:
    // Autoreleased; an empty function does nothing.
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    // A call is its own reverse.
    CallFunc* reverse() const override;
    void update(float t) override;

private:
    explicit CallFunc(std::function<void()> function) : function_(std::move(function)) {}

    std::function<void()> function_;
};

}  // namespace eng
