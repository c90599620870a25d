#pragma once

#include <map>

#include "engine/base/Ref.h"

namespace eng {
class Label;
class Node;
}  // namespace eng

namespace puzzle {

class Ball;
class BoardProtocol;

// The counter labels of countdown bubbles: each one a "%d" label in the bubble font inside its own
// node named "turnContainer", a child of the manager's node placed on the bubble.
//
// Owned by the level scene, which creates it with the board; `node` and `board` are borrowed.
// Game thread only.
class TurnRezedoManager {
public:
    TurnRezedoManager(eng::Node* node, BoardProtocol* board);
    ~TurnRezedoManager();

    // Creates the bubble's label (replacing one it had) showing `count`.
    void addTurnRezedo(Ball* ball, int count);
    // The bubble's label; with `create` a missing one is made showing the bubble's counter.
    eng::Label* getCounterFontLabel(Ball* ball, bool create);
    // A new turn: a bubble inside the visible board area counts down by one (updateFontCount).
    void nextTurn(Ball* ball);
    // The counter changed: the label shows `count`. Below 1 the bubble turns into a diamond (its
    // states cleared, colour 9, no secondary colour, redrawn), its label goes and the stone sound
    // plays; otherwise the countdown sound plays.
    void updateFontCount(Ball* ball, int count);
    // Only takes the bubble's label away (the bubble is released or drops): the bubble and the
    // sounds are left alone.
    void RemoveCounterLabel(const Ball* ball);

private:
    eng::Node* node_;
    BoardProtocol* board_;
    std::map<int, eng::RefPtr<eng::Node>> containers_;  // uid -> "turnContainer"
};

}  // namespace puzzle
