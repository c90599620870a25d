/*
 * Checks labels made from TrueType, system, bitmap-map and character-map fonts: their size right
 * after a change, the font chosen for a name, and the quads and pixels they draw. Layout is read
 * through the content size, while drawing is read from the commands that the scene walker
 * collects, so no window is needed. The fixture drops the font cache and font map around a test
 * and records log lines of Warning level or above, which lets tests check that a fallback was
 * reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/files/FileUtils.h"
#include "engine/scene/Node.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontMap.h"
#include "engine/text/Label.h"
#include "engine/textures/Texture2D.h"
#include "render/SceneWalker.h"
#include "support/EngineTest.h"

namespace {

using eng::Label;
using eng::Size;

const std::string kSansBoldPath =
    std::string(eng::FontCache::kSystemFontDirectory) + eng::FontCache::kSansBold;
const std::string kSansPath = std::string(eng::FontCache::kSystemFontDirectory) + eng::FontCache::kSans;

class LabelTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Fonts and maps left by an earlier test could come from another asset root, so both
        // singletons start anew.
        eng::FontCache::destroyInstance();
        eng::FontMap::destroyInstance();
        eng::Log::setSink([this](eng::LogLevel level, const std::string&, const std::string& text) {
            if (level >= eng::LogLevel::Warning)
                warnings_.push_back(text);
        });
    }
    void TearDown() override {
        // The sink captures this fixture and must be gone before it is destroyed.
        eng::Log::setSink({});
        eng::FontMap::destroyInstance();
        eng::FontCache::destroyInstance();
        EngineTest::TearDown();
    }

    void useCommittedAssets() {
        eng::FileUtils::getInstance()->setAssetRoot(std::string(BUBBLES_SOURCE_DIR) + "/assets");
    }
    bool warned(const std::string& part) const {
        for (const std::string& line : warnings_) {
            if (line.find(part) != std::string::npos)
                return true;
        }
        return false;
    }
    // Collects the commands for the node and its subtree, so passing a parent includes the label's
    // position within it.
    static std::vector<eng::DrawCommand> drawn(const eng::Node* node) {
        std::vector<eng::DrawCommand> commands;
        eng::SceneWalker::collect(node, commands);
        return commands;
    }

    std::vector<std::string> warnings_;
};

TEST_F(LabelTest, MetricsAreValidRightAfterSetString) {
    Label* label = Label::createWithTTF("", "fonts/QTVagaRound.ttf", 30);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));

    // Carries the width of the previous text; after the loop it is the width of "E12 3", which the
    // checks below reuse.
    float lastWidth = 0.f;
    for (const char* text : {"E", "E1", "E12", "E12 3"}) {
        label->setString(text);
        const Size size = label->getContentSize();
        EXPECT_GT(size.width, lastWidth) << text;
        EXPECT_EQ(size.height, label->getLineHeight()) << text;
        lastWidth = size.width;
    }
    label->setScale(0.5f);
    // Scaling shows in the bounding box, so half the scale gives half of the measured width.
    EXPECT_FLOAT_EQ(label->getBoundingBox().size.width, lastWidth / 2);

    label->setString("E12 3\nE");
    EXPECT_EQ(label->getStringNumLines(), 2);
    // The box is as wide as the widest line, here "E12 3", and two line heights tall.
    EXPECT_EQ(label->getContentSize(), Size(lastWidth, 2 * label->getLineHeight()));
}

TEST_F(LabelTest, FontNamesResolveToFilesOrFallBack) {
    const Size sansBold = Label::createWithTTF("Hello", kSansBoldPath, 30)->getContentSize();
    const Size sans = Label::createWithTTF("Hello", kSansPath, 30)->getContentSize();
    // The two reference sizes have to differ, or the comparisons below could not tell which font
    // was used.
    ASSERT_NE(sansBold, sans);

    // An unknown TTF name falls back to the bold sans font with a warning, while the system name
    // "Arial" below gives the regular one.
    EXPECT_EQ(Label::createWithTTF("Hello", "fonts/NoSuchFont.ttf", 30)->getContentSize(), sansBold);
    EXPECT_TRUE(warned("fonts/NoSuchFont.ttf"));
    EXPECT_EQ(Label::createWithSystemFont("Hello", "Arial", 30)->getContentSize(), sans);
    EXPECT_EQ(Label::createWithSystemFont("Hello", "Helvetica-Bold", 30)->getContentSize(), sansBold);

    // A packaged file of the given name comes first.
    const std::filesystem::path root = std::filesystem::path(tempDir()) / "assets";
    std::filesystem::create_directories(root / "fonts");
    // A serif font is stored under the requested name, so the measured size reveals whether the
    // packaged file or a fallback was taken.
    std::filesystem::copy_file(std::string(eng::FontCache::kSystemFontDirectory) + "DejaVuSerif.ttf",
                               root / "fonts" / "QTVagaRound.ttf");
    eng::FileUtils::getInstance()->setAssetRoot(root.string());
    const Size packaged = Label::createWithTTF("Hello", "fonts/QTVagaRound.ttf", 30)->getContentSize();
    EXPECT_NE(packaged, sansBold);
    EXPECT_EQ(packaged, Label::createWithTTF("Hello", "DejaVuSerif.ttf", 30)->getContentSize());
}

TEST_F(LabelTest, FontSizeAndBoxRelayOutAtOnce) {
    Label* label = Label::createWithSystemFont("one two three", "Arial", 20);
    const float oneLine = label->getContentSize().width;
    label->setFontSize(40);
    // Twice the size should come near twice the width; the factor 1.5 leaves room for rounding of
    // glyph advances.
    EXPECT_GT(label->getContentSize().width, oneLine * 1.5f);

    label->setFontSize(20);
    // At 70% of the one-line width the text has to wrap, and the content box takes the set width
    // rather than that of the text.
    label->setWidth(oneLine * 0.7f);
    EXPECT_EQ(label->getStringNumLines(), 2);
    EXPECT_EQ(label->getContentSize(), Size(oneLine * 0.7f, 2 * label->getLineHeight()));
    // Width 0 means no wrapping, so the text returns to one line of its natural width, while the
    // height is fixed at 100.
    label->setDimensions(0, 100);
    EXPECT_EQ(label->getContentSize(), Size(oneLine, 100));
}

TEST_F(LabelTest, BitmapFontsDrawAsTheFontMapSays) {
    useCommittedAssets();
    Label* numbers = Label::createWithBMFont("level_btn_numbers.fnt", "12");
    // The map's entry has a 37 x 49 cell, so two digits take 74 x 49 whatever the font's own
    // advances are.
    EXPECT_EQ(numbers->getContentSize(), Size(2 * 37, 49));
    numbers->setString("1\n100");
    // The longest line, "100", sets the width to 111, and two rows make the height 98.
    EXPECT_EQ(numbers->getContentSize(), Size(3 * 37, 2 * 49));

    Label* score = Label::createWithBMFont("score_font1.fnt", "1234");
    EXPECT_EQ(score->getFontSize(), 36.f);
    EXPECT_GT(score->getContentSize().width, 0.f);
    // The map's size is kept.
    score->setFontSize(80);
    EXPECT_EQ(score->getFontSize(), 36.f);

    // A name missing from the map still gives a visible label, with a warning.
    Label* unknown = Label::createWithBMFont("nope.fnt", "1234");
    EXPECT_GT(unknown->getContentSize().width, 0.f);
    EXPECT_TRUE(warned("nope.fnt"));
}

TEST_F(LabelTest, CharMapsCutFixedCellsFromTheImage) {
    // Two rows of five 39 x 83 cells: '0'..'4' then '5'..'9'.
    eng::Texture2D* image = eng::Texture2D::create(
        5 * 39, 2 * 83, std::vector<uint8_t>(5 * 39 * 2 * 83 * 4, 255), "buyamount_font.png");
    Label* label = Label::createWithCharMap(image, 39, 83, '0');
    ASSERT_NE(label, nullptr);
    label->setString("27 ");
    // Anchored at its lower left corner, the label has its origin there, so vertex positions read
    // as offsets into the text.
    label->setAnchorPoint(eng::Vec2(0, 0));
    // The space has no cell in the image but still takes one cell of width: 3 * 39 = 117.
    EXPECT_EQ(label->getContentSize(), Size(3 * 39, 83));

    const auto commands = drawn(label);
    ASSERT_EQ(commands.size(), 1u);
    EXPECT_EQ(commands[0].texture, image);
    // The space has no cell: two quads.
    ASSERT_EQ(commands[0].vertices.size(), 8u);
    // '7' is the third cell of the second row; its quad starts one cell in.
    const eng::DrawVertex& bottomLeft = commands[0].vertices[4];
    EXPECT_FLOAT_EQ(bottomLeft.position.x, 39.f);
    EXPECT_FLOAT_EQ(bottomLeft.position.y, 0.f);
    // '7' is cell 7 counted from '0': 7 / 5 gives row 1 and 7 % 5 gives column 2. Its left edge is
    // at 78 of 195 pixels, or 2/5, and its lower edge is the bottom of the image, where the
    // vertical coordinate is 1.
    EXPECT_FLOAT_EQ(bottomLeft.texCoord.x, 2.f / 5.f);
    EXPECT_FLOAT_EQ(bottomLeft.texCoord.y, 1.f);

    // A cell of zero width yields no label at all.
    EXPECT_EQ(Label::createWithCharMap(image, 0, 83, '0'), nullptr);
    // A missing image still yields a label that measures by its cells, 2 * 70 by 111, but has
    // nothing to draw.
    Label* missing = Label::createWithCharMap("no_such_font.png", 70, 111, '0');
    ASSERT_NE(missing, nullptr);
    missing->setString("10");
    EXPECT_EQ(missing->getContentSize(), Size(140, 111));
    EXPECT_TRUE(drawn(missing).empty());
}

TEST_F(LabelTest, DrawCommandsCarryTheLabelsColourAndOpacity) {
    eng::Node* parent = eng::Node::create();
    parent->setPosition(100, 50);
    Label* label = Label::createWithTTF("Score", "fonts/QTVagaRound.ttf", 24);
    parent->addChild(label);
    // Node colour and opacity end up in the vertices, while the text colour set below is painted
    // into the texture; mixing the two up would tint the text twice.
    label->setColor({0, 84, 19});
    label->setOpacity(128);
    label->setTextColor({255, 0, 0, 255});

    const auto commands = drawn(parent);
    ASSERT_EQ(commands.size(), 1u);
    for (const eng::DrawVertex& vertex : commands[0].vertices) {
        EXPECT_EQ(vertex.color, (eng::Color4B{0, 84, 19, 128}));
    }
    // The quad covers the content box, anchored at its centre.
    const Size size = label->getContentSize();
    // The parent stands at (100, 50) and the label is centred on it, so the left edge is half a
    // width to the left; vertex 2 is on the upper edge.
    EXPECT_FLOAT_EQ(commands[0].vertices[0].position.x, 100 - size.width / 2);
    EXPECT_FLOAT_EQ(commands[0].vertices[2].position.y, 50 + size.height / 2);

    // The text colour is in the pixels, premultiplied.
    const eng::Texture2D* texture = commands[0].texture;
    ASSERT_NE(texture, nullptr);
    int opaque = 0;
    for (size_t i = 0; i < texture->getPixels().size(); i += 4) {
        const uint8_t* p = &texture->getPixels()[i];
        // With red at 255, the premultiplied red equals alpha in each pixel, including the soft
        // edges.
        EXPECT_EQ(p[0], p[3]);
        EXPECT_EQ(p[1], 0);
        opaque += p[3] == 255;
    }
    EXPECT_GT(opaque, 0);

    label->setString("");
    // An empty string produces no command, though the label is still in the tree.
    EXPECT_TRUE(drawn(parent).empty());
}

TEST_F(LabelTest, NewTextInTheSameBoxRedrawsTheSameTexture) {
    Label* label = Label::createWithTTF("10", "fonts/QTVagaRound.ttf", 24);
    const eng::Texture2D* first = drawn(label)[0].texture;
    // This has to be a copy: the redraw below changes the pixels of this same texture.
    const std::vector<uint8_t> before = first->getPixels();
    const int width = first->getPixelsWide();

    label->setString("47");  // digits share one advance: the box stays
    const eng::Texture2D* second = drawn(label)[0].texture;
    EXPECT_EQ(second, first);
    // The version rises when the pixels are replaced, so a user of the texture can notice new
    // contents behind an unchanged pointer.
    EXPECT_EQ(second->getVersion(), 1u);
    EXPECT_NE(second->getPixels(), before);

    label->setString("4711");
    const eng::Texture2D* wider = drawn(label)[0].texture;
    EXPECT_GT(wider->getPixelsWide(), width);
    // Wider text does not fit the old box, so a new texture is made, and its version starts at 0.
    EXPECT_EQ(wider->getVersion(), 0u);
}

}  // namespace
