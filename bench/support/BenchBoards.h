#pragma once

#include <vector>

#include <string>

namespace bench {

// Boards of text for TestLevelScene::BuildBoard, 11 bubbles a row, seeded so every run plays the
// same boards.

// A full board of `rows` rows drawing from colours 1..`colours`.
std::vector<std::string> randomBoard(int rows, int colours, unsigned seed);

// The big-pop board: 13 full rows. Rows 2 and 3 are all colour 1 (the band), every other bubble
// draws from colours 2..`colours`, so a colour-1 shot into the band pops the band alone and
// everything below it (rows 4-12, 99 bubbles) drops. With `spine` >= 0 column `spine` of rows 4-12
// is colour 1 too, so a shot from below reaches the band through it. `popped` leaves the band and
// the spine empty: the board as the drop sees it after the pop.
std::vector<std::string> bandBoard(int colours, unsigned seed, int spine = -1, bool popped = false);

}  // namespace bench
