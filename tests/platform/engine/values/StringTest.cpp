/*
 * Checks how text is read as an int, a double, a float and a bool, and that a string keeps zero
 * bytes. Reading skips leading spaces, uses the number at the front and gives 0 without one; ints
 * drop the fraction and stop at INT_MAX or INT_MIN.
 */
#include "engine/values/String.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "support/EngineTest.h"

namespace {

using StringTest = EngineTest;

TEST_F(StringTest, ReadsTheLeadingNumber) {
    struct Case {
        std::string text;
        int asInt;
        double asDouble;
        bool asBool;
    };
    // The int reading ends at the point, so "2.5e2" is 2 as an int but 250 as a double. The bool
    // follows the double, so ".5" is true, or the word true in either case. strtod would accept
    // "nan" and the start of "information"; here both give 0.
    const std::vector<Case> cases = {
        {"42", 42, 42.0, true},
        {"  -7px", -7, -7.0, true},
        {"+3.9", 3, 3.9, true},
        {"2.5e2", 2, 250.0, true},
        {".5", 0, 0.5, true},
        {"-.5", 0, -0.5, true},
        {"0", 0, 0.0, false},
        {"0.0", 0, 0.0, false},
        {"", 0, 0.0, false},
        {"abc", 0, 0.0, false},
        {"+-1", 0, 0.0, false},
        {"nan", 0, 0.0, false},
        {"information", 0, 0.0, false},
        {"true", 0, 0.0, true},
        {"TRUE", 0, 0.0, true},
        {"false", 0, 0.0, false},
        {"99999999999", INT_MAX, 99999999999.0, true},
        {"-99999999999999999999999", INT_MIN, -99999999999999999999999.0, true},
    };
    for (const Case& c : cases) {
        const eng::String* value = eng::String::create(c.text);
        EXPECT_EQ(value->intValue(), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(value->doubleValue(), c.asDouble) << c.text;
        EXPECT_FLOAT_EQ(value->floatValue(), static_cast<float>(c.asDouble)) << c.text;
        EXPECT_EQ(value->boolValue(), c.asBool) << c.text;
    }
}

TEST_F(StringTest, KeepsEveryByte) {
    // The length is given because the constructor would otherwise stop at the zero byte and keep
    // just "a".
    const std::string bytes("a\0b", 3);
    const eng::String* value = eng::String::create(bytes);
    EXPECT_EQ(value->getString(), bytes);
    EXPECT_STREQ(value->getCString(), "a");
}

}  // namespace
