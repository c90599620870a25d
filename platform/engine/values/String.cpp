/*
 * Boxes text and reads numbers from its start with std::from_chars, which ignores the locale. The
 * readings first ask numberStart() whether and where a number begins; boolValue() builds on
 * doubleValue().
 */
#include "engine/values/String.h"

#include <strings.h>
#include <cctype>
#include <charconv>
#include <climits>
#include <cstdint>

namespace eng {

String* String::create(const std::string& value) {
    auto* object = new String(value);
    object->autorelease();
    return object;
}

const char* String::numberStart() const {
    const char* start = value_.c_str();
    while (std::isspace(static_cast<unsigned char>(*start))) ++start;
    const char* digits = start + (*start == '+' || *start == '-');
    // The point is skipped only for the digit test; the returned start still includes it, so ".5"
    // reads as 0.5 and as int 0.
    if (digits[0] == '.')
        ++digits;
    // A digit must come first, so words such as "nan" or "information" are no numbers.
    if (!std::isdigit(static_cast<unsigned char>(*digits)))
        return nullptr;
    return *start == '+' ? start + 1 : start;
}

template <class T>
T String::leadingNumber() const {
    const char* start = numberStart();
    T value{};
    // Text out of the range of T also gives zero.
    if (!start || std::from_chars(start, value_.data() + value_.size(), value).ec != std::errc())
        return T{};
    return value;
}

int String::intValue() const {
    const char* start = numberStart();
    if (!start)
        return 0;
    // Parsing in 64 bits lets values just outside int be clamped: "3000000000" gives INT_MAX.
    // Beyond 64 bits the parse itself fails, and the sign picks the limit.
    int64_t value = 0;
    const std::from_chars_result result = std::from_chars(start, value_.data() + value_.size(), value);
    if (result.ec == std::errc::result_out_of_range)
        return *start == '-' ? INT_MIN : INT_MAX;
    if (result.ec != std::errc())
        return 0;
    if (value < INT_MIN)
        return INT_MIN;
    if (value > INT_MAX)
        return INT_MAX;
    return static_cast<int>(value);
}

float String::floatValue() const {
    return leadingNumber<float>();
}

double String::doubleValue() const {
    return leadingNumber<double>();
}

bool String::boolValue() const {
    if (strcasecmp(value_.c_str(), "true") == 0)
        return true;
    return doubleValue() != 0.0;
}

}  // namespace eng
