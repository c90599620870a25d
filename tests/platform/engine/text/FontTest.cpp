/*
 * Tests font measuring and drawing on bare Font objects and on fonts from the cache. Fonts built
 * from unusable data must still give usable sizes, an outline must widen the metrics, and drawing
 * must write premultiplied pixels inside the target only. The cache is destroyed after a test so
 * that its fonts are not shared with the next one.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/text/Font.h"
#include "engine/text/FontCache.h"
#include "support/EngineTest.h"

namespace {

class FontTest : public EngineTest {
protected:
    void TearDown() override {
        eng::FontCache::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(FontTest, WithoutAFaceTextStillMeasuresWithAFixedAdvance) {
    const eng::Font missing(std::make_shared<const std::vector<uint8_t>>(), 20, 0, "missing");
    EXPECT_FALSE(missing.hasFace());
    // Three characters at a fixed share of the size 20; the two-byte letter below counts as one.
    EXPECT_FLOAT_EQ(missing.measure("abc"), 3 * eng::Font::kFixedAdvance * 20);
    // Code points, not bytes.
    EXPECT_FLOAT_EQ(missing.measure("\xC3\xA9"), eng::Font::kFixedAdvance * 20);
    EXPECT_FLOAT_EQ(missing.getLineHeight(), 24.f);

    // One hundred equal bytes are data but no font, so this takes the same fallback as no data.
    const eng::Font garbage(std::make_shared<const std::vector<uint8_t>>(100, uint8_t{7}), 20, 0, "garbage");
    EXPECT_FALSE(garbage.hasFace());
    EXPECT_GT(garbage.measure("a"), 0.f);
}

TEST_F(FontTest, OutlineWidensEveryLineOnBothSides) {
    auto* fonts = eng::FontCache::getInstance();
    const auto plain = fonts->getFont(eng::FontCache::kSansBold, eng::FontCache::kSansBold, 30);
    // An outline of 3 adds 3 on both sides, hence 6 to the width of the whole line, not of each
    // letter, and 6 to its height.
    const auto ringed = fonts->getFont(eng::FontCache::kSansBold, eng::FontCache::kSansBold, 30, 3);
    ASSERT_TRUE(plain->hasFace());
    EXPECT_FLOAT_EQ(ringed->measure("Score"), plain->measure("Score") + 6);
    EXPECT_FLOAT_EQ(ringed->getLineHeight(), plain->getLineHeight() + 6);
    // The same request shares one font.
    EXPECT_EQ(fonts->getFont(eng::FontCache::kSansBold, eng::FontCache::kSansBold, 30), plain);
}

TEST_F(FontTest, DrawPaintsPremultipliedColourClippedToTheTarget) {
    const auto font =
        eng::FontCache::getInstance()->getFont(eng::FontCache::kSans, eng::FontCache::kSans, 24);
    eng::Font::Bitmap target;
    target.width = 20;
    target.height = static_cast<int>(font->getLineHeight());
    target.pixels.assign(static_cast<size_t>(target.width * target.height) * 4, 0);
    // Starts left of the target and runs past its right edge.
    font->draw("MMMM", eng::Color4B{200, 0, 0, 255}, eng::Color4B{}, target, -5, 0);
    int covered = 0;
    for (size_t i = 0; i < target.pixels.size(); i += 4) {
        const uint8_t* p = &target.pixels[i];
        // Premultiplied red is 200 * alpha / 255, so it never exceeds alpha and reaches 200 only
        // where alpha is 255.
        EXPECT_LE(p[0], p[3]);
        EXPECT_EQ(p[1], 0);
        if (p[3] == 255) {
            EXPECT_EQ(p[0], 200);
            ++covered;
        }
    }
    // Without a fully covered pixel, the check for 200 would never have run.
    EXPECT_GT(covered, 0);
}

}  // namespace
