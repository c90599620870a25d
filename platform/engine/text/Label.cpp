/*
 * Keeps a string, its layout and its picture in step for four kinds of label. A change to text,
 * font or box goes through relayout(), which measures at once and marks the picture stale; the
 * picture itself is made only when getTexture() is next called, usually while drawing. Font kinds
 * draw through a Font into one texture, while char maps have no Font at all and cut quads straight
 * from their image. Code shared by both must therefore settle the kind or the cell size before it
 * touches font_.
 */
#include "engine/text/Label.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Font.h"
#include "engine/text/FontCache.h"
#include "engine/text/FontMap.h"
#include "engine/textures/Texture2D.h"
#include "engine/textures/TextureCache.h"

namespace eng {

namespace {

// Rounds to whole points and stays at 1 or more: 17.5 gives 18, 0.3 gives 1.
int pointSizeOf(float size) {
    return std::max(1, static_cast<int>(std::lround(size)));
}

// Cell `index` of a char map `columns` cells wide, as texture coordinates (v down).
Rect cellUv(int index, int columns, const Size& cell, const Texture2D& texture) {
    const float width = static_cast<float>(texture.getPixelsWide());
    const float height = static_cast<float>(texture.getPixelsHigh());
    const float left = static_cast<float>(index % columns) * cell.width;
    const float top = static_cast<float>(index / columns) * cell.height;
    return Rect(left / width, top / height, cell.width / width, cell.height / height);
}

}  // namespace

Label::Label(Kind kind) : kind_(kind) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

// Defined here, where Texture2D is a complete type; the header only declares it.
Label::~Label() = default;

Label* Label::createWithFont(Kind kind, const std::string& text, const std::string& fontName, float fontSize,
                             const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    auto* label = new Label(kind);
    label->fontName_ = fontName;
    label->fontSize_ = fontSize;
    label->dimensions_ = dimensions;
    label->hAlignment_ = hAlignment;
    label->vAlignment_ = vAlignment;
    label->text_ = text;
    // The font must be loaded before relayout(), which measures with it. For a bitmap font this
    // step also replaces the size of 0 passed in and sets the colours and the cell.
    label->loadFont();
    label->relayout();
    label->autorelease();
    return label;
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return createWithFont(Kind::TTF, text, fontFile, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment,
                                   TextVAlignment vAlignment) {
    return createWithFont(Kind::SYSTEM_FONT, text, fontName, fontSize, dimensions, hAlignment, vAlignment);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlignment,
                               float maxLineWidth) {
    return createWithFont(Kind::BMFONT, text, fntFile, 0.f, Size(maxLineWidth, 0.f), hAlignment,
                          TextVAlignment::TOP);
}

Label* Label::createWithCharMap(const std::string& imageFile, int itemWidth, int itemHeight, int startChar) {
    Texture2D* texture = TextureCache::getInstance()->addImage(imageFile);
    Label* label = createWithCharMap(texture, itemWidth, itemHeight, startChar);
    if (label)
        label->fontName_ = imageFile;
    return label;
}

Label* Label::createWithCharMap(Texture2D* texture, int itemWidth, int itemHeight, int startChar) {
    // Cells of at least 1 also keep the divisions in appendCharMapGlyphs() from dividing by zero.
    if (itemWidth < 1 || itemHeight < 1) {
        ENG_LOGE("text", "char map cells of %dx%d are too small", itemWidth, itemHeight);
        return nullptr;
    }
    if (!texture)
        ENG_LOGW("text", "char map label without an image: it lays out and draws nothing");
    auto* label = new Label(Kind::CHAR_MAP);
    label->charMap_.reset(texture);
    if (texture)
        label->fontName_ = texture->getKey();
    label->cell_ = Size(static_cast<float>(itemWidth), static_cast<float>(itemHeight));
    label->fontSize_ = static_cast<float>(itemHeight);
    label->startChar_ = startChar;
    // No loadFont() here: the cell alone gives advance and line height, and font_ stays null.
    label->relayout();
    label->autorelease();
    return label;
}

void Label::loadFont() {
    FontCache* fonts = FontCache::getInstance();
    switch (kind_) {
        case Kind::TTF:
            font_ = fonts->getFont(fontName_, FontCache::kSansBold, pointSizeOf(fontSize_));
            break;
        case Kind::SYSTEM_FONT: {
            // Families are not looked up: DejaVu stands in for all of them.
            const char* family =
                fontName_.find("Bold") != std::string::npos ? FontCache::kSansBold : FontCache::kSans;
            // The match on "Bold" is case-sensitive: "Arial-Bold" gets the bold file, "Arial" and
            // "arial bold" the regular one.
            font_ = fonts->getFont(family, family, pointSizeOf(fontSize_));
            break;
        }
        case Kind::BMFONT: {
            const FontMap::Entry entry = FontMap::getInstance()->entryFor(fontName_);
            font_ = fonts->getFont(entry.file, FontCache::kSansBold, entry.size, entry.outlineWidth);
            fontSize_ = static_cast<float>(entry.size);
            // This overwrites the text colour, but only at creation: the setters that call
            // loadFont() turn bitmap fonts away, so a colour set later is not lost.
            textColor_ = entry.color;
            outlineColor_ = entry.outlineColor;
            cell_ = entry.cell;
            break;
        }
        case Kind::CHAR_MAP:
            break;
    }
}

float Label::measure(const std::string& line) const {
    // Char maps count bytes, the cell case below counts glyphs: "é" in UTF-8 is two cells here and
    // one there. This test comes first because a char map has no font_ to ask.
    if (kind_ == Kind::CHAR_MAP)
        return static_cast<float>(line.size()) * cell_.width;
    if (cell_.width > 0.f)
        return static_cast<float>(TextLayout::splitGlyphs(line).size()) * cell_.width;
    return font_->measure(line);
}

float Label::getLineHeight() const {
    // A char map's cell height is at least 1, so the null font_ is not reached for that kind.
    return cell_.height > 0.f ? cell_.height : font_->getLineHeight();
}

void Label::relayout() {
    layout_ = TextLayout(
        text_, [this](const std::string& line) { return measure(line); }, getLineHeight(), dimensions_,
        hAlignment_, vAlignment_);
    // Layout is immediate but rendering waits, so several setters in a row cost one rendering.
    renderStale_ = true;
    setContentSize(layout_.getSize());
}

void Label::setString(const std::string& text) {
    // Setting the same text again, as per-frame code often does, costs neither a layout nor a new
    // picture.
    if (text == text_)
        return;
    text_ = text;
    relayout();
}

void Label::setFontName(const std::string& fontName) {
    if (kind_ != Kind::TTF && kind_ != Kind::SYSTEM_FONT) {
        ENG_LOGW("text", "the font of a bitmap-font or char-map label stays \"%s\"", fontName_.c_str());
        return;
    }
    fontName_ = fontName;
    loadFont();
    relayout();
}

void Label::setFontSize(float fontSize) {
    if (kind_ != Kind::TTF && kind_ != Kind::SYSTEM_FONT) {
        ENG_LOGW("text", "the size of a bitmap-font or char-map label is fixed");
        return;
    }
    fontSize_ = fontSize;
    loadFont();
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    if (color == textColor_)
        return;
    textColor_ = color;
    // Colour does not change any metric, so the layout stays and only the picture is redone.
    renderStale_ = true;
}

void Label::setDimensions(float width, float height) {
    // Negative sizes become 0, which means "fit the text".
    dimensions_ = Size(std::max(0.f, width), std::max(0.f, height));
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) {
    setAlignment(hAlignment, vAlignment_);
}

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    hAlignment_ = hAlignment;
    vAlignment_ = vAlignment;
    relayout();
}

Texture2D* Label::getTexture() const {
    if (kind_ == Kind::CHAR_MAP)
        return charMap_.get();
    // Rendering from a const method works through the mutable members. A change of size replaces
    // the texture, so callers should not keep this pointer across changes to the label.
    if (renderStale_)
        renderText();
    return rendered_.get();
}

void Label::renderText() const {
    // Cleared first, so a label with nothing to show is not tried again on every draw until
    // something changes.
    renderStale_ = false;
    const Size& size = layout_.getSize();
    Font::Bitmap canvas;
    // Rounded up so that a fractional extent is not cut off: 100.2 wide gives 101 pixels.
    canvas.width = static_cast<int>(std::ceil(size.width));
    canvas.height = static_cast<int>(std::ceil(size.height));
    if (!font_->hasFace() || layout_.getLines().empty() || canvas.width <= 0 || canvas.height <= 0) {
        rendered_.reset(nullptr);
        return;
    }
    // Text that changes keeps its box more often than not: draw into the last picture's spare
    // buffer and swap it into the same texture.
    canvas.pixels.swap(sparePixels_);
    // The recycled buffer still holds an old picture, so it is cleared to transparent; font
    // drawing blends over what is there.
    canvas.pixels.assign(static_cast<size_t>(canvas.width) * static_cast<size_t>(canvas.height) * 4, 0);

    const float lineHeight = getLineHeight();
    for (const TextLayout::Line& line : layout_.getLines()) {
        if (cell_.width <= 0.f) {
            font_->draw(line.text, textColor_, outlineColor_, canvas, static_cast<int>(std::lround(line.x)),
                        static_cast<int>(std::lround(line.top)));
            continue;
        }
        // Fixed cells: each glyph centred in its own.
        float left = line.x;
        for (const std::string& glyph : TextLayout::splitGlyphs(line.text)) {
            // A 12-wide glyph in a 20-wide cell starts 4 in; a 26-wide one starts at -3 and
            // overhangs its cell by 3 on both sides.
            const float x = left + (cell_.width - font_->measure(glyph)) / 2.f;
            const float y = line.top + (lineHeight - font_->getLineHeight()) / 2.f;
            font_->draw(glyph, textColor_, outlineColor_, canvas, static_cast<int>(std::lround(x)),
                        static_cast<int>(std::lround(y)));
            // The step is the cell, not the glyph, to agree with measure(), which the layout was
            // built on.
            left += cell_.width;
        }
    }
    // Only a texture of the same size that still has its pixels can take the new ones by swap. Its
    // old buffer becomes the spare, so from the third picture of one size on the two buffers just
    // alternate.
    if (rendered_ && rendered_->getPixelsWide() == canvas.width &&
        rendered_->getPixelsHigh() == canvas.height && !rendered_->getPixels().empty()) {
        rendered_->swapPixels(canvas.pixels);
        sparePixels_.swap(canvas.pixels);
        return;
    }
    rendered_.reset(
        Texture2D::create(canvas.width, canvas.height, std::move(canvas.pixels), "label:" + fontName_));
}

void Label::appendDrawCommands(DrawList& out, const AffineTransform& world, const Color4B& tint) const {
    Texture2D* texture = getTexture();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0 ||
        layout_.getLines().empty()) {
        return;
    }
    // Premultiplied blending matches the pixels Font::draw() leaves in the canvas.
    DrawCommand& command = out.add(texture, BlendFunc::ALPHA_PREMULTIPLIED);
    if (kind_ == Kind::CHAR_MAP) {
        appendCharMapGlyphs(command, world, tint);
    } else {
        // The texture's top row is the box's top edge.
        const Size textureSize = texture->getContentSize();
        const float top = getContentSize().height;
        // Hung from the top edge, so the surplus from rounding up falls below the box: a 39-high
        // texture on a 38.4-high box spans -0.6 to 38.4. The v coordinates are swapped because
        // node y runs up while texture rows run down.
        command.addQuad(world, Rect(0.f, top - textureSize.height, textureSize.width, textureSize.height),
                        Vec2(0.f, 1.f), Vec2(1.f, 0.f), tint);
    }
    // A char-map text whose bytes all lack a cell adds no quads, which leaves the command empty.
    out.dropEmptyLast();
}

