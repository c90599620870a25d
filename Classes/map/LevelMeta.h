#pragma once

#include <string>

#include "engine/base/Geometry.h"

namespace puzzle {

// One level's button on the map, built for every level at once; the button itself is built only
// when its band first comes near the screen. Level index = number - 1. Plain value.
struct LevelMeta {
    eng::Rect rect;  // the template button's box, its origin at (posX, posY)
    float scaleX = 1.f;
    float scaleY = 1.f;
    int posX = 0;  // place in the map's container, whole units
    int posY = 0;
    bool locked = true;  // beyond the greatest unlocked level when built
    int index = 0;
    bool unlocked = false;  // set by LevelsMapLayer::setButtonDataActive
    int number = 1;
    std::string frame;  // the coloured button frame for this level
};

}  // namespace puzzle
