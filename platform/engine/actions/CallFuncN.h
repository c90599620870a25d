#pragma once

#include <functional>
#include <utility>

#include "engine/actions/Action.h"

namespace eng {

class Node;

// Calls a function once with the target. The same rules as CallFunc hold for what it may do.
class CallFuncN : public ActionInstant {
public:
    // Autoreleased; an empty function does nothing.
    static CallFuncN* create(std::function<void(Node*)> function);
    CallFuncN* clone() const override;
    // A call is its own reverse.
    CallFuncN* reverse() const override;
    void update(float t) override;

private:
    explicit CallFuncN(std::function<void(Node*)> function) : function_(std::move(function)) {}

    std::function<void(Node*)> function_;
};

}  // namespace eng
