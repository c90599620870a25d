/*
 * Checks that sprites made from a picture file or a frame name use the shared texture and frame
 * caches, and that an unknown name gives null. The two pictures differ in size, so the content
 * size tells which one a sprite took on.
 */
#include "TexturesTest.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace {

class SpriteFromCacheTest : public TexturesTest {};

TEST_F(SpriteFromCacheTest, SpritesFromFilesAndFrameNames) {
    writePng("logo.png", 40, 20, solid(40, 20, {1, 1, 1, 255}));
    writePng("bg.png", 10, 10, solid(10, 10, {1, 1, 1, 255}));

    eng::Sprite* logo = eng::Sprite::create("logo.png");
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(logo->getTexture(), eng::TextureCache::getInstance()->getTextureForKey("logo.png"));
    EXPECT_EQ(eng::Sprite::create("missing.png"), nullptr);

    logo->setTexture("bg.png");
    EXPECT_EQ(logo->getContentSize(), eng::Size(10, 10));
    // A change to a missing picture leaves the sprite with the size it had.
    logo->setTexture("missing.png");
    EXPECT_EQ(logo->getContentSize(), eng::Size(10, 10));

    // "corner.png" is never written as a file: it exists as a frame name alone, so the sprite must
    // come from the frame cache.
    eng::SpriteFrame* frame = eng::SpriteFrame::create(logo->getTexture(), eng::Rect(0, 0, 5, 5));
    eng::SpriteFrameCache::getInstance()->addSpriteFrame(frame, "corner.png");
    eng::Sprite* corner = eng::Sprite::createWithSpriteFrameName("corner.png");
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->isFrameDisplayed(frame));
    EXPECT_EQ(eng::Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
}

}  // namespace
