#pragma once

#include "board/RandomLevelInitializer.h"

struct level_class;

// The builder of a level decoded from a level-set file: the header gives the numbers (a moves
// level; goal kind 4 for header kind 1, else 1; moves, percentages, star scores x 10, preset
// cannon colours, colours, royal race) and every cell word becomes records of the random builder,
// cell i at row i / 11 and column i % 11. Keeps no reference to the record.
class BinaryLevelInitializer : public RandomLevelInitializer {
public:
    explicit BinaryLevelInitializer(const level_class& level);
};
