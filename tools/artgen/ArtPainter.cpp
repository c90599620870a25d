/*
 * Rasterises a picture in three layers, shape, line and text, into an RGBA32 surface. Shape and
 * line are worked out per pixel from a distance in pixels, which yields both the soft edges and
 * the outline width. Coordinates within a picture start at 0 and are shifted only when writing to
 * the target, so a frame's pattern does not depend on its place in a sheet. Shape and line pixels
 * are not clipped against the target: the picture's whole box must lie inside it.
 */
#include "artgen/ArtPainter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "artgen/LabelFont.h"

namespace artgen {
namespace {

struct Point {
    float x, y;
};

float clamp01(float v) {
    return std::clamp(v, 0.f, 1.f);
}

// Signed distance to a closed polygon: negative inside, in pixels.
float polygonDistance(const std::vector<Point>& polygon, Point p) {
    float best = INFINITY;
    bool inside = false;
    // j starts at the last point, which closes the outline. Neighbouring points must differ, since
    // the squared edge length is a divisor.
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const Point a = polygon[j], b = polygon[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float t = clamp01(((p.x - a.x) * ex + (p.y - a.y) * ey) / (ex * ex + ey * ey));
        best = std::min(best, std::hypot(p.x - a.x - ex * t, p.y - a.y - ey * t));
        // An edge crossing the height of `p` to its right flips the flag, so an odd count means
        // inside. The first test also rules out level edges, where ey would be 0.
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey)
            inside = !inside;
    }
    return inside ? -best : best;
}

// The outline of a polygon shape in the unit square (0..1 both ways, y down).
std::vector<Point> unitPolygon(Shape shape) {
    switch (shape) {
        case Shape::Diamond:
            return {{0.5f, 0.f}, {1.f, 0.5f}, {0.5f, 1.f}, {0.f, 0.5f}};
        case Shape::Arrow:  // pointing up
            return {{0.5f, 0.f},  {1.f, 0.5f},   {0.68f, 0.5f}, {0.68f, 1.f},
                    {0.32f, 1.f}, {0.32f, 0.5f}, {0.f, 0.5f}};
        case Shape::Cannon:  // a barrel pointing up on a wide base
            return {{0.36f, 0.f}, {0.64f, 0.f}, {0.66f, 0.58f}, {0.92f, 0.64f},
                    {1.f, 1.f},   {0.f, 1.f},   {0.08f, 0.64f}, {0.34f, 0.58f}};
        case Shape::Star: {
            std::vector<Point> star;
            // Outer and inner corners take turns, 36 degrees apart, from the top: i = 0 is -90
            // degrees, the point (0.5, 0.04). With the centre lowered to 0.54 the lowest tips
            // reach about 0.94.
            for (int i = 0; i < 10; ++i) {
                const float angle = static_cast<float>(M_PI) * (i / 5.f - 0.5f);
                const float radius = i % 2 ? 0.2f : 0.5f;
                star.push_back({0.5f + radius * std::cos(angle), 0.54f + radius * std::sin(angle)});
            }
            return star;
        }
        default:
            return {};
    }
}

// The shape's signed distance at `p`, in pixels, for a w x h area.
class ShapeField {
public:
    ShapeField(Shape shape, float w, float h) : shape_(shape), w_(w), h_(h) {
        // Scaled to pixels before a distance is taken, so the outline keeps its width when the box
        // is not square.
        for (const Point& q : unitPolygon(shape)) polygon_.push_back({q.x * w, q.y * h});
    }

    float at(Point p) const {
        const float hx = w_ / 2, hy = h_ / 2;
        const float dx = std::fabs(p.x - hx), dy = std::fabs(p.y - hy);
        const float small = std::min(hx, hy);
        switch (shape_) {
            case Shape::Rect:
                // Exact inside the box, which is where paintShape asks; beyond a corner it comes
                // out too small.
                return std::max(dx - hx, dy - hy);
            case Shape::Rounded: {
                // A 100 x 100 box gets a radius of 20. qx and qy are measured from the centre of
                // the corner's circle, so the rounding acts where both are positive.
                const float r = std::min(small * 0.4f, 40.f);
                const float qx = dx - (hx - r), qy = dy - (hy - r);
                return std::hypot(std::max(qx, 0.f), std::max(qy, 0.f)) + std::min(std::max(qx, qy), 0.f) - r;
            }
            case Shape::Circle:
            case Shape::Bubble:
                return ellipse(p);
            case Shape::Ring: {
                const float thickness = std::max(2.f, small * 0.22f);
                // Folds the ellipse into a band inside its outline. With a half side of 50 the
                // band is 11 wide: ellipse values 0 and -11 both give 0, and -5.5 gives -5.5.
                return std::fabs(ellipse(p) + thickness / 2) - thickness / 2;
            }
            case Shape::Star:
            case Shape::Diamond:
            case Shape::Arrow:
            case Shape::Cannon:
                return polygonDistance(polygon_, p);
            case Shape::Glyphs:
                return INFINITY;
        }
        return INFINITY;
    }

private:
    // Inscribed ellipse, the distance measured along the shorter axis.
    float ellipse(Point p) const {
        // Distances along the longer axis come out too short: in a 200 x 100 box, 10 pixels inside
        // the right end gives (0.9 - 1) * 50 = -5. The outline is wider there accordingly.
        const float hx = w_ / 2, hy = h_ / 2;
        return (std::hypot((p.x - hx) / hx, (p.y - hy) / hy) - 1.f) * std::min(hx, hy);
    }

