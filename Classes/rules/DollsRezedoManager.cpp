/*
 * Keeps a map from bubble uid to doll and a counter that moves in step with it: adding a doll
 * raises both, a removed bubble lowers both, clear empties both. A doll's picture is a child of
 * the dolls node, not of its bubble, and the map holds its own reference to it. Lookups use the
 * same map, so they know a bubble only between its adding and its removal. Blinking runs as
 * actions on the sprites and leaves map and counter alone.
 */
#include "rules/DollsRezedoManager.h"

#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/TrackableSprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"

namespace puzzle {

DollsRezedoManager::DollsRezedoManager(eng::Node* dollsNode, BoardProtocol* board, eng::Node* node)
    : dollsNode_(dollsNode), board_(board), node_(node) {}

DollsRezedoManager::~DollsRezedoManager() {
    clear();
}

void DollsRezedoManager::addDollbuble(Ball* ball, int /*index*/) {
    // A uid already in the map is left alone, so adding a bubble twice neither draws nor counts a
    // second doll.
    if (!ball || dolls_.count(ball->GetUID()))
        return;
    SBallToFont doll;
    doll.frameName = ANY_RESCUE_KEY;
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(doll.frameName);
    // Without a sprite or a dolls node the doll is still stored and counted, just with no picture.
    if (sprite && dollsNode_) {
        TrackableSprite* bubble = ball->GetSprite();
        const float width = bubble->getContentSize().width * bubble->getScaleX();
        // A bubble 60 wide at scale 0.5 shows 30, so a frame 48 wide is scaled by 0.8 * 30 / 48 =
        // 0.5. A zero width keeps the default scale, as it cannot divide.
        if (sprite->getContentSize().width > 0.f)
            sprite->setScale(0.8f * width / sprite->getContentSize().width);
        eng::Node* parent = bubble->getParent();
        const eng::Vec2 world =
            parent ? parent->convertToWorldSpace(bubble->getPosition()) : bubble->getPosition();
        // Bubble and doll may hang under different parents, so the position goes through world
        // space.
        sprite->setPosition(dollsNode_->convertToNodeSpace(world));
        dollsNode_->addChild(sprite);
        doll.sprite.reset(sprite);
    }
    dolls_[ball->GetUID()] = doll;
    ++dollsLeft_;
}

void DollsRezedoManager::BallRemoved(const Ball* ball) {
    if (!ball)
        return;
    auto found = dolls_.find(ball->GetUID());
    if (found == dolls_.end())
        return;
    // This drops only the map's reference; the sprite stays in the dolls node. GetBaby answers
    // null from here on, so a caller that needs the sprite takes it first.
    dolls_.erase(found);
    --dollsLeft_;
    ENG_LOGI("board", "dolls current %d", dollsLeft_);
    BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetRescueSound(), false);
}

eng::Sprite* DollsRezedoManager::GetBaby(const Ball* ball) const {
    if (!ball)
        return nullptr;
    auto found = dolls_.find(ball->GetUID());
    return found == dolls_.end() ? nullptr : found->second.sprite.get();
}

std::string DollsRezedoManager::getTeddyFrameName(const Ball* ball) const {
    if (!ball)
        return "";
    auto found = dolls_.find(ball->GetUID());
    return found == dolls_.end() ? "" : found->second.frameName;
}

void DollsRezedoManager::clear() {
    for (auto& [uid, doll] : dolls_) {
        if (doll.sprite)
            doll.sprite->removeFromParent();
    }
    dolls_.clear();
    dollsLeft_ = 0;
}

namespace {

constexpr float kBlinkTime = 0.15f;
// Tag of the blink's running step, so that a doll never blinks twice over.
constexpr int kBlinkTag = 7301;

void showFrame(eng::Sprite* sprite, const char* name) {
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        sprite->setSpriteFrame(frame);
}

// One wait, one blink, then the next wait.
void blinkAfter(eng::Sprite* sprite, float wait) {
    // Each wait is drawn anew, so the sequence ends by starting the next one instead of repeating
    // itself: a draw of 12 gives 1.8 + 1.2 = 3 s.
    eng::Action* blink = eng::Sequence::create(
        {eng::DelayTime::create(wait), eng::CallFunc::create([sprite]() { showFrame(sprite, "baby2.png"); }),
         eng::DelayTime::create(kBlinkTime), eng::CallFunc::create([sprite]() {
             showFrame(sprite, "baby1.png");
             blinkAfter(sprite, 1.8f + static_cast<float>(std::rand() % 21) / 10.f);
         })});
    blink->setTag(kBlinkTag);
    sprite->runAction(blink);
}

}  // namespace

void DollsRezedoManager::runRandomBlink(eng::Sprite* sprite, eng::Node* armature) {
    // An armature that is not a sprite casts to null and nothing blinks, even when `sprite` is
    // given.
    auto* target = armature ? dynamic_cast<eng::Sprite*>(armature) : sprite;
    if (!target)
        return;
    blinkAfter(target, static_cast<float>(7 + std::rand() % 3));
}

void DollsRezedoManager::startBlinking() {
    for (auto& [uid, doll] : dolls_) {
        // Calling this again after adding dolls starts only those not yet blinking.
        if (doll.sprite && !doll.sprite->getActionByTag(kBlinkTag))
            runRandomBlink(doll.sprite.get(), nullptr);
    }
}

}  // namespace puzzle
