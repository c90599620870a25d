/*
 * Packs a level cell into a 32-bit word and unpacks it by shifting and masking. Both directions
 * must use the same bit positions and widths, or written cells read back wrongly.
 */
#include "board/LevelCell.h"

namespace {

int field(uint32_t word, int first, int width) {
    // For the word 0x149, bits 0-4 give 9, bits 5-7 give 2 and bit 8 gives 1: type 9, second
    // colour 2, slime on.
    return static_cast<int>((word >> first) & ((1u << width) - 1));
}

uint32_t put(int value, int first, int width) {
    // The mask keeps an oversized value out of the neighbouring fields: a countdown of 17 is
    // stored as 1.
    return (static_cast<uint32_t>(value) & ((1u << width) - 1)) << first;
}

}  // namespace

LevelCell LevelCell::fromWord(uint32_t word) {
    LevelCell cell;
    cell.type = field(word, 0, 5);
    const int second = field(word, 5, 3);
    cell.secondColor = second == cell.type ? 0 : second;
    cell.slime = field(word, 8, 1) != 0;
    cell.shield = field(word, 9, 2);
    cell.water = field(word, 11, 1) != 0;
    cell.fire = field(word, 12, 1) != 0;
    cell.winged = field(word, 13, 1) != 0;
    cell.ice = field(word, 14, 2);
    cell.countdown = field(word, 16, 4);
    cell.snow = field(word, 20, 1) != 0;
    cell.turret = field(word, 21, 4);
    const int stone = field(word, 25, 2);
    cell.binaryStone = stone >= 2 ? 2 : stone;
    return cell;
}

uint32_t LevelCell::toWord() const {
    return put(type, 0, 5) | put(secondColor, 5, 3) | put(slime, 8, 1) | put(shield, 9, 2) |
           put(water, 11, 1) | put(fire, 12, 1) | put(winged, 13, 1) | put(ice, 14, 2) |
           put(countdown, 16, 4) | put(snow, 20, 1) | put(turret, 21, 4) | put(binaryStone, 25, 2);
}