    Shape shape_;
    float w_, h_;
    std::vector<Point> polygon_;
};

// Whether the accent replaces the fill at a pixel; `size` is the shorter side. The lower limits
// keep the divisors above 0 in tiny pictures. At size 100, stripes are 12 wide, dots repeat every
// 20 with a radius of 4.4, and squares measure 16.
bool patternAt(Pattern pattern, int x, int y, int size) {
    switch (pattern) {
        case Pattern::None:
            return false;
        case Pattern::Stripes: {
            const int width = std::max(3, size / 8);
            return ((x + y) / width) % 2 == 0;
        }
        case Pattern::Dots: {
            const int step = std::max(6, size / 5);
            const float cx = static_cast<float>(x % step) - step / 2.f,
                        cy = static_cast<float>(y % step) - step / 2.f;
            return std::hypot(cx, cy) < step * 0.22f;
        }
        case Pattern::Checker: {
            const int step = std::max(4, size / 6);
            return (x / step + y / step) % 2 == 0;
        }
    }
    return false;
}

// The distance from `p` to the segment a-b.
float segmentDistance(Point p, Point a, Point b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float length2 = dx * dx + dy * dy;
    // The clamp is what makes ends and joins round; two equal points count as a single spot.
    const float t =
        length2 > 0.f ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.f, 1.f) : 0.f;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

struct Mixed {
    float r, g, b, a;
};

Mixed toMixed(const Rgba& c) {
    return {float(c.r), float(c.g), float(c.b), float(c.a)};
}
Mixed lerp(const Mixed& a, const Mixed& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// The first of a 32-bit surface's 4 bytes at pixel (x, y); the surface is locked by the caller.
uint8_t* pixelAt(SDL_Surface* surface, int x, int y) {
    // Rows are pitch bytes apart, which can be more than 4 * width. RGBA32 keeps the bytes in the
    // order r, g, b, a on either endianness, and the writers below count on it.
    return static_cast<uint8_t*>(surface->pixels) + static_cast<size_t>(surface->pitch) * y + 4 * x;
}

}  // namespace

// The caller frees the surface. Null when SDL cannot make it, with the reason in SDL_GetError.
SDL_Surface* ArtPainter::paint(const ArtEntry& spec) const {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, spec.width, spec.height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface)
        return nullptr;
    SDL_FillRect(surface, nullptr, 0);
    paint(surface, 0, 0, spec);
    return surface;
}

void ArtPainter::paint(SDL_Surface* target, int x, int y, const ArtEntry& spec) const {
    // The shape must come first: it overwrites the pixels it covers, while the line blends with
    // what is there.
    paintShape(target, x, y, spec);
    paintLine(target, x, y, spec);
    paintText(target, x, y, spec);
}

