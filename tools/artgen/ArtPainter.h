#pragma once

#include "artgen/ArtEntry.h"

struct SDL_Surface;

namespace artgen {

class LabelFont;

// Draws placeholder pictures: the entry's shape filled (with its pattern) and outlined, edges
// anti-aliased, its path over it, the label on top. Pixels outside the shape stay transparent. Does not own
// the font.
class ArtPainter {
public:
    explicit ArtPainter(LabelFont& font) : font_(font) {}

    // Paints `spec` over the area of `spec`'s size at (x, y) of `target`, an RGBA32 surface.
    void paint(SDL_Surface* target, int x, int y, const ArtEntry& spec) const;
    // A new transparent RGBA32 surface of `spec`'s size with `spec` painted; the caller frees it.
    // Null when the surface cannot be made.
    SDL_Surface* paint(const ArtEntry& spec) const;

private:
    void paintShape(SDL_Surface* target, int x, int y, const ArtEntry& spec) const;
    void paintLine(SDL_Surface* target, int x, int y, const ArtEntry& spec) const;
    void paintText(SDL_Surface* target, int x, int y, const ArtEntry& spec) const;

    LabelFont& font_;
};

}  // namespace artgen
