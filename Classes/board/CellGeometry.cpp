/*
 * Turns grid cells into points and shot angles into steps, from the arguments alone.
 */
#include "board/CellGeometry.h"

#include <cmath>

#include "engine/base/Angle.h"

namespace {

constexpr float kRowPitch = 0.85f;

}  // namespace

eng::Vec2 CellCentre(int row, int col, double diameter, double left, double top) {
    double x = left + col * diameter;
    // Row 3, column 2 with D 40, left 0 and top 400 gives x = 80 + 20 = 100, y = 400 - 102 = 298.
    if (row % 2 != 0)
        x += diameter / 2.0;
    const double y = top - row * static_cast<double>(kRowPitch) * diameter;
    return eng::Vec2(static_cast<float>(x), static_cast<float>(y));
}

ShotStep StepForAngle(double angle) {
    const double t = std::tan(eng::degreesToRadians(angle));
    if (angle > 0 && angle < 45)
        return {6 * t, -6};
    if (angle >= 45)
        return {6, -6 / t};
    if (angle > -45)
        return {6 * t, -6};
    return {-6, 6 / t};
}
