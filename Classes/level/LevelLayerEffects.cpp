/*
 * Plays the level's larger animations: the combo and magic-time banners, an armature's repeating
 * idle movement and the change between the player's ball and a boost ball in the cannon. Most of
 * it consists of timed action sequences on nodes that the layer holds. Steps that reach back into
 * the layer go through whileOpen, which drops them once SharedMembers marks the level scene as
 * closed. createMagicTimeArmature must have run before DrawMagicTime can show anything. The
 * tutorial arrows on the lanterns are also hidden here.
 */
#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "board/Ball.h"
#include "board/RezedosNode.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Hide.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Show.h"
#include "engine/armature/Armature.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/TextureCache.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/LevelLayer.h"
#include "rules/BaseRezedosMode.h"

namespace puzzle {

namespace {

// One step of the cannon change; the hide and show sequences share it, so that one ball goes down
// as the other does its matching step.
constexpr float kSwitchStep = 0.05f;
constexpr int kFireballArrowTag = 1234123;
constexpr int kBombArrowTag = 1234124;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

void playSound(const char* file) {
    if (members()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

// Runs `step` unless the level scene has gone meanwhile.
eng::CallFunc* whileOpen(std::function<void()> step) {
    return eng::CallFunc::create([step = std::move(step)] {
        // Checked when the action fires, not when it is built, as the scene may close during the
        // delay before it.
        if (!members()->levelSceneClosed)
            step();
    });
}

}  // namespace

// Builds the magic-time banner hidden and sets up the callback that hides it again after each
// showing. If the armature can't be made, magicTime_ is null and DrawMagicTime returns at once.
void LevelLayer::createMagicTimeArmature() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float d = static_cast<float>(members()->ballSize);
    magicTime_ = eng::Armature::create("magictime2");
    if (magicTime_) {
        magicTime_->setVisible(false);
        // Makes the banner ten balls wide: at ballSize 80, content 400 wide gets a scale of 2.
        magicTime_->setScale(10.f * d / std::max(1.f, magicTime_->getContentSize().width));
        magicTime_->setPosition(eng::Vec2(window.width / 1.75f, window.height / 2.f));
        magicTime_->getAnimation()->setMovementEventCallFunc(
            [this](eng::Armature* armature, eng::MovementEventType type, const std::string& movement) {
                hideArmatureCallbackListener(armature, type, movement);
            });
        addChild(magicTime_, 2);
    }
    if (dropSprite_)
        dropSprite_->setScale(10.f * d / std::max(1.f, dropSprite_->getContentSize().width));
}

// Shows the combo banner if the boosts' check lets it through and no earlier banner is still on
// show.
void LevelLayer::DrawCombo(int count) {
    // The boosts hear of every combo first: a big one may earn the bomb.
    if (!BoostManager::getInstance()->CheckBombCondition(count))
        return;
    // The sprite's visibility doubles as the running mark: Show sets it at the start of the
    // sequence and Hide clears it at the end, after 1.77 s. Combos in between get no banner of
    // their own.
    if (!dropSprite_ || dropSprite_->isVisible())
        return;
    // The scale at which the sprite fills 70% of the visible width. A width of 1000 and a sprite
    // of 350 give f = 2, so the banner grows to 1.8, overshoots to 2.2 and settles at 2.
    const float f = eng::Director::getInstance()->getVisibleSize().width * 0.7f /
                    std::max(1.f, dropSprite_->getContentSize().width);
    dropSprite_->setScale(0.1f);
    dropSprite_->runAction(eng::Sequence::create({
        eng::Show::create(),
        eng::DelayTime::create(0.15f),
        whileOpen([this] {
            if (mode_)
                mode_->CheckLanterns();
        }),
        eng::ScaleTo::create(0.09f, 0.9f * f),
        eng::ScaleTo::create(0.06f, 1.1f * f),
        eng::ScaleTo::create(0.06f, f),
        eng::DelayTime::create(1.2f),
        eng::ScaleTo::create(0.06f, 1.1f * f),
        eng::ScaleTo::create(0.15f, 0.f),
        eng::Hide::create(),
    }));
    playSound(SharedFiles::getInstance()->GetRezedoDropSound());
}

void LevelLayer::DrawMagicTime() {
    if (!magicTime_)
        return;
    eng::ArmatureAnimation* animation = magicTime_->getAnimation();
    magicTime_->setVisible(true);
    animation->play("Animation1", eng::ArmatureAnimation::MOVEMENT_DEFAULT, 0);
    // The speed is scaled from the first banner's, so a second banner is not scaled twice.
    if (magicTimeSpeed_ == 0.f)
        magicTimeSpeed_ = animation->getSpeedScale();
    // Larger balls get a slightly faster banner: at ballSize 80 the speed is 1.3 / 1.84, about
    // 0.71 of the original, and at 70 it is 1.3 / 2.08 = 0.625.
    const float k = members()->ballSize > 76.0 ? 1.84f : 2.08f;
    animation->setSpeedScale(magicTimeSpeed_ * 1.3f / k);
    ENG_LOGI("level", "magic-time banner shown");
}

// Reacts only to the end of a movement; other events, such as its start, must leave the banner
// visible.
void LevelLayer::hideArmatureCallbackListener(eng::Armature* armature, eng::MovementEventType type,
                                              const std::string& /*movement*/) {
    if (armature && type == eng::MovementEventType::Complete) {
        armature->setVisible(false);
        ENG_LOGI("level", "magic-time banner hidden");
    }
}

// Plays the idle movement and calls itself again after a wait of 2.8, 3.8 or 4.8 s, so one call
// keeps the armature going until the scene closes.
void LevelLayer::runMainAnimation(eng::Armature* armature) {
    if (!armature)
        return;
    // Keeps a single chain per armature: a second call from elsewhere replaces the waiting one
    // instead of running beside it.
    armature->stopAllActions();
    const float wait = 2.8f + static_cast<float>(std::rand() % 3);
    armature->runAction(eng::Sequence::create({
        eng::CallFunc::create([armature] {
            armature->getAnimation()->play("live_animaiton", eng::ArmatureAnimation::MOVEMENT_DEFAULT,
                                           eng::ArmatureAnimation::MOVEMENT_DEFAULT);
        }),
        eng::DelayTime::create(wait),
        whileOpen([this, armature] { runMainAnimation(armature); }),
    }));
}

// Changes which ball sits in the cannon. The image cannon_reg.png brings back the player's own
// ball; other images bring in the boost ball and put the regular ones away. done is called from
// the show sequence, so it needs the ball that is to appear.
void LevelLayer::SwitchCannon(const std::string& image, std::function<void()> done) {
    SharedFiles* files = SharedFiles::getInstance();
    RunParticles(files->GetCannonChangeParticle(), cannonOrigPos_, false, 1);
    RunParticles(files->GetStarsMagicParticle(), cannonOrigPos_, false, 1);

    // Below the screen: the ball drops out of sight and comes back as the other one.
    const float cannonTop = cannon_ ? cannon_->getPositionY() + cannon_->getBoundingBox().size.height : 0.f;
    const eng::Vec2 home = myBallOrigPos_;
    // Lowered by the full height of the cannon's top. With the cannon at 100 and 200 high, a ball
    // whose home is at 250 goes down to -50.
    const eng::Vec2 hidden(home.x, home.y - cannonTop);
    // The ball sinks, is hidden and returns home unseen, so it is already in place when it is next
    // shown.
    auto hideSequence = [&] {
        return eng::Sequence::create({eng::MoveTo::create(kSwitchStep, hidden), eng::Hide::create(),
                                      eng::MoveTo::create(kSwitchStep, home)});
    };
    // The ball is shown only at the low point, 0.1 s in, when the other has been hidden there at
    // 0.05 s. done runs at 0.2 s and the final placing at 0.25 s.
    auto showSequence = [&] {
        return eng::Sequence::create({
            eng::MoveTo::create(kSwitchStep, hidden),
            eng::DelayTime::create(kSwitchStep),
            eng::Show::create(),
            eng::MoveTo::create(kSwitchStep, home),
            eng::DelayTime::create(kSwitchStep),
            whileOpen([done] {
                if (done)
                    done();
            }),
            eng::DelayTime::create(kSwitchStep),
            whileOpen([this, home] {
                // Puts both balls exactly on the home position at the end, whichever of the two
                // was shown.
                for (Ball* ball : {myBall_.get(), boostBall_.get()})
                    if (ball)
                        ball->GetSprite()->setPosition(home);
            }),
        });
    };

    // Running moves and scalings stop first, or they would go on changing what is set below.
    for (Ball* ball : {nextBall_.get(), myBall_.get(), boostBall_.get()})
        if (ball)
            ball->GetSprite()->stopAllActions();
    // The other branch shrinks the next and third balls to almost nothing, so the size they were
    // created with is restored before each change.
    for (Ball* ball : {nextBall_.get(), afterNextBall_.get(), myBall_.get(), boostBall_.get()})
        if (ball)
            ball->GetSprite()->setScale(static_cast<float>(ball->GetCreationScale()));

    const bool thirdBall = members()->superSwapActive && afterNextBall_;
    if (image == "cannon_reg.png") {
        // A cannon ball whose colour has left the board takes one that is still there.
        for (Ball* ball : {myBall_.get(), nextBall_.get(), thirdBall ? afterNextBall_.get() : nullptr}) {
            // A bucket bomb is kept, as its colour isn't one to be matched on the board. Others
            // are recoloured only when GetTotalRezedos finds none of their colour left.
            if (!ball || ball->GetColor() == COLOR_BUCKET_BOMB || GetTotalRezedos(ball->GetColor()) != 0)
                continue;
            ball->SetColor(GetNewColor());
            ball->updateSprite();
        }
        if (myBall_)
            myBall_->GetSprite()->runAction(showSequence());
        if (boostBall_)
            boostBall_->GetSprite()->runAction(hideSequence());
    } else {
        if (thirdBall) {
            afterNextBall_->GetSprite()->runAction(eng::ScaleTo::create(0.15f, 0.01f));
            if (eng::Node* arrows = getChildByTag(SWAP_ARROWS_FOTHER_TAG))
                if (eng::Node* arrow = arrows->getChildByTag(SWAP_ARROWS_TAG))
                    arrow->setVisible(false);
        }
        // The waiting ball shrinks away while the boost ball is in the cannon; the scale reset at
        // the top of the next call brings it back.
        if (nextBall_)
            nextBall_->GetSprite()->runAction(eng::ScaleTo::create(0.15f, 0.f));
        if (myBall_)
            myBall_->GetSprite()->runAction(hideSequence());
        if (boostBall_)
            boostBall_->GetSprite()->runAction(showSequence());
    }
    cannonImage_ = image;
}

void LevelLayer::SwitchEyesight(const std::string& image) {
    if (!target_)
        return;
    // If the image can't be loaded, the target keeps the texture it has.
    if (eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(image))
        target_->setTexture(texture);
}

// Hides the two lantern arrows where they are on show and stores false under the key of each one
// hidden.
void LevelLayer::HideTutorialArrows() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    for (const auto& [tag, key] : {std::pair{kFireballArrowTag, "arrow_lantern_fireball_deactive"},
                                   std::pair{kBombArrowTag, "arrow_lantern_bomb_deactive"}}) {
        // The arrow is the layer's, or it stands on its lantern.
        eng::Node* arrow = getChildByTag(tag);
        // Looks on both lanterns only until an arrow is found; after that the lantern is taken as
        // null and the loop has no effect.
        for (Name name : {NAME_FIREBALL, NAME_BOMB})
            if (eng::Node* lantern = arrow ? nullptr : BoostManager::getInstance()->getItem(name))
                arrow = lantern->getChildByTag(tag);
        // An arrow that is missing or already hidden leaves its stored key as it is.
        if (!arrow || !arrow->isVisible())
            continue;
        arrow->setVisible(false);
        store->setBoolForKey(key, false);
    }
}

eng::Vec2 LevelLayer::GetCottonPosition() {
    // No cotton holder: a shot from here starts at the ball's own position.
    return eng::Vec2(-1.f, -1.f);
}

// Empty to match GetCottonPosition: there is no holder on the cannon to hide.
void LevelLayer::HideCottonFromCannon() {}

}  // namespace puzzle
