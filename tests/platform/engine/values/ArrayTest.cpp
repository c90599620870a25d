/*
 * Checks that an array keeps its objects in order, ignores null objects and indices past the end,
 * and holds one reference for each entry. The array belongs to the autorelease pool, so draining
 * the pool destroys it; the probe is made with new, so its count starts with the test's own
 * reference.
 */
#include "engine/values/Array.h"

#include <gtest/gtest.h>

#include <vector>

#include "ValueProbe.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/values/Bool.h"
#include "engine/values/Double.h"
#include "engine/values/Float.h"
#include "engine/values/Integer.h"
#include "support/EngineTest.h"

namespace {

using ArrayTest = EngineTest;

TEST_F(ArrayTest, KeepsOrderThroughRemoval) {
    auto* array = eng::Array::create();
    for (int i = 0; i < 4; ++i) array->addObject(eng::Integer::create(i));
    // Neither the null nor the removal at 7 may change anything, which leaves 0, 2 and 3 after
    // index 1 goes.
    array->addObject(nullptr);
    array->removeObjectAtIndex(1);
    array->removeObjectAtIndex(7);
    std::vector<int> values;
    for (eng::Ref* object : *array) values.push_back(static_cast<eng::Integer*>(object)->getValue());
    EXPECT_EQ(values, (std::vector<int>{0, 2, 3}));
    EXPECT_EQ(array->count(), 3u);
    EXPECT_EQ(array->objectAtIndex(3), nullptr);

    array->addObject(eng::Bool::create(true));
    array->addObject(eng::Float::create(0.5f));
    array->addObject(eng::Double::create(0.25));
    EXPECT_TRUE(static_cast<eng::Bool*>(array->objectAtIndex(3))->getValue());
    EXPECT_EQ(static_cast<eng::Float*>(array->objectAtIndex(4))->getValue(), 0.5f);
    EXPECT_EQ(static_cast<eng::Double*>(array->objectAtIndex(5))->getValue(), 0.25);
}

TEST_F(ArrayTest, RetainsHeldObjectsAndReleasesThemOnce) {
    bool gone = false;
    auto* probe = new ValueProbe(&gone);
    auto* array = eng::Array::create();
    array->addObject(probe);
    array->addObject(probe);
    // One reference from new plus one for each of two entries: the same object added twice is held
    // twice.
    EXPECT_EQ(probe->getReferenceCount(), 3u);
    array->removeObjectAtIndex(0);
    EXPECT_EQ(probe->getReferenceCount(), 2u);

    probe->release();
    EXPECT_FALSE(gone);
    // The pool frees the array, which lets go of the last reference.
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_TRUE(gone);
}

}  // namespace
