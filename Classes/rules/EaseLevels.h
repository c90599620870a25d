#pragma once

#include "rules/EOnGameEndReason.h"

namespace puzzle {

class BoardProtocol;

// The older per-level easing: a level lost more than five times and not played for two hours is
// marked eased, and an eased level's board gets some neighbours of coloured bubbles recoloured to
// their colour right after it is built. Per level n the store keeps "lose_count_lvl_%d",
// "ease_lvl_%d" (1 eased) and "last_played_lvl_%d" (seconds since the epoch).
//
// Stateless process-wide singleton. Game thread only.
class EaseLevels {
public:
    static EaseLevels* getInstance();

    // Refreshes the level's mark, then, for an eased level, recolours neighbours on `board`.
    // Random draws use rand() (tests seed it).
    void MakeEasier(BoardProtocol* board, int level);
    // Marks the level eased when it was last played more than 7199 s ago, is not eased yet and was
    // lost more than 5 times.
    void UpdateEasierLevel(int level);
    // (lose count + 1) mod 2 for an eased level, else 0.
    int GetLevelEaseScale(int level) const;
    // Writes the level's three values and flushes.
    void StoreLevelData(int level, int ease, int loseCount, double time);
    void OnWinLevel(int level);
    void OnLoseLevel(int level, EOnGameEndReason reason);
    int GetLoseCount(int level) const;

private:
    EaseLevels() = default;
};

}  // namespace puzzle
