/*
 * Follows reference counts through retain, release, the autorelease pool and RefPtr, using a probe
 * that counts its destructions. A new object starts with a count of one, and autorelease only
 * postpones a release until the pool is drained.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Ref.h"

namespace {

struct Probe : eng::Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
};

TEST(RefTest, PendingAutoreleaseCountsUntilTheDrain) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    probe->autorelease();
    probe->retain();
    // One from new and one from retain; the pending release has not been taken off yet.
    EXPECT_EQ(probe->getReferenceCount(), 2u);
    EXPECT_TRUE(eng::AutoreleasePool::getInstance().contains(probe));
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    EXPECT_EQ(deaths, 0);
    probe->release();
    EXPECT_EQ(deaths, 1);
}

TEST(RefTest, ObjectsAutoreleasedDuringADrainWaitForTheNextOne) {
    int deaths = 0;
    struct Chained : Probe {
        using Probe::Probe;
        // Runs while the pool is draining, so it adds an object to the pool in the middle of a
        // drain.
        ~Chained() override {
            if (next)
                next->autorelease();
        }
        eng::Ref* next = nullptr;
    };
    auto* first = new Chained(&deaths);
    first->next = new Probe(&deaths);
    first->autorelease();
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(eng::AutoreleasePool::getInstance().size(), 1u);
    eng::AutoreleasePool::getInstance().drain();
    EXPECT_EQ(deaths, 2);
}

TEST(RefTest, RefPtrHoldsAndReleases) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    {
        eng::RefPtr<Probe> holder(probe);
        eng::RefPtr<Probe> copy = holder;
        probe->release();
        // Creation, holder and copy made three; the release leaves the two smart pointers as
        // owners.
        EXPECT_EQ(probe->getReferenceCount(), 2u);
        copy = holder;  // self-assignment of the same object keeps it alive
        EXPECT_EQ(probe->getReferenceCount(), 2u);
    }
    EXPECT_EQ(deaths, 1);
}

}  // namespace
