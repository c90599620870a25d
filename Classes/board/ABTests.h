#pragma once

namespace puzzle {

// The level-set group used on the puzzle map.
inline constexpr int LEVEL_SELECTION_MODIFIER = -1;

// The puzzle mode's experiment switches, read from the settings store on each call.
//
// Ownership: a process-wide singleton created on first use and never destroyed. Game thread only.
class ABTests {
public:
    static ABTests* getInstance();

    // "aimType" (int, default 0): above 66 gives 3, above 32 gives 2, else 0.
    int AimingMethod() const;
    // "showComicsAB" (bool, default false): false gives 2, true gives 0.
    int ComicsMethod() const;
    // The level group of the event level sets: in an event mode the Revovo Razuv medal minus one,
    // at most 1 (medal 0 gives -1); elsewhere LEVEL_SELECTION_MODIFIER.
    int GetLevelsTestGroup() const;

private:
    ABTests() = default;
};

}  // namespace puzzle
