/*
 * Feeds JSON layouts to the reader and checks the widget tree that comes back, along with the
 * warnings logged on the way. Layouts arrive either as files in the temp directory, found by name,
 * or as strings with a name used for logging. A good layout must give the full tree and no
 * warnings. An unusable root gives null, while a bad property or child is dropped or clamped and
 * the rest is still built. Image frames have to be registered before loading, since sizes are
 * taken from them.
 */
#include "engine/ui/LayoutReader.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/TextField.h"

namespace {

using eng::ui::LayoutReader;
using eng::ui::Widget;

class LayoutReaderTest : public UiTest {
protected:
    // Keeps the warnings of the layout module alone, so that messages from other modules cannot
    // satisfy or break a check.
    std::vector<std::string> layoutLines() const {
        std::vector<std::string> lines;
        for (const std::string& line : logLines) {
            // The fixture's log sink writes the module name, a colon and a space before the text,
            // and this prefix relies on that format.
            if (line.starts_with("layout: "))
                lines.push_back(line);
        }
        return lines;
    }
};

// Holds one child of each kind, with values that differ from the defaults so that an ignored
// property shows up. The button's 999 x 999 size is there to be overruled by its 80 x 40 image.
const char* const kPopup = R"({
  "kind": "panel", "name": "root", "size": [400, 300], "backgroundColor": [10, 20, 30],
  "backgroundOpacity": 128,
  "children": [
    {"kind": "button", "name": "x_btn", "tag": 17, "normal": "btn.png", "pressed": "btn_on.png",
     "size": [999, 999], "title": "Close", "titleSize": 30, "titleColor": [0, 84, 19],
     "position": [380, 280], "anchor": [1, 1], "z": 5},
    {"kind": "text", "name": "title", "text": "Hello", "font": "fonts/missing.ttf", "fontSize": 24,
     "positionPercent": [0.5, 0.75], "color": [255, 0, 0], "opacity": 100, "visible": false},
    {"kind": "bmtext", "name": "score", "text": "42", "fnt": "score.fnt", "scale": [2, 3], "rotation": 90},
    {"kind": "image", "name": "icon", "texture": "icon.png", "touchEnabled": true},
    {"kind": "textfield", "name": "text_txt", "placeholder": "type here"},
    {"kind": "scrollview", "name": "scrollView", "size": [100, 100], "innerSize": [100, 500],
     "direction": "vertical", "children": [{"kind": "panel", "name": "row", "size": [100, 50]}]}
  ]
})";

