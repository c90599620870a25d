#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/DrawableNode.h"
#include "engine/scene/Node.h"
#include "engine/text/TextLayout.h"

namespace eng {

class Font;
class Texture2D;

// A node that shows a string. Four kinds:
//  - TTF: a TrueType file name ("fonts/QTVagaRound.ttf") and a size in points; the file is looked
//    for through FileUtils and the system fonts, else DejaVu Sans Bold stands in;
//  - system font: a font family name ("Arial") and a size; DejaVu Sans (Bold when the name says
//    so) stands in for every family;
//  - bitmap font: a ".fnt" name drawn as the font map (FontMap, "fonts/fontmap.json") says: a
//    TrueType file, size, colour, outline and optional fixed glyph cell;
//  - char map: glyphs cut from an image of fixed-size cells, left to right then top down, the first
//    cell showing `startChar`; one byte is one glyph, bytes without a cell leave a blank cell.
//
// Metrics are synchronous: the content size (and so the bounding box) is right as soon as a setter
// returns. Text is split into lines on '\n' and, with a width set, broken at spaces to fit. The
// content size is the dimensions where they are set (> 0), else the text's extent: the widest
// line by the number of lines times the line height. Font kinds are rendered with SDL_ttf into one
// texture when first drawn after a change, and drawn as one quad; char maps draw a quad per glyph.
// When no font file at all can be read, text still lays out with a fixed advance and draws nothing.
//
// Like sprites, a label is anchored at its centre until told otherwise.
//
// Two colours apply: the text colour is baked into the glyphs (white by default, the font map's
// colour for bitmap fonts; char maps keep their image's colours), and the node colour and opacity
// (setColor, setOpacity) tint the drawn label. Units are points (one point is one pixel). Game
// thread.
class Label : public Node, public DrawableNode {
public:
    enum class Kind { TTF, SYSTEM_FONT, BMFONT, CHAR_MAP };

    // Autoreleased; never null. `dimensions` of 0 mean "fit the text".
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(),
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // `maxLineWidth` of 0 means no wrapping.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT,
                                   float maxLineWidth = 0.f);
    // The image comes from the texture cache. Null (logged) when a cell size is below 1; a missing
    // image gives a label that lays out by its cells and draws nothing.
    static Label* createWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight,
                                    int startChar);
    // As above with the image given; the label retains it.
    static Label* createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar);
    ~Label() override;

    Kind getKind() const { return kind_; }

    // --- Text --------------------------------------------------------------------------------
    // UTF-8. The content size is updated before this returns.
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    int getStringNumLines() const { return static_cast<int>(layout_.getLines().size()); }
    // Points between the tops of two lines.
    float getLineHeight() const;

    // --- Font --------------------------------------------------------------------------------
    // What the label was made with: the TTF file, the family, the ".fnt" name or the image file.
    const std::string& getFontName() const { return fontName_; }
    // TTF and system-font labels only (others log and ignore the call).
    void setFontName(const std::string& fontName);
    // Points; for a bitmap font the map's size, for a char map the cell height.
    float getFontSize() const { return fontSize_; }
    // TTF and system-font labels only (others log and ignore the call).
    void setFontSize(float fontSize);

    // Baked into the glyphs of the font kinds; char maps ignore it.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }

    // --- Box ---------------------------------------------------------------------------------
    // Points; 0 for "fit the text". A width wraps lines at spaces, a height fixes the box's height.
    void setDimensions(float width, float height);
    const Size& getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    float getWidth() const { return dimensions_.width; }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    float getHeight() const { return dimensions_.height; }

    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment) { setAlignment(hAlignment, vAlignment_); }
    void setVerticalAlignment(TextVAlignment vAlignment) { setAlignment(hAlignment_, vAlignment); }
    TextHAlignment getHorizontalAlignment() const { return hAlignment_; }
    TextVAlignment getVerticalAlignment() const { return vAlignment_; }

    // --- Drawing -----------------------------------------------------------------------------
    // The font kinds' rendered text (made now when stale; null while there is nothing to show or no
    // font face), or the char map's image. Owned by the label.
    Texture2D* getTexture() const;

    void appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const override;

private:
    explicit Label(Kind kind);

    static Label* createWithFont(Kind kind, const std::string& text, const std::string& fontName,
                                 float fontSize, const Size& dimensions, TextHAlignment hAlignment,
                                 TextVAlignment vAlignment);
    // Picks the font for the kind, name and size.
    void loadFont();
    // Lays the text out again and takes its size; the texture goes stale.
    void relayout();
    float measure(const std::string& line) const;
    void renderText() const;
    void appendCharMapGlyphs(DrawCommand& command, const AffineTransform& world, const Color4B& tint) const;

    Kind kind_;
    std::string text_;
    std::string fontName_;
    float fontSize_ = 0.f;
    Color4B textColor_;
    Color4B outlineColor_;
    std::shared_ptr<const Font> font_;
    // Fixed glyph cell (char maps, and bitmap fonts that have one); 0 when glyphs have their own
    // advance.
    Size cell_;

    RefPtr<Texture2D> charMap_;
    int startChar_ = 0;

    Size dimensions_;
    TextHAlignment hAlignment_ = TextHAlignment::LEFT;
    TextVAlignment vAlignment_ = TextVAlignment::TOP;
    TextLayout layout_;

    mutable RefPtr<Texture2D> rendered_;
    mutable bool renderStale_ = true;
    mutable std::vector<uint8_t> sparePixels_;  // the picture before the last, to draw the next into
};

}  // namespace eng
