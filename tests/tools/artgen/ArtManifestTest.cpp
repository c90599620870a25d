/*
 * Feeds small JSON texts to ArtManifest::parse and checks both of its outcomes. The first test
 * expands one valid manifest and looks at single entries, so a failure there points at ranges,
 * inherited defaults or name substitution. The second walks a table of broken manifests, each
 * paired with a fragment the error text has to contain. Both use the same contract: a result that
 * tests true on success, or false with the reason left in the caller's string.
 */
#include <gtest/gtest.h>

#include <string>

#include "artgen/ArtManifest.h"

namespace {

using artgen::ArtManifest;

TEST(ArtManifestTest, ExpandsRangesGroupsAndDefaults) {
    std::string error;
    const auto manifest = ArtManifest::parse(R"({
        "images": [
          {"defaults": {"shape": "circle", "fill": "#102030", "text": "{name}"}, "images": [
            {"name": "ui/ok_btn.png", "size": [80, 40]},
            {"name": "pt%d.png", "range": [1, 3], "size": [8, 8], "text": "n{n}"}]}],
        "sheets": [
          {"name": "fx/coin.plist", "defaults": {"size": [16, 16]}, "frames": [
            {"name": "coin_%02d.png", "range": [9, 10]},
            {"name": "big.png", "size": [32, 20], "fill": "#ffffff80"}]}]})",
                                             error);
    ASSERT_TRUE(manifest) << error;
    // One button plus pt1, pt2 and pt3 from the inclusive range [1, 3] make four images, kept in
    // manifest order, so the indexes below are fixed.
    ASSERT_EQ(manifest->images.size(), 4u);
    const artgen::ArtEntry& button = manifest->images[0];
    EXPECT_EQ(button.name, "ui/ok_btn.png");
    EXPECT_EQ(button.shape, artgen::Shape::Circle);
    // The text comes from the group's default; {name} drops folder and extension, so
    // "ui/ok_btn.png" gives "ok_btn".
    EXPECT_EQ(button.text, "ok_btn");
    EXPECT_EQ(button.fill, (artgen::Rgba{0x10, 0x20, 0x30, 255}));
    EXPECT_EQ(button.textColor, (artgen::Rgba{255, 255, 255, 255}));  // light text on a dark fill
    EXPECT_EQ(manifest->images[3].name, "pt3.png");
    // The entry's own text wins over the group default, and {n} takes the number of the range,
    // here 3.
    EXPECT_EQ(manifest->images[3].text, "n3");

    ASSERT_EQ(manifest->sheets.size(), 1u);
    const artgen::SheetEntry& sheet = manifest->sheets[0];
    // The sheet states no image, so the name follows from "fx/coin.plist" without its folder.
    EXPECT_EQ(sheet.image, "coin.png");
    ASSERT_EQ(sheet.frames.size(), 3u);
    EXPECT_EQ(sheet.frames[0].name, "coin_09.png");
    EXPECT_EQ(sheet.frames[1].name, "coin_10.png");
    EXPECT_EQ(sheet.frames[1].width, 16);
    EXPECT_EQ(sheet.frames[2].width, 32);
    EXPECT_EQ(sheet.frames[2].fill.a, 0x80);
}

TEST(ArtManifestTest, RejectsMalformedEntriesNamingThem) {
    const struct {
        const char* json;
        const char* mentions;
    } cases[] = {
        {"[]", "object"},
        {R"({"images": [{"name": "a.png"}]})", "a.png"},
        {R"({"images": [{"name": "a.png", "size": [0, 4]}]})", "size"},
        {R"({"images": [{"name": "a.png", "size": [4, 4], "shape": "blob"}]})", "shape"},
        {R"({"images": [{"name": "a.png", "size": [4, 4], "fill": "red"}]})", "fill"},
        {R"({"images": [{"name": "a.png", "size": [4, 4], "shape": "glyphs"}]})", "glyphs"},
        {R"({"images": [{"name": "a.png", "range": [1, 2], "size": [4, 4]}]})", "%d"},
        {R"({"images": [{"name": "a%d.png", "range": [3, 2], "size": [4, 4]}]})", "range"},
        {R"({"images": [{"name": "a.png", "size": [4, 4]}, {"name": "a.png", "size": [4, 4]}]})", "twice"},
        {R"({"sheets": [{"name": "s.plist", "frames": []}]})", "s.plist"},
        {R"({"images": [{"name": "a.png", "size": [4, 4], "line": {"points": [[0, 0]], "width": 2, "color": "#ffffff"}}]})",
         "two points"},
        {R"({"images": [{"name": "a.png", "size": [4, 4], "line": {"points": [[0, 0], [1]], "width": 2, "color": "#ffffff"}}]})",
         "[x, y]"},
        {R"({"images": [{"name": "a.png", "size": [4, 4], "line": {"points": [[0, 0], [1, 1]], "width": 0, "color": "#ffffff"}}]})",
         "width"},
        {R"({"sheets": [{"name": "s.plist", "image": "../s.png", "frames": [{"name": "f.png", "size": [1, 1]}]}]})",
         "image"},
    };
    for (const auto& c : cases) {
        // A fresh string for each case, so an earlier message cannot satisfy a later search.
        std::string error;
        EXPECT_FALSE(ArtManifest::parse(c.json, error)) << c.json;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << c.json << " gave: " << error;
    }
}

}  // namespace
