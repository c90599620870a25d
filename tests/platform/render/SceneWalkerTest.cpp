/*
 * Checks how SceneWalker::collect flattens a node tree into draw commands: their order, vertex
 * positions, texture coordinates, tint and blend. Each test builds a small tree, passes its root
 * through the local collect helper, and compares either the sequence of texture keys or the vertex
 * data of single commands. Two local node types implement DrawableNode, one on a plain Node and
 * one on a Sprite, to show that a node's own hook supplies its commands. Transitions come last,
 * because the scenes they draw are expected ahead of their ordinary children.
 */
#include "render/SceneWalker.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director/TransitionFade.h"
#include "engine/director/TransitionMoveInR.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "support/EngineTest.h"

namespace {

using eng::AffineTransform;
using eng::Color4B;
using eng::DrawCommand;
using eng::DrawList;
using eng::Vec2;

// The walker only reads sizes, so size-only textures do; the key names the sprite in the order.
eng::Sprite* namedSprite(const std::string& name, float width = 4.f, float height = 4.f) {
    // The casts drop any fraction, so pass whole numbers when a test depends on the sprite's exact
    // size.
    auto* texture = eng::Texture2D::create(static_cast<int>(width), static_cast<int>(height), {}, name);
    return eng::Sprite::createWithTexture(texture);
}

// Returns a fresh list on every call, so a test can change the tree and collect again while
// keeping the earlier result for comparison.
std::vector<DrawCommand> collect(const eng::Node* root) {
    std::vector<DrawCommand> out;
    eng::SceneWalker::collect(root, out);
    return out;
}

// The texture keys of the commands, "-" for untextured ones.
std::vector<std::string> order(const std::vector<DrawCommand>& commands) {
    // One name is pushed per command, so an index here is also the position in the drawing order.
    std::vector<std::string> names;
    for (const DrawCommand& command : commands)
        names.push_back(command.texture ? command.texture->getKey() : "-");
    return names;
}

// The tolerance absorbs float rounding from rotation and skew. Texture coordinates go through this
// check as well as positions.
void expectNear(const Vec2& actual, const Vec2& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
}

// A node kind the walker does not know: one triangle of its content size, tinted.
class TriangleNode : public eng::Node, public eng::DrawableNode {
public:
    static TriangleNode* create() { return createWith(new TriangleNode()); }
    // The world transform and tint arrive already worked out, so the hook only maps its local
    // corners and copies the tint. Vertices therefore end up in world space, as they do for
    // sprites.
    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override {
        const eng::Size& size = getContentSize();
        // The reference points at the command held by the list, so the vertices and indices filled
        // in below become part of the output.
        DrawCommand& command = out.add(nullptr, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        for (Vec2 corner : {Vec2(), Vec2(size.width, 0.f), Vec2(0.f, size.height)}) {
            command.vertices.push_back({world.apply(corner), Vec2(), tint});
        }
        command.indices = {0, 1, 2};
    }
};

// A sprite that draws itself its own way.
class OutlinedSprite : public eng::Sprite, public eng::DrawableNode {
public:
    static OutlinedSprite* create() { return createWith(new OutlinedSprite()); }
    // Adds a command with no texture and no vertices. A sprite's quad would have four vertices and
    // its texture, so the test can tell which path ran.
    void appendDrawCommands(DrawList& out, const AffineTransform&, const Color4B&) const override {
        out.add(nullptr, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    }
};

class SceneWalkerTest : public EngineTest {};

TEST_F(SceneWalkerTest, DrawsNegativeZFirstTiesInInsertionOrderAndSkipsInvisibleSubtrees) {
    eng::Scene* scene = eng::Scene::create();
    // Added first but with the highest z, so it must still come out last: z outranks insertion
    // order.
    scene->addChild(namedSprite("top"), 2);
    eng::Sprite* a = namedSprite("a");
    scene->addChild(a, 0);
    // Child z is relative to the parent. A negative child goes just before "a" and the other just
    // after it, and the whole group is finished before "tie", which shares z 0 with "a" but was
    // added later.
    a->addChild(namedSprite("a-under"), -1);
    a->addChild(namedSprite("a-over"), 1);
    scene->addChild(namedSprite("behind"), -1);
    scene->addChild(namedSprite("tie"), 0);
    eng::Node* hidden = eng::Node::create();
    hidden->setVisible(false);
    hidden->addChild(namedSprite("hidden-child"));
    scene->addChild(hidden, 1);

    EXPECT_EQ(order(collect(scene)),
              (std::vector<std::string>{"behind", "a-under", "a", "a-over", "tie", "top"}));
    hidden->setVisible(true);
    // Once visible, the z 1 subtree falls between "tie" (index 4) and "top" (index 6). The plain
    // node holding it adds no command of its own, so its child takes index 5.
    EXPECT_EQ(order(collect(scene)).at(5), "hidden-child");
}

TEST_F(SceneWalkerTest, PlacesNodesByTheirWorldTransform) {
    eng::Scene* scene = eng::Scene::create();
    // 10x20 around its centre, doubled and turned a quarter clockwise about it.
    eng::Sprite* turned = namedSprite("turned", 10.f, 20.f);
    turned->setPosition(50.f, 50.f);
    turned->setScale(2.f);
    turned->setRotation(90.f);
    scene->addChild(turned);
    // Inside a moved, scaled, rotated parent, anchored at its bottom left.
    eng::Node* parent = eng::Node::create();
    parent->setPosition(100.f, 200.f);
    // Unequal scales combined with rotation and skew make the result depend on the order in which
    // the transforms are multiplied.
    parent->setScale(3.f, 0.5f);
    parent->setRotation(30.f);
    scene->addChild(parent);
    eng::Sprite* nested = namedSprite("nested", 8.f, 6.f);
    nested->setAnchorPoint(Vec2());
    nested->setPosition(5.f, -7.f);
    nested->setSkewX(10.f);
    parent->addChild(nested);

    const std::vector<DrawCommand> commands = collect(scene);
    // The plain parent contributes nothing, leaving one command per sprite. The assertion stops
    // the test before the indexing below could run past the end.
    ASSERT_EQ(commands.size(), 2u);
    // Corners are bottom left, bottom right, top right, top left.
    const std::vector<eng::DrawVertex>& t = commands[0].vertices;
    ASSERT_EQ(t.size(), 4u);
    // The bottom left corner starts at (-5, -10) from the centre and doubles to (-10, -20). A
    // quarter turn clockwise maps (x, y) to (y, -x), giving (-20, 10), and adding (50, 50) gives
    // (30, 60).
    expectNear(t[0].position, Vec2(30.f, 60.f));
    expectNear(t[1].position, Vec2(30.f, 40.f));
    expectNear(t[2].position, Vec2(70.f, 40.f));
    expectNear(t[3].position, Vec2(70.f, 60.f));

    // The expected corners come from the node's own world transform, so this half checks that the
    // walker agrees with the engine rather than with hand-computed numbers.
    const AffineTransform world = nested->getNodeToWorldTransform();
    const std::vector<eng::DrawVertex>& n = commands[1].vertices;
    ASSERT_EQ(n.size(), 4u);
    expectNear(n[0].position, world.apply(Vec2(0.f, 0.f)));
    expectNear(n[1].position, world.apply(Vec2(8.f, 0.f)));
    expectNear(n[2].position, world.apply(Vec2(8.f, 6.f)));
    expectNear(n[3].position, world.apply(Vec2(0.f, 6.f)));
    // Two triangles share the diagonal from corner 0 to corner 2.
    EXPECT_EQ(commands[1].indices, (std::vector<int>{0, 1, 2, 0, 2, 3}));
}

TEST_F(SceneWalkerTest, SpriteShowsItsRectFlippedWithItsBlendAndTint) {
    auto* texture = eng::Texture2D::create(8, 4, {}, "sheet");
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture, eng::Rect(2.f, 1.f, 4.f, 2.f));
    sprite->setFlippedX(true);
    sprite->setBlendFunc(eng::BlendFunc::ADDITIVE);
    sprite->setColor(eng::Color3B{10, 20, 30});
    sprite->setOpacity(200);

