/*
 * Checks that the key-value store survives a trip through a file. The test fills UserDefault,
 * dumps it with StoreDump, deletes the keys, and loads the dump through StorePreset, so the two
 * formats have to agree.
 */
#include "StoreDump.h"

#include <gtest/gtest.h>

#include <string>

#include "StorePreset.h"
#include "engine/store/UserDefault.h"
#include "support/EngineTest.h"

namespace {

using StoreDumpTest = EngineTest;

// What --store-out writes, --store reads back into the same values; pending writes count and a
// deleted key is left out.
TEST_F(StoreDumpTest, WhatItWritesAPresetReadsBack) {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setIntegerForKey("coins", 80);
    store->setBoolForKey("sound", false);
    store->setStringForKey("granted_purchase_orders", "[\"A\"]");
    // Starts with digits but must come back as text, not as the number 12.
    store->setStringForKey("name", "12abc");
    store->setDoubleForKey("scale", 1.5);
    store->flush();
    store->setIntegerForKey("pending", 7);  // not flushed yet
    store->setIntegerForKey("gone", 1);
    store->deleteValueForKey("gone");
    const std::string path = tempDir() + "/after.json";
    std::string error;
    ASSERT_TRUE(StoreDump::write(path, error)) << error;

    // Without this deletion the reads below would find the old values still in the store and pass
    // even if the preset restored nothing.
    for (const char* key : {"coins", "sound", "granted_purchase_orders", "name", "scale", "pending"})
        store->deleteValueForKey(key);
    store->flush();
    ASSERT_TRUE(StorePreset::apply(path, error)) << error;
    // Each default differs from the expected value, so a missing key fails.
    EXPECT_EQ(store->getIntegerForKey("coins", 0), 80);
    EXPECT_FALSE(store->getBoolForKey("sound", true));
    EXPECT_EQ(store->getStringForKey("granted_purchase_orders", ""), "[\"A\"]");
    EXPECT_EQ(store->getStringForKey("name", ""), "12abc");
    EXPECT_DOUBLE_EQ(store->getDoubleForKey("scale", 0.0), 1.5);
    EXPECT_EQ(store->getIntegerForKey("pending", 0), 7);
    EXPECT_FALSE(store->hasKey("gone"));

    // The folder does not exist, so the write fails and the message names the option concerned.
    EXPECT_FALSE(StoreDump::write(tempDir() + "/no/such/folder/after.json", error));
    EXPECT_NE(error.find("--store-out"), std::string::npos);
}

}  // namespace
