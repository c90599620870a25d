#pragma once

#include "engine/base/Ref.h"

namespace eng {

// An immutable double boxed as a Ref, for the containers. Game thread.
class Double : public Ref {
public:
    // An autoreleased box holding `value`.
    static Double* create(double value);
    double getValue() const { return value_; }

private:
    explicit Double(double value) : value_(value) {}

    const double value_;
};

}  // namespace eng