    // The root need not be a scene; a lone sprite is walked the same way.
    const std::vector<DrawCommand> commands = collect(sprite);
    ASSERT_EQ(commands.size(), 1u);
    const DrawCommand& command = commands[0];
    EXPECT_EQ(command.texture, texture);
    EXPECT_EQ(command.blend, eng::BlendFunc::ADDITIVE);
    // The rect's bottom edge is its larger v; flipped in x, the left corner samples its right edge.
    expectNear(command.vertices[0].texCoord, Vec2(6.f / 8.f, 3.f / 4.f));
    expectNear(command.vertices[2].texCoord, Vec2(2.f / 8.f, 1.f / 4.f));
    for (const eng::DrawVertex& v : command.vertices) EXPECT_EQ(v.color, (Color4B{10, 20, 30, 200}));

    sprite->setFlippedX(false);
    sprite->setFlippedY(true);
    const std::vector<DrawCommand> flippedY = collect(sprite);
    // Flipped only in y, the bottom left corner keeps the rect's left edge, 2 of 8, but samples
    // its top edge, 1 of 4.
    expectNear(flippedY.at(0).vertices[0].texCoord, Vec2(2.f / 8.f, 1.f / 4.f));
    expectNear(flippedY.at(0).vertices[2].texCoord, Vec2(6.f / 8.f, 3.f / 4.f));
}

TEST_F(SceneWalkerTest, OpacityReachesChildrenOnlyWhenCascading) {
    for (const bool cascade : {true, false}) {
        SCOPED_TRACE(cascade ? "cascading" : "not cascading");
        eng::Node* parent = eng::Node::create();
        parent->setCascadeOpacityEnabled(cascade);
        parent->setCascadeColorEnabled(cascade);
        parent->setOpacity(128);
        parent->setColor(eng::Color3B{255, 0, 255});
        eng::Sprite* child = namedSprite("child");
        parent->addChild(child);
        child->setOpacity(128);

        const std::vector<DrawCommand> commands = collect(parent);
        ASSERT_EQ(commands.size(), 1u);
        // With cascading, opacity multiplies down the tree: 128 * 128 / 255 is about 64, and the
        // white child takes the parent's colour. Without it the child keeps its own white and 128.
        EXPECT_EQ(commands[0].vertices[0].color,
                  cascade ? (Color4B{255, 0, 255, 64}) : (Color4B{255, 255, 255, 128}));
    }
}

TEST_F(SceneWalkerTest, TransparentNodeDrawsNothingButItsChildrenDo) {
    eng::Sprite* parent = namedSprite("parent");
    parent->setOpacity(0);
    parent->addChild(namedSprite("child"));
    // Cascading is not enabled on the parent here, so its zero opacity removes only its own
    // command and the child stays opaque.
    EXPECT_EQ(order(collect(parent)), (std::vector<std::string>{"child"}));
}

TEST_F(SceneWalkerTest, LayerColorIsAFlatQuadOfItsSize) {
    eng::LayerColor* layer = eng::LayerColor::create(Color4B{1, 2, 3, 40}, 30.f, 50.f);
    layer->setPosition(5.f, 6.f);
    const std::vector<DrawCommand> commands = collect(layer);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, nullptr);
    EXPECT_EQ(commands[0].blend, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(commands[0].vertices[0].color, (Color4B{1, 2, 3, 40}));
    expectNear(commands[0].vertices[0].position, Vec2(5.f, 6.f));
    // The opposite corner is the position plus the size: (5 + 30, 6 + 50).
    expectNear(commands[0].vertices[2].position, Vec2(35.f, 56.f));
}

TEST_F(SceneWalkerTest, OtherNodeKindsDrawThroughTheirOwnHook) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(10.f, 20.f);
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(51);
    TriangleNode* triangle = TriangleNode::create();
    triangle->setContentSize(eng::Size(4.f, 2.f));
    triangle->setColor(eng::Color3B{9, 8, 7});
    parent->addChild(triangle);
    OutlinedSprite* custom = OutlinedSprite::create();
    // The texture gives the sprite something to draw, so the null texture expected below shows
    // that the hook replaces the sprite quad instead of adding to it.
    custom->setTexture(eng::Texture2D::create(4, 4, {}, "never drawn as a sprite"));
    parent->addChild(custom);

