/*
 * Holds the bubble sprites under one batch node sized for the selected level, or directly under
 * itself when no batch could be created. The choice is made once in init, and adding and removing
 * repeat the same test on it, so a sprite is removed from the parent that received it.
 */
#include "board/RezedosNode.h"

#include <memory>

#include "board/Ball.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/base/Log.h"
#include "engine/sprites/SpriteBatchNode.h"

namespace puzzle {

RezedosNode* RezedosNode::create() {
    return createWith(new RezedosNode());
}

bool RezedosNode::init() {
    // Room for a board of the selected level, each bubble with as many sprites as an empty one has.
    int spritesPerBubble = 1;
    // A throwaway bubble is built only to count its child sprites, then released.
    Ball* probe = new Ball(nullptr, 0.f, 0.f, 0.f, 0.f, COLOR_NONE);
    spritesPerBubble += static_cast<int>(probe->GetSprite()->getChildrenCount());
    probe->release();
    const std::unique_ptr<LevelInitializer> level = LevelsFactory::getInstance()->GetSelectedLevel();
    const int rows = level ? level->rowCount : 0;
    // With 11 columns, 10 rows and 3 sprites per bubble this is (110 + 3) x 3 = 339; without a
    // level only the 3 spare bubbles count.
    const int capacity = (SharedMembers::getInstance()->columnsCount * rows + 3) * spritesPerBubble;
    batch_ = eng::SpriteBatchNode::create(SharedFiles::getInstance()->GetRezedosImage(), capacity);
    if (batch_)
        addChild(batch_);
    else
        ENG_LOGW("board", "the bubble atlas cannot be read; bubbles are held by the node itself");
    return true;
}

void RezedosNode::addRezedo(Ball* ball) {
    if (!ball)
        return;
    eng::Node* holder = batch_ ? static_cast<eng::Node*>(batch_) : this;
    holder->addChild(ball->GetSprite());
}

void RezedosNode::removeRezedo(Ball* ball) {
    if (!ball)
        return;
    eng::Node* holder = batch_ ? static_cast<eng::Node*>(batch_) : this;
    holder->removeChild(ball->GetSprite(), true);
}

}  // namespace puzzle
