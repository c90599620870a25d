#include "engine/base/JsonDocument.h"

#include <gtest/gtest.h>

#include <string>

namespace eng {
namespace {

using namespace std::string_literals;

// An exact value may be followed by white space only (a NUL byte reads as white space); reading
// stops at the first byte that does not belong.
TEST(JsonDocumentTest, ExactParseTakesOneValueAndNothingAfter) {
    struct Case {
        std::string text;
        bool parses;
        size_t stoppedAt;
    };
    const Case cases[] = {
        {"{\"a\": 1}", true, 8},    {"{\"a\": 1} \n", true, 11},   {"{\"a\": 1} x", false, 9},
        {"{\"a\": 1}{}", false, 8}, {"{\"a\": 1}\0{}"s, false, 9}, {"{\"a\": ", false, 6},
    };
    for (const Case& c : cases) {
        size_t stoppedAt = 99;
        const JsonDocument root = parseJsonExact(c.text, stoppedAt);
        EXPECT_EQ(root != nullptr, c.parses) << c.text;
        if (!c.parses) {
            EXPECT_EQ(stoppedAt, c.stoppedAt) << c.text;
        }
    }
}

TEST(JsonDocumentTest, PrintsBuiltTreesOnOneLineOrIndented) {
    const JsonDocument root = adoptJson(cJSON_CreateObject());
    cJSON_AddNumberToObject(root.get(), "n", 2);
    EXPECT_EQ(printJson(root.get(), false), "{\"n\":2}");
    EXPECT_EQ(printJson(root.get(), true), "{\n\t\"n\":\t2\n}");
    EXPECT_EQ(printJson(nullptr, false), std::nullopt);
}

}  // namespace
}  // namespace eng
