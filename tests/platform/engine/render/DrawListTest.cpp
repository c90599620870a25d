/*
 * Collects a scene into draw commands and checks how quads are merged and how buffers are kept
 * from frame to frame. SceneWalker visits the nodes in drawing order; neighbouring quads with the
 * same texture and blend go into one command, while a DrawableNode such as TriangleNode adds its
 * own. Reusing one DrawList across collections restarts its commands but keeps their vertex
 * memory.
 */
#include "engine/render/DrawList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/render/DrawableNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"
#include "support/EngineTest.h"

namespace {

using eng::DrawCommand;

// A node that draws itself: one triangle in a command of its own, or, when empty, a command it
// takes back.
class TriangleNode : public eng::Node, public eng::DrawableNode {
public:
    static TriangleNode* create() { return createWith(new TriangleNode()); }
    void appendDrawCommands(eng::DrawList& out, const eng::AffineTransform& world,
                            const eng::Color4B& tint) const override {
        DrawCommand& command = out.add(nullptr, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
        if (!empty) {
            for (eng::Vec2 corner : {eng::Vec2(), eng::Vec2(1.f, 0.f), eng::Vec2(0.f, 1.f)}) {
                // The index is taken before the vertex is added, so the three corners get 0, 1 and
                // 2.
                command.indices.push_back(static_cast<int>(command.vertices.size()));
                command.vertices.push_back({world.apply(corner), eng::Vec2(), tint});
            }
        }
        // Takes the command back when no geometry went into it, so an empty node leaves nothing in
        // the list.
        out.dropEmptyLast();
    }
    bool empty = false;
};

class DrawListTest : public EngineTest {
protected:
    eng::Sprite* sprite(eng::Texture2D* texture, float x) {
        eng::Sprite* made = eng::Sprite::createWithTexture(texture);
        made->setPosition(x, 10.f);
        scene_->addChild(made);
        return made;
    }

    void SetUp() override {
        EngineTest::SetUp();
        scene_ = eng::Scene::create();
        bubble_ = eng::Texture2D::create(4, 4, {}, "bubble");
        star_ = eng::Texture2D::create(4, 4, {}, "star");
    }

    // Autoreleased: alive until the test ends (no frame drains the pool).
    eng::Scene* scene_ = nullptr;
    eng::Texture2D* bubble_ = nullptr;
    eng::Texture2D* star_ = nullptr;
};

TEST_F(DrawListTest, RunsOfQuadsWithOneTextureAndBlendShareACommandInDrawingOrder) {
    sprite(bubble_, 0.f);
    sprite(bubble_, 10.f);
    sprite(star_, 20.f);
    // Same texture as the first two sprites, but the star drawn in between and the different blend
    // both prevent joining their command. Merging across the star would change what is painted
    // over what.
    sprite(bubble_, 30.f)->setBlendFunc(eng::BlendFunc::ADDITIVE);
    sprite(bubble_, 40.f)->setBlendFunc(eng::BlendFunc::ADDITIVE);
    scene_->addChild(eng::LayerColor::create(eng::Color4B{1, 2, 3, 255}, 5.f, 5.f));
    scene_->addChild(eng::LayerColor::create(eng::Color4B{1, 2, 3, 255}, 5.f, 5.f));

    eng::DrawList list;
    eng::SceneWalker::collect(scene_, list);
    const std::vector<DrawCommand>& commands = list.commands();
    // Seven nodes become four commands: two plain bubbles, the star, two additive bubbles and two
    // untextured layers.
    ASSERT_EQ(commands.size(), 4u);
    EXPECT_EQ(commands[0].texture, bubble_);
    EXPECT_EQ(commands[1].texture, star_);
    EXPECT_EQ(commands[2].texture, bubble_);
    EXPECT_EQ(commands[3].texture, nullptr);
    ASSERT_EQ(commands[0].vertices.size(), 8u);
    // The second quad's corners are those the walker draws for that sprite on its own.
    std::vector<DrawCommand> separate;
    eng::SceneWalker::collect(scene_->getChildren()[2], separate);
    ASSERT_EQ(separate.size(), 1u);
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(commands[0].vertices[4 + i].position, separate[0].vertices[i].position);
    // Indices count from the start of the shared command, so the second quad repeats 0 1 2 0 2 3
    // with 4 added.
    EXPECT_EQ(commands[0].indices, (std::vector<int>{0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7}));
    EXPECT_EQ(commands[3].indices.size(), 12u);
}

TEST_F(DrawListTest, TheNextFrameReusesTheBuffersAndStartsEmpty) {
    for (int i = 0; i < 5; ++i) sprite(bubble_, 10.f * static_cast<float>(i));
    eng::DrawList list;
    eng::SceneWalker::collect(scene_, list);
    ASSERT_EQ(list.commands().size(), 1u);
    // The address is noted so that the second collection can be shown to write into the same
    // memory.
    const eng::DrawVertex* buffer = list.commands()[0].vertices.data();

    eng::SceneWalker::collect(scene_, list);
    ASSERT_EQ(list.commands().size(), 1u);
    // Five quads of four vertices; 40 would mean the earlier frame had not been cleared.
    EXPECT_EQ(list.commands()[0].vertices.size(), 20u);
    EXPECT_EQ(list.commands()[0].vertices.data(), buffer);

    // An invisible scene draws nothing, and the reused list must not show the previous frame's
    // commands.
    scene_->setVisible(false);
    eng::SceneWalker::collect(scene_, list);
    EXPECT_TRUE(list.commands().empty());
}

TEST_F(DrawListTest, NodesThatDrawThemselvesGetTheirOwnCommandOnAKeptBuffer) {
    sprite(bubble_, 0.f);
    TriangleNode* triangle = TriangleNode::create();
    scene_->addChild(triangle);
    TriangleNode* nothing = TriangleNode::create();
    nothing->empty = true;
    scene_->addChild(nothing);
    eng::DrawList list;
    eng::SceneWalker::collect(scene_, list);
    // One command for the sprite and one for the triangle; the empty node's command has been taken
    // back.
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_EQ(list.commands()[1].indices, (std::vector<int>{0, 1, 2}));
    const std::vector<const eng::DrawVertex*> buffers{list.commands()[0].vertices.data(),
                                                      list.commands()[1].vertices.data()};

    eng::SceneWalker::collect(scene_, list);
    ASSERT_EQ(list.commands().size(), 2u);
    // Membership is tested rather than position, since a kept buffer may serve a different command
    // in the next frame. What matters is that neither command had to allocate a new one.
    for (const DrawCommand& command : list.commands())
        EXPECT_NE(std::find(buffers.begin(), buffers.end(), command.vertices.data()), buffers.end());
}

}  // namespace
