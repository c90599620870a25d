#pragma once

#include "engine/base/Geometry.h"

// Pure geometry of the hexagonal bubble grid and of a shot's step, shared by the puzzle and the
// classic boards. No state; any thread.

// One step of a shot: x grows by dx and y shrinks by dy.
struct ShotStep {
    double dx = 0.0;
    double dy = 0.0;
};

// The centre of cell (row, col): x = left + col x D, plus D / 2 on odd rows; y = top - row x 0.85 x
// D (0.85 as a single-precision value). Points in the bubbles node's space.
eng::Vec2 CellCentre(int row, int col, double diameter, double left, double top);

// The step for a shot at `angle` degrees (0 straight up, positive to the right), t = tan(angle):
// 0 < angle < 45 or -45 < angle <= 0: (6t, -6); angle >= 45: (6, -6/t); angle <= -45: (-6, 6/t).
// One step moves 6 units along the dominant axis, and the shot always rises.
ShotStep StepForAngle(double angle);
