/*
 * Checks that PNG and JPEG bytes decode to straight RGBA pixels and that other bytes are refused.
 * The tests write pictures into the fixture's asset folder and hand the bytes or the file name to
 * an Image, which must end up with either the picture or no data. The refusal tests install a log
 * sink that counts or collects warnings of the module "image". That sink refers to locals of the
 * loop pass, so it is replaced with an empty one before they go out of scope.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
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
    // Premultiplying scales colour by alpha / 255: white at alpha 128 becomes 255 x 128 / 255 =
    // 128, and the opaque red pixel stays as it is.
    EXPECT_EQ(image.premultipliedData(), (std::vector<uint8_t>{255, 0, 0, 255, 128, 128, 128, 128}));
}

TEST_F(ImageTest, DecodesJpegAndReadsFilesThroughFileUtils) {
    std::vector<uint8_t> grey = solid(16, 8, {128, 128, 128, 255});
    // The surface borrows the memory of `grey` instead of copying it, so the vector has to outlive
    // the surface. The pitch is 16 pixels x 4 bytes.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(grey.data(), 16, 8, 32, 16 * 4, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(IMG_SaveJPG(surface, assetPath("grey.jpg").c_str(), 90), 0) << SDL_GetError();
    SDL_FreeSurface(surface);

    eng::Image image;
    ASSERT_TRUE(image.initWithImageFile("grey.jpg"));
    EXPECT_EQ(image.getWidth(), 16);
    EXPECT_EQ(image.getHeight(), 8);
    // JPEG is lossy, so the grey may come back a few levels off. It stores no alpha, so the
    // decoded pixels must be filled in as opaque.
    EXPECT_NEAR(image.getData()[0], 128, 4);
    EXPECT_EQ(image.getData()[3], 255);

    // This Image held a picture a moment ago: a failed load has to clear it rather than leave the
    // old pixels in place.
    EXPECT_FALSE(image.initWithImageFile("missing.png"));
    EXPECT_FALSE(image.hasData());
}

TEST_F(ImageTest, RejectsBytesThatAreNoPictureWithALoggedLine) {
    writePng("two.png", 2, 1, kTwoPixels);
    const std::vector<uint8_t> png = readAsset("two.png");
    // The first half still begins with a valid PNG signature, so a check of the leading bytes
    // alone would let it through.
    const std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
    const std::vector<uint8_t> zeros(64, 0);
    const std::vector<uint8_t> text = {'<', 'h', 't', 'm', 'l', '>', 0, 1, 2};

    struct Case {
        const char* what;
        const uint8_t* data;
        size_t length;
    };
    // The null row has a length of 10 and the empty row has a valid pointer, so neither can pass
    // by way of the other's check.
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
            if (level >= eng::LogLevel::Warning && module == "image")
                ++warnings;
        });
        eng::Image image;
        // A good picture is loaded first, so the checks below show that the failed call dropped
        // it, down to a width of 0.
        image.initWithImageData(png.data(), png.size());
        EXPECT_FALSE(image.initWithImageData(c.data, c.length)) << c.what;
        EXPECT_FALSE(image.hasData()) << c.what;
        EXPECT_EQ(image.getWidth(), 0) << c.what;
        EXPECT_GE(warnings, 1) << c.what;
        eng::Log::setSink({});
    }
}

// Bytes that SDL_image would also take (it guesses the type), but that are no PNG or JPEG.
TEST_F(ImageTest, DecodesNothingButPngAndJpeg) {
    std::vector<uint8_t> red = solid(2, 2, {255, 0, 0, 255});
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(red.data(), 2, 2, 32, 8, SDL_PIXELFORMAT_RGBA32);
    ASSERT_EQ(SDL_SaveBMP(surface, assetPath("red.bmp").c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(surface);
    const std::vector<uint8_t> bmp = readAsset("red.bmp");
    const std::string svg = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4">)"
                            R"(<rect width="4" height="4" fill="red"/></svg>)";
    const std::string xpm = "/* XPM */\nstatic char *x[] = {\"1 1 1 1\", \"a c #FF0000\", \"a\"};\n";
    // An uncompressed true-colour TGA of one pixel: it has no signature at all.
    const std::vector<uint8_t> tga = {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0, 24, 0, 0, 0, 255};

    // The rows own their bytes: pointers into the vectors built from the SVG and XPM text would
    // dangle once the array is initialised.
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    const Case cases[] = {
        {"BMP", bmp},
        {"SVG", std::vector<uint8_t>(svg.begin(), svg.end())},
        {"XPM", std::vector<uint8_t>(xpm.begin(), xpm.end())},
        {"TGA", tga},
    };
    for (const Case& c : cases) {
        int warnings = 0;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string&) {
            if (level >= eng::LogLevel::Warning && module == "image")
                ++warnings;
        });
        eng::Image image;
        EXPECT_FALSE(image.initWithImageData(c.bytes.data(), c.bytes.size())) << c.what;
        EXPECT_FALSE(image.hasData()) << c.what;
        EXPECT_GE(warnings, 1) << c.what;
        eng::Log::setSink({});
    }
}

