#pragma once

#include "engine/base/Ref.h"

namespace eng {

// An immutable bool boxed as a Ref, for the containers. Game thread.
class Bool : public Ref {
public:
    // An autoreleased box holding `value`.
    static Bool* create(bool value);
    bool getValue() const { return value_; }

private:
    explicit Bool(bool value) : value_(value) {}

    const bool value_;
};

}  // namespace eng
