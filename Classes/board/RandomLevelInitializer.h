#pragma once

#include <array>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/LevelInitializer.h"
#include "engine/base/Geometry.h"

// A level builder that keeps its cells as lists, one per kind of cell content, and places them on
// a board in a fixed order (SetLevel). A cell is an eng::Vec2 whose x is the row and whose y is
// the column; the recording operations take the column before the row. Colours are kept as
// entries (colour - 1) in the colour list.
//
// Random draws use rand() in a fixed order (see SetLevel), so a seeded rand() gives the same board
// every time; colour draws go through puzzle::ColorPool, which draws from colours 1-6 when the
// level lists no colour.
class RandomLevelInitializer : public LevelInitializer {
public:
    using Cell = eng::Vec2;  // x row, y column
    struct ValuedCell {
        int value = 0;
        Cell cell;
    };
    struct Rope {
        int rowA = 0, colA = 0, rowB = 0, colB = 0;
    };

    RandomLevelInitializer();

    // Builds the level on `board`, in this order (a step for a cell without a bubble does nothing;
    // cells are fetched without creating unless said otherwise):
    //  1. SetArrayToZeros. 2. An undo held by the undo manager rebuilds the board instead, and
    //  nothing more happens. 3. The undo manager learns the move count; the element flags clear.
    //  4. Fill: every cell of rows 0 .. rowCount - 1 not listed as empty gets a bubble (created)
    //     with a drawn colour (rand() % colour count per cell; one draw per random-colour group, on
    //     its first cell, kept for the builder's lifetime) and no secondary colour; N = their count.
    //  5. Half colours (two colours or more): ceil(N x half % / 100) attempts at a random cell
    //     (rand() % rowCount, then rand() % columns); a coloured bubble without a secondary colour
    //     draws colours until one differs from its own.
    //  6-28. Explicit colours, secondary colours, clouds (created when missing), avatars, ice,
    //     spreading seeds, armour, random then listed slime, random then listed spreading
    //     ice, randomisers, bombs and colouring bombs, candy, ropes, dolls (cleared), turrets,
    //     winged, countdowns, slime bombs, binary stones, discos, hints.
    //  29. Every bubble of the grid refreshes its sprite.
    void SetLevel(puzzle::BoardProtocol* board) override;
    // Eases the level by `ease` percent before it is built: more half colours and fewer listed
    // colours (when the level allows), less slime and spreading ice, fewer stones, diamonds and
    // black holes, and at 100 % and above one countdown, ice and seed entry fewer per 100 %.
    void SetEditForEase(int ease) override;

    // When the colour map lists `colour`: (its cell count x fraction) truncated random entries
    // (rand() % remaining count each) leave it.
    void RemoveFromDictionary(int colour, float fraction);

    // --- Recording the level --------------------------------------------------------------------
    void addColor(int colour);  // appends colour - 1
    void setIsRoyalRaceActive(bool active) { royalRace_ = active; }
    void setColorAt(int colour, int col, int row);  // colour 0 lists an empty cell
    void setSecondaryColorAt(int colour, int col, int row);
    void setIceLevelAt(int level, int col, int row);
    void setTurnBaseAt(int count, int col, int row);
    void setSpreadingSeed(int type, int col, int row);
    void setShieldAt(int level, int col, int row);  // armour
    void setShieldAt(int col, int row);             // armour level 2
    void setTurretAt(int radius, int col, int row);
    void setSlimeBombAt(int radius, int col, int row);
    void setBinaryStoneAt(int state, int col, int row);
    void setRandomColorGroupAt(int group, int col, int row);  // groups 1-9
    void setAvatarAt(const std::string& frameName, int col, int row);
    void setSlimeAt(int col, int row);
    void setWingedAt(int col, int row);
    void setSpreadingIceAt(int col, int row);
    void setCandyAt(int col, int row);
    void setRandomizerAt(int col, int row);
    void setBombAt(int col, int row);
    void setColoringBombAt(int col, int row);
    void setTransparentAt(int col, int row);  // becomes a cloud
    void setHintAt(int col, int row);
    void setDiscoAt(int col, int row);
    // Ties the bubble at (rowA, colA) to the one at (rowB, colB).
    void addRope(int rowA, int colA, int rowB, int colB);

    // --- Reading it -----------------------------------------------------------------------------
    bool getIsRoyalRaceActive() const { return royalRace_; }
    // The level's colours as entries (colour - 1), in the order added; the easing may cut it.
    const std::vector<int>& GetColorList() const { return colorList_; }
    std::vector<int>& GetColorList() { return colorList_; }
    // Colour code -> listed cells; colour 0 lists the empty cells.
    const std::map<int, std::vector<Cell>>& GetColorMap() const { return colorMap_; }
    const std::vector<ValuedCell>& GetTurnBases() const { return turnBases_; }
    const std::vector<ValuedCell>& GetIceLevels() const { return iceLevels_; }
    const std::vector<ValuedCell>& GetSpreadingSeeds() const { return spreadingSeeds_; }

private:
    // The colour entry of a filled cell: its group's (drawn once) or a fresh draw.
    int fillEntry(int row, int col);
    // ceil(count x percent / 100) attempts at a random cell of the level's rows; `apply` is
    // called with each attempt's bubble that exists.
    template <typename Apply>
    void randomAttempts(puzzle::BoardProtocol* board, int count, int percent, Apply apply);
    // The flag of `element` when `list` is not empty, then `apply` for each listed bubble found.
    template <typename List, typename Apply>
    void applyList(puzzle::BoardProtocol* board, const List& list, int element, Apply apply);

    std::map<int, std::vector<Cell>> colorMap_;
    std::map<int, std::map<int, int>> randomGroups_;  // row -> column -> group
    std::map<int, int> groupColors_;                  // group -> colour entry
    std::vector<ValuedCell> iceLevels_;
    std::vector<ValuedCell> turnBases_;
    std::vector<ValuedCell> spreadingSeeds_;
    std::vector<ValuedCell> armorLevels_;
    std::vector<ValuedCell> turretRadii_;
    std::vector<ValuedCell> secondaryColors_;
    std::vector<ValuedCell> slimeBombs_;
    std::vector<Cell> slime_;
    std::vector<Cell> winged_;
    std::vector<Cell> spreadingIce_;
    std::vector<Cell> candy_;
    std::vector<Cell> randomizers_;
    std::vector<Cell> bombs_;
    std::vector<Cell> coloringBombs_;
    std::vector<Cell> transparent_;
    std::vector<Cell> hints_;
    std::vector<std::pair<std::string, Cell>> avatars_;
    std::vector<Rope> ropes_;
    std::vector<ValuedCell> binaryStones_;
    std::vector<Cell> discos_;
    bool royalRace_ = false;
    std::vector<int> colorList_;
};
