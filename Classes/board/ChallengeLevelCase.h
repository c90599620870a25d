#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "board/level_class.h"

// The levels of the two weekly events: 15 event level sets ("bubbles_challenge_levels_set_%d.bin",
// %d 1..10) drawn from the Revovo Razuv series number with RandomMechanism, appended in drawing
// order and read once per run. A series always gives the same levels.
//
// Ownership: a process-wide singleton made on first use; the levels it hands out stay owned by it.
// Threading: game thread only.
class ChallengeLevelCase {
public:
    static constexpr int kDrawnSets = 15;

    static ChallengeLevelCase* getInstance();
    // Forgets the singleton and its levels (tests); the game never calls it.
    static void destroyInstance();

    // Only while no level is held: draws the series number (rand() % 100 + 1, stored) when it is
    // still 0, seeds RandomMechanism with it, then reads the 15 drawn sets and records their letters
    // ("C,A," for sets 3 then 1) in the shared members.
    void initLevels();
    // The last level of the open event: 10 in Zavavi Rira (game mode 3), else 5.
    int GetGreatestLevel() const;
    // Level `level` of stage `group` (-1 is the first stage): index level + (group + 1) x perStage
    // - 1, perStage 10 in Zavavi Rira, else 5; an index outside the held levels is index 1. Reads
    // the sets first when none is held. Null with fewer than two levels.
    const level_class* GetLevelByIndex(int level, int group);

    const std::vector<level_class>& getLevels() const { return levels_; }
    // The first 8 bytes of the set file read last, zero before any.
    const std::array<uint8_t, 8>& getFileHead() const { return fileHead_; }

private:
    ChallengeLevelCase() = default;

    std::vector<level_class> levels_;
    std::array<uint8_t, 8> fileHead_{};
};
