#pragma once

#include "engine/base/Ref.h"

// A JSON number in the engine's containers: the value as a double and, beside it, the same value
// cut to an int (towards zero; values beyond the int range give its nearest end, not-a-number 0).
// Immutable. Game thread.
class JsonNumber : public eng::Ref {
public:
    // An autoreleased number.
    static JsonNumber* create(double value);

    double doubleValue() const { return double_; }
    int intValue() const { return int_; }

private:
    explicit JsonNumber(double value);

    const double double_;
    const int int_;
};
