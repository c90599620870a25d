/*
 * Plays the short visual effects for three kinds of exploding ball: a tinted burst, a three-stage
 * shock ring and a stream of flames flying to the fireball's lantern. The effects use sprites of
 * their own, copied from the place and scale of the ball's sprite, so they don't depend on what
 * happens to the ball afterwards. The first two live on the board node and scroll with it, while
 * the flames belong to the layer. The flames also carry game state, because each one reports a hit
 * to BoostManager when it lands.
 */
#include <cstdlib>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/RezedosNode.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateTo.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/LevelLayer.h"

namespace puzzle {

namespace {

// With 8 frames a full burst lasts 8 * 0.065 = 0.52 s.
constexpr float kBurstFrameSeconds = 0.065f;
constexpr int kBurstFrames = 8;
constexpr float kFlameSeconds = 0.55f;
constexpr int kFlameSpacing = 7;  // a flame leaves every 0.55 / 7 s

// A frame of the frame cache, else the whole image of that name.
eng::SpriteFrame* frameNamed(const std::string& name) {
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        return frame;
    // The sprite serves only to load the image; callers get its frame, or null when there is no
    // such image either.
    eng::Sprite* sprite = eng::Sprite::create(name);
    return sprite ? sprite->getSpriteFrame() : nullptr;
}

// A sprite at the place and scale of `ball`'s main sprite.
eng::Sprite* spriteOver(Ball* ball, eng::SpriteFrame* frame) {
    eng::Sprite* sprite = frame ? eng::Sprite::createWithSpriteFrame(frame) : nullptr;
    if (!sprite)
        return nullptr;
    sprite->setPosition(ball->GetSprite()->getPosition());
    sprite->setScale(ball->GetSprite()->getScale());
    return sprite;
}

}  // namespace

// Shows the bomb's colour part for a moment, then replaces it with a burst tinted in the given
// colour. With random set, the burst also turns to an angle of its own.
void LevelLayer::runExplodeColorBombAnimation(Ball* ball, int colour, bool random) {
    if (!ball || !rezedosNode_)
        return;
    // The ball's own overlay frame is preferred, so the effect starts from the picture the ball
    // was using; the named image is the fallback.
    eng::Sprite* overlay = ball->GetOverlayPart(Ball::OVERLAY_COLOR_BOMB, Ball::PART_COLOR_BOMB_COLOR);
    eng::Sprite* first =
        spriteOver(ball, overlay ? overlay->getSpriteFrame() : frameNamed("color_bomb_color.png"));
    if (!first)
        return;
    first->setVisible(true);
    first->setOpacity(255);
    rezedosNode_->addChild(first, 5);
    const eng::Color3B tint = Ball::GetColor(colour);
    eng::Node* board = rezedosNode_;
    // The callback comes before RemoveSelf because it reads the position and scale of the first
    // sprite, which must still exist then.
    first->runAction(eng::Sequence::create({
        eng::CallFunc::create([first, board, tint, random] {
            if (SharedMembers::getInstance()->levelSceneClosed)
                return;
            std::vector<eng::SpriteFrame*> frames;
            // Asks for pt1.png to pt8.png and skips those not found. Six frames would still play,
            // in 6 * 0.065 = 0.39 s.
            for (int i = 1; i <= kBurstFrames; ++i)
                if (eng::SpriteFrame* frame = frameNamed("pt" + std::to_string(i) + ".png"))
                    frames.push_back(frame);
            if (frames.empty()) {
                ENG_LOGW("level", "no colour-bomb burst frames");
                return;
            }
            eng::Sprite* burst = eng::Sprite::createWithSpriteFrame(frames.front());
            burst->setPosition(first->getPosition());
            burst->setScale(first->getScale() * 2.5f);
            burst->setColor(tint);
            board->addChild(burst);
            eng::FiniteTimeAction* play =
                eng::Animate::create(eng::Animation::create(frames, kBurstFrameSeconds));
            // The turn takes only the first frame's time, to an angle from 0 to 359 degrees. A
            // spawn lasts as long as its longest action, so the frames still play to the end
            // before the burst is removed.
            if (random)
                play = eng::Spawn::create(
                    {play, eng::RotateTo::create(kBurstFrameSeconds, static_cast<float>(std::rand() % 360))});
            burst->runAction(eng::Sequence::create({play, eng::RemoveSelf::create()}));
        }),
        eng::RemoveSelf::create(),
    }));
}

// Lays three stages over the ball and crosses from one to the next by opacity.
void LevelLayer::runExplodeMiniBombAnimation(Ball* ball) {
    if (!ball || !rezedosNode_)
        return;
    eng::Sprite* base = spriteOver(ball, frameNamed("seismic.png"));
    eng::Sprite* second = spriteOver(ball, frameNamed("seismic_f2.png"));
    eng::Sprite* third = spriteOver(ball, frameNamed("seismic_f3.png"));
    // Checked before anything is added, so a missing image means no effect rather than a partial
    // one.
    if (!base || !second || !third)
        return;
    base->setOpacity(255);
    second->setOpacity(0);
    third->setOpacity(0);
    for (eng::Sprite* sprite : {base, second, third}) rezedosNode_->addChild(sprite);
    // Fully shown after 0.05 s, when it covers the first stage, and removed at 0.0625 s.
    second->runAction(eng::Sequence::create({
        eng::FadeIn::create(0.05f),
        eng::CallFunc::create([base] { base->setOpacity(0); }),
        eng::DelayTime::create(0.0125f),
        eng::RemoveSelf::create(),
    }));
    // Starts at 0.04 s, before the second stage is complete, so the stages overlap without a gap.
    // It fades in while doubling its size until 0.14 s and goes at 0.1525 s.
    third->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.04f),
        eng::Spawn::create({eng::FadeIn::create(0.1f), eng::ScaleBy::create(0.1f, 2.f)}),
        eng::DelayTime::create(0.0125f),
        eng::RemoveSelf::create(),
    }));
}

