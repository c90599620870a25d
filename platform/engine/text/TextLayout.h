#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Geometry.h"

namespace eng {

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

// Where the lines of a text go: the text is split on '\n' and, when the box has a width, broken at
// spaces so that each line fits (a word wider than the box keeps a line of its own). Lines are
// `lineHeight` apart, aligned in the box. Units are points; line tops are measured down from the
// top of the box. Plain value, any thread (the measure function decides).
class TextLayout {
public:
    // Width in points of one line of text (no '\n' in it).
    using Measure = std::function<float(const std::string& line)>;

    struct Line {
        std::string text;
        float width = 0.f;
        // Left edge from the box's left, top edge from the box's top.
        float x = 0.f;
        float top = 0.f;
    };

    TextLayout() = default;
    // `box` components of 0 mean "as large as the text": width of the widest line, height of all
    // lines. An empty text has no lines.
    TextLayout(const std::string& text, const Measure& measure, float lineHeight, const Size& box,
               TextHAlignment hAlignment, TextVAlignment vAlignment);

    const std::vector<Line>& getLines() const { return lines_; }
    // The box: the text's own extent where the box gave 0.
    const Size& getSize() const { return size_; }

    // The code points of `utf8`, each as its own string (a bad byte stands alone).
    static std::vector<std::string> splitGlyphs(const std::string& utf8);

private:
    static void breakParagraph(const std::string& paragraph, float maxWidth, const Measure& measure,
                               std::vector<Line>& out);

    std::vector<Line> lines_;
    Size size_;
};

}  // namespace eng