// A picture's size is read from its header: one beyond the limit on either side is refused before
// any pixel memory is taken.
TEST_F(ImageTest, RefusesPicturesLargerThanTheLimitBeforeDecoding) {
    constexpr int kMax = eng::Image::MAX_SIDE;
    // Both makers reuse one file name, so the bytes are read back before the next call overwrites
    // the file.
    auto png = [this](int width, int height) {
        writePng("wide.png", width, height, solid(width, height, {0, 0, 255, 255}));
        return readAsset("wide.png");
    };
    auto jpeg = [this](int width, int height) {
        std::vector<uint8_t> pixels = solid(width, height, {0, 0, 255, 255});
        SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), width, height, 32, width * 4,
                                                                  SDL_PIXELFORMAT_RGBA32);
        // EXPECT rather than ASSERT: a failing ASSERT returns without a value, which does not
        // compile in a lambda that returns bytes.
        EXPECT_EQ(IMG_SaveJPG(surface, assetPath("wide.jpg").c_str(), 90), 0) << SDL_GetError();
        SDL_FreeSurface(surface);
        return readAsset("wide.jpg");
    };
    // A PNG that claims 20000 x 20000 pixels in 57 bytes: the header is all that is read.
    std::vector<uint8_t> huge = png(1, 1);
    const uint8_t side[] = {0, 0, 0x4e, 0x20};  // 20000, big-endian
    // A PNG opens with 8 signature bytes, then 4 of chunk length and 4 of chunk type, so the width
    // sits at offset 16 and the height at 20. The pixel data behind the header is still that of a
    // 1 x 1 picture.
    std::copy(side, side + 4, huge.begin() + 16);
    std::copy(side, side + 4, huge.begin() + 20);

    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
        bool decoded;
    };
    const Case cases[] = {
        {"PNG at the limit", png(kMax, 1), true},        {"PNG one too wide", png(kMax + 1, 1), false},
        {"PNG one too tall", png(1, kMax + 1), false},   {"JPEG at the limit", jpeg(1, kMax), true},
        {"JPEG one too wide", jpeg(kMax + 1, 1), false}, {"PNG header of 20000x20000", huge, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        eng::Log::setSink([&](eng::LogLevel level, const std::string& module, const std::string& line) {
            if (level >= eng::LogLevel::Warning && module == "image")
                lines.push_back(line);
        });
        eng::Image image;
        EXPECT_EQ(image.initWithImageData(c.bytes.data(), c.bytes.size()), c.decoded) << c.what;
        // The sink goes before the branches below, since both `continue` and a failing ASSERT
        // leave this pass early and `lines` dies with it.
        eng::Log::setSink({});
        if (c.decoded) {
            // The accepted pictures are 1 pixel on their other side, so the larger side is the
            // limit itself.
            EXPECT_EQ(std::max(image.getWidth(), image.getHeight()), kMax) << c.what;
            continue;
        }
        // Exactly one warning, and it must speak of the size: a refusal for another cause, such as
        // a decoder error, would not prove the limit.
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find("larger than"), std::string::npos) << c.what << ": " << lines[0];
    }
}

}  // namespace
