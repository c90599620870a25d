/*
 * Small colour value types, with 8-bit or float channels, that start out white (and opaque where
 * they have alpha) and compare channel by channel.
 */
#pragma once

#include <cstdint>

namespace eng {

// 8-bit RGB tint.
struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B& o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(const Color3B& o) const { return !(*this == o); }
    static const Color3B WHITE;
    static const Color3B BLACK;
};

// 8-bit RGBA.
struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// RGBA in 0..1, as particle colours use them.
struct Color4F {
    float r = 1.f, g = 1.f, b = 1.f, a = 1.f;
    constexpr bool operator==(const Color4F& o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// Defined out here because a constexpr object needs a complete type, which Color3B is not inside
// its own body; inline lets each includer share one definition.
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};

}  // namespace eng
