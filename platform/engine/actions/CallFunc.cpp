/*
 * Wraps a callable behind a type-erased Call and runs it on update.
 */
#include "engine/actions/CallFunc.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) {
    // An empty std::function becomes a null call, since running it would throw.
    if (!function)
        return autoreleased(new CallFunc(nullptr));
    return autoreleased(new CallFunc(std::make_unique<CallOf<std::function<void()>>>(std::move(function))));
}

CallFunc* CallFunc::clone() const {
    // The clone gets its own copy of the callable, including state a closure holds by value.
    return autoreleased(new CallFunc(call_ ? call_->copy() : nullptr));
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float /*t*/) {
    if (call_)
        call_->run();
}

}  // namespace eng
