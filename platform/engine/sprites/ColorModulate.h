#pragma once

#include "engine/base/Color.h"

namespace eng {

// Channel by channel product of two colours, as the renderer multiplies a vertex colour into a
// texel: 255 is one.
inline Color4B modulate(const Color4B& a, const Color4B& b) {
    const auto mul = [](uint8_t x, uint8_t y) { return static_cast<uint8_t>((x * y + 127) / 255); };
    return Color4B{mul(a.r, b.r), mul(a.g, b.g), mul(a.b, b.b), mul(a.a, b.a)};
}

}  // namespace eng
