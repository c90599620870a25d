/*
 * Checks the art generator by reading its results back as pixels. The first two tests parse an
 * inline manifest, generate into the test's temporary folder and inspect the files; the last two
 * paint a single entry straight to a surface. PixelProbe gives both kinds the same pixel access,
 * and the samples are taken away from the shapes' edges, where blending could change a colour.
 */
#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "artgen/ArtGenerator.h"
#include "artgen/ArtManifest.h"
#include "artgen/ArtPainter.h"
#include "artgen/LabelFont.h"
#include "engine/textures/SpriteSheetFile.h"
#include "support/EngineTest.h"

namespace {

// A decoded file as RGBA32, freed with the probe.
class PixelProbe {
public:
    // A file that can't be decoded leaves the surface null, so loaded() has to be checked before
    // the size or a pixel is read.
    explicit PixelProbe(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // Takes over a painted surface without converting it, so it must already have four bytes per
    // pixel in RGBA order, as at() reads them.
    explicit PixelProbe(SDL_Surface* owned) : surface_(owned) {}
    // SDL_FreeSurface accepts null, so a probe that failed to load needs no check.
    ~PixelProbe() { SDL_FreeSurface(surface_); }
    // A copy would free the same surface twice.
    PixelProbe(const PixelProbe&) = delete;
    PixelProbe& operator=(const PixelProbe&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    artgen::Rgba at(int x, int y) const {
        // The pitch is the row length in bytes and can be larger than 4 * width, so rows are
        // stepped by it. RGBA32 means red, green, blue, alpha in memory order on every platform.
        const auto* p = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch + 4 * x;
        return {p[0], p[1], p[2], p[3]};
    }
    bool sameAs(const PixelProbe& other) const {
        // Comparing the sizes first keeps the reads of the other picture inside its bounds.
        if (width() != other.width() || height() != other.height())
            return false;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (!(at(x, y) == other.at(x, y)))
                    return false;
        return true;
    }

private:
    SDL_Surface* surface_ = nullptr;
};

class ArtGeneratorTest : public EngineTest {
protected:
    std::string out(const std::string& name) const { return tempDir() + "/out/" + name; }
};

TEST_F(ArtGeneratorTest, DrawsImagesAndSheetsAtTheirSizes) {
    std::string error;
    const auto manifest = artgen::ArtManifest::parse(R"({
        "images": [
          {"name": "new/red_box.png", "size": [40, 20], "fill": "#ff0000"},
          {"name": "dot.png", "size": [30, 30], "shape": "circle", "fill": "#00ff00"},
          {"name": "trail.jpg", "size": [24, 48], "fill": "#0000ff"}],
        "sheets": [
          {"name": "fx/coin.plist", "frames": [
            {"name": "coin_%02d.png", "range": [0, 2], "size": [16, 12], "shape": "bubble", "fill": "#ffc820", "text": "{n}"}]}]})",
                                                     error);
    ASSERT_TRUE(manifest) << error;
    artgen::ArtGenerator generator;
    ASSERT_TRUE(generator.generate(*manifest, tempDir() + "/out"));
    // Three images, the sheet's plist and the sheet's picture.
    EXPECT_EQ(generator.writtenFiles(), 5);

    const PixelProbe box(out("new/red_box.png"));
    ASSERT_TRUE(box.loaded());
    EXPECT_EQ(box.width(), 40);
    EXPECT_EQ(box.height(), 20);
    EXPECT_EQ(box.at(20, 10), (artgen::Rgba{255, 0, 0, 255}));

    const PixelProbe dot(out("dot.png"));
    ASSERT_TRUE(dot.loaded());
    EXPECT_EQ(dot.at(15, 15), (artgen::Rgba{0, 255, 0, 255}));
    EXPECT_EQ(dot.at(0, 0).a, 0);  // outside the circle

    const PixelProbe trail(out("trail.jpg"));
    ASSERT_TRUE(trail.loaded());
    EXPECT_EQ(trail.width(), 24);
    EXPECT_EQ(trail.height(), 48);
    // JPEG is lossy, so the blue is held to a threshold and not to an exact value.
    EXPECT_GT(trail.at(12, 24).b, 200);

