#include "engine/actions/CallFunc.h"

namespace eng {

CallFunc* CallFunc::create(std::function<void()> function) {
    return autoreleased(new CallFunc(std::move(function)));
}

CallFunc* CallFunc::clone() const {
    return create(function_);
}

CallFunc* CallFunc::reverse() const {
    return clone();
}

void CallFunc::update(float /*t*/) {
    if (function_)
        function_();
}

}  // namespace eng