// Sends count flames from the ball to the fireball's lantern. A count of zero or less sends none.
void LevelLayer::runExplodeCandyAnimation(Ball* ball, int count) {
    if (!ball || !rezedosNode_)
        return;
    eng::Node* lantern = BoostManager::getInstance()->getItem(NAME_FIREBALL);
    // Without the fireball's lantern the flames have nowhere to go and count nothing.
    if (!lantern)
        return;
    eng::SpriteFrame* frame = frameNamed("fire_overlay.png");
    const float scale = ball->GetSprite()->getScale();
    // The ball and the lantern have different parents, so both places are turned into world space.
    // The flames use them as positions in this layer, which fits as long as the layer itself is
    // not moved or scaled.
    const eng::Vec2 from = rezedosNode_->convertToWorldSpace(ball->GetSprite()->getPosition());
    const eng::Vec2 to = lantern->getParent()
                             ? lantern->getParent()->convertToWorldSpace(lantern->getPosition())
                             : lantern->getPosition();
    for (int i = 0; i < count; ++i) {
        eng::Sprite* flame = frame ? eng::Sprite::createWithSpriteFrame(frame) : nullptr;
        // Without the image the loop ends, and the hits these flames would have reported are not
        // counted.
        if (!flame)
            return;
        flame->setOpacity(255);
        flame->setPosition(from);
        flame->setScale(1.25f * scale);
        addChild(flame, 10);
        // Flame i waits i * 0.55 / 7 s, so the eighth (i = 7) leaves at 0.55 s, just as the first
        // lands.
        flame->runAction(eng::Sequence::create({
            eng::DelayTime::create(static_cast<float>(i) * kFlameSeconds / kFlameSpacing),
            eng::Spawn::create({eng::ScaleTo::create(kFlameSeconds, 0.5f * scale),
                                eng::EaseOut::create(eng::MoveTo::create(kFlameSeconds, to), kFlameSeconds)}),
            eng::CallFunc::create([] {
                // The hit counts on landing, not on launch, so the count follows what the player
                // sees. A scene closed during the flight counts nothing more.
                if (!SharedMembers::getInstance()->levelSceneClosed)
                    BoostManager::getInstance()->SetHitCount(false, true);
            }),
            eng::RemoveSelf::create(),
        }));
    }
}

}  // namespace puzzle
