/*
 * Fits a label into a box and draws it. draw() confines output to the box and has fittingSize()
 * measure the text to choose one line or two, then drawLine() renders the shadow with the text
 * over it. All of them get fonts from fontOfSize(), which keeps opened sizes in sizes_ until the
 * destructor closes them. The constructor's trial open settles usable_; while that is false,
 * fontOfSize() hands out null and draw() returns at once.
 */
#include "artgen/LabelFont.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "artgen/ArtLog.h"

namespace artgen {
namespace {

constexpr int kMinPoints = 6;
constexpr int kMaxPoints = 72;

// The space or '_' nearest the middle of `text`, or npos.
size_t separatorNearMiddle(const std::string& text) {
    // In "ice_stone_big" (13 bytes) the middle is 6 and both '_' lie 3 away; the strict comparison
    // keeps the first. Both separators are ASCII, so a cut there cannot split a UTF-8 character.
    const size_t middle = text.size() / 2;
    auto distance = [middle](size_t i) { return i > middle ? i - middle : middle - i; };
    size_t best = std::string::npos;
    for (size_t i = 0; i < text.size(); ++i)
        if ((text[i] == ' ' || text[i] == '_') && (best == std::string::npos || distance(i) < distance(best)))
            best = i;
    return best;
}

}  // namespace

LabelFont::LabelFont(const std::string& fontPath) : path_(fontPath) {
    if (TTF_Init() != 0) {
        ARTGEN_LOGW("no text: cannot start the font library: %s", TTF_GetError());
        return;
    }
    // Must precede the trial open, since fontOfSize() returns null while usable_ is false.
    usable_ = true;
    if (!fontOfSize(12)) {
        ARTGEN_LOGW("no text: cannot open font %s: %s", fontPath.c_str(), TTF_GetError());
        usable_ = false;
    }
}

LabelFont::~LabelFont() {
    // Fonts have to be closed before TTF_Quit(); sizes that failed to open are stored as null.
    for (auto& [points, font] : sizes_)
        if (font)
            TTF_CloseFont(font);
    TTF_Quit();
}

TTF_Font* LabelFont::fontOfSize(int points) {
    if (!usable_)
        return nullptr;
    // A failed open is stored too, so a size is not tried twice.
    auto it = sizes_.find(points);
    if (it == sizes_.end())
        it = sizes_.emplace(points, TTF_OpenFont(path_.c_str(), points)).first;
    return it->second;
}

// Shrinks by the measured ratio: 200 pixels at 40 points for a width of 90 gives 40 * 90 / 200 =
// 18, which is measured in turn. kMinPoints is returned unmeasured, so the text may still be too
// wide; draw()'s clip then cuts it.
int LabelFont::fittingSize(const std::string& text, int width, int maxPoints) {
    int points = std::clamp(maxPoints, kMinPoints, kMaxPoints);
    while (points > kMinPoints) {
        int w = 0, h = 0;
        TTF_Font* font = fontOfSize(points);
        if (!font || TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0 || w <= width)
            break;
        // Shrink in proportion, at least one point per step.
        points = std::max(kMinPoints, std::min(points - 1, points * width / std::max(w, 1)));
    }
    return points;
}

void LabelFont::drawLine(SDL_Surface* target, const SDL_Rect& box, const std::string& text, int points,
                         const Rgba& color, const Rgba& shadow) {
    TTF_Font* font = fontOfSize(points);
    if (!font || text.empty())
        return;
    const int offset = std::max(1, points / 14);
    const Rgba* layers[] = {&shadow, &color};
    for (int layer = 0; layer < 2; ++layer) {
        const Rgba& c = *layers[layer];
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{c.r, c.g, c.b, c.a});
        if (!rendered) {
            ARTGEN_LOGW("cannot render \"%s\": %s", text.c_str(), TTF_GetError());
            return;
        }
        const int shift = layer == 0 ? offset : 0;
        // Built anew for each layer because SDL_BlitSurface() writes the clipped rectangle back
        // into it.
        SDL_Rect place{box.x + (box.w - rendered->w) / 2 + shift, box.y + (box.h - rendered->h) / 2 + shift,
                       rendered->w, rendered->h};
        SDL_BlitSurface(rendered, nullptr, target, &place);
        SDL_FreeSurface(rendered);
    }
}

void LabelFont::draw(SDL_Surface* target, const SDL_Rect& box, const std::string& text, const Rgba& color,
                     const Rgba& shadow) {
    if (!usable_ || text.empty() || box.w <= 0 || box.h <= 0)
        return;
    SDL_Rect oldClip;
    SDL_GetClipRect(target, &oldClip);
    SDL_SetClipRect(target, &box);
    const int usableWidth = std::max(1, box.w * 9 / 10);
    const int onePoints = fittingSize(text, usableWidth, box.h * 55 / 100);
    const size_t split = separatorNearMiddle(text);
    if (onePoints * 10 >= box.h * 3 || split == std::string::npos) {
        drawLine(target, box, text, onePoints, color, shadow);
    } else {
        const std::string lines[] = {text.substr(0, split), text.substr(split + 1)};
        const int twoPoints = std::min(fittingSize(lines[0], usableWidth, box.h * 40 / 100),
                                       fittingSize(lines[1], usableWidth, box.h * 40 / 100));
        if (twoPoints <= onePoints) {
            drawLine(target, box, text, onePoints, color, shadow);
        } else {
            const int lineHeight = TTF_FontLineSkip(fontOfSize(twoPoints));
            const int middle = box.y + box.h / 2;
            const SDL_Rect top{box.x, middle - lineHeight, box.w, lineHeight};
            const SDL_Rect bottom{box.x, middle, box.w, lineHeight};
            drawLine(target, top, lines[0], twoPoints, color, shadow);
            drawLine(target, bottom, lines[1], twoPoints, color, shadow);
        }
    }
    SDL_SetClipRect(target, &oldClip);
}

}  // namespace artgen
