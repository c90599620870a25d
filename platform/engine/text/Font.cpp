/*
 * Opens TrueType faces from bytes in memory, measures lines with them and blends rendered lines
 * into a pixel buffer on the CPU. An outlined font keeps two faces over the same bytes, one plain
 * and one with the outline set, and drawing lays the ring down first and the plain body over it.
 * Each font also holds the shared library object and its bytes, both of which must outlive the
 * faces. Without a face, measuring falls back to fixed metrics and drawing does nothing.
 */
#include "engine/text/Font.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/text/TextLayout.h"

namespace eng {

// SDL_ttf's library, open while any font is: fonts hold it so that it closes after the last one.
class Font::Library {
public:
    Library() : ok_(TTF_Init() == 0) {
        if (!ok_)
            ENG_LOGE("text", "cannot start SDL_ttf: %s", TTF_GetError());
    }
    // TTF_Quit pairs only with a TTF_Init that succeeded.
    ~Library() {
        if (ok_)
            TTF_Quit();
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;
    bool ok() const { return ok_; }

    static std::shared_ptr<Library> shared() {
        // Weak, so this static does not itself keep SDL_ttf open: once the last font is gone
        // lock() gives null, and the next font starts the library afresh.
        static std::weak_ptr<Library> current;
        std::shared_ptr<Library> library = current.lock();
        if (!library) {
            library = std::make_shared<Library>();
            current = library;
        }
        return library;
    }

private:
    bool ok_;
};

namespace {

TTF_Font* openFace(const std::vector<uint8_t>& bytes, int pointSize) {
    // The stream reads `bytes` in place without copying, so they must stay alive and unmoved as
    // long as the face does; that is why Font keeps bytes_.
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    if (!stream)
        return nullptr;
    // The 1 hands the stream over to SDL_ttf, which closes it with the face, or at once if opening
    // fails.
    return TTF_OpenFontRW(stream, 1, pointSize);
}

// Draws the coverage of `surface` in `color` over `target` (premultiplied) with its top left at
// (x, y), clipped to the target.
void composite(SDL_Surface* surface, const Color4B& color, int x, int y, Font::Bitmap& target) {
    // RGBA32 names a byte order, not a word layout, so alpha is byte 3 on any endianness.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) {
        ENG_LOGW("text", "cannot convert a rendered line: %s", SDL_GetError());
        return;
    }
    // Clipping happens in surface coordinates: with y = -3 rows start at 3, which lands on target
    // row 0, so the index below cannot go negative.
    const int firstRow = std::max(0, -y);
    const int endRow = std::min(rgba->h, target.height - y);
    const int firstColumn = std::max(0, -x);
    const int endColumn = std::min(rgba->w, target.width - x);
    for (int row = firstRow; row < endRow; ++row) {
        const auto* source =
            static_cast<const uint8_t*>(rgba->pixels) + static_cast<size_t>(row) * rgba->pitch;
        for (int column = firstColumn; column < endColumn; ++column) {
            const unsigned alpha = source[column * 4 + 3] * color.a / 255u;
            if (alpha == 0)
                continue;
            uint8_t* pixel =
                target.pixels.data() + (static_cast<size_t>(row + y) * target.width + (column + x)) * 4;
            // Source-over with premultiplied output: white at alpha 128 over opaque black keeps
            // 127, giving 128 in each colour channel and 128 + 127 = 255 in alpha.
            const unsigned keep = 255u - alpha;
            pixel[0] = static_cast<uint8_t>((color.r * alpha + pixel[0] * keep) / 255u);
            pixel[1] = static_cast<uint8_t>((color.g * alpha + pixel[1] * keep) / 255u);
            pixel[2] = static_cast<uint8_t>((color.b * alpha + pixel[2] * keep) / 255u);
            pixel[3] = static_cast<uint8_t>(alpha + pixel[3] * keep / 255u);
        }
    }
    SDL_FreeSurface(rgba);
}

}  // namespace

Font::Font(std::shared_ptr<const std::vector<uint8_t>> bytes, int pointSize, int outlineWidth,
           const std::string& name)
    : library_(Library::shared()),
      bytes_(std::move(bytes)),
      pointSize_(std::max(1, pointSize)),
      outlineWidth_(std::max(0, outlineWidth)),
      name_(name) {
    if (library_->ok() && bytes_ && !bytes_->empty()) {
        face_ = openFace(*bytes_, pointSize_);
        // The outline width is a setting of the face itself, so ring and body each need their own.
        if (face_ && outlineWidth_ > 0) {
            outlineFace_ = openFace(*bytes_, pointSize_);
            if (outlineFace_)
                TTF_SetFontOutline(outlineFace_, outlineWidth_);
        }
        // A font is never left half open: if only the outline face fails, the plain one is closed
        // too and the font counts as having no face.
        if (!face_ || (outlineWidth_ > 0 && !outlineFace_)) {
            ENG_LOGE("text", "cannot open font \"%s\": %s", name_.c_str(), TTF_GetError());
            if (face_)
                TTF_CloseFont(face_);
            face_ = nullptr;
        }
    }
    if (face_) {
        lineHeight_ = static_cast<float>(TTF_FontLineSkip(face_) + 2 * outlineWidth_);
    } else {
        // At 32 points with an outline of 2: ceil(1.2 * 32) = 39, plus 4, is 43.
        lineHeight_ = std::ceil(kFixedLineHeight * static_cast<float>(pointSize_)) +
                      2.f * static_cast<float>(outlineWidth_);
    }
}

Font::~Font() {
    if (outlineFace_)
        TTF_CloseFont(outlineFace_);
    if (face_)
        TTF_CloseFont(face_);
}

float Font::measure(const std::string& line) const {
    if (line.empty())
        return 0.f;
    if (!face_) {
        const auto glyphs = static_cast<float>(TextLayout::splitGlyphs(line).size());
        return glyphs * kFixedAdvance * static_cast<float>(pointSize_) +
               2.f * static_cast<float>(outlineWidth_);
    }
    int width = 0;
    int height = 0;
    // The outlined face is the wider one, so its width covers the ring as well as the body.
    if (TTF_SizeUTF8(outlineFace_ ? outlineFace_ : face_, line.c_str(), &width, &height) != 0) {
        ENG_LOGW("text", "cannot measure a line in \"%s\": %s", name_.c_str(), TTF_GetError());
        return 0.f;
    }
    return static_cast<float>(width);
}

void Font::draw(const std::string& line, const Color4B& fill, const Color4B& outline, Bitmap& target, int x,
                int y) const {
    if (!face_ || line.empty())
        return;
    // Coverage only: the colour is applied while compositing.
    const SDL_Color white{255, 255, 255, 255};
    if (outlineFace_) {
        if (SDL_Surface* ring = TTF_RenderUTF8_Blended(outlineFace_, line.c_str(), white)) {
            composite(ring, outline, x, y, target);
            SDL_FreeSurface(ring);
        }
    }
    if (SDL_Surface* body = TTF_RenderUTF8_Blended(face_, line.c_str(), white)) {
        // The ring's surface extends outlineWidth_ beyond the body on each side, so the body moves
        // in by that much: for a line at (10, 5) with an outline of 2 it goes to (12, 7).
        composite(body, fill, x + outlineWidth_, y + outlineWidth_, target);
        SDL_FreeSurface(body);
    } else {
        ENG_LOGW("text", "cannot render a line in \"%s\": %s", name_.c_str(), TTF_GetError());
    }
}

}  // namespace eng
