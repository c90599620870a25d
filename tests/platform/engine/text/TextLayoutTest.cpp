/*
 * Checks how text is broken into lines, sized and aligned, with a fixed measuring function in
 * place of a real font, so that the expected numbers can be worked out by hand. The layOut helper
 * builds a layout from text, box and alignment, and the tests read its lines and size back. The
 * last test cuts UTF-8 text into glyphs through a static function and needs no layout.
 */
#include <gtest/gtest.h>

#include "engine/text/TextLayout.h"

namespace {

using eng::Size;
using eng::TextHAlignment;
using eng::TextLayout;
using eng::TextVAlignment;

// Every byte is 10 points wide; lines are 20 points apart.
float tenPerByte(const std::string& line) {
    return 10.f * static_cast<float>(line.size());
}

// A box side of 0 sets no limit, so with the default box the layout takes the size of its text.
TextLayout layOut(const std::string& text, const Size& box = Size(), TextHAlignment h = TextHAlignment::LEFT,
                  TextVAlignment v = TextVAlignment::TOP) {
    return TextLayout(text, tenPerByte, 20.f, box, h, v);
}

TEST(TextLayoutTest, LinesSplitOnNewlinesAndSizeToTheText) {
    EXPECT_TRUE(layOut("").getLines().empty());
    EXPECT_EQ(layOut("").getSize(), Size(0, 0));

    const TextLayout two = layOut("ab\nwxyz");
    ASSERT_EQ(two.getLines().size(), 2u);
    EXPECT_EQ(two.getLines()[1].text, "wxyz");
    EXPECT_EQ(two.getLines()[1].top, 20.f);
    EXPECT_EQ(two.getSize(), Size(40, 40));

    // A trailing newline opens an empty last line.
    EXPECT_EQ(layOut("ab\n").getSize(), Size(20, 40));
}

TEST(TextLayoutTest, BoxWidthBreaksAtSpaces) {
    // "aa bb" takes 50 of the 55 points and " cc" would make it 80, so the line breaks there. The
    // space at the break belongs to neither line.
    const TextLayout wrapped = layOut("aa bb cc dddddddd", Size(55, 0));
    ASSERT_EQ(wrapped.getLines().size(), 3u);
    EXPECT_EQ(wrapped.getLines()[0].text, "aa bb");
    EXPECT_EQ(wrapped.getLines()[1].text, "cc");
    // Wider than the box, alone on its line.
    EXPECT_EQ(wrapped.getLines()[2].text, "dddddddd");
    // The width is the box's 55, not the 80 of the longest line; the height is 3 lines x 20.
    EXPECT_EQ(wrapped.getSize(), Size(55, 60));

    // A line that fills the box exactly, 5 x 10 = 50, does not break.
    EXPECT_EQ(layOut("aa bb", Size(50, 0)).getLines().size(), 1u);
}

TEST(TextLayoutTest, AlignmentPlacesLinesInTheBox) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float x;
        float top;
    };
    for (const Case& c : {Case{TextHAlignment::LEFT, TextVAlignment::TOP, 0, 0},
                          Case{TextHAlignment::CENTER, TextVAlignment::CENTER, 40, 30},
                          Case{TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 80, 60}}) {
        // The text is 20 x 20, which leaves 80 x 60 of the box free: centring puts half of that
        // before the line, right and bottom put all of it there.
        const TextLayout layout = layOut("ab", Size(100, 80), c.h, c.v);
        EXPECT_EQ(layout.getSize(), Size(100, 80));
        EXPECT_EQ(layout.getLines()[0].x, c.x);
        EXPECT_EQ(layout.getLines()[0].top, c.top);
    }
    // Without a box width, lines align within the widest one.
    EXPECT_EQ(layOut("a\nabc", Size(), TextHAlignment::CENTER).getLines()[0].x, 10.f);
}

TEST(TextLayoutTest, GlyphsAreCodePoints) {
    const auto glyphs = TextLayout::splitGlyphs("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x99\x82\xFFz");
    ASSERT_EQ(glyphs.size(), 6u);
    EXPECT_EQ(glyphs[1], "\xC3\xA9");
    EXPECT_EQ(glyphs[3], "\xF0\x9F\x99\x82");
    EXPECT_EQ(glyphs[4], "\xFF");
    // A lead byte without its continuation stands alone.
    EXPECT_EQ(TextLayout::splitGlyphs("\xC3z").size(), 2u);
}

}  // namespace