    std::ifstream in(out("fx/coin.plist"));
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const auto sheet = eng::SpriteSheetFile::parse(text, "fx/coin.plist");
    ASSERT_TRUE(sheet);
    // The plist names its picture without the folder; the picture lies beside it in fx/.
    EXPECT_EQ(sheet->image, "coin.png");
    const PixelProbe image(out("fx/coin.png"));
    ASSERT_TRUE(image.loaded());
    // The range includes both ends, so [0, 2] gives coin_00, coin_01 and coin_02.
    ASSERT_EQ(sheet->frames.size(), 3u);
    for (size_t i = 0; i < sheet->frames.size(); ++i) {
        const eng::Rect& rect = sheet->frames[i].rect;
        EXPECT_EQ(sheet->frames[i].name, "coin_0" + std::to_string(i) + ".png");
        EXPECT_EQ(rect.size, eng::Size(16, 12));
        EXPECT_LE(rect.getMaxX(), image.width());
        EXPECT_LE(rect.getMaxY(), image.height());
        // The first frame has no predecessor; each later one must not overlap the frame before it.
        if (i > 0) {
            EXPECT_FALSE(rect.intersectsRect(sheet->frames[i - 1].rect));
        }
        // The frame's own pixels are painted.
        EXPECT_EQ(image.at(static_cast<int>(rect.getMidX()), static_cast<int>(rect.getMaxY()) - 3).a, 255);
    }
}

TEST_F(ArtGeneratorTest, LeavesNamesTheKeepFolderHasAlone) {
    std::filesystem::create_directories(tempDir() + "/keep");
    // The content is plain text and not an image, so the file's name alone has to be enough for
    // the generator to skip it. The temporary stream closes at the end of the statement, which
    // puts the file on disk before generate runs.
    std::ofstream(tempDir() + "/keep/real.png") << "real art";
    std::string error;
    const auto manifest = artgen::ArtManifest::parse(R"({"images": [
        {"name": "real.png", "size": [4, 4]}, {"name": "placeholder.png", "size": [4, 4]}]})",
                                                     error);
    ASSERT_TRUE(manifest) << error;
    artgen::ArtGenerator generator;
    ASSERT_TRUE(generator.generate(*manifest, tempDir() + "/out", tempDir() + "/keep"));
    EXPECT_FALSE(std::filesystem::exists(out("real.png")));
    EXPECT_TRUE(std::filesystem::exists(out("placeholder.png")));
}

TEST_F(ArtGeneratorTest, LabelsAreDrawnWithTheFont) {
    artgen::LabelFont font(artgen::ArtGenerator::kDefaultFont);
    // Without a usable font the comparison below would prove nothing about labels.
    ASSERT_TRUE(font.usable());
    artgen::ArtPainter painter(font);
    artgen::ArtEntry spec;
    spec.width = 120;
    spec.height = 50;
    spec.shape = artgen::Shape::Rounded;
    spec.fill = {40, 80, 160, 255};
    spec.edge = {20, 40, 80, 255};
    spec.textColor = {255, 255, 255, 255};
    const PixelProbe plain(painter.paint(spec));
    // Only the text changes between the two paintings, so a difference can come from the label
    // alone, and no reference picture is needed.
    spec.text = "go_btn";
    const PixelProbe labelled(painter.paint(spec));
    EXPECT_FALSE(plain.sameAs(labelled));
}

// A path from the top left to the bottom right corner, 6 pixels wide, over a plain fill: its
// colour on the diagonal, the fill away from it.
TEST_F(ArtGeneratorTest, PathsAreDrawnOverTheShape) {
    artgen::LabelFont font(artgen::ArtGenerator::kDefaultFont);
    artgen::ArtPainter painter(font);
    artgen::ArtEntry spec;
    spec.width = 40;
    spec.height = 40;
    spec.fill = {0, 128, 0, 255};
    // An edge in the fill's colour keeps an outline from tinting the samples.
    spec.edge = spec.fill;
    spec.line.points = {{0.f, 0.f}, {40.f, 40.f}};
    spec.line.width = 6.f;
    spec.line.color = {250, 220, 150, 255};
    const PixelProbe picture(painter.paint(spec));
    // The line reaches 3 pixels to each side of the diagonal. (20, 20) lies on it, while (35, 5)
    // and (5, 35) are about 21 pixels away.
    EXPECT_EQ(picture.at(20, 20), spec.line.color);
    EXPECT_EQ(picture.at(35, 5), spec.fill);
    EXPECT_EQ(picture.at(5, 35), spec.fill);
}

}  // namespace
