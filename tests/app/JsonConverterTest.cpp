/*
 * Converts engine dictionaries to JSON text and back, and checks which values survive, how the
 * text is laid out and which texts are refused. Numbers and nulls travel as JsonNumber and
 * JsonNull, while strings, booleans, arrays and dictionaries use the engine's own types. Values
 * the converter cannot write are left out with an error line, so the fixture collects error lines
 * and the tests count them.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "app/JsonConverter.h"
#include "app/JsonNull.h"
#include "app/JsonNumber.h"
#include "engine/base/Log.h"
#include "engine/values/Array.h"
#include "engine/values/Bool.h"
#include "engine/values/Dictionary.h"
#include "engine/values/Double.h"
#include "engine/values/Float.h"
#include "engine/values/Integer.h"
#include "engine/values/String.h"
#include "support/EngineTest.h"

namespace {

class JsonConverterTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::Log::setSink([this](eng::LogLevel level, const std::string& module, const std::string& text) {
            if (level == eng::LogLevel::Error)
                errors_.push_back(module + ": " + text);
        });
    }
    void TearDown() override {
        // The sink captures this fixture and must not outlive it.
        eng::Log::setSink({});
        EngineTest::TearDown();
    }

    std::vector<std::string> errors_;
};

// The cast gives null when the stored value is of another type, so a non-null result also proves
// the kind of value that was read back.
template <class T>
T* as(eng::Dictionary* dictionary, const std::string& key) {
    return dynamic_cast<T*>(dictionary->objectForKey(key));
}

TEST_F(JsonConverterTest, ADictionaryRoundTripsWithItsOrderAndValueKinds) {
    eng::Dictionary* inner = eng::Dictionary::create();
    inner->setObject(eng::String::create("deep"), "text");
    eng::Array* list = eng::Array::create();
    list->addObject(JsonNumber::create(1.5));
    list->addObject(eng::String::create("two"));
    list->addObject(JsonNull::create());

    eng::Dictionary* record = eng::Dictionary::create();
    record->setObject(JsonNumber::create(7), "zeta");  // first set, first out, whatever the name
    // The bytes c3 a9 are one UTF-8 character and the inner quotes need escaping in JSON, so this
    // one value tests both encoding and escaping.
    record->setObject(eng::String::create("caf\xc3\xa9 \"quoted\""), "name");
    record->setObject(eng::Bool::create(true), "on");
    record->setObject(eng::Bool::create(false), "off");
    record->setObject(JsonNull::create(), "nothing");
    record->setObject(list, "list");
    record->setObject(inner, "inner");

    const auto text = JsonConverter::strFrom(record);
    ASSERT_TRUE(text);
    eng::Dictionary* back = JsonConverter::dictionaryFrom(*text);
    ASSERT_NE(back, nullptr);

    // Compares the keys in sequence, not as a set: "zeta" must still come first although it sorts
    // last.
    EXPECT_EQ(back->allKeys(), record->allKeys());
    EXPECT_EQ(as<JsonNumber>(back, "zeta")->intValue(), 7);
    EXPECT_EQ(as<eng::String>(back, "name")->getString(), "caf\xc3\xa9 \"quoted\"");
    EXPECT_TRUE(as<eng::Bool>(back, "on")->getValue());
    EXPECT_FALSE(as<eng::Bool>(back, "off")->getValue());
    EXPECT_NE(as<JsonNull>(back, "nothing"), nullptr);
    auto* backList = as<eng::Array>(back, "list");
    ASSERT_NE(backList, nullptr);
    ASSERT_EQ(backList->count(), 3u);
    EXPECT_DOUBLE_EQ(dynamic_cast<JsonNumber*>(backList->objectAtIndex(0))->doubleValue(), 1.5);
    EXPECT_EQ(dynamic_cast<eng::String*>(backList->objectAtIndex(1))->getString(), "two");
    EXPECT_NE(dynamic_cast<JsonNull*>(backList->objectAtIndex(2)), nullptr);
    EXPECT_EQ(as<eng::String>(as<eng::Dictionary>(back, "inner"), "text")->getString(), "deep");
    EXPECT_TRUE(errors_.empty());
}

TEST_F(JsonConverterTest, TheNumberFivePrintsAsFiveAndReadsBackWithIntValueFive) {
    eng::Dictionary* record = eng::Dictionary::create();
    record->setObject(JsonNumber::create(5), "n");
    // The expected text fixes the layout too: a tab before each key, a tab after the colon, and a
    // whole number without a fraction, although JsonNumber also holds values such as 1.5.
    EXPECT_EQ(JsonConverter::strFrom(record), "{\n\t\"n\":\t5\n}");
    EXPECT_EQ(as<JsonNumber>(JsonConverter::dictionaryFrom("{\"n\": 5}"), "n")->intValue(), 5);
}

TEST_F(JsonConverterTest, EngineNumbersAndOtherUnknownValuesAreLeftOutWithAnErrorLine) {
    eng::Dictionary* record = eng::Dictionary::create();
    record->setObject(eng::Integer::create(1), "int");
    record->setObject(eng::String::create("kept"), "kept");
    record->setObject(eng::Float::create(2.f), "float");
    eng::Array* list = eng::Array::create();
    list->addObject(eng::Double::create(3.0));
    list->addObject(JsonNumber::create(4));
    record->setObject(list, "list");

    // Three values are dropped: the Integer, the Float and the Double inside the list. The rest
    // closes up without a gap or a null in their place, so a list of 3.0 and 4 is written as [4].
    // Each loss gives one error line.
    EXPECT_EQ(JsonConverter::strFrom(record), "{\n\t\"kept\":\t\"kept\",\n\t\"list\":\t[4]\n}");
    EXPECT_EQ(errors_.size(), 3u);
}

TEST_F(JsonConverterTest, TextsThatHoldNoObjectGiveNull) {
    // Several of these are valid JSON whose top value is not an object; others are cut short or
    // have something after the object. The last has an explicit length of three, an object
    // followed by a zero byte, so the zero counts as trailing content and does not end the text
    // early.
    const std::vector<std::string> texts = {"",
                                            "[1, 2]",
                                            "5",
                                            "\"text\"",
                                            "null",
                                            "not json",
                                            "{\"a\": 1",
                                            "{\"a\": 1} tail",
                                            std::string("{}\0{", 3)};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_EQ(JsonConverter::dictionaryFrom(text), nullptr);
    }
    // Whitespace around the object is accepted, unlike other trailing content.
    EXPECT_NE(JsonConverter::dictionaryFrom(" {} \n"), nullptr);
}

TEST_F(JsonConverterTest, ANullDictionaryGivesNoText) {
    EXPECT_FALSE(JsonConverter::strFrom(nullptr));
}

TEST_F(JsonConverterTest, ADictionaryHoldingItselfStopsAtTheNestingBound) {
    eng::Dictionary* loop = eng::Dictionary::create();
    loop->setObject(loop, "self");
    // The nesting bound ends the descent, and text is still returned. The too-deep value is
    // reported once, not once for each level.
    EXPECT_TRUE(JsonConverter::strFrom(loop));
    EXPECT_EQ(errors_.size(), 1u);
    // Removing the entry breaks the cycle; a dictionary that keeps a reference to itself would not
    // be released.
    loop->removeObjectForKey("self");
}

TEST_F(JsonConverterTest, ANumbersIntValueIsCutTowardsZeroAndSaturatesOutsideTheIntRange) {
    struct Case {
        double value;
        int expected;
    };
    // The value 2.9 becomes 2 and -2.9 becomes -2, where rounding down would give -3. The two huge
    // values and NAN need explicit handling, because a plain C++ cast of them to int is undefined.
    for (const Case& c :
         {Case{2.9, 2}, Case{-2.9, -2}, Case{1e20, INT_MAX}, Case{-1e20, INT_MIN}, Case{NAN, 0}}) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(JsonNumber::create(c.value)->intValue(), c.expected);
    }
}

}  // namespace
