#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Color.h"

struct _TTF_Font;

namespace eng {

// A TrueType face at one point size, optionally drawn with an outline: measures lines of UTF-8
// text and renders them to pixels with SDL_ttf (no display needed). A font whose bytes could not
// be opened has no face: it measures every code point with a fixed advance and renders nothing,
// so text still lays out. Points are pixels. Game thread (SDL_ttf's library is shared).
class Font {
public:
    // Premultiplied RGBA pixels, top row first: what lines are drawn into.
    struct Bitmap {
        int width = 0;
        int height = 0;
        std::vector<uint8_t> pixels;
    };

    // Opens `bytes` (a .ttf file, shared with other sizes of the same file; kept alive by the
    // font) at `pointSize` (at least 1) with an outline of `outlineWidth` pixels (0 for none).
    // `name` is used in log lines. Missing bytes give a font without a face, and so do bytes that
    // do not open (logged).
    Font(std::shared_ptr<const std::vector<uint8_t>> bytes, int pointSize, int outlineWidth,
         const std::string& name);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    bool hasFace() const { return face_ != nullptr; }
    const std::string& getName() const { return name_; }
    int getPointSize() const { return pointSize_; }
    int getOutlineWidth() const { return outlineWidth_; }

    // Distance between the tops of two lines, outline included.
    float getLineHeight() const { return lineHeight_; }
    // Width of one line (no '\n'), outline included.
    float measure(const std::string& line) const;
    // Draws one line in `fill`, ringed by `outline` when the font has an outline, over `target`
    // with the line's top left at (x, y) pixels; the line covers measure(line) by getLineHeight().
    // Clipped to the target; nothing for a font without a face.
    void draw(const std::string& line, const Color4B& fill, const Color4B& outline, Bitmap& target, int x,
              int y) const;

    // Advance per code point and line height, as multiples of the point size, of a font without a
    // face.
    static constexpr float kFixedAdvance = 0.6f;
    static constexpr float kFixedLineHeight = 1.2f;

private:
    class Library;

    std::shared_ptr<Library> library_;
    std::shared_ptr<const std::vector<uint8_t>> bytes_;
    _TTF_Font* face_ = nullptr;
    _TTF_Font* outlineFace_ = nullptr;
    int pointSize_;
    int outlineWidth_;
    float lineHeight_ = 0.f;
    std::string name_;
};

}  // namespace eng
