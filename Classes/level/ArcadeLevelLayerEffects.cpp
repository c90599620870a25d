/*
 * Changes the cannon, flashes the screen white and takes the bucket bomb from its animation to its
 * shot. handleBucketAnimationCallback plays "center" after "claim", then turns the ball in the
 * cannon into the bomb and calls SetBucketBombRotationAndAim. That method borrows super aim and
 * saves the player's aiming method; restoreAimingAfterBucket gives it back when the effect is
 * switched off or the bomb is shot. A flag in BucketManager tells a borrowed super aim from one
 * that was already active.
 */
#include "app/BaseMediaPlayer.h"
#include "app/Settings.h"
#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BucketManager.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/Armature.h"
#include "engine/director/Director.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

SharedMembers* members() {
    return SharedMembers::getInstance();
}

}  // namespace

void ArcadeLevelLayer::SwitchCannon(const std::string& image, std::function<void()> done) {
    // The caller's callback is wrapped so that the touch flag is cleared before it runs. An empty
    // callback is accepted.
    LevelLayer::SwitchCannon(image, [this, done = std::move(done)] {
        if (mode_)
            mode_->SetIfTouched(false);
        if (done)
            done();
    });
}

void ArcadeLevelLayer::SetWhiteBackground() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    eng::LayerColor* flash =
        eng::LayerColor::create(eng::Color4B{255, 255, 255, 255}, window.width, window.height);
    addChild(flash, 25);
    // The flash removes itself after 0.1 seconds, so no pointer to it is kept.
    flash->runAction(eng::Sequence::create({eng::DelayTime::create(0.1f), eng::RemoveSelf::create()}));
}

void ArcadeLevelLayer::handleBucketAnimationCallback(eng::Armature* armature, eng::MovementEventType type,
                                                     const std::string& movement) {
    // An animation event can still arrive while the scene closes; nothing of the layer is touched
    // then.
    if (!armature || members()->levelSceneClosed)
        return;
    if (type == eng::MovementEventType::Start) {
        armature->setVisible(true);
        return;
    }
    if (type != eng::MovementEventType::Complete)
        return;
    armature->getAnimation()->stop();
    armature->setVisible(false);
    const float buttonScale = bucketButton_ ? bucketButton_->getScale() : 1.f;
    if (movement == "claim") {
        armature->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        const eng::Vec2 my = myBall_ ? myBall_->GetSprite()->getPosition() : myBallOrigPos_;
        // The distance above the ball follows the button's scale: at 0.5 the armature stands 205
        // above it.
        armature->setPosition(eng::Vec2(my.x, my.y + 410.f * buttonScale));
        // When "center" completes, this callback is entered again and takes the branch below,
        // which makes the bomb.
        armature->getAnimation()->play("center", eng::ArmatureAnimation::MOVEMENT_DEFAULT, 0);
    } else if (movement == "center") {
        // The armature goes back to the button, standing on its bottom edge, before the ball
        // changes.
        armature->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        if (bucketButton_)
            armature->setPosition(
                eng::Vec2(bucketButton_->getPositionX(), bucketButton_->getPositionY() - 42.f * buttonScale));
        if (myBall_) {
            myBall_->SetColor(COLOR_BUCKET_BOMB);
            myBall_->updateSprite();
        }
        BucketManager* bucket = BucketManager::getInstance();
        SetBucketBombRotationAndAim(true);
        if (bucket->IsBucketActive())
            bucket->SetJustReceivedBucketBomb(false);
        if (arcadeMode_) {
            arcadeMode_->SetIfTouched(false);
            // The count goes up by one together with the bomb: 7 moves left become 8.
            arcadeMode_->SetCurrentMoves(arcadeMode_->GetCurrentMoves() + 1);
        }
    }
}

void ArcadeLevelLayer::SetBucketBombRotationAndAim(bool on) {
    SharedMembers* m = members();
    BucketManager* bucket = BucketManager::getInstance();
    const char* idleSound = SharedFiles::getInstance()->GetBucketBombIdleSound();
    eng::Node* sprite = myBall_ ? myBall_->GetSprite() : nullptr;
    if (on) {
        m->bucketAim = false;
        if (sprite) {
            // Any earlier spin is stopped first, so a second call does not stack two rotations.
            // The new one turns 120 degrees in 0.2 seconds, a full turn in 0.6.
            sprite->stopActionByTag(BUCKET_BOMB);
            eng::Action* spin =
                sprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.2f, 120.f)));
            spin->setTag(BUCKET_BOMB);
        }
        // The bomb aims with every bounce shown: super aim comes on for it, and the player's
        // aiming method is kept to be given back after the last bomb.
        if (!m->GetIsSuperAimActive()) {
            bucket->SetIsSuperAimFromBucket(true);
            // The method is read before superAimActive runs, so the value kept is the one from
            // before the bomb.
            bucketAimingMethod_ = classic::Settings::getInstance()->GetAimingMethod();
            superAimActive(false, false);
        }
        if (m->GetIfSound())
            BaseMediaPlayer::getInstance()->playSoundEffect(idleSound, true);
        return;
    }
    if (sprite) {
        sprite->stopActionByTag(BUCKET_BOMB);
        // The spin stops at an arbitrary angle, so the ball takes the next ball's rotation, or 0
        // when there is none.
        sprite->setRotation(nextBall_ ? nextBall_->GetSprite()->getRotation() : 0.f);
    }
    restoreAimingAfterBucket();
    // The looping sound is stopped without asking the sound setting, which may have been switched
    // off since the loop began.
    BaseMediaPlayer::getInstance()->stopSoundEffect(idleSound);
}

void ArcadeLevelLayer::restoreAimingAfterBucket() {
    BucketManager* bucket = BucketManager::getInstance();
    // Only a super aim borrowed for the bomb is undone. The flag is cleared below, so a second
    // call changes nothing.
    if (!members()->GetIsSuperAimActive() || !bucket->GetIsSuperAimFromBucket())
        return;
    bucket->SetIsSuperAimFromBucket(false);
    classic::Settings::getInstance()->SetPuzzleAimingMethod(bucketAimingMethod_);
    aimingMethod_ = bucketAimingMethod_;
}

void ArcadeLevelLayer::BucketBombWasShot() {
    // Aiming is restored while the manager still holds its flag, before the bucket is deleted and
    // set up anew.
    restoreAimingAfterBucket();
    BucketManager* bucket = BucketManager::getInstance();
    if (bucket->IsBucketActive())
        bucket->DeleteAllInstance();
    if (bucket->SwitchIsActive())
        bucket->InitManagerVariables(this);
    turnOnSuperSwapAndSuperAim();
}

}  // namespace puzzle
