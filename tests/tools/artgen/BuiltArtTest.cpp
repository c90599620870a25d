// Checks the build's asset directory against what the game looks up: names, stated sizes, sheets
// that load through the engine, frame runs that end in a gap, and bubble colours that differ.
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/files/FileUtils.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"
#include "support/EngineTest.h"

namespace {

// Points the engine's file lookup at the built assets and empties both shared caches around each
// test. The caches are singletons: without that, a frame or texture loaded by one test could
// answer a lookup in the next.
class BuiltArtTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        eng::FileUtils::getInstance()->setAssetRoot(BUBBLES_ASSET_DIR);
        eng::TextureCache::getInstance()->removeAll();
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
    }
    void TearDown() override {
        eng::SpriteFrameCache::getInstance()->removeSpriteFrames();
        eng::TextureCache::getInstance()->removeAll();
        EngineTest::TearDown();
    }
    static eng::SpriteFrameCache* frames() { return eng::SpriteFrameCache::getInstance(); }

    // Frames named prefix + number from `first` up to the first gap.
    static int runLength(const std::string& prefix, int first, int digits) {
        // Returns a count, not the last number: with first = 1 and frames 1 to 8 present, the loop
        // stops at 9 and gives 8. A missing first frame gives 0, and frames beyond a gap are not
        // counted.
        int n = first;
        for (;; ++n) {
            std::string number = std::to_string(n);
            // Pads short numbers only: with two digits 7 becomes "07", while 12 and 100 stay as
            // they are. The test also keeps the unsigned subtraction below from wrapping round.
            if (static_cast<int>(number.size()) < digits)
                number.insert(0, digits - number.size(), '0');
            // The loop ends only on a null frame. The lookup goes by frame name alone, so the
            // sheet holding the run has to be loaded before this is called.
            if (!frames()->getSpriteFrameByName(prefix + number + ".png"))
                break;
        }
        return n - first;
    }
};

TEST_F(BuiltArtTest, ImagesHaveTheSizesTheGameReliesOn) {
    // With exact set, the two minimum fields are the required size itself; otherwise they are
    // lower bounds. A bound of 1 by 1 asks for little more than that the image loads.
    const struct {
        const char* name;
        int minWidth, minHeight;
        bool exact;
    } images[] = {
        {"map_trail.jpg", 900, 1800, false},
        {"challenge_map_trail.jpg", 900, 1800, false},
        {"level_btn.png", 202, 202, true},
        {"level_btn_off.png", 202, 202, true},
        {"sound_on.png", 85, 85, false},
        {"music_off.png", 85, 85, false},
        {"tie_texture.png", 160, 160, false},
        {"rope_texture.png", 160, 160, false},
        {"magictime_bg.png", 687, 633, true},
        {"magictime_wand.png", 151, 86, true},
        {"buyamount_font.png", 39 * 10, 83, true},
        {"level_font_0.png", 70 * 10, 111, true},
        {"new/bucket.png", 1, 1, false},
        {"bg.jpg", 1, 1, false},
        {"+.png", 1, 1, false},
    };
    for (const auto& image : images) {
        const eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image.name);
        // Fatal, because the size checks below dereference the texture.
        ASSERT_NE(texture, nullptr) << image.name;
        if (image.exact) {
            EXPECT_EQ(texture->getPixelsWide(), image.minWidth) << image.name;
            EXPECT_EQ(texture->getPixelsHigh(), image.minHeight) << image.name;
        } else {
            EXPECT_GE(texture->getPixelsWide(), image.minWidth) << image.name;
            EXPECT_GE(texture->getPixelsHigh(), image.minHeight) << image.name;
        }
    }
}