void ArtPainter::paintShape(SDL_Surface* target, int x0, int y0, const ArtEntry& spec) const {
    if (spec.shape == Shape::Glyphs)
        return;
    const ShapeField field(spec.shape, static_cast<float>(spec.width), static_cast<float>(spec.height));
    const int small = std::min(spec.width, spec.height);
    // 5% of the shorter side within limits: 64 pixels give 3.2.
    const float edgeWidth = std::clamp(small / 20.f, 1.5f, 5.f);
    const Mixed fill = toMixed(spec.fill), edge = toMixed(spec.edge), accent = toMixed(spec.accent);
    const Mixed white{255, 255, 255, 255};
    const Point shine{spec.width * 0.34f, spec.height * 0.3f};
    const float shineRadius = small * 0.16f;

    SDL_LockSurface(target);
    for (int y = 0; y < spec.height; ++y) {
        uint8_t* row = pixelAt(target, x0, y0 + y);
        for (int x = 0; x < spec.width; ++x) {
            // Sampled at the pixel's centre. Coverage falls from 1 to 0 as the distance goes from
            // -0.5 to 0.5, a soft edge one pixel wide.
            const Point p{x + 0.5f, y + 0.5f};
            const float distance = field.at(p);
            const float coverage = clamp01(0.5f - distance);
            if (coverage <= 0.f)
                continue;
            Mixed color = patternAt(spec.pattern, x, y, small) ? accent : fill;
            // A highlight in the upper left, 60% white at its centre and fading out at
            // shineRadius.
            if (spec.shape == Shape::Bubble)
                color = lerp(color, white,
                             0.6f * clamp01(1.f - std::hypot(p.x - shine.x, p.y - shine.y) / shineRadius));
            // The edge colour, then a one-pixel change to the fill. With an edge width of 3.2,
            // distance -1 gives 0 (edge), -3.2 gives 0.5 and -4 gives 1 (fill).
            color = lerp(edge, color, clamp01(-(distance + edgeWidth) + 0.5f));
            uint8_t* out = row + 4 * x;
            out[0] = static_cast<uint8_t>(color.r + 0.5f);
            out[1] = static_cast<uint8_t>(color.g + 0.5f);
            out[2] = static_cast<uint8_t>(color.b + 0.5f);
            // Coverage goes into alpha alone; the colour is not multiplied by it.
            out[3] = static_cast<uint8_t>(color.a * coverage + 0.5f);
        }
    }
    SDL_UnlockSurface(target);
}

void ArtPainter::paintLine(SDL_Surface* target, int x0, int y0, const ArtEntry& spec) const {
    const Polyline& line = spec.line;
    if (line.points.size() < 2)
        return;
    const float half = line.width / 2;
    const Mixed color = toMixed(line.color);
    SDL_LockSurface(target);
    for (int y = 0; y < spec.height; ++y) {
        uint8_t* row = pixelAt(target, x0, y0 + y);
        for (int x = 0; x < spec.width; ++x) {
            const Point p{x + 0.5f, y + 0.5f};
            float distance = std::numeric_limits<float>::max();
            // Taking the smallest distance treats the path as one body, so a half-transparent line
            // is not painted twice at its joins.
            for (size_t i = 0; i + 1 < line.points.size(); ++i)
                distance = std::min(distance,
                                    segmentDistance(p, {line.points[i].first, line.points[i].second},
                                                    {line.points[i + 1].first, line.points[i + 1].second}));
            const float coverage = clamp01(half - distance + 0.5f) * color.a / 255.f;
            if (coverage <= 0.f)
                continue;
            uint8_t* out = row + 4 * x;
            const Mixed under{float(out[0]), float(out[1]), float(out[2]), float(out[3])};
            const Mixed mixed = lerp(under, color, coverage);
            out[0] = static_cast<uint8_t>(mixed.r + 0.5f);
            out[1] = static_cast<uint8_t>(mixed.g + 0.5f);
            out[2] = static_cast<uint8_t>(mixed.b + 0.5f);
            // The larger alpha is kept in place of mixed.a, so a line does not make a solid pixel
            // see-through: 255 stays 255, and half coverage over an empty pixel gives 128.
            out[3] = static_cast<uint8_t>(std::max(under.a, 255.f * coverage) + 0.5f);
        }
    }
    SDL_UnlockSurface(target);
}

void ArtPainter::paintText(SDL_Surface* target, int x, int y, const ArtEntry& spec) const {
    if (spec.text.empty())
        return;
    if (spec.shape != Shape::Glyphs) {
        // Round and pointed shapes are narrower than their box away from the middle line.
        const bool narrow = spec.shape != Shape::Rect && spec.shape != Shape::Rounded;
        // 14% on each side: a width of 100 leaves 72 for the text.
        const int inset = narrow ? spec.width * 14 / 100 : 0;
        font_.draw(target, SDL_Rect{x + inset, y, spec.width - 2 * inset, spec.height}, spec.text,
                   spec.textColor, spec.edge);
        return;
    }
    const int count = static_cast<int>(spec.text.size());
    // Not a division by 0, as empty text has returned above. Cells are whole pixels and a
    // remainder stays empty at the right: 100 for 3 characters gives cells of 33. The count is in
    // bytes, so each cell takes a single-byte character.
    const int cell = spec.width / count;
    for (int i = 0; i < count; ++i)
        font_.draw(target, SDL_Rect{x + i * cell, y, cell, spec.height},
                   spec.text.substr(static_cast<size_t>(i), 1), spec.textColor, spec.edge);
}

}  // namespace artgen
