/*
 * Checks that a dictionary walks its keys in the order they were first set and holds one reference
 * for each key's value. Replacing a value leaves the key in place, while removing a key and
 * setting it again puts it last. The ownership test takes its own reference to the dictionary, so
 * it can choose the moment of destruction.
 */
#include "engine/values/Dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ValueProbe.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/values/Integer.h"
#include "engine/values/String.h"
#include "support/EngineTest.h"

namespace {

using DictionaryTest = EngineTest;

// The cast is unchecked and a missing key gives null, so use this just for keys known to hold an
// Integer.
int intAt(const eng::Dictionary* dictionary, const std::string& key) {
    return static_cast<eng::Integer*>(dictionary->objectForKey(key))->getValue();
}

TEST_F(DictionaryTest, KeepsFirstInsertionOrderThroughReplacement) {
    auto* dictionary = eng::Dictionary::create();
    for (const char* key : {"c", "a", "b"}) dictionary->setObject(eng::Integer::create(1), key);
    dictionary->setObject(eng::Integer::create(2), "a");
    EXPECT_EQ(dictionary->allKeys(), (std::vector<std::string>{"c", "a", "b"}));
    EXPECT_EQ(intAt(dictionary, "a"), 2);
    EXPECT_EQ(dictionary->count(), 3u);

    dictionary->removeObjectForKey("c");
    dictionary->removeObjectForKey("missing");
    // "c" was removed before, so it returns at the end; "b" below is merely replaced and stays
    // second.
    dictionary->setObject(eng::String::create("x"), "c");
    dictionary->setObject(eng::Integer::create(3), "b");
    std::vector<std::string> seen;
    for (const auto& [key, object] : *dictionary) seen.push_back(key);
    EXPECT_EQ(seen, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(intAt(dictionary, "a"), 2);
    EXPECT_EQ(intAt(dictionary, "b"), 3);
    EXPECT_STREQ(static_cast<eng::String*>(dictionary->objectForKey("c"))->getCString(), "x");
    EXPECT_EQ(dictionary->objectForKey("missing"), nullptr);

    // A null value is ignored: it neither replaces nor removes the entry.
    dictionary->setObject(nullptr, "a");
    EXPECT_EQ(intAt(dictionary, "a"), 2);
    EXPECT_EQ(dictionary->count(), 3u);
}

TEST_F(DictionaryTest, RetainsHeldObjectsAndReleasesThemOnce) {
    bool firstGone = false;
    bool secondGone = false;
    auto* first = new ValueProbe(&firstGone);
    auto* second = new ValueProbe(&secondGone);
    auto* dictionary = eng::Dictionary::create();
    // The retain must come before the drain, which gives up the reference from create; without it
    // the dictionary would be destroyed there.
    dictionary->retain();
    eng::AutoreleasePool::getInstance().drain();

    dictionary->setObject(first, "k");
    dictionary->setObject(first, "other");
    EXPECT_EQ(first->getReferenceCount(), 3u);
    // Setting the object already stored must not leak a reference or lose one, so the count stays
    // at 3.
    dictionary->setObject(first, "k");  // replaced by itself
    EXPECT_EQ(first->getReferenceCount(), 3u);
    dictionary->setObject(second, "k");
    EXPECT_EQ(first->getReferenceCount(), 2u);
    EXPECT_EQ(second->getReferenceCount(), 2u);
    dictionary->removeObjectForKey("other");
    EXPECT_EQ(first->getReferenceCount(), 1u);

    dictionary->release();
    EXPECT_FALSE(secondGone);
    EXPECT_EQ(second->getReferenceCount(), 1u);
    second->release();
    first->release();
    EXPECT_TRUE(firstGone);
    EXPECT_TRUE(secondGone);
}

}  // namespace
