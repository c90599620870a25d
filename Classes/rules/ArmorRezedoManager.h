#pragma once

#include <map>

#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace puzzle {

class Ball;
class BoardProtocol;

// The armour of armoured bubbles: the level by bubble uid, and two overlays on each armoured
// bubble, "shield.png" shown at level 2 and "shield_broke.png" at level 1, each 1.005 times the
// bubble's width. The overlays are children of the bubble's sprite, so they follow it.
//
// Owned by the level scene, which creates it with the board; `node` and `board` are not used (the
// overlays live on the bubbles).
// Game thread only.
class ArmorRezedoManager {
public:
    ArmorRezedoManager(eng::Node* node, BoardProtocol* board);
    ~ArmorRezedoManager();

    // Records `level` for the bubble and shows its overlay; a level below 1 records nothing.
    void addArmorRezedo(Ball* ball, int level);
    // The bubble's armour, 0 when it has none (or for null).
    int GetArmor(const Ball* ball) const;
    // Whether any bubble has armour.
    bool HasAnyArmor() const { return !armours_.empty(); }
    // Armour := max(level, 0): level 1 shows the broken shield; at 0 the overlays and the record go.
    void ReduceArmorTo(Ball* ball, int level);

private:
    struct Armour {
        int level = 0;
        eng::RefPtr<eng::Sprite> shield;
        eng::RefPtr<eng::Sprite> broken;
    };
    static void show(const Armour& armour);
    static void remove(Armour& armour);

    std::map<int, Armour> armours_;  // uid -> armour
};

}  // namespace puzzle
