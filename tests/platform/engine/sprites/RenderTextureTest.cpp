#include "engine/sprites/RenderTexture.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"
#include "support/EngineTest.h"

namespace {

using eng::Color4B;

constexpr Color4B kRed{255, 0, 0, 255};
constexpr Color4B kGreen{0, 255, 0, 255};
constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kWhite{255, 255, 255, 255};
constexpr Color4B kClear{0, 0, 0, 0};

// An 8 x 8 target and a 2 x 2 sprite, top row red green, bottom row blue white, shown at scale 2 so
// it covers the middle 4 x 4 pixels.
class RenderTextureTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        scene_ = runScene();
        target_ = eng::RenderTexture::create(8, 8);
        // Listed, not appended colour by colour: GCC 12 at -O2 takes a braced-list insert in a
        // loop for an overflow (-Wstringop-overflow, a false alarm).
        const std::vector<uint8_t> pixels = {
            kRed.r,   kRed.g,   kRed.b,   kRed.a,    // top left
            kGreen.r, kGreen.g, kGreen.b, kGreen.a,  // top right
            kBlue.r,  kBlue.g,  kBlue.b,  kBlue.a,   // bottom left
            kWhite.r, kWhite.g, kWhite.b, kWhite.a,  // bottom right
        };
        sprite_ = eng::Sprite::createWithTexture(eng::Texture2D::create(2, 2, pixels, "quads.png"));
        sprite_->setScale(2.f);
        sprite_->setPosition(300.f, 300.f);  // ignored: drawn centred
    }

    // The pixel at (column, row), row 0 on top.
    Color4B probe(int column, int row) const {
        const std::vector<uint8_t>& pixels = target_->getTexture()->getPixels();
        const uint8_t* p = &pixels[(static_cast<size_t>(row) * 8 + column) * 4];
        return Color4B{p[0], p[1], p[2], p[3]};
    }

    eng::Scene* scene_ = nullptr;
    eng::RenderTexture* target_ = nullptr;
    eng::Sprite* sprite_ = nullptr;
};

TEST_F(RenderTextureTest, DrawsTheSpriteCentredAsItIsShown) {
    struct Case {
        const char* name;
        float rotation;
        bool flipX;
        Color4B topLeft, topRight, bottomLeft, bottomRight;  // of the middle 4 x 4
    };
    const Case cases[] = {
        {"plain", 0.f, false, kRed, kGreen, kBlue, kWhite},
        {"flipped", 0.f, true, kGreen, kRed, kWhite, kBlue},
        {"turned clockwise", 90.f, false, kBlue, kRed, kWhite, kGreen},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        target_->clear();
        sprite_->setRotation(c.rotation);
        sprite_->setFlippedX(c.flipX);
        target_->drawSpriteCentred(*sprite_);
        EXPECT_EQ(probe(2, 2), c.topLeft);
        EXPECT_EQ(probe(3, 3), c.topLeft);
        EXPECT_EQ(probe(5, 2), c.topRight);
        EXPECT_EQ(probe(2, 5), c.bottomLeft);
        EXPECT_EQ(probe(5, 5), c.bottomRight);
        for (int edge = 0; edge < 8; ++edge) {
            EXPECT_EQ(probe(edge, 1), kClear);
            EXPECT_EQ(probe(6, edge), kClear);
        }
    }
}

TEST_F(RenderTextureTest, BlendsTintedPixelsOverWhatIsThere) {
    target_->drawSpriteCentred(*sprite_);
    eng::Texture2D* first = target_->getTexture();
    EXPECT_EQ(target_->getTexture(), first);
    EXPECT_EQ(first->getPixelsWide(), 8);
    EXPECT_EQ(first->getPixelsHigh(), 8);

    // Half-opaque black over red leaves half the red, still opaque.
    sprite_->setColor({0, 0, 0});
    sprite_->setOpacity(128);
    target_->drawSpriteCentred(*sprite_);
    EXPECT_NE(target_->getTexture(), first);
    EXPECT_EQ(probe(2, 2), (Color4B{127, 0, 0, 255}));

    // Additive white over blue.
    sprite_->setColor({255, 255, 255});
    sprite_->setOpacity(255);
    sprite_->setBlendFunc(eng::BlendFunc::ADDITIVE);
    target_->clear();
    target_->drawSpriteCentred(*sprite_);
    target_->drawSpriteCentred(*sprite_);
    EXPECT_EQ(probe(2, 5), kBlue);  // blue plus blue saturates at blue
    EXPECT_EQ(probe(5, 5), kWhite);
}

TEST_F(RenderTextureTest, ShowsItsImageAsANode) {
    target_->setPosition(100.f, 100.f);
    scene_->addChild(target_);
    target_->drawSpriteCentred(*sprite_);

    std::vector<eng::DrawCommand> commands;
    eng::SceneWalker::collect(scene_, commands);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, target_->getTexture());
    EXPECT_EQ(commands[0].vertices[0].position, eng::Vec2(96.f, 96.f));
    EXPECT_EQ(commands[0].vertices[2].position, eng::Vec2(104.f, 104.f));
    EXPECT_EQ(commands[0].vertices[0].texCoord, eng::Vec2(0.f, 1.f));
    EXPECT_EQ(eng::RenderTexture::create(0, 8), nullptr);
}

}  // namespace
