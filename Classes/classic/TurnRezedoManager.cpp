/*
 * Puts turn countdowns on balls and ends them when they run out. addTurnRezedo builds the nodes,
 * attaches them to the ball as followers and files them under the ball's id; nextTurn walks that
 * map, and BallRemoved takes an entry out early. The id is the link between a countdown and its
 * ball, so no ball pointer is kept from one turn to the next.
 */
#include "classic/TurnRezedoManager.h"

#include <string>
#include <vector>

#include "board/TrackableSprite.h"
#include "classic/Ball.h"
#include "classic/BoardProtocol.h"
#include "classic/SharedFiles.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrameCache.h"

namespace classic {
namespace {

eng::Label* digits(const char* image, int turns) {
    eng::Label* label = eng::Label::createWithCharMap(image, 70, 111, '0');
    label->setString(std::to_string(turns));
    return label;
}

}  // namespace

TurnRezedoManager::TurnRezedoManager(eng::Node* parent, BoardProtocol* board)
    : parent_(parent), board_(board) {}

void TurnRezedoManager::addTurnRezedo(Ball* ball, int turns) {
    // The label layer alone marks the setup as done. If the batch could not be created it is not
    // tried again, and overlays go into the label layer instead.
    if (!labelLayer_) {
        labelLayer_ = eng::Node::create();
        parent_->addChild(labelLayer_);
        overlayBatch_ = eng::SpriteBatchNode::create(SharedFiles::getInstance()->GetSnowRezedosImage(), 29);
        if (overlayBatch_)
            parent_->addChild(overlayBatch_);
    }
    eng::Label* outer = digits("level_font_0.png", turns);
    eng::Label* inner = digits("level_font_3.png", turns);
    eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("snow_overlay.png");
    if (!frame)
        ENG_LOGW("classic", "frame \"snow_overlay.png\" is not cached; the countdown overlay is empty");
    eng::Sprite* overlay = frame ? eng::Sprite::createWithSpriteFrame(frame) : eng::Sprite::create();
    const eng::Rect ballBox = ball->GetSprite()->getBoundingBox();
    // Fits the overlay to the ball's width: a ball 60 wide and an overlay 120 wide give a scale of
    // 0.5. The check avoids dividing by zero when the overlay is an empty sprite.
    if (overlay->getBoundingBox().size.width > 0.f)
        overlay->setScale(ballBox.size.width / overlay->getBoundingBox().size.width);
    overlay->setPosition(ball->GetSprite()->getPosition());

    outer->setTag(ball->GetUID());
    outer->addChild(inner);
    // The inner label is a child of the outer one, so scaling the outer sizes both. A ball 80 high
    // with digits 100 high gives 0.8 / 1.6 = 0.5, which leaves the digits at 1/1.6 of the ball's
    // height.
    if (inner->getBoundingBox().size.height > 0.f)
        outer->setScale(ballBox.size.height / inner->getBoundingBox().size.height / 1.6f);
    outer->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    outer->setPosition(ball->GetSprite()->getPosition());
    inner->setColor(Ball::GetColor(ball));
    labelLayer_->addChild(outer);
    (overlayBatch_ ? static_cast<eng::Node*>(overlayBatch_) : labelLayer_)->addChild(overlay);
    board_->addFollower(ball, outer, true, false);
    board_->addFollower(ball, overlay, true, false);

    // Indexing creates the entry or reuses the one already filed under this id, so a ball has at
    // most one countdown.
    STurnRezedoData& entry = countdowns_[ball->GetUID()];
    entry.outer.reset(outer);
    entry.inner.reset(inner);
    entry.overlay.reset(overlay);
    entry.turns = turns;
}

void TurnRezedoManager::BallRemoved(Ball* ball) {
    if (ball)
        countdowns_.erase(ball->GetUID());
}

void TurnRezedoManager::nextTurn(Ball* /*ball*/) {
    // Finished ids are gathered first because erasing an entry inside the loop would invalidate
    // the iterator it stands on.
    std::vector<int> finished;
    for (auto& [id, entry] : countdowns_) {
        --entry.turns;
        if (entry.outer && entry.inner) {
            entry.outer->setString(std::to_string(entry.turns));
            entry.inner->setString(std::to_string(entry.turns));
        }
        // A countdown at 2 shows 1 and stays; one at 1 reaches 0 and ends in this same call.
        if (entry.turns >= 1)
            continue;
        if (Ball* ball = board_->getBallFromUID(id)) {
            ball->setNone();
            ball->SetColor(CLASSIC_DEAD);
            ball->updateSprite();
        }
        if (entry.outer) {
            // The label shrinks for 0.2 seconds and then leaves its parent, so it outlives the map
            // entry erased below.
            entry.outer->runAction(
                eng::Sequence::create({eng::ScaleTo::create(0.2f, 0.f), eng::RemoveSelf::create()}));
            board_->stopFollower(id, entry.outer.get());
        }
        finished.push_back(id);
    }
    for (int id : finished) countdowns_.erase(id);
}

}  // namespace classic
