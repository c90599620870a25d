/*
 * Runs a bubble's one-shot and looping effects by hanging extra sprites and actions on its node
 * tree. Loops are found again by child tag or through rings_, which keeps a second start from
 * doubling them and lets a stop reach them. Most effects are children of sprite_ and go with it,
 * while score texts and turret rings hang on outside nodes and get their positions through world
 * space. A loop that starts after a delay is held by a RefPtr in the callback and cloned when its
 * time comes.
 */
#include "board/Ball.h"

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "board/BoardProtocol.h"
#include "board/SharedFiles.h"
#include "board/TrackableSprite.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace puzzle {
namespace {

// The frames of `names` that are cached, in order.
std::vector<eng::SpriteFrame*> cachedFrames(std::initializer_list<const char*> names) {
    // Uncached names are dropped, so an animation may run shorter or the list may be empty, which
    // callers must test. Repeated names are kept, so a sequence can go back and forth.
    std::vector<eng::SpriteFrame*> frames;
    for (const char* name : names) {
        if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
            frames.push_back(frame);
        }
    }
    return frames;
}

// Where a node's position lands in `target`'s space.
eng::Vec2 positionIn(const eng::Node* target, const eng::Node* node, const eng::Vec2& position) {
    // A position is given in the parent's space, so the parent converts it; without a parent it is
    // taken as a world position already.
    const eng::Node* parent = node->getParent();
    const eng::Vec2 world = parent ? parent->convertToWorldSpace(position) : position;
    return target->convertToNodeSpace(world);
}

}  // namespace

// --- Animations ----------------------------------------------------------------------------------

void Ball::restoreOriginalScale() {
    sprite_->setScale(static_cast<float>(creationScale_));
}

// Jumps to the scaled size and returns to the creation scale, whatever the scale was before. With
// a creation scale of 0.5 and a factor of 1.2 the sprite starts at 0.6 and ends at 0.5.
void Ball::runScaleAnimation(float factor, float duration) {
    sprite_->setScale(static_cast<float>(creationScale_ * factor));
    sprite_->runAction(eng::ScaleTo::create(duration, static_cast<float>(creationScale_)));
}

// Pushes the bubble a ninth of its drawn width straight away from `from` and back, 0.2 s each way.
// For a width of 90 and `from` 30 points to the left, away is (30, 0), the factor is 90 / 9 / 30 =
// 1/3 and the shift is (10, 0).
void Ball::runRecoilAnimation(const eng::Vec2& from, eng::Node* sprite) {
    const eng::Vec2 away = sprite_->getPosition() - from;
    const float length = away.length();
    // At zero distance there is no direction to move in, and the division by length below would
    // fail.
    if (length <= 0.f)
        return;
    const float width = sprite_->getContentSize().width * sprite_->getScaleX();
    eng::MoveBy* move = eng::MoveBy::create(0.2f, away * (width / 9.f / length));
    eng::Sequence* recoil = eng::Sequence::create({move, move->reverse()});
    // An action instance drives one node, so the second sprite gets a clone.
    if (sprite)
        sprite->runAction(recoil->clone());
    sprite_->runAction(recoil);
}

void Ball::runScoreAnimation(int score) {
    runScoreAnimation(score, color_);
}

void Ball::runScoreAnimation(int score, int colour) {
    if (score == 0)
        return;
    // The text goes three levels above the sprite, so it outlives a bubble that is removed while
    // the score is showing.
    eng::Node* parent = sprite_->getParent();
    eng::Node* grandparent = parent ? parent->getParent() : nullptr;
    eng::Node* host = grandparent ? grandparent->getParent() : nullptr;
    if (!host) {
        ENG_LOGD("board", "score %d not shown: the bubble's sprite has no third ancestor", score);
        return;
    }
    const float height = sprite_->getContentSize().height * sprite_->getScaleY();
    const float fontSize = height > 0.f ? 0.6f * height : 12.f;
    const eng::Color3B colourRgb = GetColor(colour);
    // Each channel keeps 35 percent, cut to a whole number: 255 becomes 89.
    const eng::Color3B shadowRgb{static_cast<uint8_t>(colourRgb.r * 0.35),
                                 static_cast<uint8_t>(colourRgb.g * 0.35),
                                 static_cast<uint8_t>(colourRgb.b * 0.35)};
    const char* font = SharedFiles::getInstance()->GetRezedoScoreFont();
    eng::Label* shadow = eng::Label::createWithTTF(std::to_string(score), font, fontSize);
    eng::Label* label = eng::Label::createWithTTF(std::to_string(score), font, fontSize);
    shadow->setColor(shadowRgb);
    label->setColor(colourRgb);

    // The bubble's centre plus a third of its height, kept inside the screen, in world points.
    eng::Vec2 world = parent->convertToWorldSpace(sprite_->getPosition() + eng::Vec2(0.f, height / 3.f));
    const eng::Size screen = eng::Director::getInstance()->getWinSize();
    const eng::Size& box = label->getContentSize();
    // The upper bound is never let below the lower one, because std::clamp needs them in order. On
    // a screen 320 wide, a text 40 wide keeps its centre between 20 and 300.
    world.x = std::clamp(world.x, box.width / 2.f, std::max(box.width / 2.f, screen.width - box.width / 2.f));
    world.y =
        std::clamp(world.y, box.height / 2.f, std::max(box.height / 2.f, screen.height - box.height / 2.f));
    const eng::Vec2 at = host->convertToNodeSpace(world);
    shadow->setPosition(at + eng::Vec2(0.08f * fontSize, -0.08f * fontSize));
    label->setPosition(at);
    // The shadow is added first so that the label, at the same z, is drawn over it. Both rise for
    // 0.6 s and only then fade for 0.4 s.
    for (eng::Label* text : {shadow, label}) {
        host->addChild(text, 2);
        text->runAction(eng::Sequence::create({eng::MoveBy::create(0.6f, eng::Vec2(0.f, 15.f)),
                                               eng::FadeOut::create(0.4f), eng::RemoveSelf::create()}));
    }
}

