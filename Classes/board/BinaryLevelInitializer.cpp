/*
 * Turns a decoded level record into the settings and cell records of the inherited builder, all
 * within the constructor. The header's numbers are copied first, then the cell words are walked in
 * order. A word first picks the kind of bubble by its type, and its remaining fields then add
 * attributes to the same cell, so one word can produce several records.
 */
#include "board/BinaryLevelInitializer.h"

#include "board/LevelCell.h"
#include "board/level_class.h"

BinaryLevelInitializer::BinaryLevelInitializer(const level_class& level) {
    const schema_level& header = level.header;
    limitKind = 0;
    rowCount = level.rows();
    goalKind = header.goalType();
    moveCount = header.moves;
    spreadingIcePercent = header.snowPercent;
    slimePercent = header.slimePercent;
    halfColorPercent = header.halfColorPercent;
    // The header holds star scores in tens: 250 becomes 2500.
    star1Score_ = static_cast<int>(header.star1) * 10;
    star2Score_ = static_cast<int>(header.star2) * 10;
    star3Score_ = static_cast<int>(header.star3) * 10;
    // Zero means that the level presets no colour, and the inherited value stays.
    if (header.firstCannonColor != 0)
        firstCannonColor = header.firstCannonColor;
    if (header.secondCannonColor != 0)
        secondCannonColor = header.secondCannonColor;
    for (int colour : header.colors()) addColor(colour);
    setIsRoyalRaceActive(header.royalRace);

    for (size_t i = 0; i < level.cells.size(); ++i) {
        // Cells are stored row by row: with 11 columns, index 25 is row 2, column 3.
        const int row = static_cast<int>(i) / level_class::kColumns;
        const int col = static_cast<int>(i) % level_class::kColumns;
        const uint32_t word = static_cast<uint32_t>(level.cells[i]);
        const LevelCell cell = LevelCell::fromWord(word);
        const int type = cell.type;
        // The tests run upwards, so each range starts where the last one ended. Types 17 to 25
        // become colour groups 1 to 9, and types 26 to 30 become slime bombs 1 to 5.
        if (type <= 12)
            setColorAt(type, col, row);
        else if (type == 13)
            setTransparentAt(col, row);
        else if (type == 14)
            setBombAt(col, row);
        else if (type == 15)
            setColoringBombAt(col, row);
        else if (type == 16)
            setRandomizerAt(col, row);
        else if (type <= 25)
            setRandomColorGroupAt(type - 16, col, row);
        else if (type <= 30)
            setSlimeBombAt(type - 25, col, row);
        // Type 31 is a plain bubble of a drawn colour: the fill gives it one.

        // A second colour equal to the type is recorded as "no secondary colour", which also
        // clears a half colour drawn for the cell.
        const int second = static_cast<int>((word >> 5) & 0x7);
        // The value comes from bits 5 to 7 of the word, so it runs from 0 to 7. A 3 on a cell of
        // type 3 is passed on as 0, on a cell of type 5 as 3. When it is 0 the setter is not
        // called, and a drawn half colour survives.
        if (second != 0)
            setSecondaryColorAt(second == type ? 0 : second, col, row);
        // These tests are independent of each other and of the type, so a cell can be slime,
        // shielded and iced at once. Numeric fields pass their value on, with 0 meaning absent.
        if (cell.slime)
            setSlimeAt(col, row);
        if (cell.shield != 0)
            setShieldAt(cell.shield, col, row);
        if (cell.water)
            setSpreadingSeed(1, col, row);
        // The fire flag is recorded as candy.
        if (cell.fire)
            setCandyAt(col, row);
        if (cell.winged)
            setWingedAt(col, row);
        if (cell.ice != 0)
            setIceLevelAt(cell.ice, col, row);
        if (cell.countdown != 0)
            setTurnBaseAt(cell.countdown, col, row);
        if (cell.turret != 0)
            setTurretAt(cell.turret, col, row);
        if (cell.snow)
            setSpreadingIceAt(col, row);
        if (cell.binaryStone != 0)
            setBinaryStoneAt(cell.binaryStone, col, row);
    }
}
