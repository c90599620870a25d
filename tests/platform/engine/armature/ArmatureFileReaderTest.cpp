/*
 * Parses armature JSON from strings and checks the resulting data or the error text. One test
 * reads a complete document and goes through its skeletons, movements, textures and sheet names,
 * including defaults for absent fields. The other runs a table of faulty documents and expects
 * parse to return nothing and to describe the faulty place as a path. No files or engine state are
 * involved, so the cases do not depend on each other.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/armature/ArmatureFileReader.h"

namespace {

using eng::ArmatureFileReader;

TEST(ArmatureFileReaderTest, ReadsSkeletonsMovementsTexturesAndSheets) {
    // The base bone and the first key frame leave out nearly everything to exercise the defaults,
    // while the lid and the second key frame set their fields. Paired fields get different values,
    // such as skewX 5 and skewY -5, so that a mix-up of the two would show.
    const std::string text = R"({
        "spriteSheets": ["Chest1.plist"],
        "textures": [{"name": "lid.png", "width": 120, "height": 40, "anchorX": 0.5, "anchorY": 0}],
        "armatures": [{"name": "chest", "bones": [
            {"name": "base", "display": "base.png"},
            {"name": "lid", "parent": "base", "z": 2, "x": 0, "y": 55, "skewX": 5, "skewY": -5,
             "scaleX": 1.5, "scaleY": 0.5, "display": "lid.png"}]}],
        "animations": [{"name": "chest", "movements": [
            {"name": "open", "frameCount": 30, "speed": 2, "durationTo": 4, "loop": true, "bones": [
                {"name": "lid", "frames": [
                    {"frame": 0},
                    {"frame": 12, "x": 3, "y": 40, "skewX": -30, "skewY": 30, "scaleX": 1.1, "scaleY": 0.9,
                     "alpha": 200, "tween": 26, "display": -1}]}]}]}]
    })";
    std::string error;
    const auto contents = ArmatureFileReader::parse(text, error);
    // Everything below dereferences contents, so the test has to stop here on failure; the error
    // text then says why.
    ASSERT_TRUE(contents) << error;
    // The sheet name is handed on as written, without a folder.
    ASSERT_EQ(contents->spriteSheets, std::vector<std::string>{"Chest1.plist"});

    ASSERT_EQ(contents->textures.size(), 1u);
    EXPECT_EQ(contents->textures[0].width, 120.f);
    EXPECT_EQ(contents->textures[0].anchor, eng::Vec2(0.5f, 0.f));

    ASSERT_EQ(contents->armatures.size(), 1u);
    const auto& bones = contents->armatures[0].bones;
    ASSERT_EQ(bones.size(), 2u);
    // A bone without a parent field gets an empty name, which is how a root bone is told from a
    // child.
    EXPECT_EQ(bones[0].parent, "");
    EXPECT_EQ(bones[0].scaleX, 1.f) << "defaults for absent fields";
    EXPECT_EQ(bones[1].parent, "base");
    EXPECT_EQ(bones[1].z, 2);
    EXPECT_EQ(bones[1].position, eng::Vec2(0, 55));
    EXPECT_EQ(bones[1].skewY, -5.f);
    EXPECT_EQ(bones[1].scaleY, 0.5f);
    EXPECT_EQ(bones[1].display, "lid.png");

    ASSERT_EQ(contents->animations.size(), 1u);
    const eng::MovementData* open = contents->animations[0].findMovement("open");
    ASSERT_NE(open, nullptr);
    EXPECT_EQ(open->frameCount, 30);
    EXPECT_EQ(open->speed, 2.f);
    EXPECT_EQ(open->durationTo, 4);
    EXPECT_TRUE(open->loop);
    ASSERT_EQ(open->bones.size(), 1u);
    ASSERT_EQ(open->bones[0].frames.size(), 2u);
    // This key frame gives nothing but its index; an absent alpha means fully opaque, not 0.
    EXPECT_EQ(open->bones[0].frames[0].pose.alpha, 255);
    const eng::FrameData& key = open->bones[0].frames[1];
    EXPECT_EQ(key.frameIndex, 12);
    EXPECT_EQ(key.tween, 26);
    EXPECT_EQ(key.pose.x, 3.f);
    EXPECT_EQ(key.pose.skewX, -30.f);
    // 1.1 has no exact binary form, so this needs a tolerant comparison; values such as 3 and -30
    // are exact and can use plain equality.
    EXPECT_FLOAT_EQ(key.pose.scaleX, 1.1f);
    EXPECT_EQ(key.pose.alpha, 200);
    // A negative display index is valid input and must come through unchanged.
    EXPECT_EQ(key.pose.displayIndex, -1);
}

TEST(ArmatureFileReaderTest, NamesThePlaceOfWhatIsWrong) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The path in a message counts from 0 and leads to the innermost faulty field. Some limits are
    // easy to miss: frameCount starts at 1 but a frame index at 0, 1.5 is no whole number, and 1
    // does not pass for true. A null width is reported as a wrong type, whereas a missing
    // frameCount is reported as not present.
    const Case cases[] = {
        {"{", "not valid JSON"},
        {"[]", "the top level must be an object"},
        {R"({"armatures": {}})", "armatures must be an array"},
        {R"({"armatures": [7]})", "armatures[0] must be an object"},
        {R"({"armatures": [{"bones": []}]})", "armatures[0].name must be a non-empty string"},
        {R"({"armatures": [{"name": "a", "bones": [{"name": "b", "x": "left"}]}]})",
         "armatures[0].bones[0].x must be a number"},
        {R"({"animations": [{"name": "a", "movements": [{"name": "m"}]}]})",
         "animations[0].movements[0].frameCount must be present"},
        {R"({"animations": [{"name": "a", "movements": [{"name": "m", "frameCount": 0}]}]})",
         "animations[0].movements[0].frameCount must be a whole number of at least 1"},
        {R"({"animations": [{"name": "a", "movements": [{"name": "m", "frameCount": 5, "bones": [
            {"name": "b", "frames": [{"frame": 1.5}]}]}]}]})",
         "animations[0].movements[0].bones[0].frames[0].frame must be a whole number of at least 0"},
        {R"({"animations": [{"name": "a", "movements": [{"name": "m", "frameCount": 5, "bones": [
            {"name": "b", "frames": [{"frame": 1, "alpha": 300}]}]}]}]})",
         "animations[0].movements[0].bones[0].frames[0].alpha must be 0..255"},
        {R"({"animations": [{"name": "a", "movements": [{"name": "m", "frameCount": 5, "loop": 1}]}]})",
         "animations[0].movements[0].loop must be true or false"},
        {R"({"textures": [{"name": "t", "width": null}]})", "textures[0].width must be a number"},
        {R"({"spriteSheets": [""]})", "spriteSheets[0] must be a file name"},
    };
    for (const Case& c : cases) {
        // A new string per case, so that a message left from the case before cannot satisfy the
        // comparison.
        std::string error;
        EXPECT_FALSE(ArmatureFileReader::parse(c.text, error)) << c.text;
        // The full text is compared, so a change of wording in the reader has to be made in the
        // table as well.
        EXPECT_EQ(error, c.error) << c.text;
    }
}

}  // namespace