// Starts what is not running yet: the blink, and the rings once the bubble is on a board.
void Ball::startEyeAnimation() {
    auto* eye = static_cast<eng::Sprite*>(GetOverlay(OVERLAY_EYE));
    if (!eye)
        return;
    if (!eye->getChildByTag(PART_EYE_BLINK)) {
        eng::Sprite* blink = makeSprite("laser_eye_b1.png");
        blink->setVisible(false);
        blink->setPosition(centreOf(eye));
        eye->addChild(blink, 0, PART_EYE_BLINK);
        std::vector<eng::FiniteTimeAction*> steps = {eng::DelayTime::create(0.3f), eng::Show::create(),
                                                     eng::DelayTime::create(0.05f)};
        const std::vector<eng::SpriteFrame*> frames =
            cachedFrames({"laser_eye_b1.png", "laser_eye_b2.png", "laser_eye_b3.png", "laser_eye_b4.png",
                          "laser_eye_b3.png", "laser_eye_b2.png", "laser_eye_b3.png", "laser_eye_b4.png",
                          "laser_eye_b1.png"});
        if (!frames.empty())
            steps.push_back(eng::Animate::create(eng::Animation::create(frames, 0.05f)));
        // The pause between blinks is drawn once, 1.8 to 7.2 s in steps of 1.8, and then repeats
        // unchanged for this eye.
        const int n = std::rand() % 4 + 1;
        steps.insert(steps.end(),
                     {eng::DelayTime::create(0.05f), eng::Hide::create(), eng::DelayTime::create(1.8f * n)});
        blink->runAction(eng::RepeatForever::create(eng::Sequence::create(steps)));
    }
    // The three rings are made and cleared together, so the first slot answers for all of them.
    eng::Node* bubbles = board_ ? board_->GetRezedosNode() : nullptr;
    if (!bubbles || rings_[0])
        return;
    // The turret radius serves both as the growth time in seconds and as the reach. With a radius
    // of 2 each ring grows in 2 s to 5 times the bubble's width, and the rings start at 0, 0.66
    // and 1.32 s.
    const float radius = static_cast<float>(turretRadius_);
    const float width = sprite_->getContentSize().width * sprite_->getScaleX();
    const eng::Vec2 at = positionIn(bubbles, sprite_.get(), sprite_->getPosition());
    for (int i = 0; i < 3; ++i) {
        eng::Sprite* ring = makeSprite("laser_ring.png");
        const float ringWidth = ring->getContentSize().width;
        const float size = ringWidth > 0.f ? width / ringWidth : 1.f;
        ring->setScale(size);
        ring->setColor(GetColor(color_));
        ring->setPosition(at);
        bubbles->addChild(ring, 15);
        eng::RefPtr<eng::Action> cycle(eng::RepeatForever::create(eng::Sequence::create(
            {eng::ScaleTo::create(radius, size * (2.f * radius + 1.f)), eng::FadeOut::create(0.2f),
             eng::DelayTime::create(0.6f), eng::ScaleTo::create(0.01f, size), eng::FadeIn::create(0.2f)})));
        ring->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.33f * i * radius),
             eng::CallFunc::create([ring, cycle] { ring->runAction(cycle->clone()); })}));
        rings_[i].reset(ring);
    }
}

