#pragma once

#include <optional>
#include <string>
#include <vector>

#include "board/level_class.h"

namespace levelset {

// A level set as the tool reads and writes it in JSON (the shape is described in docs/ASSETS.md):
//   {"tag": "ABCD", "set_id": "ABCD_1F2E3D", "levels": [{"index": 1, "goal_type": 1,
//    "half_color_percent": 0, "slime_percent": 0, "snow_percent": 0, "royal_race": false,
//    "colors": [1, 3], "star_scores": [500, 1000, 1500], "moves": 25, "cannon_colors": [0, 0],
//    "rows": 2, "cells": [{"row": 0, "col": 0, "word": 1, "type": 1, "second_color": 0, ...}]}]}
// Stateless; any thread.
class LevelSetJson {
public:
    struct Set {
        std::string tag;
        std::vector<level_class> levels;
    };

    // One line: every level with every stored cell, each cell by its word and its decoded fields.
    static std::string dump(const std::string& tag, const std::string& setId,
                            const std::vector<level_class>& levels);

    // The set a JSON text describes; null with `error` naming the faulty entry. "set_id" and each
    // level's "index" are ignored (the order of "levels" is the order of the file). A cell is given
    // by "word" or by its fields (absent ones are 0 or false); given both, they must agree. The cell
    // count is the larger of rows x 11 and the last listed cell's index + 1; unlisted cells are
    // empty.
    static std::optional<Set> parse(const std::string& text, std::string& error);
};

}  // namespace levelset
