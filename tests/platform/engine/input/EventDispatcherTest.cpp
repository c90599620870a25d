/*
 * Queues touches and keys on the director's event dispatcher, steps the engine so they are
 * delivered, and compares the log of callbacks with the expected sequence. Comparing whole logs
 * checks the order of listeners and also that nobody else was called. The cases cover z order,
 * claiming and swallowing, hidden or detached nodes, the global switch and a node removed during
 * delivery.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using eng::TouchPhase;
using eng::Vec2;
using Log = std::vector<std::string>;

// A node with a touch listener that logs and answers began as told.
eng::Node* listening(eng::Node* parent, const std::string& name, Log* log, bool claims, bool swallows,
                     int z = 0) {
    eng::Node* node = eng::Node::create();
    parent->addChild(node, z);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(swallows);
    // The handlers copy the name but only the pointer to the log, so the log must outlive the
    // listener.
    listener->onTouchBegan = [=](eng::Touch*) {
        log->push_back(name + ".began");
        return claims;
    };
    listener->onTouchMoved = [=](eng::Touch*) { log->push_back(name + ".moved"); };
    listener->onTouchEnded = [=](eng::Touch*) { log->push_back(name + ".ended"); };
    listener->onTouchCancelled = [=](eng::Touch*) { log->push_back(name + ".cancelled"); };
    // Tying the listener to the node makes its turn depend on the node's place in the scene and on
    // whether the node is visible and running.
    eng::Director::getInstance()->getEventDispatcher()->addListener(listener, node);
    return node;
}

class EventDispatcherTest : public EngineTest {
protected:
    // No handler looks at the position, so one default point serves all the tests.
    void touch(TouchPhase phase, Vec2 at = Vec2(10, 10)) { dispatcher->queueTouch(phase, at); }
    eng::EventDispatcher* dispatcher = eng::Director::getInstance()->getEventDispatcher();
    Log log;
};

TEST_F(EventDispatcherTest, TopmostHearsFirstAndASwallowingClaimStopsTheRest) {
    eng::Scene* scene = runScene();
    listening(scene, "bottom", &log, true, false);
    // Added before "middle" but with z 5, so z order counts before order of arrival. Its claim
    // swallows the touch, and the other two do not even hear the beginning.
    listening(scene, "top", &log, true, true, 5);
    listening(scene, "middle", &log, true, false);  // later arrival, same z as bottom
    touch(TouchPhase::Began);
    touch(TouchPhase::Moved);
    touch(TouchPhase::Ended);
    step();
    EXPECT_EQ(log, (Log{"top.began", "top.moved", "top.ended"}));
}

TEST_F(EventDispatcherTest, NonSwallowingClaimsShareTheTouch) {
    eng::Scene* scene = runScene();
    listening(scene, "under", &log, true, false);
    // All three nodes share z 0, so the latest added hears first. This one returns false, so its
    // swallow setting has no effect and it gets no later phase of the touch, while the two that
    // claimed both hear the cancellation.
    listening(scene, "declines", &log, false, true);
    listening(scene, "over", &log, true, false);
    touch(TouchPhase::Began);
    touch(TouchPhase::Cancelled);
    step();
    EXPECT_EQ(log, (Log{"over.began", "declines.began", "under.began", "over.cancelled", "under.cancelled"}));
}

TEST_F(EventDispatcherTest, InvisibleOrDetachedNodesHearNothing) {
    eng::Scene* scene = runScene();
    eng::Node* hidden = eng::Node::create();
    hidden->setVisible(false);
    scene->addChild(hidden);
    listening(hidden, "hidden child", &log, true, true);
    eng::Node* detached = eng::Node::create();
    // No parent holds this node, so the test keeps its own reference until after the step.
    detached->retain();
    listening(detached, "detached", &log, true, true);
    touch(TouchPhase::Began);
    step();
    EXPECT_TRUE(log.empty());
    detached->release();
}

TEST_F(EventDispatcherTest, ColourLayerWithTouchOnIsModal) {
    eng::Scene* scene = runScene();
    listening(scene, "map", &log, true, true);
    eng::LayerColor* dim = eng::LayerColor::create(eng::Color4B{0, 0, 0, 170});
    // At z 100 the layer lies above the map's node, yet it lets touches through until its own
    // touch handling is switched on. From then on it swallows them and the map hears nothing.
    scene->addChild(dim, 100);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    step();
    EXPECT_EQ(log, (Log{"map.began", "map.ended"}));
    log.clear();
    dim->setTouchEnabled(true);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    step();
    EXPECT_TRUE(log.empty());
}

TEST_F(EventDispatcherTest, GlobalSwitchDropsInputAndCancelsATouchInProgress) {
    eng::Scene* scene = runScene();
    listening(scene, "layer", &log, true, true);
    touch(TouchPhase::Began);
    step();
    // The touch was claimed in the earlier step, so its listener is told of a cancellation and is
    // not left waiting for an end. The two phases queued after this call are dropped.
    dispatcher->setEnabled(false);
    touch(TouchPhase::Ended);
    touch(TouchPhase::Began);
    step();
    EXPECT_EQ(log, (Log{"layer.began", "layer.cancelled"}));
    dispatcher->setEnabled(true);
}

TEST_F(EventDispatcherTest, AListenerMayRemoveItsNodeDuringDelivery) {
    eng::Scene* scene = runScene();
    eng::Node* node = eng::Node::create();
    scene->addChild(node);
    auto* listener = eng::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [&, node](eng::Touch*) {
        // Delivery must cope with the listener list changing under it: the removed node's claim
        // gets no end callback, while the node below at z -1 still hears both phases.
        node->removeFromParent();  // destroys the node and drops its listener
        return true;
    };
    listener->onTouchEnded = [&](eng::Touch*) { log.push_back("ended after death"); };
    dispatcher->addListener(listener, node);
    listening(scene, "under", &log, true, false, -1);
    touch(TouchPhase::Began);
    touch(TouchPhase::Ended);
    step();
    EXPECT_EQ(log, (Log{"under.began", "under.ended"}));
}

TEST_F(EventDispatcherTest, KeysReachEveryKeyListenerTopmostFirst) {
    eng::Scene* scene = runScene();
    for (const char* name : {"below", "above"}) {
        eng::Node* node = eng::Node::create();
        scene->addChild(node);
        auto* keys = eng::EventListenerKeyboard::create();
        // The name is captured by value because the loop variable is gone by the time the key is
        // delivered.
        keys->onKeyReleased = [&, name](int code) {
            log.push_back(std::string(name) + std::to_string(code));
        };
        dispatcher->addListener(keys, node);
    }
    dispatcher->queueKey(eng::KeyPhase::Released, eng::KeyCode::BACK);
    step();
    // Both nodes have z 0, so the later one comes first, and hearing the key does not keep it from
    // the other. The digit is the key code that the handler received.
    EXPECT_EQ(log, (Log{"above6", "below6"}));
}

}  // namespace
