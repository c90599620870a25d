#pragma once

#include <cstdint>

// One cell word of a level, decoded by the meaning of its bits (bit 0 = least significant):
//   0-4 type, 5-7 second colour, 8 slime, 9-10 shield, 11 water, 12 fire, 13 winged, 14-15 ice,
//   16-19 countdown, 20 snow (spreading ice), 21-24 turret radius, 25-26 binary stone,
//   27-31 reserved (kept in the word, not applied).
// A plain value; any thread.
struct LevelCell {
    // 0 empty; 1-12 a colour code (7 stone, 8 multicolour, 9 diamond, 10 and 11 transparent,
    // 12 black hole); 13 cloud; 14 bomb; 15 colouring bomb; 16 colour randomiser; 17-25 random-colour
    // group 1-9; 26-30 slime bomb of radius 1-5; 31 a plain bubble of a random level colour.
    int type = 0;
    int secondColor = 0;  // 0 none; a second colour equal to the type also reads as none
    bool slime = false;
    int shield = 0;      // armour level 0-3
    bool water = false;  // spreading seed
    bool fire = false;   // candy
    bool winged = false;
    int ice = 0;          // 0-3
    int countdown = 0;    // turns, 0-15
    bool snow = false;    // spreading ice
    int turret = 0;       // radius 0-15
    int binaryStone = 0;  // 0 none, 1 on, 2 off (the stored values 2 and 3 both mean off)

    static LevelCell fromWord(uint32_t word);
    // The word for these fields, reserved bits zero; each field is cut to its width.
    uint32_t toWord() const;

    bool operator==(const LevelCell&) const = default;
};