TEST_F(BuiltArtTest, SheetsLoadAndFrameRunsEndInAGap) {
    // Every sheet is loaded before a run is measured, since the runs are looked up in the shared
    // frame cache. A sheet that fails is reported without stopping the others.
    for (const char* sheet : {"rezedo_animations_l320_480.plist",
                              "eyesight_sprite.plist",
                              "plinvar.plist",
                              "coin.plist",
                              "fireball_explosion.plist",
                              "bomb_explosion.plist",
                              "rezedo_explosion.plist",
                              "bomb_idle.plist",
                              "fireball_to_shine.plist",
                              "fire_ball_shine.plist",
                              "bomb_to_shine.plist",
                              "bomb_shine.plist",
                              "rezedo_blast_particle.plist",
                              "color_bomb_explosion.plist",
                              "fireball_idle.plist",
                              "fireball_trail.plist",
                              "bucket_bomb_hit_particle.plist",
                              "Bucket_10.plist",
                              "slime_bomb_anim.plist",
                              "challenge_level_btns.plist",
                              "heroes_level_btns.plist",
                              "bronze_medal_anim.plist",
                              "silver_medal_anim.plist",
                              "gold_medal_anim.plist",
                              "Chest1.plist",
                              "Chest2.plist",
                              "Chest3.plist",
                              "rezedo_iceswampplanet.plist",
                              "teddy_falling_inside.plist"})
        EXPECT_TRUE(frames()->addSpriteFramesWithFile(sheet)) << sheet;

    // Frames 00 to 70 exist and 71 does not. An exact count fails on a missing frame as well as on
    // an extra one that closes the gap.
    EXPECT_EQ(runLength("coin_map_idle_", 0, 2), 71);
    EXPECT_EQ(runLength("eyesight_", 1, 1), 8);
    EXPECT_EQ(runLength("plinvar", 1, 1), 16);
    EXPECT_GT(runLength("pt_", 0, 2), 10);  // past the switch from "pt_0%d" to "pt_%d"
    EXPECT_EQ(runLength("bubbles/bubbles_", 0, 2), 10);
    EXPECT_EQ(runLength("slime_bomb", 0, 2), 10);
    // More than one means that at least 00 and 01 are there; the exact length of these runs is
    // left open.
    for (const char* prefix :
         {"bexp_", "rezedo_exp_", "fbexp_", "bomb_idle_pt_", "fireball_idle_pt_", "bombtoshine_",
          "fbtoshine_", "bombshine_", "fbshine_", "bronze", "silver", "Medal"})
        EXPECT_GT(runLength(prefix, 0, 2), 1) << prefix;
    // This run counts from 1 without padding, so transparent1.png and transparent2.png must both
    // exist.
    EXPECT_GT(runLength("transparent", 1, 1), 1);
    for (const char* name :
         {"level_btn1_challenge.png", "level_btn3_passed_challenge.png", "level_btn_off_hero.png",
          "multicolor.png", "laser_eye_b4.png", "snitch_wings_f3.png", "orange_falling.png"})
        EXPECT_NE(frames()->getSpriteFrameByName(name), nullptr) << name;
}

TEST_F(BuiltArtTest, BubbleColoursAreFarApart) {
    // Fatal, since the frames looked up below are expected from this sheet.
    ASSERT_TRUE(frames()->addSpriteFramesWithFile("rezedo_animations_l320_480.plist"));
    const eng::SpriteFrame* none = frames()->getSpriteFrameByName("none.png");
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(none->getRect().size.width, 64);

    // The lower middle of each bubble: clear of the highlight and the letter.
    std::vector<std::vector<int>> colours;
    // The order matters: colours gets one entry per code, so index i names the same bubble in both
    // lists when a pair fails. The fatal check on a missing frame keeps them in step.
    const char* codes[] = {"darkblue", "pink", "lightblue", "yellow", "green", "red"};
    for (const char* code : codes) {
        for (const char* variant : {"", "_half", "_cb"})
            EXPECT_NE(frames()->getSpriteFrameByName(std::string(code) + variant + ".png"), nullptr)
                << code << variant;
        const eng::SpriteFrame* frame = frames()->getSpriteFrameByName(std::string(code) + ".png");
        ASSERT_NE(frame, nullptr) << code;
        const eng::Rect& rect = frame->getRect();
        const int x = static_cast<int>(rect.getMidX());
        // Rows grow downwards from the top of the texture. A frame at y 100 with height 64 gives
        // 100 + 54.4, cut to row 154.
        const int y = static_cast<int>(rect.getMinY() + rect.size.height * 0.85f);
        const auto& pixels = frame->getTexture()->getPixels();
        // Pixels lie row after row with four bytes each. In a texture 512 wide, x 32 and y 54 give
        // (54 * 512 + 32) * 4 = 110720. The fourth byte, alpha, is not compared.
        const size_t at = (static_cast<size_t>(y) * frame->getTexture()->getPixelsWide() + x) * 4;
        colours.push_back({pixels[at], pixels[at + 1], pixels[at + 2]});
    }
    for (size_t i = 0; i < colours.size(); ++i)
        for (size_t j = i + 1; j < colours.size(); ++j) {
            // Sum of the channel differences, from 0 to 765. For example (10, 20, 200) and (200,
            // 40, 60) are 190 + 20 + 140 = 350 apart; exactly 120 would still fail.
            int distance = 0;
            for (int c = 0; c < 3; ++c) distance += std::abs(colours[i][c] - colours[j][c]);
            EXPECT_GT(distance, 120) << codes[i] << " vs " << codes[j];
        }
}

}  // namespace
