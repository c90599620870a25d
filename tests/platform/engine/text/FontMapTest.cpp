/*
 * Checks the table that maps bitmap font names to a font file, size, colour, outline and cell
 * size. The first test reads the map among the committed assets; the others feed JSON text to the
 * singleton and look at which entries remain. The fixture destroys the instance before and after a
 * test so that no loaded map carries over.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/files/FileUtils.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontMap.h"
#include "support/EngineTest.h"

namespace {

using eng::FontMap;

class FontMapTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        FontMap::destroyInstance();
    }
    void TearDown() override {
        FontMap::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(FontMapTest, CommittedMapCoversEveryBitmapFontTheGameUses) {
    // The root is set before the map is first requested, because the test loads nothing itself and
    // relies on the instance to find the committed map.
    eng::FileUtils::getInstance()->setAssetRoot(std::string(BUBBLES_SOURCE_DIR) + "/assets");
    FontMap* map = FontMap::getInstance();
    for (const char* name :
         {"score_font1.fnt", "moves_font.fnt", "title_font-export.fnt", "boost_font-export.fnt",
          "challenge_title_stroke_font-export.fnt", "level_btn_numbers.fnt"}) {
        SCOPED_TRACE(name);
        const auto entry = map->find(name);
        ASSERT_TRUE(entry.has_value());
        // It is not enough for an entry to exist: its font file has to resolve to a path as well.
        EXPECT_FALSE(eng::FontCache::resolve(entry->file).empty());
    }
    EXPECT_EQ(map->find("level_btn_numbers.fnt")->cell, eng::Size(37, 49));
    // Matched by the last path component too.
    EXPECT_TRUE(map->find("fonts/moves_font.fnt").has_value());
    EXPECT_FALSE(map->find("nope.fnt").has_value());
}

TEST_F(FontMapTest, EntriesFailingTheChecksAreSkipped) {
    const std::string good = R"("file": "DejaVuSans.ttf", "size": 20, "color": [1, 2, 3])";
    // The entries fail in turn for: no file, empty file, size 0, fractional size, two colour
    // channels, a channel above 255, an outline without colour, a negative outline width, a cell
    // with one number, and a cell of zero width.
    const char* bad[] = {
        R"("size": 20, "color": [1, 2, 3])",
        R"("file": "", "size": 20, "color": [1, 2, 3])",
        R"("file": "a.ttf", "size": 0, "color": [1, 2, 3])",
        R"("file": "a.ttf", "size": 20.5, "color": [1, 2, 3])",
        R"("file": "a.ttf", "size": 20, "color": [1, 2])",
        R"("file": "a.ttf", "size": 20, "color": [1, 2, 256])",
        R"("file": "a.ttf", "size": 20, "color": [1, 2, 3], "outline": {"width": 2})",
        R"("file": "a.ttf", "size": 20, "color": [1, 2, 3], "outline": {"color": [0, 0, 0], "width": -1})",
        R"("file": "a.ttf", "size": 20, "color": [1, 2, 3], "cell": [37])",
        R"("file": "a.ttf", "size": 20, "color": [1, 2, 3], "cell": [0, 49])",
    };
    FontMap* map = FontMap::getInstance();
    for (const char* entry : bad) {
        SCOPED_TRACE(entry);
        // Loading still succeeds with a bad entry, which is dropped alone while its valid
        // neighbour stays.
        ASSERT_TRUE(map->loadFromString(
            R"({"fonts": {"good.fnt": {)" + good + R"(}, "bad.fnt": {)" + entry + "}}}", "test"));
        EXPECT_EQ(map->size(), 1u);
        EXPECT_FALSE(map->find("bad.fnt").has_value());
    }
    const auto kept = map->find("good.fnt");
    ASSERT_TRUE(kept.has_value());
    // Three colour numbers give an opaque colour, and a missing outline means width 0.
    EXPECT_EQ(kept->color, (eng::Color4B{1, 2, 3, 255}));
    EXPECT_EQ(kept->outlineWidth, 0);
}

TEST_F(FontMapTest, TextThatIsNoFontMapLeavesItEmpty) {
    FontMap* map = FontMap::getInstance();
    // A valid map is loaded first, so a size of 0 below shows that a failed load clears the old
    // entries.
    ASSERT_TRUE(map->loadFromString(
        R"({"fonts": {"a.fnt": {"file": "x.ttf", "size": 9, "color": [0, 0, 0]}}})", "t"));
    for (const char* text : {"", "{", "[]", R"({"fonts": []})"}) {
        EXPECT_FALSE(map->loadFromString(text, "test")) << text;
        EXPECT_EQ(map->size(), 0u);
    }
    // An unknown name still gets a look.
    EXPECT_EQ(map->entryFor("nope.fnt").file, FontMap::Entry().file);
}

}  // namespace
