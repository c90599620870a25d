#pragma once

#include <map>

#include "engine/base/Ref.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

namespace eng {
class SpriteBatchNode;
}  // namespace eng

namespace classic {

class Ball;
class BoardProtocol;

// Countdown bubbles of the classic board: each carries a number of turns, drawn as a two-layer
// digit label ("level_font_0.png" outside, "level_font_3.png" inside, 70 x 111 cells from '0')
// over the ball with a "snow_overlay.png" overlay, both followers of the ball's id. Every turn
// counts each down; at 0 the ball becomes a dead grey ball (colour 8). The label layer and the
// overlay batch are made on the first countdown and added to the parent.
//
// Owned by the board's screen; the parent and the board are borrowed. The labels and overlays are
// retained while listed, so a countdown whose ball left the board while it was still listed is
// counted down on a live node. Game thread only.
class TurnRezedoManager {
public:
    struct STurnRezedoData {
        eng::RefPtr<eng::Label> outer;
        eng::RefPtr<eng::Label> inner;  // a child of the outer one
        eng::RefPtr<eng::Sprite> overlay;
        int turns = 0;
    };

    TurnRezedoManager(eng::Node* parent, BoardProtocol* board);

    // A countdown of `turns` on the ball, replacing one it had (the old labels stay on screen).
    void addTurnRezedo(Ball* ball, int turns);
    // The ball left the board: its countdown is dropped (labels and overlay stay where they are).
    void BallRemoved(Ball* ball);
    // Counts every countdown down, in increasing id order; finished ones turn their ball (when it
    // still exists) dead, shrink their label away and are dropped. The argument is not used.
    void nextTurn(Ball* ball = nullptr);

    const std::map<int, STurnRezedoData>& GetCountdowns() const { return countdowns_; }

private:
    eng::Node* labelLayer_ = nullptr;  // a child of the parent
    eng::Node* parent_;
    eng::SpriteBatchNode* overlayBatch_ = nullptr;  // a child of the parent
    BoardProtocol* board_;
    std::map<int, STurnRezedoData> countdowns_;
};

}  // namespace classic
