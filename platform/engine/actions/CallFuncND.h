#pragma once

#include <functional>
#include <utility>

#include "engine/actions/Action.h"

namespace eng {

class Node;

// Calls a function once with the target and a data pointer given at creation (not owned; the
// caller keeps it valid until the call). The same rules as CallFunc hold for what it may do.
class CallFuncND : public ActionInstant {
public:
    // Autoreleased; an empty function does nothing.
    static CallFuncND* create(std::function<void(Node*, void*)> function, void* data);
    CallFuncND* clone() const override;
    // A call is its own reverse.
    CallFuncND* reverse() const override;
    void update(float t) override;

private:
    CallFuncND(std::function<void(Node*, void*)> function, void* data)
        : function_(std::move(function)), data_(data) {}

    std::function<void(Node*, void*)> function_;
    void* data_;
};

}  // namespace eng
