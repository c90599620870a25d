/*
 * Draws the effects of bomb shots: a streak that trails the flying bubble, a frame-by-frame blast
 * where a bomb lands, and an armature blast with particles for the bucket bomb. The effect nodes
 * are added to the parent of the bubble's sprite, so both share one coordinate space and the
 * sprite's position can be copied as it is. The streak is found again by its tag, which is how the
 * blast ends a trail it holds no pointer to.
 */
#include <cstdio>

#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FollowPosition.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/MotionStreak.h"
#include "engine/textures/SpriteFrameCache.h"
#include "online/FireBase.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/BaseRezedosModeProtocol.h"

namespace puzzle {
namespace {

constexpr float BOMB_EXPLOSION_ANIMATION_SCALE = 2.f;
constexpr float BOMB_EXPLOSION_SPEED = 0.036f;
constexpr int kBombBlastFramesMax = 100;

}  // namespace

void ArcadeRezedosMode::attachBombTrail() {
    const SharedMembers* m = SharedMembers::getInstance();
    // The flying bubble is looked up by its landing cell, so that cell must already hold it when
    // this runs. With no bubble there, or a sprite without a parent, there is no trail.
    Ball* flying =
        protocol_->GetRezedoAtIndex(static_cast<int>(m->landingRow), static_cast<int>(m->landingCol));
    eng::Node* parent = flying ? flying->GetSprite()->getParent() : nullptr;
    if (!parent)
        return;
    eng::MotionStreak* streak =
        eng::MotionStreak::create(0.2f, 3.f, static_cast<float>(0.7 * m->ballSize),
                                  eng::Color3B{255, 153, 255}, "CottonCannon_particle_spark.png");
    streak->setTag(kBombStreakTag);
    streak->setPosition(flying->GetSprite()->getPosition());
    parent->addChild(streak);
    // The streak is a sibling of the sprite, not its child, so it needs this action to keep up
    // with it.
    streak->runAction(eng::FollowPosition::create(flying->GetSprite()));
}

void ArcadeRezedosMode::runBombBlast(Ball* landed) {
    if (!landed)
        return;
    TrackableSprite* sprite = landed->GetSprite();
    eng::Node* parent = sprite->getParent();
    if (parent) {
        while (eng::Node* streak = parent->getChildByTag(kBombStreakTag)) streak->removeFromParent();
    }
    if (bombBlastFrames_.empty()) {
        eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
        // Frames are numbered from 00 and the first gap ends the list: with bexp_00 to bexp_11
        // present, 12 frames are kept and the blast lasts 12 * 0.036 = 0.43 s. A list that stays
        // empty is looked up again at the next blast.
        for (int i = 0; i < kBombBlastFramesMax; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "bexp_%02d.png", i);
            eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame)
                break;
            bombBlastFrames_.push_back(frame);
        }
    }
    FireBase::getInstance()->crashlyticsLog("run BOMB EXPLOSION Animation");
    if (bombBlastFrames_.empty() || !parent)
        return;
    eng::Sprite* blast = eng::Sprite::createWithSpriteFrame(bombBlastFrames_.front());
    blast->setPosition(sprite->getPosition());
    blast->setScale(BOMB_EXPLOSION_ANIMATION_SCALE * sprite->getScale());
    parent->addChild(blast, 10);
    blast->runAction(eng::Sequence::create(
        {eng::Animate::create(eng::Animation::create(bombBlastFrames_, BOMB_EXPLOSION_SPEED)),
         eng::RemoveSelf::create()}));
}

void ArcadeRezedosMode::runBucketBombBlast(Ball* landed) {
    playSound(SharedFiles::getInstance()->GetBucketBombExpSound());
    eng::Node* parent = landed ? landed->GetSprite()->getParent() : nullptr;
    eng::Armature* armature = parent ? eng::Armature::create("Bucket_bomb") : nullptr;
    if (!armature)
        return;
    armature->setPosition(landed->GetSprite()->getPosition());
    parent->addChild(armature, 10);
    armature->getAnimation()->play(kBucketBombBlastMovement);
    BaseRezedosModeProtocol* board = protocol_;
    // The position is taken now and copied into the callbacks, which run 0.2 s and 0.4 s later,
    // when the bubble may have left this place.
    const eng::Vec2 at = worldPositionOf(landed);
    armature->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.2f), eng::CallFunc::create([board, at]() {
             board->RunParticles(SharedFiles::getInstance()->GetBurningParticle(), at, false, 1);
         }),
         eng::DelayTime::create(0.2f), eng::CallFunc::create([board, at]() {
             board->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), at, false, 1);
         }),
         eng::DelayTime::create(1.5f), eng::RemoveSelf::create()}));
}

}  // namespace puzzle
