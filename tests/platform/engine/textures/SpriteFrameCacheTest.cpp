/*
 * Follows sprite sheets from JSON text to frames that can be found by name. Sheets carry the
 * extension ".plist" but hold JSON; the tests write them and their pictures as assets, load them
 * into the frame cache and look frames up, expecting null for an unknown name. The frame and
 * texture caches are shared instances, so the cache tests run on the fixture that empties them,
 * while the parsing test works on plain text and needs none of it.
 */
#include <string>

#include "TexturesTest.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/SpriteSheetFile.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace {

class SpriteFrameCacheTest : public TexturesTest {
protected:
    eng::SpriteFrameCache* frames() { return eng::SpriteFrameCache::getInstance(); }
};

TEST(SpriteSheetFileTest, ReadsFramesAndSkipsBadOnes) {
    // The two coin entries are usable. The others have an empty name, no size, a negative x, a
    // fractional x, a zero width, or are not an object at all; a bad entry is dropped alone and
    // does not cost the sheet its good ones.
    const auto sheet = eng::SpriteSheetFile::parse(R"({"image": "pics/coin.png", "frames": [
        {"name": "coin_00.png", "x": 0, "y": 0, "w": 32, "h": 16},
        {"name": "coin_01.png", "x": 32, "y": 0, "w": 32, "h": 16},
        {"name": "", "x": 0, "y": 0, "w": 1, "h": 1},
        {"name": "no_size.png", "x": 0, "y": 0},
        {"name": "negative.png", "x": -1, "y": 0, "w": 1, "h": 1},
        {"name": "fraction.png", "x": 0.5, "y": 0, "w": 1, "h": 1},
        {"name": "empty.png", "x": 0, "y": 0, "w": 0, "h": 1},
        "not an object"]})",
                                                   "coin.plist");
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->image, "pics/coin.png");
    ASSERT_EQ(sheet->frames.size(), 2u);
    EXPECT_EQ(sheet->frames[1].name, "coin_01.png");
    EXPECT_EQ(sheet->frames[1].rect, eng::Rect(32, 0, 32, 16));

    // Without an "image" the sheet's own name is used: "fx/bomb_idle.plist" loses its folder and
    // swaps its extension for ".png". An empty frame list still makes a valid sheet.
    const auto unnamed = eng::SpriteSheetFile::parse(R"({"frames": []})", "fx/bomb_idle.plist");
    ASSERT_TRUE(unnamed);
    EXPECT_EQ(unnamed->image, "bomb_idle.png");

    // These fail as a whole: empty text, an array at the top, "frames" as an object, no "frames",
    // JSON that is cut off, and bytes that are not JSON.
    for (const char* bad :
         {"", "[]", "{\"frames\": {}}", "{\"image\": \"a.png\"}", "{\"frames\": [", "\x89PNG"})
        EXPECT_FALSE(eng::SpriteSheetFile::parse(bad, "bad.plist")) << bad;
}

TEST_F(SpriteFrameCacheTest, LoadsASheetWithTheImageBesideIt) {
    writePng("fx/bomb.png", 64, 32, solid(64, 32, {255, 0, 0, 255}));
    // The last frame reaches from x = 48 to 80 in a picture 64 wide, so it is left out while the
    // two that fit are loaded.
    writeAsset("fx/bomb.plist", R"({"image": "bomb.png", "frames": [
        {"name": "bexp_00.png", "x": 0, "y": 0, "w": 32, "h": 32},
        {"name": "bexp_01.png", "x": 32, "y": 0, "w": 32, "h": 32},
        {"name": "outside.png", "x": 48, "y": 0, "w": 32, "h": 32}]})");

    ASSERT_TRUE(frames()->addSpriteFramesWithFile("fx/bomb.plist"));
    eng::SpriteFrame* second = frames()->getSpriteFrameByName("bexp_01.png");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getRect(), eng::Rect(32, 0, 32, 32));
    // The image is looked for beside its sheet: "bomb.png" named in "fx/bomb.plist" becomes the
    // key "fx/bomb.png".
    EXPECT_EQ(second->getTexture(), eng::TextureCache::getInstance()->getTextureForKey("fx/bomb.png"));
    EXPECT_EQ(frames()->getSpriteFrameByName("outside.png"), nullptr);

    // Probing for the end of an animation finds a gap, not a stand-in.
    int count = 0;
    while (frames()->getSpriteFrameByName("bexp_0" + std::to_string(count) + ".png")) ++count;
    EXPECT_EQ(count, 2);

    // A second load changes nothing, even with the file gone.
    writeAsset("fx/bomb.plist", "");
    EXPECT_TRUE(frames()->addSpriteFramesWithFile("fx/bomb.plist"));
    // The same pointer, not just an equal frame: a repeated load must not rebuild frames that
    // callers may have in hand.
    EXPECT_EQ(frames()->getSpriteFrameByName("bexp_01.png"), second);
}