TEST_F(LayoutReaderTest, BuildsEveryKindWithItsProperties) {
    addFrame("btn.png", 80, 40);
    addFrame("btn_on.png", 80, 40);
    addFrame("icon.png", 16, 12);
    writeFile("popup.json", kPopup);

    // The name is given without its extension, and the reader still has to find popup.json.
    Widget* root = LayoutReader::load("popup");
    ASSERT_NE(root, nullptr);
    auto* panel = dynamic_cast<eng::ui::Layout*>(root);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(root->getContentSize(), eng::Size(400, 300));
    EXPECT_EQ(panel->getBackgroundColor(), (eng::Color3B{10, 20, 30}));
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 128);

    auto* button = dynamic_cast<eng::ui::Button*>(root->getChildByName("x_btn"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), 17);
    EXPECT_EQ(button->getLocalZOrder(), 5);
    EXPECT_EQ(button->getPosition(), eng::Vec2(380, 280));
    EXPECT_EQ(button->getAnchorPoint(), eng::Vec2(1, 1));
    EXPECT_EQ(button->getContentSize(), eng::Size(80, 40)) << "the image sizes a button, not \"size\"";
    EXPECT_TRUE(button->isPressedTextureLoaded());
    // The layout names no disabled image for this button.
    EXPECT_FALSE(button->isDisabledTextureLoaded());
    EXPECT_EQ(button->getTitleText(), "Close");
    EXPECT_EQ(button->getTitleFontSize(), 30.f);
    EXPECT_EQ(button->getTitleColor(), (eng::Color3B{0, 84, 19}));

    auto* title = dynamic_cast<eng::ui::Text*>(root->getChildByName("title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getString(), "Hello");
    EXPECT_EQ(title->getFontSize(), 24.f);
    EXPECT_EQ(title->getContentSize(), title->getRenderer()->getContentSize());
    // The test supplies no font file for the name in the layout, yet the text must still be
    // measured wider than zero.
    EXPECT_GT(title->getContentSize().width, 0.f);
    // 0.5 of the width 400 is 200, and 0.75 of the height 300 is 225.
    EXPECT_EQ(title->getPosition(), eng::Vec2(200, 225)) << "percent of the parent's size";
    EXPECT_EQ(title->getPositionType(), Widget::PositionType::PERCENT);
    EXPECT_EQ(title->getColor(), (eng::Color3B{255, 0, 0}));
    EXPECT_EQ(title->getOpacity(), 100);
    EXPECT_FALSE(title->isVisible());

    auto* score = dynamic_cast<eng::ui::TextBMFont*>(root->getChildByName("score"));
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->getString(), "42");
    EXPECT_EQ(score->getFntFile(), "score.fnt");
    // A two-element "scale" sets the axes separately, so x and y are read one by one.
    EXPECT_EQ(score->getScaleX(), 2.f);
    EXPECT_EQ(score->getScaleY(), 3.f);
    EXPECT_EQ(score->getRotation(), 90.f);

    auto* icon = dynamic_cast<eng::ui::ImageView*>(root->getChildByName("icon"));
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->getContentSize(), eng::Size(16, 12));
    EXPECT_TRUE(icon->isTouchEnabled());

    auto* field = dynamic_cast<eng::ui::TextField*>(root->getChildByName("text_txt"));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getPlaceHolder(), "type here");
    EXPECT_EQ(field->getString(), "");

    auto* scroll = dynamic_cast<eng::ui::ScrollView*>(root->getChildByName("scrollView"));
    ASSERT_NE(scroll, nullptr);
    EXPECT_EQ(scroll->getInnerContainerSize(), eng::Size(100, 500));
    EXPECT_EQ(scroll->getDirection(), eng::ui::ScrollView::Direction::VERTICAL);
    // Children listed under a scroll view end up in its inner container, and a lookup on the view
    // itself has to find the same widget there.
    EXPECT_EQ(scroll->getChildByName("row"), scroll->getInnerContainer()->getChildByName("row"));
    // Needed beside the line above, which would also hold if both lookups returned null.
    EXPECT_NE(scroll->getChildByName("row"), nullptr);
    // A valid layout must not log a single layout warning.
    EXPECT_EQ(layoutLines(), std::vector<std::string>{});
}

TEST_F(LayoutReaderTest, AFileNameWithItsExtensionLoadsToo) {
    writeFile("plain.json", R"({"kind": "panel", "name": "p"})");
    ASSERT_NE(LayoutReader::load("plain.json"), nullptr);
}

