/*
 * Puts a countdown number over a bubble and runs the countdown. The count itself lives in the
 * bubble, while the map here holds the number's container node under the bubble's uid. nextTurn
 * lowers the count and hands it to updateFontCount, which rewrites the label or, below 1, takes it
 * away and turns the bubble to stone. The containers hang under the manager's node and not under
 * the sprite, so a label goes only when it is both detached from its parent and erased from the
 * map.
 */
#include "rules/TurnRezedoManager.h"

#include <string>

#include "app/BaseMediaPlayer.h"
#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/TrackableSprite.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/text/Label.h"

namespace puzzle {
namespace {

constexpr int kLabelTag = 1;

}  // namespace

TurnRezedoManager::TurnRezedoManager(eng::Node* node, BoardProtocol* board) : node_(node), board_(board) {}

TurnRezedoManager::~TurnRezedoManager() {
    // Dropping the map's references alone would leave the containers as children of node_, still
    // drawn.
    for (auto& [uid, container] : containers_) container->removeFromParent();
}

void TurnRezedoManager::addTurnRezedo(Ball* ball, int count) {
    if (!ball || !node_)
        return;
    // The old container has to be detached first: the reset at the end replaces only the map
    // entry, and the old number would stay under the new one.
    RemoveCounterLabel(ball);
    TrackableSprite* sprite = ball->GetSprite();
    const float height = sprite->getContentSize().height * sprite->getScaleY();
    eng::Node* container = eng::Node::create();
    container->setName("turnContainer");
    eng::Node* parent = sprite->getParent();
    // The sprite and the container have different parents, so the position goes through world
    // space. It is taken once; the container does not follow a sprite that moves later.
    const eng::Vec2 world =
        parent ? parent->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
    container->setPosition(node_->convertToNodeSpace(world));
    eng::Label* label =
        eng::Label::createWithTTF(std::to_string(count), SharedFiles::getInstance()->GetRezedoScoreFont(),
                                  height > 0.f ? height * 0.5f : 12.f);
    label->setTag(kLabelTag);
    container->addChild(label);
    node_->addChild(container);
    containers_[ball->GetUID()].reset(container);
}

eng::Label* TurnRezedoManager::getCounterFontLabel(Ball* ball, bool create) {
    if (!ball)
        return nullptr;
    auto found = containers_.find(ball->GetUID());
    if (found == containers_.end()) {
        if (!create)
            return nullptr;
        // addTurnRezedo adds nothing when there is no node, hence the second lookup and its check.
        addTurnRezedo(ball, ball->GetTurnRezedoCounter());
        found = containers_.find(ball->GetUID());
        if (found == containers_.end())
            return nullptr;
    }
    return static_cast<eng::Label*>(found->second->getChildByTag(kLabelTag));
}

void TurnRezedoManager::nextTurn(Ball* ball) {
    if (!ball)
        return;
    TrackableSprite* sprite = ball->GetSprite();
    eng::Node* parent = sprite->getParent();
    const eng::Vec2 world =
        parent ? parent->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    if (world.y < 0.f || world.y > visible.height || world.x < 0.f || world.x > visible.width)
        return;
    // A counter of 3 becomes 2 and is shown; a counter of 1 becomes 0, which makes updateFontCount
    // end the countdown.
    const int counter = ball->GetTurnRezedoCounter() - 1;
    ball->SetTurnRezedoCounter(counter);
    updateFontCount(ball, counter);
}

void TurnRezedoManager::updateFontCount(Ball* ball, int count) {
    if (!ball)
        return;
    if (eng::Label* label = getCounterFontLabel(ball, false))
        label->setString(std::to_string(count));
    SharedFiles* files = SharedFiles::getInstance();
    if (count < 1) {
        RemoveCounterLabel(ball);
        ball->setNone();
        ball->SetColor(COLOR_DIAMOND);
        ball->SetSecondaryColor(0);
        ball->updateSprite();
        BaseMediaPlayer::getInstance()->playSoundEffect(files->GetStoneFormSound(), false);
    } else {
        BaseMediaPlayer::getInstance()->playSoundEffect(files->GetNumberRezedoSound(), false);
    }
}

void TurnRezedoManager::RemoveCounterLabel(const Ball* ball) {
    if (!ball)
        return;
    auto found = containers_.find(ball->GetUID());
    if (found == containers_.end())
        return;
    found->second->removeFromParent();
    containers_.erase(found);
}

}  // namespace puzzle
