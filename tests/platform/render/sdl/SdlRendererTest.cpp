#include "render/sdl/SdlRenderer.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/Texture2D.h"
#include "support/EngineTest.h"

namespace {

using eng::Color4B;

constexpr int kWidth = 40;
constexpr int kHeight = 60;

eng::Texture2D* solidTexture(const Color4B& color, const std::string& key) {
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 10 * 10; ++i) pixels.insert(pixels.end(), {color.r, color.g, color.b, color.a});
    return eng::Texture2D::create(10, 10, std::move(pixels), key);
}

// A 10x10 sprite whose bottom-left corner is at (x, y) in world points.
eng::Sprite* square(eng::Texture2D* texture, float x, float y) {
    eng::Sprite* sprite = eng::Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(eng::Vec2());
    sprite->setPosition(x, y);
    return sprite;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The pixel at (x, y) of an image, counted from its top left.
Color4B pixelAt(SDL_Surface* image, int x, int y) {
    const auto* row = static_cast<const uint8_t*>(image->pixels) + y * image->pitch;
    Color4B c;
    SDL_GetRGBA(reinterpret_cast<const uint32_t*>(row)[x], image->format, &c.r, &c.g, &c.b, &c.a);
    return c;
}

void expectColor(SDL_Surface* image, int x, int y, const Color4B& expected) {
    SCOPED_TRACE("pixel " + std::to_string(x) + "," + std::to_string(y));
    const Color4B actual = pixelAt(image, x, y);
    EXPECT_NEAR(actual.r, expected.r, 2);
    EXPECT_NEAR(actual.g, expected.g, 2);
    EXPECT_NEAR(actual.b, expected.b, 2);
    EXPECT_NEAR(actual.a, expected.a, 2);
}

class SdlRendererTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        renderer_ = eng::SdlRenderer::createOffscreen(eng::Size(kWidth, kHeight));
        ASSERT_TRUE(renderer_);
        eng::Director::getInstance()->setRenderer(renderer_.get());
    }
    void TearDown() override {
        EngineTest::TearDown();
        renderer_.reset();
    }

    // Writes the last frame to the temporary directory and reads it back as 32-bit pixels.
    SurfacePtr screenshot() {
        const std::string path = tempDir() + "/frame.png";
        if (!renderer_->writePng(path))
            return nullptr;
        SurfacePtr loaded(IMG_Load(path.c_str()));
        if (!loaded)
            return nullptr;
        return SurfacePtr(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    }

    std::unique_ptr<eng::SdlRenderer> renderer_;
};

TEST_F(SdlRendererTest, DrawsTheSceneOffScreenWithYUpAndPremultipliedTextures) {
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(eng::LayerColor::create(Color4B{0, 0, 255, 255}, kWidth, kHeight), -1);
    scene->addChild(square(solidTexture(Color4B{255, 0, 0, 255}, "red"), 5.f, 5.f));
    // Half-covering green, stored premultiplied as the default sprite blend expects.
    scene->addChild(square(solidTexture(Color4B{0, 128, 0, 128}, "half green"), 25.f, 40.f));
    runScene(scene);

    SurfacePtr image = screenshot();
    ASSERT_TRUE(image);
    EXPECT_EQ(image->w, kWidth);
    EXPECT_EQ(image->h, kHeight);
    // World y 5..15 is image rows 45..55.
    expectColor(image.get(), 10, 50, Color4B{255, 0, 0, 255});
    expectColor(image.get(), 10, 10, Color4B{0, 0, 255, 255});
    // World y 40..50 is rows 10..20; half green over blue.
    expectColor(image.get(), 30, 15, Color4B{0, 128, 127, 255});
    expectColor(image.get(), 30, 50, Color4B{0, 0, 255, 255});
}

TEST_F(SdlRendererTest, ClearsEachFrameAndHonoursOpacityAndAdditiveBlend) {
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* background = eng::LayerColor::create(Color4B{0, 0, 200, 255}, kWidth, kHeight);
    scene->addChild(background, -1);
    eng::Sprite* added = square(solidTexture(Color4B{100, 0, 0, 255}, "add"), 0.f, 0.f);
    added->setBlendFunc(eng::BlendFunc::ADDITIVE);
    scene->addChild(added);
    eng::Sprite* faded = square(solidTexture(Color4B{255, 255, 255, 255}, "white"), 20.f, 0.f);
    faded->setOpacity(51);
    scene->addChild(faded);
    runScene(scene);

    SurfacePtr image = screenshot();
    ASSERT_TRUE(image);
    expectColor(image.get(), 5, 55, Color4B{100, 0, 200, 255});
    expectColor(image.get(), 25, 55, Color4B{51, 51, 211, 255});

    background->setVisible(false);
    step();
    image = screenshot();
    ASSERT_TRUE(image);
    expectColor(image.get(), 5, 5, Color4B{0, 0, 0, 255});
}

