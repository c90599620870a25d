#include <gtest/gtest.h>

#include <memory>

#include "app/WeakRef.h"
#include "app/WeakRefPool.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

struct Probe : eng::Ref {
    explicit Probe(int* deaths) : deaths_(deaths) {}
    ~Probe() override { ++*deaths_; }
    int* deaths_;
    // A weak reference the object itself holds, dropped in its destructor during the pass.
    std::unique_ptr<WeakRef> held;
};

class WeakRefTest : public EngineTest {};

TEST_F(WeakRefTest, TwoWeakReferencesOnlyAreClearedAndTheObjectDestroyedOnce) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    WeakRef a(probe);
    WeakRef b = a;
    probe->release();  // the creator lets go: only the weak references hold it
    EXPECT_EQ(a.get(), probe);
    step();
    EXPECT_EQ(a.get(), nullptr);
    EXPECT_EQ(b.get(), nullptr);
    EXPECT_EQ(deaths, 1);
    step();
    EXPECT_EQ(deaths, 1);
}

TEST_F(WeakRefTest, AnObjectInTheSceneGraphKeepsItsWeakReferences) {
    eng::Scene* scene = runScene();
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    WeakRef weak(node);
    step(5);
    EXPECT_EQ(weak.get<eng::Node>(), node);
    node->removeFromParent();
    step();
    EXPECT_EQ(weak.get(), nullptr);
}

TEST_F(WeakRefTest, ReassigningTheOnlyHolderKeepsTheObjectAlive) {
    int deaths = 0;
    auto* probe = new Probe(&deaths);
    WeakRef weak(probe);
    probe->release();
    weak = probe;
    WeakRef& same = weak;
    weak = same;
    EXPECT_EQ(deaths, 0);
    EXPECT_EQ(probe->getReferenceCount(), 1u);
    step();
    EXPECT_EQ(deaths, 1);
}

TEST_F(WeakRefTest, ReassignedWeakReferenceLetsTheOldObjectGo) {
    int deaths = 0;
    auto* old = new Probe(&deaths);
    auto* next = new Probe(&deaths);
    WeakRef weak(old);
    old->release();
    weak = next;
    EXPECT_EQ(deaths, 1);  // nothing else held the old one
    next->release();
    step();
    EXPECT_EQ(deaths, 2);
}

TEST_F(WeakRefTest, DestructorsMayAddAndRemoveWeakReferencesDuringThePass) {
    int deaths = 0;
    auto* first = new Probe(&deaths);
    auto* second = new Probe(&deaths);
    WeakRef toSecond(second);
    second->release();
    // The first object holds a weak reference to a third, which its destructor drops while the
    // pass walks the entries.
    auto* third = new Probe(&deaths);
    first->held = std::make_unique<WeakRef>(third);
    third->release();
    WeakRef toFirst(first);
    first->release();
    // A weak reference dropped long ago leaves an empty entry for an object that is gone.
    {
        auto* gone = new Probe(&deaths);
        WeakRef brief(gone);
        gone->release();
        brief = nullptr;  // the object dies here; its entry stays, empty, until the pass
    }
    step();
    EXPECT_EQ(toFirst.get(), nullptr);
    EXPECT_EQ(toSecond.get(), nullptr);
    step();
    EXPECT_EQ(deaths, 4);
}

}  // namespace
