#include "app/JsonNumber.h"

#include <climits>
#include <cmath>

namespace {

// A plain cast of a double outside the int range is undefined; outside numbers are common in
// JSON, so they saturate instead.
int truncateToInt(double value) {
    if (std::isnan(value))
        return 0;
    if (value <= static_cast<double>(INT_MIN))
        return INT_MIN;
    if (value >= static_cast<double>(INT_MAX))
        return INT_MAX;
    return static_cast<int>(value);
}

}  // namespace

JsonNumber::JsonNumber(double value) : double_(value), int_(truncateToInt(value)) {}

JsonNumber* JsonNumber::create(double value) {
    auto* number = new JsonNumber(value);
    number->autorelease();
    return number;
}
