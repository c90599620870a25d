/*
 * Checks that batch nodes and motion streaks can be created from an image file. A small PNG is
 * written first, then both kinds load it by name. They differ on a missing file: the batch factory
 * returns null, while the streak is still created, only without a texture.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/MotionStreak.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/textures/Texture2D.h"
#include "platform/engine/textures/TexturesTest.h"
#include "render/SceneWalker.h"

namespace {

class SpriteKindsFromFilesTest : public TexturesTest {};

TEST_F(SpriteKindsFromFilesTest, BatchesAndStreaksLoadTheirImages) {
    eng::Scene* scene = runScene();
    writePng("atlas.png", 4, 2, solid(4, 2, {255, 0, 0, 255}));

    eng::SpriteBatchNode* batch = eng::SpriteBatchNode::create("atlas.png", 3);
    ASSERT_NE(batch, nullptr);
    ASSERT_NE(batch->getTexture(), nullptr);
    EXPECT_EQ(batch->getTexture()->getPixelsWide(), 4);
    EXPECT_EQ(eng::SpriteBatchNode::create("missing.png"), nullptr);

    // The batch draws nothing itself; its sprites draw as usual.
    scene->addChild(batch);
    // The two 2 x 2 rects split the 4 x 2 atlas into its left and right halves; each part yields
    // its own draw command.
    for (float x : {0.f, 2.f}) {
        eng::Sprite* part = eng::Sprite::createWithTexture(batch->getTexture(), eng::Rect(x, 0, 2, 2));
        batch->addChild(part);
    }
    std::vector<eng::DrawCommand> commands;
    eng::SceneWalker::collect(scene, commands);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[1].texture, batch->getTexture());

    eng::MotionStreak* streak = eng::MotionStreak::create(0.2f, 3.f, 8.f, {255, 255, 255}, "atlas.png");
    ASSERT_NE(streak, nullptr);
    // Pointer equality: loading the same file name again gives the texture object that the batch
    // already uses.
    EXPECT_EQ(streak->getTexture(), batch->getTexture());
    eng::MotionStreak* plain = eng::MotionStreak::create(0.2f, 3.f, 8.f, {255, 255, 255}, "missing.png");
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getTexture(), nullptr);
}

}  // namespace
