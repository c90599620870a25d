/*
 * Checks how sprites take their size and frame from a texture or a sprite frame, and which inputs
 * the factories refuse. Two frames split one 64 x 32 sheet into halves, which lets the frame
 * comparison be tested on equal sizes with different rects.
 */
#include <gtest/gtest.h>

#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/Texture2D.h"
#include "support/EngineTest.h"

namespace {

class SpriteTest : public EngineTest {};

TEST_F(SpriteTest, FramesRectsAndTheirComparison) {
    eng::Texture2D* sheet = eng::Texture2D::create(64, 32, {}, "sheet.png");
    eng::SpriteFrame* left = eng::SpriteFrame::create(sheet, eng::Rect(0, 0, 32, 32));
    eng::SpriteFrame* right = eng::SpriteFrame::create(sheet, eng::Rect(32, 0, 32, 32));

    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrame(left);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), eng::Size(32, 32));
    EXPECT_TRUE(sprite->isFrameDisplayed(left));
    EXPECT_FALSE(sprite->isFrameDisplayed(right));
    sprite->setSpriteFrame(right);
    EXPECT_TRUE(sprite->getSpriteFrame()->isSameAs(right));

    eng::Sprite* whole = eng::Sprite::createWithTexture(sheet);
    EXPECT_EQ(whole->getContentSize(), eng::Size(64, 32));
    // The frame compared here is a new object, so isSameAs must go by texture and rect, not by
    // pointer.
    EXPECT_TRUE(whole->getSpriteFrame()->isSameAs(eng::SpriteFrame::create(sheet, eng::Rect(0, 0, 64, 32))));
    EXPECT_EQ(eng::Sprite::createWithTexture(nullptr), nullptr);
    EXPECT_EQ(eng::Sprite::createWithSpriteFrame(nullptr), nullptr);
}

TEST_F(SpriteTest, TextureRejectsPixelsOfTheWrongSize) {
    // Four pixels of four bytes need exactly 16 bytes; one byte short gives null.
    EXPECT_EQ(eng::Texture2D::create(2, 2, std::vector<uint8_t>(15), "bad"), nullptr);
    EXPECT_NE(eng::Texture2D::create(2, 2, std::vector<uint8_t>(16), "good"), nullptr);
}

}  // namespace