TEST_F(LayoutReaderTest, MissingOrInvalidLayoutsGiveNullAndALogLine) {
    const struct {
        const char* what;
        const char* json;  // null: no file at all
    } cases[] = {
        {"missing file", nullptr},
        {"empty file", ""},
        {"truncated JSON", R"({"kind": "panel", "children": [)"},
        {"root is an array", R"([{"kind": "panel"}])"},
        {"root without kind", R"({"name": "root"})"},
        {"root kind of the wrong type", R"({"kind": 3})"},
        {"unknown root kind", R"({"kind": "slider"})"},
        {"binary junk", "\x01\xff{\x00}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Lines left by the previous case would otherwise satisfy the check that something was
        // logged.
        logLines.clear();
        // An empty string still creates a file, so an empty file and a missing one are tested as
        // separate cases.
        if (c.json)
            writeFile("broken.json", std::string(c.json, c.json + std::char_traits<char>::length(c.json)));
        else
            std::remove((tempDir() + "/broken.json").c_str());
        EXPECT_EQ(LayoutReader::load("broken"), nullptr);
        EXPECT_FALSE(layoutLines().empty());
    }
}

TEST_F(LayoutReaderTest, WrongTypesAreLoggedAndIgnored) {
    // Nearly every property here has the wrong type, length or range. The root's kind stays valid,
    // because without it there would be no tree to inspect.
    Widget* root = LayoutReader::loadFromString(R"({
      "kind": "panel", "name": 5, "tag": "seven", "visible": "yes", "position": [1],
      "positionPercent": "half", "anchor": [0.5, "x"], "scale": "big", "rotation": null,
      "size": [-1, 20], "opacity": 900, "color": [300, -5, 7], "z": 1e12, "touchEnabled": 1,
      "backgroundColor": "red", "backgroundImage": false,
      "children": [
        7, {"name": "no kind"}, {"kind": "slider"},
        {"kind": "button", "name": "ok", "normal": 3, "title": ["x"], "titleSize": -4},
        {"kind": "text", "name": "t", "text": 12, "fontSize": "big"}
      ]
    })",
                                                "wrong.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "");
    // The string "seven" is not converted, so the tag keeps its unset value.
    EXPECT_EQ(root->getTag(), eng::Node::INVALID_TAG);
    EXPECT_TRUE(root->isVisible());
    // An array of one number is too short for a position, and nothing is taken from it.
    EXPECT_EQ(root->getPosition(), eng::Vec2());
    // One bad element rejects the pair: the valid 0.5 is not applied to x.
    EXPECT_EQ(root->getAnchorPoint(), eng::Vec2(0, 0));
    EXPECT_EQ(root->getScale(), 1.f);
    // The negative width discards the valid height of 20 as well.
    EXPECT_EQ(root->getContentSize(), eng::Size());
    EXPECT_EQ(root->getOpacity(), 255) << "clamped";
    // Channels are clamped one by one: 300 becomes 255, -5 becomes 0, and 7 is left alone.
    EXPECT_EQ(root->getColor(), (eng::Color3B{255, 0, 7})) << "clamped";
    // 1e12 does not fit in an int, so the value stops at the largest one instead of wrapping
    // round.
    EXPECT_EQ(root->getLocalZOrder(), INT_MAX) << "clamped";
    // The number 1 does not count as true.
    EXPECT_FALSE(root->isTouchEnabled());
    EXPECT_FALSE(dynamic_cast<eng::ui::Layout*>(root)->isBackgroundColorEnabled());

    ASSERT_EQ(root->getChildrenCount(), 2u) << "the three bad children are skipped, their siblings kept";
    auto* button = dynamic_cast<eng::ui::Button*>(root->getChildByName("ok"));
    ASSERT_NE(button, nullptr);
    // A bad image value costs the button its image but does not stop the button from being made.
    EXPECT_FALSE(button->isNormalTextureLoaded());
    EXPECT_EQ(button->getTitleText(), "");
    auto* text = dynamic_cast<eng::ui::Text*>(root->getChildByName("t"));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->getString(), "");
    const std::vector<std::string> lines = layoutLines();
    // The root has 15 bad properties, three children are unusable, and the two kept children have
    // five more bad values, 23 in all. The bound is a minimum, so it does not demand one line for
    // each.
    EXPECT_GE(lines.size(), 20u);
    // The name passed to loadFromString must appear in each line, so that a warning can be traced
    // to its layout.
    for (const std::string& line : lines) EXPECT_NE(line.find("wrong.json"), std::string::npos) << line;
}

// A chain of panels `depth` deep, each named by its depth.
std::string nestedPanels(int depth) {
    // Opens all the panels first and then closes them in a second loop. A depth of 2 gives panel
    // "1" holding panel "2", whose children array is empty.
    std::string json;
    for (int i = 1; i <= depth; ++i)
        json += R"({"kind": "panel", "name": ")" + std::to_string(i) + R"(", "children": [)";
    for (int i = 1; i <= depth; ++i) json += "]}";
    return json;
}

TEST_F(LayoutReaderTest, NestingPastTheLimitIsCutAndAbsurdNestingFailsCleanly) {
    Widget* root = LayoutReader::loadFromString(nestedPanels(LayoutReader::kMaxDepth + 5), "deep.json");
    ASSERT_NE(root, nullptr);
    // Starts at 1 because the root counts as a level. The loop then follows the first child down,
    // which is enough as each panel has at most one.
    int depth = 1;
    for (const eng::Node* node = root; node->getChildrenCount() > 0; node = node->getChildren()[0]) ++depth;
    // The input is five levels deeper than this, so those five are dropped and everything above
    // them stays.
    EXPECT_EQ(depth, LayoutReader::kMaxDepth);
    EXPECT_FALSE(layoutLines().empty());

    // Nesting this deep is not trimmed like the case above: the whole load fails and returns null.
    EXPECT_EQ(LayoutReader::loadFromString(nestedPanels(100000), "absurd.json"), nullptr);
}

}  // namespace
