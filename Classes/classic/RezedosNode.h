#pragma once

#include "engine/scene/Node.h"

namespace eng {
class SpriteBatchNode;
}

namespace classic {

class Ball;

// The node that batches the sprites of every classic board ball: the bubbles batch and, only while
// the puzzle game-mode field is 0, a snow layer and a shield/snow-overlay layer above it. There is
// no factory: the screen constructs it, calls init() and adds it (it is reference counted and then
// owned by the scene graph). Balls are borrowed. Game thread only.
class RezedosNode : public eng::Node {
public:
    RezedosNode() = default;
    // Capacities from classic::SharedMembers (columns x rows x 7 + 21 bubbles, columns x rows snow);
    // false when the node's own set-up fails. A missing image leaves that batch null (logged).
    bool init() override;

    // The ball's main sprite joins the bubbles batch; with the game-mode field 0 also its
    // snow-layer sprite and its shield/snow overlay join the snow batches (when both exist).
    void addRezedo(Ball* ball);

private:
    eng::SpriteBatchNode* bubbles_ = nullptr;  // children
    eng::SpriteBatchNode* snowLayer_ = nullptr;
    eng::SpriteBatchNode* snowOverlays_ = nullptr;
};

}  // namespace classic
