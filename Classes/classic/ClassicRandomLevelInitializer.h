#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "classic/ClassicLevelInitializer.h"

// A classic level generated at random: base colours from a colour list over the first init rows,
// then fixed cells, two-coloured balls, avatars, ice, shields, water seeds, slime, snow and
// countdowns; fixed cells come back with new rows; easing thins the level for a player who keeps
// losing. All random numbers come from rand() (pick one of n: rand() % n). Cells are given column
// first to the editing operations and kept as (row, column). Game thread only.
class ClassicRandomLevelInitializer : public ClassicLevelInitializer {
public:
    // (value, row, column).
    struct ValueCell {
        int value = 0;
        float row = 0.f;
        float column = 0.f;
    };
    struct AvatarCell {
        std::string frame;
        float row = 0.f;
        float column = 0.f;
    };
    using Cell = std::pair<float, float>;  // (row, column)

    ~ClassicRandomLevelInitializer() override = default;
    void SetLevel(classic::BoardProtocol* board) override;
    // Fixed colours (other than 10) come back into the n rows that came in, the pattern repeating
    // every init rows rows (a level with fixed colours and no init rows re-applies nothing, logged).
    void SetNewRows(int rows, classic::BoardProtocol* board) override;
    void SetEditForEase(int percent) override;

    // Stores colour - 1.
    void addColor(int colour) { colors.push_back(colour - 1); }
    void addBoost(Name boost) { boosts.push_back(boost); }
    void setColorAt(int colour, int column, int row) { fixedColors[colour].emplace_back(row, column); }
    void setIceLevelAt(int level, int column, int row) { ice.push_back({level, float(row), float(column)}); }
    void setShielLevelAt(int level, int column, int row) {
        shields.push_back({level, float(row), float(column)});
    }
    void setTurnBaseAt(int turns, int column, int row) {
        turnCells.push_back({turns, float(row), float(column)});
    }
    void setSpreadingSeed(int type, int column, int row) {
        seeds.push_back({type, float(row), float(column)});
    }
    void setAvatarAt(std::string frame, int column, int row) {
        avatars.push_back({std::move(frame), float(row), float(column)});
    }
    void setHintAt(int first, int second) { hints.emplace_back(second, first); }
    void setColorChangeableAt(int first, int second) { colorChangeable.emplace_back(second, first); }
    void addRope(int a, int b, int c, int d) { ropes.push_back({a, c, b, d}); }

    // Removes ⌊size x fraction⌋ random cells of colour K's list; a colour without a list is left.
    void RemoveFromDictionary(int colour, float fraction);
    // Remove `count` random entries (fewer when the list runs out); the shortened list.
    static std::vector<ValueCell> RemoveFromVector(std::vector<ValueCell> list, int count);
    static std::vector<Cell> RemoveFromVector(std::vector<Cell> list, int count);

    std::vector<int> colors;
    std::map<int, std::vector<Cell>> fixedColors;
    std::vector<ValueCell> ice;
    std::vector<ValueCell> shields;
    std::vector<ValueCell> turnCells;
    std::vector<ValueCell> seeds;
    std::vector<Cell> hints;
    std::vector<Cell> colorChangeable;
    std::vector<AvatarCell> avatars;
    std::vector<std::array<int, 4>> ropes;
};
