/*
 * Turns a string into positioned lines. The constructor cuts the text at newlines and
 * breakParagraph appends the lines of each piece to lines_. Only then are the widest line and the
 * total height known, so sizing the box comes next and placing the lines last. splitGlyphs is
 * separate and keeps no state.
 */
#include "engine/text/TextLayout.h"

#include <algorithm>

namespace eng {

TextLayout::TextLayout(const std::string& text, const Measure& measure, float lineHeight, const Size& box,
                       TextHAlignment hAlignment, TextVAlignment vAlignment) {
    if (!text.empty()) {
        size_t start = 0;
        // A newline at the very end still yields a last, empty line: "a\n" gives "a" and "", so
        // the blank line counts in the height.
        while (true) {
            const size_t end = text.find('\n', start);
            breakParagraph(text.substr(start, end == std::string::npos ? std::string::npos : end - start),
                           box.width, measure, lines_);
            if (end == std::string::npos)
                break;
            start = end + 1;
        }
    }

    float widest = 0.f;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    const float textHeight = lineHeight * static_cast<float>(lines_.size());
    size_.width = box.width > 0.f ? box.width : widest;
    size_.height = box.height > 0.f ? box.height : textHeight;

    float top = 0.f;
    // With a 100 high box and 40 of text, the first line starts at 30 when centred and at 60 at
    // the bottom. Text taller than the box gets a negative top and sticks out.
    if (vAlignment == TextVAlignment::CENTER)
        top = (size_.height - textHeight) / 2.f;
    if (vAlignment == TextVAlignment::BOTTOM)
        top = size_.height - textHeight;
    for (Line& line : lines_) {
        if (hAlignment == TextHAlignment::CENTER)
            line.x = (size_.width - line.width) / 2.f;
        if (hAlignment == TextHAlignment::RIGHT)
            line.x = size_.width - line.width;
        line.top = top;
        top += lineHeight;
    }
}

void TextLayout::breakParagraph(const std::string& paragraph, float maxWidth, const Measure& measure,
                                std::vector<Line>& out) {
    const float whole = measure(paragraph);
    if (maxWidth <= 0.f || whole <= maxWidth) {
        out.push_back({paragraph, whole});
        return;
    }
    // Greedy: each line takes words while it still fits; spaces stay inside a line.
    std::string current;
    bool hasWord = false;
    size_t start = 0;
    // The <= lets a trailing space produce one last empty word, so "a " keeps its space when the
    // line has room.
    while (start <= paragraph.size()) {
        size_t end = paragraph.find(' ', start);
        if (end == std::string::npos)
            end = paragraph.size();
        const std::string word = paragraph.substr(start, end - start);
        std::string candidate = hasWord ? current + " " + word : word;
        // The first word of a line is taken whatever its width, so a long word cannot push an
        // empty line before it. At one unit per character and a width of 5, "ab cd ef" gives "ab
        // cd" and "ef"; the space at the break is dropped.
        if (hasWord && measure(candidate) > maxWidth) {
            out.push_back({current, measure(current)});
            candidate = word;
        }
        current = std::move(candidate);
        hasWord = true;
        start = end + 1;
    }
    out.push_back({current, measure(current)});
}

std::vector<std::string> TextLayout::splitGlyphs(const std::string& utf8) {
    std::vector<std::string> glyphs;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        size_t length = 1;
        if (lead >= 0xC0 && lead < 0xE0)
            length = 2;
        else if (lead >= 0xE0 && lead < 0xF0)
            length = 3;
        else if (lead >= 0xF0 && lead < 0xF8)
            length = 4;
        // A sequence cut off by the end of the string, or lacking a continuation byte (10xxxxxx),
        // falls back to one byte: C3 A9 is one glyph, C3 41 is two. The index thus moves on each
        // round and the glyphs joined together give the input back.
        if (i + length > utf8.size())
            length = 1;
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(utf8[i + k]) & 0xC0) != 0x80) {
                length = 1;
                break;
            }
        }
        glyphs.push_back(utf8.substr(i, length));
        i += length;
    }
    return glyphs;
}

}  // namespace eng