// The blink goes at once, while each ring fades and removes itself. The slots are emptied
// immediately, so a new start can build fresh rings while the old ones are still fading.
void Ball::stopEyeAnimation() {
    if (eng::Node* eye = GetOverlay(OVERLAY_EYE)) {
        if (eng::Node* blink = eye->getChildByTag(PART_EYE_BLINK))
            blink->removeFromParent();
    }
    for (auto& ring : rings_) {
        if (!ring)
            continue;
        // This also cancels a start still waiting for its delay; otherwise the grow cycle would
        // run against the fade.
        ring->stopAllActions();
        ring->runAction(eng::Sequence::create({eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
        ring.reset(nullptr);
    }
}

// Drops the rings without a fade. They are not children of sprite_, so removing the sprite alone
// would leave them on the board.
void Ball::removeRings() {
    for (auto& ring : rings_) {
        if (ring)
            ring->removeFromParent();
        ring.reset(nullptr);
    }
}

// Lasts 0.3 s: the open eye fades in while growing by a tenth, swings 10 degrees one way and 20
// back, and vanishes. The bubble and its eye are nearly invisible meanwhile and end at full
// opacity, whatever opacity they had before.
void Ball::ActiveShootEyeAnimation() {
    eng::Sprite* open = makeSprite("laser_eye_open.png");
    open->setPosition(centreOf(sprite_.get()));
    open->setOpacity(0);
    sprite_->addChild(open, 1);
    // The eye is retained for the animation: the bubble may lose its turret meanwhile.
    eng::RefPtr<eng::Node> eye(GetOverlay(OVERLAY_EYE));
    eng::Node* main = sprite_.get();  // the opening's parent, alive while it runs
    auto dim = [eye, main](uint8_t opacity) {
        if (eye)
            eye->setOpacity(opacity);
        main->setOpacity(opacity);
    };
    open->runAction(eng::Sequence::create(
        {eng::Spawn::create(
             {eng::Sequence::create({eng::CallFunc::create([dim] { dim(1); }), eng::FadeIn::create(0.1f)}),
              eng::ScaleBy::create(0.1f, 1.1f)}),
         eng::RotateBy::create(0.1f, 10.f), eng::RotateBy::create(0.1f, -20.f),
         eng::CallFunc::create([dim] { dim(255); }), eng::RemoveSelf::create()}));
}

void Ball::startActiveGravityAnimation() {
    // An earlier flap is dropped first, so a repeated call does not leave two sprites under one
    // tag.
    removeOverlay(OVERLAY_WINGS_FLAP);
    eng::Sprite* open = makeSprite("snitch_wings_open.png");
    open->setPosition(centreOf(sprite_.get()));
    sprite_->addChild(open, 1, OVERLAY_WINGS_FLAP);
    bool created = false;
    eng::Node* wings = ensureGroup(OVERLAY_WINGS, 4, created);
    if (eng::Node* closed = wings->getChildByTag(PART_WING_CLOSED))
        closed->setVisible(false);
    if (!wings->getChildByTag(PART_WING_OPEN)) {
        eng::Sprite* snitch = makeSprite("snitch.png");
        snitch->setVisible(false);
        wings->addChild(snitch, 0, PART_WING_OPEN);
    }
    // The flap is made now and started after 0.1 s; the opening sprite keeps it until then.
    const std::vector<eng::SpriteFrame*> frames =
        cachedFrames({"snitch_wings_f1.png", "snitch_wings_f2.png", "snitch_wings_f3.png"});
    const float pace = std::rand() % 2 ? 1.1f : 1.0f;
    eng::RefPtr<eng::Action> flapping;
    if (!frames.empty()) {
        flapping.reset(
            eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, 0.05f * pace))));
    }
    open->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.1f), eng::CallFunc::create([open, flapping] {
                                   // The opening sprite is made almost invisible but kept, because
                                   // the flap is its child and is later removed with it through
                                   // OVERLAY_WINGS_FLAP.
                                   open->setOpacity(1);
                                   if (!flapping)
                                       return;
                                   eng::Sprite* flap = eng::Sprite::create();
                                   flap->setPosition(centreOf(open));
                                   open->addChild(flap);
                                   flap->runAction(flapping->clone());
                               })}));
}

void Ball::stopActiveGravityAnimation() {
    removeOverlay(OVERLAY_WINGS_FLAP);
    eng::Node* wings = GetOverlay(OVERLAY_WINGS);
    eng::Node* closed = wings ? wings->getChildByTag(PART_WING_CLOSED) : nullptr;
    if (!closed)
        return;
    // startActiveGravityAnimation hides the closed wings, so they are shown again before they spin
    // half a turn, shrink and leave the group.
    closed->setVisible(true);
    closed->runAction(eng::Sequence::create(
        {eng::Spawn::create({eng::RotateBy::create(0.5f, 180.f), eng::ScaleTo::create(0.5f, 0.1f)}),
         eng::RemoveSelf::create()}));
}

void Ball::SetBucketAimBorder(eng::Node* border) {
    bucketAimBorder_.reset(border);
}

void Ball::EnableBucketAimBorder(bool on) {
    eng::Node* border = bucketAimBorder_.get();
    if (!border)
        return;
    if (on) {
        // One spin, a full turn every 2 s, is made on first use and retained as a template; the
        // border runs clones of it.
        if (!m_oRotateActionBucketAimBorder) {
            m_oRotateActionBucketAimBorder = eng::RepeatForever::create(eng::RotateBy::create(2.f, 360.f));
            m_oRotateActionBucketAimBorder->retain();
        }
        // Enabling twice must not stack spins. Another action running on the border also holds the
        // spin back.
        if (border->getNumberOfRunningActions() == 0) {
            eng::Action* spin = m_oRotateActionBucketAimBorder->clone();
            spin->setTag(ROTATE_BUCKET_AIM_BORDER_ACTION);
            border->runAction(spin);
        }
    } else {
        border->stopActionByTag(ROTATE_BUCKET_AIM_BORDER_ACTION);
    }
    border->setVisible(on);
}

}  // namespace puzzle
