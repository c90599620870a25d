#pragma once

#include <string>
#include <utility>

#include "engine/base/Ref.h"

namespace eng {

// An immutable string (any bytes) boxed as a Ref, with number readings of its text. Game thread.
class String : public Ref {
public:
    // An autoreleased box holding a copy of `value`.
    static String* create(const std::string& value);

    const char* getCString() const { return value_.c_str(); }
    const std::string& getString() const { return value_; }

    // The leading number of the text after any blanks, like "12abc" -> 12 and "3.9" -> 3; 0 when
    // the text does not start with one. intValue() clamps to the int range.
    int intValue() const;
    float floatValue() const;
    double doubleValue() const;
    // True for "true" in any letter case and for a number other than zero ("1", "2.5"); false for
    // everything else, including "", "0", "false" and other words.
    bool boolValue() const;

private:
    explicit String(std::string value) : value_(std::move(value)) {}

    // Where the leading number starts once blanks and a '+' (which from_chars does not take) are
    // skipped; null when the text does not start with a number.
    const char* numberStart() const;
    template <class T>
    T leadingNumber() const;

    const std::string value_;
};

}  // namespace eng