void Label::appendCharMapGlyphs(DrawCommand& command, const AffineTransform& world,
                                const Color4B& tint) const {
    // The caller has already returned if there is no image, so charMap_ is set here.
    const Texture2D& texture = *charMap_.get();
    // Whole cells only: an image 100 wide with 16-wide cells has 6 columns. An image smaller than
    // a cell gives 0 cells, no index passes the test below, and cellUv() is not called with 0
    // columns.
    const int columns = texture.getPixelsWide() / static_cast<int>(cell_.width);
    const int rows = texture.getPixelsHigh() / static_cast<int>(cell_.height);
    const float top = getContentSize().height;
    for (const TextLayout::Line& line : layout_.getLines()) {
        float left = line.x;
        for (const char c : line.text) {
            // Through unsigned char, so bytes of 128 and up do not turn negative. With startChar_
            // 48, the character '7' (55) gives index 7.
            const int index = static_cast<unsigned char>(c) - startChar_;
            if (index >= 0 && index < columns * rows) {
                const Rect uv = cellUv(index, columns, cell_, texture);
                // line.top counts down from the box's top and y counts up: in a box 64 high, the
                // line at 32 with 32-high cells has its bottom at 0.
                const Rect quad(left, top - line.top - cell_.height, cell_.width, cell_.height);
                command.addQuad(world, quad, Vec2(uv.getMinX(), uv.getMaxY()),
                                Vec2(uv.getMaxX(), uv.getMinY()), tint);
            }
            // Advances even when nothing was drawn, which is what leaves the blank cell.
            left += cell_.width;
        }
    }
}

}  // namespace eng