// Upright sprites are copied as rectangles and turned ones drawn as triangles; both keep the
// scene's drawing order, and a flipped sprite, a scaled one and a rect of a texture show the
// right texels.
TEST_F(SdlRendererTest, UprightAndTurnedSpritesKeepTheirOrderAndTexels) {
    // 10x10: red on the left half, green on the right.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 10 * 10; ++i) {
        const bool left = i % 10 < 5;
        pixels.insert(pixels.end(), {uint8_t(left ? 255 : 0), uint8_t(left ? 0 : 255), 0, 255});
    }
    eng::Texture2D* halves = eng::Texture2D::create(10, 10, std::move(pixels), "halves");
    eng::Texture2D* blue = solidTexture(Color4B{0, 0, 255, 255}, "blue");
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(square(halves, 0.f, 50.f));
    eng::Sprite* flipped = square(halves, 20.f, 50.f);
    flipped->setFlippedX(true);
    scene->addChild(flipped);
    eng::Sprite* wide = square(halves, 0.f, 35.f);
    wide->setScaleX(2.f);
    scene->addChild(wide);
    eng::Sprite* right = eng::Sprite::createWithTexture(halves, eng::Rect(5.f, 0.f, 5.f, 10.f));
    right->setAnchorPoint(eng::Vec2());
    right->setPosition(25.f, 35.f);
    scene->addChild(right);
    // Under, over and above again: a plain square, a turned one across it, a plain one on both.
    scene->addChild(square(blue, 5.f, 5.f));
    eng::Sprite* turned = square(solidTexture(Color4B{255, 255, 0, 255}, "yellow"), 10.f, 10.f);
    turned->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    turned->setRotation(45.f);
    scene->addChild(turned);
    scene->addChild(square(solidTexture(Color4B{255, 255, 255, 255}, "white"), 12.f, 2.f));
    runScene(scene);

    SurfacePtr image = screenshot();
    ASSERT_TRUE(image);
    // World y 50..60 is image rows 0..10.
    expectColor(image.get(), 2, 5, Color4B{255, 0, 0, 255});
    expectColor(image.get(), 8, 5, Color4B{0, 255, 0, 255});
    expectColor(image.get(), 22, 5, Color4B{0, 255, 0, 255});
    expectColor(image.get(), 28, 5, Color4B{255, 0, 0, 255});
    // World y 35..45 is rows 15..25: the doubled sprite spans x 0..20, the rect shows green only.
    expectColor(image.get(), 8, 20, Color4B{255, 0, 0, 255});
    expectColor(image.get(), 12, 20, Color4B{0, 255, 0, 255});
    expectColor(image.get(), 27, 20, Color4B{0, 255, 0, 255});
    // World (5.5, 5.5): blue beside the turned yellow; (10.5, 9.5): yellow over the blue; (14.5,
    // 7.5): white over both.
    expectColor(image.get(), 5, 54, Color4B{0, 0, 255, 255});
    expectColor(image.get(), 10, 50, Color4B{255, 255, 0, 255});
    expectColor(image.get(), 14, 52, Color4B{255, 255, 255, 255});
}

TEST_F(SdlRendererTest, SkippedFramesKeepTheLastFrameDrawn) {
    eng::Scene* scene = eng::Scene::create();
    eng::LayerColor* background = eng::LayerColor::create(Color4B{0, 200, 0, 255}, kWidth, kHeight);
    scene->addChild(background);
    runScene(scene);
    renderer_->setSkipFrames(true);
    background->setVisible(false);
    step();
    SurfacePtr image = screenshot();
    ASSERT_TRUE(image);
    expectColor(image.get(), 5, 5, Color4B{0, 200, 0, 255});

    renderer_->setSkipFrames(false);
    step();
    image = screenshot();
    ASSERT_TRUE(image);
    expectColor(image.get(), 5, 5, Color4B{0, 0, 0, 255});
}

