#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng

namespace puzzle {

class Ball;
class BoardProtocol;

// The dolls to rescue: which bubbles carry one (a "key.png" sprite in the dolls node, on the
// bubble, 0.8 of its width) and how many are still on the board.
//
// Owned by the level scene, which creates it with the board; the nodes and the board are
// borrowed. Game thread only.
class DollsRezedoManager {
public:
    // The doll's frame.
    static constexpr const char* ANY_RESCUE_KEY = "key.png";

    struct SBallToFont {
        eng::RefPtr<eng::Sprite> sprite;
        std::string frameName;
    };

    DollsRezedoManager(eng::Node* dollsNode, BoardProtocol* board, eng::Node* node);
    ~DollsRezedoManager();

    // The bubble carries doll number `index` (1, 2, ... in the level's order).
    void addDollbuble(Ball* ball, int index);
    // A bubble that carried a doll popped or fell: the doll is counted off (logged) and the rescue
    // sound plays; its sprite stays for the fall animation of the rules. Others: nothing.
    void BallRemoved(const Ball* ball);
    // The doll sprite the bubble carries, or null; its frame name, or "" (also for null).
    eng::Sprite* GetBaby(const Ball* ball) const;
    std::string getTeddyFrameName(const Ball* ball) const;
    // Removes every doll sprite and forgets every doll.
    void clear();
    // The dolls' idle blink on `sprite` ("baby2.png" shown briefly over "baby1.png"): a first wait
    // of 7 to 9 whole seconds, then 1.8 to 3.8 s between blinks, for as long as the sprite runs
    // (rand() draws the waits). `armature`, when given, is the node that blinks instead.
    static void runRandomBlink(eng::Sprite* sprite, eng::Node* armature);
    // Starts the idle blink on every doll on the board (the level scene, once the board is built).
    void startBlinking();
    int getAllDolls() const { return dollsLeft_; }

private:
    eng::Node* dollsNode_;
    BoardProtocol* board_;
    eng::Node* node_;
    std::map<int, SBallToFont> dolls_;  // uid -> doll
    int dollsLeft_ = 0;
};

}  // namespace puzzle