TEST_F(SpriteFrameCacheTest, SheetsThatCannotBeUsedAddNothing) {
    writePng("coin.png", 8, 8, solid(8, 8, {0, 0, 0, 255}));
    writeAsset("no_image.plist",
               R"({"image": "absent.png", "frames": [{"name": "a.png", "x": 0, "y": 0, "w": 1, "h": 1}]})");
    writeAsset("not_json.plist", "<?xml version=\"1.0\"?><plist/>");

    // Three ways to fail: there is no sheet file, the sheet's image cannot be loaded, or the text
    // is not JSON.
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("missing.plist"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("no_image.plist"));
    EXPECT_FALSE(frames()->addSpriteFramesWithFile("not_json.plist"));
    // The sheet that names this frame parses well, so the missing image alone must keep the frame
    // out.
    EXPECT_EQ(frames()->getSpriteFrameByName("a.png"), nullptr);

    // The default image is the sheet's name with ".png".
    writeAsset("coin.plist",
               R"({"frames": [{"name": "coin_map_idle_00.png", "x": 0, "y": 0, "w": 8, "h": 8}]})");
    EXPECT_TRUE(frames()->addSpriteFramesWithFile("coin.plist"));
    EXPECT_NE(frames()->getSpriteFrameByName("coin_map_idle_00.png"), nullptr);
}

TEST_F(SpriteFrameCacheTest, FramesAddedByNameReplaceAndRemoveAllForgetsSheets) {
    writePng("sound_on.png", 100, 100, solid(100, 100, {0, 255, 0, 255}));
    eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage("sound_on.png");
    // Two frames of one texture, 85 and 100 wide, go under the same name. The later one wins here,
    // whereas the texture cache keeps the first texture under a taken key.
    eng::SpriteFrame* small = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 85, 85));
    frames()->addSpriteFrame(small, "sound_on.png");
    EXPECT_EQ(frames()->getSpriteFrameByName("sound_on.png"), small);
    eng::SpriteFrame* whole = eng::SpriteFrame::create(texture, eng::Rect(0, 0, 100, 100));
    frames()->addSpriteFrame(whole, "sound_on.png");
    EXPECT_EQ(frames()->getSpriteFrameByName("sound_on.png"), whole);
    // Adding null is harmless, and the name still looks up as null.
    frames()->addSpriteFrame(nullptr, "none.png");
    EXPECT_EQ(frames()->getSpriteFrameByName("none.png"), nullptr);

    writeAsset("sheet.plist",
               R"({"image": "sound_on.png", "frames": [{"name": "s.png", "x": 0, "y": 0, "w": 4, "h": 4}]})");
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("sheet.plist"));
    // The record of loaded sheets has to go with the frames. If it stayed, the next load would
    // pass for a repeat, return true and leave "s.png" missing.
    frames()->removeSpriteFrames();
    EXPECT_EQ(frames()->getSpriteFrameByName("sound_on.png"), nullptr);
    EXPECT_EQ(frames()->getSpriteFrameByName("s.png"), nullptr);
    EXPECT_TRUE(frames()->addSpriteFramesWithFile("sheet.plist"));
    EXPECT_NE(frames()->getSpriteFrameByName("s.png"), nullptr);
}

}  // namespace