TEST_F(SdlRendererTest, DropsTexturesNothingElseHolds) {
    eng::Scene* scene = eng::Scene::create();
    eng::Sprite* sprite = square(solidTexture(Color4B{1, 2, 3, 255}, "short-lived"), 0.f, 0.f);
    scene->addChild(sprite);
    scene->addChild(square(solidTexture(Color4B{4, 5, 6, 255}, "kept"), 10.f, 0.f));
    runScene(scene);
    EXPECT_EQ(renderer_->cachedTextureCount(), 2u);

    sprite->removeFromParent();
    step();
    EXPECT_EQ(renderer_->cachedTextureCount(), 1u);
    // A new texture may now sit at the old one's address; it is uploaded afresh.
    scene->addChild(square(solidTexture(Color4B{7, 8, 9, 255}, "new"), 0.f, 0.f));
    step();
    EXPECT_EQ(renderer_->cachedTextureCount(), 2u);
    SurfacePtr image = screenshot();
    ASSERT_TRUE(image);
    expectColor(image.get(), 5, 55, Color4B{7, 8, 9, 255});
}

TEST_F(SdlRendererTest, PixelsRedrawnInPlaceAreUploadedAgain) {
    eng::Scene* scene = eng::Scene::create();
    eng::Texture2D* texture = solidTexture(Color4B{10, 20, 30, 255}, "redrawn");
    scene->addChild(square(texture, 0.f, 0.f));
    runScene(scene);
    std::vector<uint8_t> next(10 * 10 * 4, 255);
    texture->swapPixels(next);
    EXPECT_EQ(next[0], 10);  // the old picture comes back to draw the one after into
    step();
    SurfacePtr image = screenshot();
    ASSERT_TRUE(image);
    expectColor(image.get(), 5, 55, Color4B{255, 255, 255, 255});
    // Pixels of the wrong size are refused.
    std::vector<uint8_t> wrong(3, 0);
    texture->swapPixels(wrong);
    EXPECT_EQ(wrong.size(), 3u);
    EXPECT_EQ(texture->getVersion(), 1u);
}

TEST_F(SdlRendererTest, WritesNoPngBeforeTheFirstFrameOrToABadPath) {
    EXPECT_FALSE(renderer_->writePng(tempDir() + "/none.png"));
    runScene();
    EXPECT_FALSE(renderer_->writePng(tempDir() + "/missing/dir/frame.png"));
    EXPECT_TRUE(renderer_->writePng(tempDir() + "/frame.png"));
}

}  // namespace

namespace {

// A full-window picture the size of the game's backgrounds: SDL's software renderer alone shears
// and repeats textures across triangles this large.
class SdlRendererLargeTextureTest : public EngineTest {};

TEST_F(SdlRendererLargeTextureTest, AWindowSizedPictureShowsEachPixelWhereItBelongs) {
    constexpr int kW = 720, kH = 1280;
    auto renderer = eng::SdlRenderer::createOffscreen(eng::Size(kW, kH));
    ASSERT_TRUE(renderer);
    renderer->setKeepLastFrame(true);
    eng::Director::getInstance()->setRenderer(renderer.get());
    // Red grows to the right and blue downwards, so a pixel shown in the wrong place shows.
    auto colorAt = [](int x, int y) {
        return Color4B{uint8_t(x * 255 / (kW - 1)), 0, uint8_t(y * 255 / (kH - 1)), 255};
    };
    std::vector<uint8_t> pixels;
    for (int y = 0; y < kH; ++y) {
        for (int x = 0; x < kW; ++x) {
            const Color4B c = colorAt(x, y);
            pixels.insert(pixels.end(), {c.r, c.g, c.b, c.a});
        }
    }
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(square(eng::Texture2D::create(kW, kH, std::move(pixels), "checker"), 0.f, 0.f));
    runScene(scene);

    ASSERT_TRUE(renderer->writePng(tempDir() + "/frame.png"));
    SurfacePtr loaded(IMG_Load((tempDir() + "/frame.png").c_str()));
    ASSERT_TRUE(loaded);
    SurfacePtr image(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ARGB8888, 0));
    // Image rows count from the top, as the texture's do.
    for (int y = 50; y < kH; y += 100) {
        for (int x = 50; x < kW; x += 100) expectColor(image.get(), x, y, colorAt(x, y));
    }
    eng::Director::getInstance()->setRenderer(nullptr);
}

}  // namespace
