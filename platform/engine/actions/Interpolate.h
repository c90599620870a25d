#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

// Interpolation shared by the tween actions. Progress t may leave [0, 1] when an ease overshoots;
// t = 1 gives the end value exactly (std::lerp guarantees it).
namespace eng::interpolate {

inline Vec2 vec2(const Vec2& from, const Vec2& to, float t) {
    return {std::lerp(from.x, to.x, t), std::lerp(from.y, to.y, t)};
}

// Rounded to the nearest step and held to 0..255.
inline uint8_t byte(uint8_t from, uint8_t to, float t) {
    const float value = std::lerp(static_cast<float>(from), static_cast<float>(to), t);
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}

inline Color3B color(const Color3B& from, const Color3B& to, float t) {
    return {byte(from.r, to.r, t), byte(from.g, to.g, t), byte(from.b, to.b, t)};
}

}  // namespace eng::interpolate
