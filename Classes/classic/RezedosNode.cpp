/*
 * Groups the board's ball sprites under a few batch nodes. init must run before addRezedo, since
 * it creates the batches from the board size and the puzzle game mode; addRezedo then hands each
 * sprite of a ball to its batch and skips what is absent.
 */
#include "classic/RezedosNode.h"

#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "classic/Ball.h"
#include "classic/SharedFiles.h"
#include "classic/SharedMembers.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"

namespace classic {

bool RezedosNode::init() {
    if (!eng::Node::init())
        return false;
    const SharedMembers* shared = SharedMembers::getInstance();
    const int cells = shared->columnsCount * shared->rowsCount;
    // A board of 10 columns and 12 rows has 120 cells, which gives 120 * 7 + 21 = 861 places here
    // and 120 in each snow batch.
    bubbles_ = eng::SpriteBatchNode::create(SharedFiles::getInstance()->GetRezedosImage(), cells * 7 + 21);
    if (bubbles_)
        addChild(bubbles_);
    if (puzzle::SharedMembers::getInstance()->gameMode == 0) {
        const char* snow = SharedFiles::getInstance()->GetSnowRezedosImage();
        snowLayer_ = eng::SpriteBatchNode::create(snow, cells);
        snowOverlays_ = eng::SpriteBatchNode::create(snow, cells);
        for (eng::SpriteBatchNode* batch : {snowLayer_, snowOverlays_}) {
            if (batch)
                addChild(batch);
        }
    }
    return true;
}

void RezedosNode::addRezedo(Ball* ball) {
    if (bubbles_)
        bubbles_->addChild(ball->GetSprite());
    // The mode is read again on each call, and the null checks cover a batch that init did not
    // create. If either snow batch is missing, neither snow sprite is added.
    if (puzzle::SharedMembers::getInstance()->gameMode != 0 || !snowLayer_ || !snowOverlays_)
        return;
    if (eng::Sprite* snow = ball->GetSnowLayerSprite())
        snowLayer_->addChild(snow);
    if (eng::Sprite* overlay = ball->GetShieldSnowOverlay())
        snowOverlays_->addChild(overlay);
}

}  // namespace classic
