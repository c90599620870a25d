#pragma once

// The element kinds of a level: each has a has-element flag in the level builder and a tutorial
// popup ("tutorial_<name>.json"). 19 and 20 repeat the names of 16 and 0.
enum EElementType {
    ELEMENT_STONE = 0,
    ELEMENT_CHAINS = 1,
    ELEMENT_SLIME = 2,
    ELEMENT_DIAMOND = 3,
    ELEMENT_WATER = 4,
    ELEMENT_ICE = 5,
    ELEMENT_SNOW = 6,
    ELEMENT_BLACK_HOLE = 7,
    ELEMENT_CLOUD = 8,
    ELEMENT_PAINT_REZEDO = 9,
    ELEMENT_RANDOM_MINE = 10,
    ELEMENT_BOMB_REZEDO = 11,
    ELEMENT_SHIELD = 12,
    ELEMENT_WING = 13,
    ELEMENT_FIRE_REZEDO = 14,
    ELEMENT_LASER = 15,
    ELEMENT_SLIME_BOMB = 16,
    ELEMENT_BINARY_STONE = 17,
    ELEMENT_DISCO_REZEDO = 18,
    ELEMENT_SLIME_BOMB_2 = 19,
    ELEMENT_STONE_2 = 20,
};

inline constexpr int ELEMENT_TYPES_COUNT = 21;
