/*
 * Checks loading a JSON object into UserDefault. Each test writes a small file, applies it with
 * StorePreset and reads the store back through the getter that fits the JSON type. A refused file
 * must leave the store untouched.
 */
#include "StorePreset.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/store/UserDefault.h"
#include "support/EngineTest.h"

namespace {

class StorePresetTest : public EngineTest {
protected:
    // Overwrites the same file on each call and returns its path; the temporary stream closes at
    // the end of its statement, so the content is on disk before apply opens it.
    std::string write(const std::string& json) {
        const std::string path = tempDir() + "/preset.json";
        std::ofstream(path) << json;
        return path;
    }
};

TEST_F(StorePresetTest, WritesEachMemberWithItsJsonType) {
    std::string error;
    ASSERT_TRUE(StorePreset::apply(
        write(R"({"coins": 250, "sound": false, "name": "Ann", "scale": 1.5, "first_time": 4102444800})"),
        error))
        << error;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    EXPECT_EQ(store->getIntegerForKey("coins", 0), 250);
    EXPECT_FALSE(store->getBoolForKey("sound", true));
    EXPECT_EQ(store->getStringForKey("name", ""), "Ann");
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("scale", 0.0), 1.5);
    // Above 2147483647, so it would not fit a 32-bit integer.
    EXPECT_EQ(store->getLargeIntegerForKey("first_time", 0), 4102444800LL);
}

TEST_F(StorePresetTest, RefusesWhatItCannotStoreAndWritesNothing) {
    for (const char* json :
         {R"([1, 2])", R"({"coins": 5, "list": [1]})", R"({"coins": 5, "none": null})", "{"}) {
        std::string error;
        EXPECT_FALSE(StorePreset::apply(write(json), error)) << json;
        EXPECT_FALSE(error.empty()) << json;
        // Two of the rows put a valid coins member before the bad one; reading the default -1
        // proves that nothing was stored before the refusal.
        EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("coins", -1), -1) << json;
    }
    std::string error;
    EXPECT_FALSE(StorePreset::apply(tempDir() + "/missing.json", error));
}

}  // namespace