    const std::vector<DrawCommand> commands = collect(parent);
    ASSERT_EQ(commands.size(), 2u);
    ASSERT_EQ(commands[0].vertices.size(), 3u);
    // The second corner is (4, 0) locally, and the parent's offset of (10, 20) moves it to (14,
    // 20).
    expectNear(commands[0].vertices[1].position, Vec2(14.f, 20.f));
    // Only opacity cascades from this parent: the triangle's full 255 becomes 51, while its colour
    // stays as set.
    EXPECT_EQ(commands[0].vertices[0].color, (Color4B{9, 8, 7, 51}));
    EXPECT_EQ(commands[1].texture, nullptr);
    EXPECT_TRUE(commands[1].vertices.empty());
}

TEST_F(SceneWalkerTest, TransitionDrawsItsScenesInTheirOrderThenItsOwnChildren) {
    eng::Scene* outgoing = eng::Scene::create();
    outgoing->addChild(namedSprite("out"));
    // The outgoing scene has to be running before the transitions are created, since create is
    // given only the incoming one.
    runScene(outgoing);
    eng::Scene* incoming = eng::Scene::create();
    incoming->addChild(namedSprite("in"));

    eng::TransitionScene* moveIn = eng::TransitionMoveInR::create(1.f, incoming);
    moveIn->addChild(namedSprite("over"), 1);
    EXPECT_EQ(order(collect(moveIn)), (std::vector<std::string>{"out", "in", "over"}));

    eng::TransitionFade* fade = eng::TransitionFade::create(1.f, incoming);
    // A node with zero opacity yields no command, so the cover is made opaque to appear as the
    // final "-".
    fade->getCover()->setOpacity(255);
    // The fade lists the incoming scene first, beneath the outgoing one, the reverse of the move
    // above.
    EXPECT_EQ(order(collect(fade)), (std::vector<std::string>{"in", "out", "-"}));
    outgoing->setVisible(false);
    // Hiding the outgoing scene drops its subtree even inside a transition, leaving the incoming
    // scene and the cover.
    EXPECT_EQ(order(collect(fade)), (std::vector<std::string>{"in", "-"}));
}

}  // namespace
