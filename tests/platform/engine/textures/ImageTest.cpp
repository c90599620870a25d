#include <SDL.h>
#include <SDL_image.h>

#include <string>
#include <vector>

#include "TexturesTest.h"
#include "engine/base/Log.h"
#include "engine/textures/Image.h"

namespace {

class ImageTest : public TexturesTest {};

// Two pixels with different alphas: opaque red, half-transparent white.
const std::vector<uint8_t> kTwoPixels = {255, 0, 0, 255, 255, 255, 255, 128};

TEST_F(ImageTest, DecodesPngBytesToStraightRgbaAndPremultipliesOnRequest) {
    writePng("two.png", 2, 1, kTwoPixels);
    const std::vector<uint8_t> bytes = readAsset("two.png");

    eng::Image image;
    ASSERT_TRUE(image.initWithImageData(bytes.data(), bytes.size()));
    EXPECT_EQ(image.getWidth(), 2);
    EXPECT_EQ(image.getHeight(), 1);
    EXPECT_EQ(image.getData(), kTwoPixels);
    EXPECT_EQ(image.premultipliedData(), (std::vector<uint8_t>{255, 0, 0, 255, 128, 128, 128, 128}));
}

TEST_F(ImageTest, DecodesJpegAndReadsFilesThroughFileUtils) {
    std::vector<uint8_t> grey = solid(16, 8, {128, 128, 128, 255});
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(grey.data(), 16, 8, 32, 16 * 4,
                                                              SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SaveJPG(surface, assetPath("grey.jpg").c_str(), 90), 0) << SDL_GetError();
    SDL_FreeSurface(surface);

    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile("grey.jpg"));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    EXPECT_NEAR(image.getData()[0], 128, 4);
    EXPECT_EQ(image.getData()[3], 255);

    EXPECT_FALSE(image.initWithImageFile("missing.png"));
    EXPECT_FALSE(image.hasData());
}

TEST_F(ImageTest, RejectsBytesThatAreNoPictureWithALoggedLine) {
    writePng("two.png", 2, 1, kTwoPixels);
    const std::vector<uint8_t> png = readAsset("two.png");
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const std::vector<uint8_t> zeros(64, 0);
    const std::vector<uint8_t> text = {'<', 'h', 't', 'm', 'l', '>', 0, 1, 2};

    struct Case {
        const char* what;
        const uint8_t* data;
        size_t length;
    };
    const Case cases[] = {
        {"null", nullptr, 10},
        {"empty", png.data(), 0},
        {"half a PNG", truncated.data(), truncated.size()},
        {"NUL bytes", zeros.data(), zeros.size()},
        {"an error page", text.data(), text.size()},
    };
    for (const Case& c : cases) {
        int warnings = 0;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string&) {
            if (level >= eng::LogLevel::Warning && module == "image") ++warnings;
        });
        eng::Image image;
        image.initWithImageData(png.data(), png.size());
        EXPECT_FALSE(image.initWithImageData(c.data, c.length)) << c.what;
        EXPECT_FALSE(image.hasData()) << c.what;
        EXPECT_EQ(image.getWidth(), 0) << c.what;
        EXPECT_GE(warnings, 1) << c.what;
        eng::Log::setSink({});
    }
}

}  // namespace
