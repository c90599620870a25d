#pragma once

#include "engine/scene/Node.h"

namespace eng {
class SpriteBatchNode;
}

namespace puzzle {

class Ball;

// The node that holds bubble sprites, in one sprite batch of the bubble atlas (a child of this
// node, sized for a board of the selected level).
//
// Autoreleased; owned by the scene graph. Bubbles are borrowed. Game thread.
class RezedosNode : public eng::Node {
public:
    static RezedosNode* create();

    // Adds the bubble's main sprite to the batch (to this node when the atlas could not be read).
    void addRezedo(Ball* ball);
    // Takes the bubble's main sprite out again, with clean-up.
    void removeRezedo(Ball* ball);
    eng::SpriteBatchNode* GetBatch() const { return batch_; }

protected:
    RezedosNode() = default;
    bool init() override;

private:
    eng::SpriteBatchNode* batch_ = nullptr;  // a child
};

}  // namespace puzzle
