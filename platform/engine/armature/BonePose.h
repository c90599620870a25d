#pragma once

#include <cmath>
#include <cstdint>

namespace eng {

// A bone's change from its setup pose at one moment of a movement: an offset added to its
// position (points), skews added to its skews (degrees), factors multiplying its scales, an
// opacity 0..255 and the display shown (0 shows the bone's display, -1 hides the bone).
struct BonePose {
    float x = 0.f, y = 0.f;
    float skewX = 0.f, skewY = 0.f;
    float scaleX = 1.f, scaleY = 1.f;
    uint8_t alpha = 255;
    int displayIndex = 0;

    // The pose `t` of the way from `from` to `to` (t may leave 0..1 on an overshooting curve);
    // the display is `from`'s until t reaches 1.
    static BonePose lerp(const BonePose& from, const BonePose& to, float t) {
        BonePose p;
        p.x = std::lerp(from.x, to.x, t);
        p.y = std::lerp(from.y, to.y, t);
        p.skewX = std::lerp(from.skewX, to.skewX, t);
        p.skewY = std::lerp(from.skewY, to.skewY, t);
        p.scaleX = std::lerp(from.scaleX, to.scaleX, t);
        p.scaleY = std::lerp(from.scaleY, to.scaleY, t);
        const float alpha = std::lerp(static_cast<float>(from.alpha), static_cast<float>(to.alpha), t);
        p.alpha = static_cast<uint8_t>(std::lround(alpha < 0.f ? 0.f : (alpha > 255.f ? 255.f : alpha)));
        p.displayIndex = t >= 1.f ? to.displayIndex : from.displayIndex;
        return p;
    }
};

}  // namespace eng
