#pragma once

#include <concepts>
#include <numbers>

namespace eng {

// Angle units. Nodes turn clockwise in degrees; the maths library and Box2D work in radians
// (Box2D counter-clockwise). The result keeps the argument's floating-point type, computed as
// written (degrees * pi / 180, radians * 180 / pi). Any thread.
template <std::floating_point T>
constexpr T degreesToRadians(T degrees) {
    return degrees * std::numbers::pi_v<T> / T(180);
}

template <std::floating_point T>
constexpr T radiansToDegrees(T radians) {
    return radians * T(180) / std::numbers::pi_v<T>;
}

}  // namespace eng
