#pragma once

#include <map>

namespace eng {
class Node;
}

namespace puzzle {

class Ball;
class BoardProtocol;

// The armour of armoured bubbles: the level by bubble uid. Today it keeps the levels only; the
// shield overlays that show them belong to the special-bubble rules, which will draw them on the
// armour node the level scene passes here.
//
// Owned by the level scene, which creates it with the board. Game thread only.
class ArmorRezedoManager {
public:
    ArmorRezedoManager(eng::Node* node, BoardProtocol* board);

    // Records `level` for the bubble; a level below 1 records nothing.
    void addArmorRezedo(Ball* ball, int level);
    // The bubble's armour, 0 when it has none (or for null).
    int GetArmor(const Ball* ball) const;
    // Whether any bubble has armour.
    bool HasAnyArmor() const { return !levels_.empty(); }
    // Armour := max(level, 0); at 0 the record goes.
    void ReduceArmorTo(Ball* ball, int level);

private:
    std::map<int, int> levels_;  // uid -> armour level
};

}  // namespace puzzle
