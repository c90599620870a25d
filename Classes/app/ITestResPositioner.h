#pragma once

#include "app/IPositioner.h"

// The positioner of every screen. Bubble diameter with the cannon base node at height Y, for C
// columns (shared columnsCount) and R rows (shared visibleRows) on a window of width W:
// A = W / (C + 0.5) fills the width; h(r) = (V - Y) / (0.85 r + 1.3) fits r rows under the top of
// the visible height V.
// - When the R rows do not fit at A but R - 1 do, the size is h(R - 1) and R is lowered by one.
// - Otherwise the size is A, and while A leaves more than half a point of room per bubble R is
//   raised (and the shared greatestRow is raised to 9 when it is below 10).
// Game thread only.
class ITestResPositioner : public IPositioner {
public:
    // Reads the view's visible area now (tests make one per screen size).
    ITestResPositioner() = default;

    double GetBallWidth(eng::Node* cannonBase) const override;
    // Visible width x 15 / 320.
    float GetComicsSkipFontSize() const override;
    // Visible width x 23 / 320.
    float GetMenuButtonFontSize() const override;
};
