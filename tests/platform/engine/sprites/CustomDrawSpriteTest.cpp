/*
 * Checks that hand-made triangles reach the draw list with the node's position, tint, opacity and
 * blend mode applied. The sprite is given a texture and a vertex list, the scene is walked into
 * draw commands, and the single resulting command is compared with values worked out by hand.
 * Clearing the triangles must then remove the command altogether.
 */
#include "engine/sprites/CustomDrawSprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"
#include "support/EngineTest.h"

namespace {

using eng::Color4B;
using Vertex = eng::CustomDrawSprite::Vertex;

class CustomDrawSpriteTest : public EngineTest {};

TEST_F(CustomDrawSpriteTest, TrianglesCarryTheNodesPlaceTintAndBlend) {
    eng::Scene* scene = runScene();
    eng::CustomDrawSprite* rope = eng::CustomDrawSprite::create();
    rope->setPosition(10.f, 20.f);
    rope->setColor({255, 128, 0});
    rope->setOpacity(128);
    rope->setBlendFunc(eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    scene->addChild(rope);
    eng::Texture2D* texture = eng::Texture2D::create(16, 16, {}, "rope_texture.png");
    // Each entry holds x, y, u, v and a colour. Three vertices make a triangle, so the fourth is
    // dropped and 3 remain.
    rope->setTriangles(texture, {
                                    {0, 0, 0, 1, {255, 255, 255, 255}},
                                    {4, 0, 1, 1, {0, 255, 255, 255}},
                                    {4, 8, 1, 0, {255, 255, 255, 0}},
                                    {9, 9, 0, 0, {}},  // not a whole triangle
                                });
    EXPECT_EQ(rope->getTriangleVertices().size(), 3u);

    std::vector<eng::DrawCommand> commands;
    eng::SceneWalker::collect(scene, commands);
    ASSERT_EQ(commands.size(), 1u);
    const eng::DrawCommand& command = commands[0];
    EXPECT_EQ(command.texture, texture);
    EXPECT_EQ(command.blend, eng::BlendFunc::ALPHA_NON_PREMULTIPLIED);
    EXPECT_EQ(command.indices, (std::vector<int>{0, 1, 2}));
    ASSERT_EQ(command.vertices.size(), 3u);
    // The local (4, 0) is shifted by the node's position (10, 20).
    EXPECT_EQ(command.vertices[1].position, eng::Vec2(14.f, 20.f));
    EXPECT_EQ(command.vertices[2].texCoord, eng::Vec2(1.f, 0.f));
    EXPECT_EQ(command.vertices[0].color, (Color4B{255, 128, 0, 128}));
    // Channels are multiplied as fractions of 255: (0, 255, 255, 255) by the node's (255, 128, 0,
    // 128) gives (0, 128, 0, 128).
    EXPECT_EQ(command.vertices[1].color, (Color4B{0, 128, 0, 128}));
    EXPECT_EQ(command.vertices[2].color, (Color4B{255, 128, 0, 0}));

    rope->setTriangles(nullptr, {});
    commands.clear();
    eng::SceneWalker::collect(scene, commands);
    EXPECT_TRUE(commands.empty());
}

}  // namespace
