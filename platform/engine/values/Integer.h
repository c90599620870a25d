#pragma once

#include "engine/base/Ref.h"

namespace eng {

// An immutable int boxed as a Ref, for the containers. Game thread.
class Integer : public Ref {
public:
    // An autoreleased box holding `value`.
    static Integer* create(int value);
    int getValue() const { return value_; }

private:
    explicit Integer(int value) : value_(value) {}

    const int value_;
};

}  // namespace eng
