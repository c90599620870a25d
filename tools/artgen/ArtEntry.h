#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace artgen {

struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 255;
    bool operator==(const Rgba&) const = default;
};

enum class Shape { Rect, Rounded, Circle, Ring, Bubble, Star, Diamond, Arrow, Cannon, Glyphs };
enum class Pattern { None, Stripes, Dots, Checker };

// A path drawn over the shape: straight segments through `points` (pixels, y down), `width`
// pixels wide with round joins and ends.
struct Polyline {
    std::vector<std::pair<float, float>> points;
    float width = 0.f;
    Rgba color;
};

// One placeholder picture: a file of its own or a frame of a sheet. Sizes are pixels.
struct ArtEntry {
    std::string name;  // file or frame name, folders kept ("new/bucket.png")
    int width = 0;
    int height = 0;
    Shape shape = Shape::Rect;
    Pattern pattern = Pattern::None;
    Rgba fill;
    Rgba edge;       // outline
    Rgba accent;     // pattern and highlight
    Rgba textColor;  // the text's shadow is the edge colour
    // Centred label; for Glyphs, one character per equal-width cell, left to right.
    std::string text;
    Polyline line;  // no points: none
};

}  // namespace artgen
