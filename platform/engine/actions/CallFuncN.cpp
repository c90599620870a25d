/*
 * Runs a stored function with the target current at the update; a clone or reverse carries a copy
 * of the function.
 */
#include "engine/actions/CallFuncN.h"

namespace eng {

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    return autoreleased(new CallFuncN(std::move(function)));
}

CallFuncN* CallFuncN::clone() const {
    return create(function_);
}

CallFuncN* CallFuncN::reverse() const {
    return clone();
}

void CallFuncN::update(float /*t*/) {
    // Calling an empty std::function would throw.
    if (function_)
        function_(getTarget());
}

}  // namespace eng
