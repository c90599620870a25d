#pragma once

#include "engine/base/Geometry.h"

namespace classic {

// The classic mode's shared state: the board geometry that the hosting screen fills in, the flight
// state of the bubble being shot (the path algorithm keeps all of its working values here), the
// last touch, a few counters, and two persisted values (the game type and the highest game type
// opened), which live only in the key-value store and are read on every call.
//
// Units: points in the bubbles node's space, y growing upwards. Ownership: a process-wide
// singleton created on first use and never destroyed. Threading: game thread only.
class SharedMembers {
public:
    static SharedMembers* getInstance();

    // Rows in play: with the puzzle game-mode field 1 the row count; with any other value but 0
    // none; with 0 row count + extra rows - subtracted rows.
    int GetRows() const;

    // "currGameType" (default 1): 1 easy, 2 hard, 3 extreme (the stones game). Each set flushes.
    int GetCurrGameType() const;
    void SetCurrGameType(const int& type);
    // "currentOpenLevel" (default 1): the highest game type the player may choose. Each set
    // flushes.
    int GetCurrentOpenLevel() const;
    void SetCurrentOpenLevel(const int& level);

    float ballSize = 0.f;  // cell size D: ball diameter and column pitch
    int lastFreeColumn = 0;
    int lastFreeRow = 0;
    float flightX = 0.f;
    float flightY = 0.f;
    float rightBound = 0.f;  // x of the right-most ball centre
    float leftBound = 0.f;   // x of column 0
    double flightDx = 0.0;   // one step moves the bubble by (dx, -dy)
    double flightDy = 0.0;
    bool wallHit = false;
    double top = 0.0;  // y of row 0
    int columnsCount = 0;
    int rowsCount = 0;
    int extraRows = 0;
    eng::Vec2 landingPosition;
    float landingRow = 0.f;
    float landingColumn = 0.f;
    int bannerFlag = 0;
    float touchX = 0.f;
    float touchY = 0.f;
    int stoneCount = 0;
    int subtractedRows = 0;
    bool shotScoring = true;

private:
    SharedMembers() = default;
};

}  // namespace classic
