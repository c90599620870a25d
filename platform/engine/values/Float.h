#pragma once

#include "engine/base/Ref.h"

namespace eng {

// An immutable float boxed as a Ref, for the containers. Game thread.
class Float : public Ref {
public:
    // An autoreleased box holding `value`.
    static Float* create(float value);
    float getValue() const { return value_; }

private:
    explicit Float(float value) : value_(value) {}

    const float value_;
};

}  // namespace eng
