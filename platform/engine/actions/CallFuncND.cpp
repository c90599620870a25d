/*
 * Runs a stored function with the current target and a fixed data pointer.
 */
#include "engine/actions/CallFuncND.h"

namespace eng {

CallFuncND* CallFuncND::create(std::function<void(Node*, void*)> function, void* data) {
    return autoreleased(new CallFuncND(std::move(function), data));
}

CallFuncND* CallFuncND::clone() const {
    // Only the pointer is copied, so clones share the data it points to.
    return create(function_, data_);
}

CallFuncND* CallFuncND::reverse() const {
    return clone();
}

void CallFuncND::update(float /*t*/) {
    if (function_)
        function_(getTarget(), data_);
}

}  // namespace eng
