/*
 * Builds frame lists by name and runs ready-made animations on nodes the caller supplies.
 * InitAnimation fills the one shared list, which callers then pass to the idle or trail animation;
 * the list changes with the next call, so each list should be used or copied before another is
 * asked for. The play methods set a node's place and scale, attach it where a parent is known, and
 * then start its actions. The pulse and the armature playback do not use the list.
 */
#include "app/GenericAnimations.h"

#include <cstdio>

#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/FollowPosition.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"

namespace {

constexpr size_t kNameBufferSize = 256;
constexpr float kPulseGrowSeconds = 0.2f;
constexpr float kPulseSettleSeconds = 0.05f;

// True when `pattern` has exactly one conversion, an int one ("%d", "%i" with optional flags and
// width), and no other "%" but "%%": the only patterns safe to format with one int.
bool isFramePattern(const std::string& pattern) {
    int conversions = 0;
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] != '%')
            continue;
        ++i;
        // The index now stands on the second "%", and the loop's own step moves past it. "%%d"
        // therefore counts as plain text with no conversion.
        if (i < pattern.size() && pattern[i] == '%')
            continue;
        while (i < pattern.size() &&
               (pattern[i] == '0' || pattern[i] == '-' || pattern[i] == '+' || pattern[i] == ' '))
            ++i;
        while (i < pattern.size() && pattern[i] >= '0' && pattern[i] <= '9') ++i;
        // A "%" at the very end leaves the index at the size, so the bounds test must come first.
        // Precision, length modifiers and "*" also end here: "%.2d", "%ld" and "%*d" are refused,
        // the last because it would read a second argument.
        if (i >= pattern.size() || (pattern[i] != 'd' && pattern[i] != 'i'))
            return false;
        ++conversions;
    }
    // Zero conversions must fail too: a fixed name that is in the cache would be found for each
    // index, and the loop in InitAnimation would not end.
    return conversions == 1;
}

}  // namespace

GenericAnimations* GenericAnimations::getInstance() {
    static GenericAnimations* instance = new GenericAnimations();
    return instance;
}

const std::vector<eng::SpriteFrame*>& GenericAnimations::InitAnimation(const std::string& pattern,
                                                                       int start) {
    // Cleared before the checks, so a refused call returns an empty list and not the frames of the
    // call before.
    frames_.clear();
    if (start < 0) {
        ENG_LOGE("animation", "assertion: InitAnimation of %s from a negative start %d", pattern.c_str(),
                 start);
        return frames_;
    }
    if (!isFramePattern(pattern)) {
        ENG_LOGE("animation", "InitAnimation: %s is not a frame-name pattern with one number",
                 pattern.c_str());
        return frames_;
    }
    const eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (int index = start;; ++index) {
        char name[kNameBufferSize];
        // Checked above: the pattern takes exactly this one int.
        std::snprintf(name, sizeof name, pattern.c_str(), index);
        // The first gap ends the list: with frames 1, 2, 3 and 5 in the cache and a start of 1,
        // the result is three frames and number 5 is not reached.
        eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
        if (!frame)
            break;
        frames_.push_back(frame);
    }
    return frames_;
}

void GenericAnimations::PlayIdleAnimation(const std::vector<eng::SpriteFrame*>& frames,
                                          const eng::Vec2& position, eng::Sprite* sprite, float scale,
                                          float delay, eng::Node* parent, bool forever, unsigned times,
                                          int zOrder) {
    if (!sprite)
        return;
    sprite->setPosition(position);
    sprite->setScale(scale);
    if (parent)
        parent->addChild(sprite);
    // 0 means "leave the order as it is", so it cannot be used to reset a sprite that already has
    // another order.
    if (zOrder != 0)
        sprite->setLocalZOrder(zOrder);
    if (forever) {
        sprite->runAction(
            eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, delay))));
    } else {
        // With 8 frames at 0.05 s and 2 times, the sprite leaves its parent after 0.8 s.
        sprite->runAction(eng::Sequence::create(
            {eng::Animate::create(eng::Animation::create(frames, delay, times)), eng::RemoveSelf::create()}));
    }
}

void GenericAnimations::PlayTrailAnimation(const std::vector<eng::SpriteFrame*>& frames, eng::Node* mover,
                                           eng::Sprite* trail, float scaleX, float scaleY, eng::Node* parent,
                                           eng::FiniteTimeAction* moves, float delay, int zOrder,
                                           std::function<void()> onEnd) {
    // On this return `moves` is not run and `onEnd` is not called, so a caller must not count on
    // the callback when either node may be null.
    if (!mover || !trail)
        return;
    eng::Node* home = parent ? parent : mover->getParent();
    // The mover's coordinates are copied without conversion, so a different `parent` should share
    // the coordinate space of the mover's parent.
    trail->setPosition(mover->getPosition());
    trail->setScaleX(scaleX);
    trail->setScaleY(scaleY);
    if (home)
        home->addChild(trail, zOrder);
    trail->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, delay))));
    trail->runAction(eng::FollowPosition::create(mover));
    // The closure holds this reference, so the trail still exists when the moves end, even if
    // something else has taken it off its parent.
    eng::RefPtr<eng::Sprite> keptTrail(trail);
    mover->runAction(
        eng::Sequence::create({moves, eng::CallFunc::create([keptTrail, onEnd = std::move(onEnd)] {
                                   // The trail goes first, so `onEnd` already sees the scene
                                   // without it. Both steps depend on the sequence running to its
                                   // end.
                                   keptTrail->removeFromParentAndCleanup(true);
                                   if (onEnd)
                                       onEnd();
                               })}));
}

void GenericAnimations::PulseAnimation(eng::Node* sprite, const eng::Node* reference, float base,
                                       float startFactor, float peakFactor) {
    if (!sprite || !reference)
        return;
    // Scale and position are set before Show, so a hidden node does not appear at its old size.
    // With base 0.8, start 0.5 and peak 1.25 the scale runs 0.4, 1.0, 0.8.
    sprite->setScale(base * startFactor);
    sprite->setPosition(reference->getPosition());
    sprite->runAction(eng::Sequence::create({eng::Show::create(),
                                             eng::ScaleTo::create(kPulseGrowSeconds, base * peakFactor),
                                             eng::ScaleTo::create(kPulseSettleSeconds, base)}));
}

eng::Armature* GenericAnimations::PlayArmatureAnimation(const std::string& name, const std::string& movement,
                                                        const eng::Vec2& position, float scale,
                                                        const eng::Vec2& anchor, eng::Node* parent,
                                                        int zOrder, bool flip) {
    eng::Armature* armature = eng::Armature::create(name);
    if (!armature)
        return nullptr;
    armature->setPosition(position);
    // Only the x scale changes sign: 0.5 with `flip` gives (-0.5, 0.5).
    armature->setScaleX(flip ? -scale : scale);
    armature->setScaleY(scale);
    armature->setAnchorPoint(anchor);
    armature->getAnimation()->play(movement);
    if (parent)
        parent->addChild(armature, zOrder);
    return armature;
}
