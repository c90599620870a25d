/*
 * Checks scene graph nodes: child order, lookups, parenting rules, coordinate conversion, opacity
 * and lifetime. Each case builds its own small tree, so no nodes are shared, and the fixture adds
 * nothing to the EngineTest setup. Two helpers serve the ordering and lookup cases: one makes a
 * named node, the other reads the names back in child order, so that a whole ordering is compared
 * in one expectation.
 */
#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "support/EngineTest.h"

namespace {

using eng::Node;
using eng::Vec2;

class NodeTest : public EngineTest {};

// No sort is requested here, so getChildren() itself must hand the children out in z order, also
// right after a z change.
std::vector<std::string> names(const Node* parent) {
    std::vector<std::string> out;
    for (const Node* child : parent->getChildren()) out.push_back(child->getName());
    return out;
}

Node* named(const std::string& name) {
    Node* node = Node::create();
    node->setName(name);
    return node;
}

TEST_F(NodeTest, ChildrenSortByZWithInsertionOrderForTies) {
    Node* parent = Node::create();
    // dim and popup share z 100 but are added with back between them, so only insertion order can
    // settle their tie.
    parent->addChild(named("dim"), 100);
    parent->addChild(named("back"), -1);
    parent->addChild(named("popup"), 100);
    parent->addChild(named("mid"), 0);
    EXPECT_EQ(names(parent), (std::vector<std::string>{"back", "mid", "dim", "popup"}));
    parent->getChildByName("dim")->setLocalZOrder(100);  // the same z keeps its place
    EXPECT_EQ(names(parent), (std::vector<std::string>{"back", "mid", "dim", "popup"}));
    parent->getChildByName("back")->setLocalZOrder(100);  // a new z goes after its equals
    EXPECT_EQ(names(parent), (std::vector<std::string>{"mid", "dim", "popup", "back"}));
}

TEST_F(NodeTest, LookupsByTagNameAndDepthFirstSeek) {
    Node* root = Node::create();
    Node* a = named("a");
    Node* b = named("b");
    Node* deep = named("target");
    // Both targets lie two levels below root, so the seek returns deep only if it goes through a's
    // subtree before b's.
    Node* shallow = named("target");
    root->addChild(a, 0, 7);
    root->addChild(b);
    a->addChild(deep);
    b->addChild(shallow);
    EXPECT_EQ(root->getChildByTag(7), a);
    EXPECT_EQ(root->getChildByTag(8), nullptr);
    EXPECT_EQ(root->getChildByName("target"), nullptr);  // direct children only
    EXPECT_EQ(root->seekChildByName("target"), deep);    // first subtree wins
    EXPECT_EQ(a->seekChildByName("target"), deep);
    int visited = 0;
    // The four visits are a, b and the two targets; root itself is not counted.
    root->enumerateDescendants([&](Node*) { ++visited; });
    EXPECT_EQ(visited, 4);
}

TEST_F(NodeTest, AddingAChildThatHasAParentIsRefused) {
    Node* first = Node::create();
    Node* second = Node::create();
    Node* child = Node::create();
    first->addChild(child);
    // The refused add does not move the child: it stays with first, and second remains empty.
    second->addChild(child);
    EXPECT_EQ(child->getParent(), first);
    EXPECT_EQ(second->getChildrenCount(), 0u);
    // A node cannot become its own child either; the count of 1 is the child added above.
    first->addChild(first);
    EXPECT_EQ(first->getChildrenCount(), 1u);
}

TEST_F(NodeTest, WorldConversionFollowsParentTransforms) {
    Node* parent = Node::create();
    parent->setContentSize(eng::Size(100, 100));
    parent->setAnchorPoint(Vec2(0.5f, 0.5f));
    parent->setPosition(200, 300);
    parent->setScale(2.f);
    Node* child = Node::create();
    child->setPosition(10, 0);
    parent->addChild(child);

    // Parent's local (50, 50) is its anchor, which sits at (200, 300).
    EXPECT_EQ(parent->convertToWorldSpace(Vec2(50, 50)), Vec2(200, 300));
    // The child's origin is the parent's local (10, 0): x is 200 + (10 - 50) * 2 = 120 and y is
    // 300 + (0 - 50) * 2 = 200.
    EXPECT_EQ(child->convertToWorldSpace(Vec2()), Vec2(120, 200));
    // The AR variant measures from the anchor instead of the lower left corner, so a zero vector
    // gives the parent's position.
    EXPECT_EQ(parent->convertToWorldSpaceAR(Vec2()), Vec2(200, 300));
    const Vec2 back = parent->convertToNodeSpace(Vec2(120, 200));
    EXPECT_NEAR(back.x, 10.f, 1e-4);
    EXPECT_NEAR(back.y, 0.f, 1e-4);

    parent->setRotation(90.f);  // clockwise: local +x points down the screen
    // Scale 2 makes the offset 20 long, and the quarter turn points it straight down, so y is 300
    // - 20 = 280.
    const Vec2 rotated = parent->convertToWorldSpaceAR(Vec2(10, 0));
    EXPECT_NEAR(rotated.x, 200.f, 1e-3);
    EXPECT_NEAR(rotated.y, 280.f, 1e-3);
}

TEST_F(NodeTest, BoundingBoxIsScaledAboutTheAnchor) {
    Node* node = Node::create();
    node->setContentSize(eng::Size(40, 20));
    node->setAnchorPoint(Vec2(0.5f, 0.5f));
    node->setPosition(100, 100);
    node->setScale(2.f, 0.5f);
    // The scaled size is 80 x 10, spread evenly around (100, 100) because the anchor is the
    // centre.
    const eng::Rect box = node->getBoundingBox();
    EXPECT_FLOAT_EQ(box.getMinX(), 60.f);
    EXPECT_FLOAT_EQ(box.getMaxX(), 140.f);
    EXPECT_FLOAT_EQ(box.getMinY(), 95.f);
    EXPECT_FLOAT_EQ(box.getMaxY(), 105.f);
}

TEST_F(NodeTest, LayersIgnoreTheAnchorForPosition) {
    eng::Layer* layer = eng::Layer::create();
    layer->setAnchorPoint(Vec2(0.5f, 0.5f));
    layer->setPosition(360, 640);
    // If the anchor counted, half of 720 x 1280 would be subtracted and the origin would land at
    // (0, 0).
    EXPECT_EQ(layer->convertToWorldSpace(Vec2()), Vec2(360, 640));
    EXPECT_EQ(layer->getContentSize(), eng::Size(720, 1280));
}

TEST_F(NodeTest, OpacityCascadesOnlyWhenEnabled) {
    Node* badge = Node::create();
    Node* label = Node::create();
    badge->addChild(label);
    label->setOpacity(200);
    badge->setOpacity(128);
    EXPECT_EQ(label->getDisplayedOpacity(), 200);
    badge->setCascadeOpacityEnabled(true);
    // Integer division truncates: 25600 / 255 gives 100.
    EXPECT_EQ(label->getDisplayedOpacity(), 200 * 128 / 255);
    badge->setOpacity(0);
    EXPECT_EQ(label->getDisplayedOpacity(), 0);
    // Cascading changes only the displayed value; the label's own opacity survives the parent's 0.
    EXPECT_EQ(label->getOpacity(), 200);
}

TEST_F(NodeTest, DestroyingAParentLeavesAChildKeptElsewhereIntact) {
    Node* parent = Node::create();
    parent->retain();
    Node* kept = Node::create();
    kept->retain();
    parent->addChild(kept);
    // Draining drops the references from create(). The parent then lives on the test's retain
    // alone, and kept on the test's retain plus its parent's.
    eng::AutoreleasePool::getInstance().drain();
    // This was the last reference, so the parent is destroyed; it must clear the child's parent
    // pointer and give up its reference, which leaves a count of 1.
    parent->release();
    EXPECT_EQ(kept->getParent(), nullptr);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept->release();
}

}  // namespace
