/*
 * Builds a boost's lantern button and runs its animations, with images and timings read from the
 * Looks table that a subclass passes in. buildGUI has to come first: it creates the button and its
 * children, which later calls reach through stored pointers or child tags, returning early when
 * one they need is missing. The idle and explosion methods work on the board instead, on the
 * sprite of a ball, and get their pictures from the frame cache through framesOf.
 */
#include "boosts/BoostHelper.h"

#include <cstdio>

#include "app/DefaultRezedoMenuItem.h"
#include "app/GenericAnimations.h"
#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BombBoostHelper.h"
#include "boosts/FireballBoostHelper.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrameCache.h"
#include "rules/BaseRezedosModeProtocol.h"

namespace {

constexpr const char* kModule = "boosts";
constexpr float kExplodeWait = 0.03f;
constexpr float kFadeIn = 0.2f;

// A sprite of the frame `name`, else of the image file; null when neither exists.
eng::Sprite* spriteNamed(const std::string& name) {
    // The image getters return an empty name when there is no Looks table; that ends as a null
    // sprite here, without a lookup.
    return name.empty() ? nullptr : eng::Sprite::createFromFrameOrFile(name);
}

// `full` over `node`'s width (1 without a width).
float widthScale(float full, const eng::Node* node) {
    const float width = node ? node->getContentSize().width : 0.f;
    // A null node counts as zero width, so there is no division by zero. A target of 60 for an
    // image 120 wide gives 0.5.
    return width > 0.f ? full / width : 1.f;
}

eng::Label* countLabel(int count) {
    eng::Label* label = eng::Label::createWithCharMap("buyamount_font.png", 39, 83, '0');
    if (label)
        label->setString(std::to_string(count));
    return label;
}

eng::RepeatForever* pulseOpacity(float high, float wait1, float low, float wait2) {
    return eng::RepeatForever::create(eng::Sequence::create(
        {eng::FadeTo::create(0.7f, static_cast<uint8_t>(high)), eng::DelayTime::create(wait1),
         eng::FadeTo::create(0.7f, static_cast<uint8_t>(low)), eng::DelayTime::create(wait2)}));
}

}  // namespace

// The helper comes from a plain new and nothing here arranges its release, so the caller takes it
// over. A name without a look is logged and gives null, which the caller must expect.
BoostHelper* BoostHelper::createHelper(Name name) {
    switch (name) {
        case NAME_BOMB:
            return new BombBoostHelper();
        case NAME_FIREBALL:
            return new FireballBoostHelper();
        default:
            ENG_LOGE(kModule, "assertion: createHelper has no look for boost %d", static_cast<int>(name));
            return nullptr;
    }
}

BoostHelper::BoostHelper(Name name, const Looks* looks) : boost_(name), looks_(looks) {}

BoostHelper::~BoostHelper() = default;

eng::SpriteFrame* BoostHelper::getBoostSpriteFrame() const {
    return looks_ ? eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(looks_->spriteFrame) : nullptr;
}

std::string BoostHelper::getBoostCannonImage() const {
    return looks_ ? looks_->cannonImage : "";
}

std::string BoostHelper::getPressedOnLanternKey() const {
    return looks_ ? looks_->pressedOnLanternKey : "";
}

std::string BoostHelper::getArrowLanternDeactiveKey() const {
    return looks_ ? looks_->arrowLanternDeactiveKey : "";
}

int BoostHelper::getDotsZOrder() const {
    return looks_ ? looks_->dotsZOrder : 0;
}

eng::Color3B BoostHelper::getDotsColor() const {
    return looks_ ? looks_->dotsColor : eng::Color3B{};
}

std::string BoostHelper::getBoostButtonImage() const {
    return looks_ ? looks_->buttonImage : "";
}

std::string BoostHelper::getBoostShineButtonImage() const {
    return looks_ ? looks_->shineButtonImage : "";
}

std::string BoostHelper::getBoostFullButtonImage() const {
    return looks_ ? looks_->fullButtonImage : "";
}

std::string BoostHelper::getButtonEffectAnimationImage() const {
    return looks_ ? looks_->buttonEffectImage : "";
}

// Unlike the image getters, this one and the next three log when there is no table. The empty
// pattern returned then makes framesOf give no frames.
std::string BoostHelper::getToShineAnimationFrameTemplate() const {
    if (looks_)
        return looks_->toShineFrames;
    ENG_LOGE(kModule, "assertion: getToShineAnimationFrameTemplate has no base value");
    return "";
}

std::string BoostHelper::getShineAnimationFrameTemplate() const {
    if (looks_)
        return looks_->shineFrames;
    ENG_LOGE(kModule, "assertion: getShineAnimationFrameTemplate has no base value");
    return "";
}

float BoostHelper::getShineAnimationSpeed() const {
    if (looks_)
        return looks_->shineSpeed;
    ENG_LOGE(kModule, "assertion: getShineAnimationSpeed has no base value");
    return 0.f;
}

int BoostHelper::getTutorialArrowTag() const {
    if (looks_)
        return looks_->tutorialArrowTag;
    ENG_LOGE(kModule, "assertion: getTutorialArrowTag has no base value");
    return -1;
}

bool BoostHelper::isPlusOnTheLeft() const {
    return looks_ ? looks_->plusOnTheLeft : true;
}

// Counts up from first until a name is not in the frame cache, so a gap ends the list: with frames
// 0, 1 and 3 loaded, a start at 0 gives two. The sheet must be loaded beforehand. The pattern
// needs one integer placeholder, since the changing number is what ends the loop.
std::vector<eng::SpriteFrame*> BoostHelper::framesOf(const std::string& pattern, int first) {
    std::vector<eng::SpriteFrame*> cache;
    if (pattern.empty())
        return cache;
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (int i = first;; ++i) {
        char name[128];
        std::snprintf(name, sizeof name, pattern.c_str(), i);
        eng::SpriteFrame* frame = frames->getSpriteFrameByName(name);
        if (!frame)
            break;
        cache.push_back(frame);
    }
    return cache;
}

// --- The lantern ----------------------------------------------------------------------------------

void BoostHelper::buildGUI(eng::Node* parent, float width, int ownedCount, int levelCount,
                           std::function<void(eng::Ref*)> callback) {
    // Two sprites of the same image, because the menu item takes one for each state and a node can
    // have only one parent.
    eng::Sprite* normal = spriteNamed(getBoostButtonImage());
    eng::Sprite* selected = spriteNamed(getBoostButtonImage());
    if (!normal || !selected) {
        // button_ is not set on this path, so on a new helper the later lantern calls find no
        // button and do nothing.
        ENG_LOGW(kModule, "no lantern image \"%s\"; boost %d has no lantern", getBoostButtonImage().c_str(),
                 static_cast<int>(boost_));
        return;
    }
    // The lantern takes 22 percent of the given width: for a width of 1000 and an image 440 wide
    // the scale is 0.5.
    const float scale = widthScale(0.22f * width, normal);
    puzzle::DefaultRezedoMenuItem* button = puzzle::DefaultRezedoMenuItem::menuWithSprites(
        normal, selected, scale, scale, std::move(callback), false);
    if (!button)
        return;
    // The tag is the boost's Name value. The parent may be null; the button is then still built
    // and kept in button_.
    button->setTag(boost_);
    button_.reset(button);
    if (parent)
        parent->addChild(button);
    // The children are placed and sized as fractions of this content size, in the button's own
    // coordinates.
    const eng::Size size = button->getContentSize();
    const eng::Vec2 centre(size.width / 2.f, size.height / 2.f);

    shineBackground_.reset(spriteNamed(getBoostShineButtonImage()));
    if (shineBackground_) {
        shineBackground_->setScale(widthScale(size.width, shineBackground_.get()));
        shineBackground_->setPosition(centre);
        shineBackground_->setVisible(false);
        button->addChild(shineBackground_.get(), 100);
    }

    // buildBadges gets the same x, so the badges stand in one column with the plus.
    const float plusX = (isPlusOnTheLeft() ? 0.2f : 0.8f) * size.width;
    if (eng::Sprite* plus = spriteNamed("plus_lantern.png")) {
        plus->setScale(widthScale(0.3f * size.width, plus));
        plus->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        plus->setPosition(eng::Vec2(plusX, 0.2f * size.height));
        button->addChild(plus, 10, kPlusTag);
    }

    if (eng::Sprite* full = spriteNamed(getBoostFullButtonImage())) {
        ring_ = eng::ProgressTimer::create(full);
        ring_->setBarChangeRate(eng::Vec2(0.f, 1.f));
        ring_->setMidpoint(eng::Vec2(0.5f, 0.f));
        // The ring starts at zero; setTimerProgressTo moves it from there.
        ring_->setPercentage(0.f);
        ring_->setPosition(eng::Vec2(0.5f * size.width, 0.53f * size.height));
        ring_->setScale(widthScale(size.width, full));
        button->addChild(ring_, 0, kRingTag);
    }

    if (isChallengePackActive())
        buildBadges(plusX);
    // This has to follow buildBadges, because refreshAmount finds the badges by tag and returns if
    // they are missing. A level count above zero wins: 3 for the level and 7 owned shows 3, while
    // 0 and 7 shows 7.
    refreshAmount(levelCount > 0 ? levelCount : ownedCount, levelCount > 0 ? TYPE_LEVEL : TYPE_OWNED);

    arrow_.reset(spriteNamed("tutorial_arrow.png"));
    if (arrow_) {
        // Hidden until ActiveTutorialArrow sets its size, place and rotation.
        arrow_->setVisible(false);
        button->addChild(arrow_.get(), 10, getTutorialArrowTag());
    }
    shineEffect_ = spriteNamed(getButtonEffectAnimationImage());
    if (shineEffect_) {
        shineEffect_->setVisible(false);
        button->addChild(shineEffect_, 11, kShineEffectTag);
    }
}

// Adds the owned badge low and the level badge high in the column at plusX; refreshAmount later
// shows one and hides the other. The button must already exist, and its plain plus must already
// have been added if it is to be hidden here.
void BoostHelper::buildBadges(float plusX) {
    eng::MenuItemSprite* button = button_.get();
    const eng::Size size = button->getContentSize();
    const auto badge = [&](float y, int z, int tag, int labelTag) -> eng::Sprite* {
        eng::Sprite* sprite = spriteNamed("boost_amount.png");
        if (!sprite)
            return nullptr;
        sprite->setScale(widthScale(0.3f * size.width, sprite));
        sprite->setPosition(eng::Vec2(plusX, y * size.height));
        sprite->setLocalZOrder(z);
        sprite->setTag(tag);
        // Zero is only a starting text; refreshAmount writes the real count.
        if (eng::Label* label = countLabel(0)) {
            label->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
            const eng::Size badgeSize = sprite->getContentSize();
            label->setPosition(eng::Vec2(0.53f * badgeSize.width, 0.47f * badgeSize.height));
            sprite->addChild(label, 3, labelTag);
        }
        return sprite;
    };
    if (eng::Sprite* owned = badge(0.2f, 3, kOwnedBadgeTag, kOwnedLabelTag)) {
        if (eng::Sprite* plus = spriteNamed("+.png")) {
            // The plus is a child of the badge, so the badge's scale is divided out to size it
            // against the button. With a button 200 wide, a plus 100 wide and a badge scale of
            // 0.25, the plus gets scale 2 and appears 50 wide, a quarter of the button.
            plus->setScale(widthScale(0.25f * size.width, plus) / owned->getScaleX());
            plus->setPosition(
                eng::Vec2(owned->getContentSize().width / 2.f, owned->getContentSize().height / 2.f));
            owned->addChild(plus, 3, kOwnedPlusTag);
        }
        button->addChild(owned);
    }
    if (eng::Sprite* level = badge(0.8f, 2, kLevelBadgeTag, kLevelLabelTag)) {
        level->setVisible(false);
        // The z order of 101 replaces the 2 set in the lambda and lifts this badge above the
        // shine, which is at 100.
        button->addChild(level, 101, kLevelBadgeTag);
    }
    // The owned badge brings its own plus, so the plain one would show twice.
    if (eng::Node* plus = button->getChildByTag(kPlusTag))
        plus->setVisible(false);
}

// Fades a node in only when it was hidden, so a new count on a badge already on show does not make
// it blink.
void BoostHelper::fadeInShown(eng::Node* node) {
    if (!node || node->isVisible())
        return;
    node->setVisible(true);
    // The label and the plus are faded on their own, so the effect does not depend on opacity
    // passing from parent to child. A tag the badge does not have gives null and is skipped.
    for (eng::Node* part : {node, node->getChildByTag(kOwnedLabelTag), node->getChildByTag(kLevelLabelTag),
                            node->getChildByTag(kOwnedPlusTag)}) {
        if (!part)
            continue;
        part->setOpacity(0);
        part->runAction(eng::FadeTo::create(kFadeIn, 255));
    }
}

// Shows one badge with the count and hides the other. Any type but TYPE_LEVEL is treated as owned.
// Without badges, as when buildGUI found no active challenge pack, nothing changes.
void BoostHelper::refreshAmount(int count, int type) {
    if (!button_)
        return;
    eng::Node* owned = button_->getChildByTag(kOwnedBadgeTag);
    eng::Node* level = button_->getChildByTag(kLevelBadgeTag);
    if (!owned || !level)
        return;
    const auto setCount = [count](eng::Node* badge, int tag) {
        if (auto* label = dynamic_cast<eng::Label*>(badge->getChildByTag(tag)))
            label->setString(std::to_string(count));
    };
    if (type == TYPE_LEVEL) {
        fadeInShown(level);
        setCount(level, kLevelLabelTag);
        owned->setVisible(false);
        return;
    }
    fadeInShown(owned);
    setCount(owned, kOwnedLabelTag);
    // The plus and the number exclude each other: a count of 0 shows the plus alone, a count of 2
    // the number alone.
    if (eng::Node* plus = owned->getChildByTag(kOwnedPlusTag))
        plus->setVisible(count < 1);
    if (eng::Node* label = owned->getChildByTag(kOwnedLabelTag))
        label->setVisible(count > 0);
    level->setVisible(false);
}

void BoostHelper::setTimerProgressTo(float percent) {
    if (!ring_)
        return;
    // An earlier fill must stop first, or two actions would set the percentage in the same frames.
    // The new one goes on from where the ring stands.
    ring_->stopAllActions();
    ring_->runAction(eng::ProgressTo::create(0.25f, percent));
}

void BoostHelper::setShineVisible(bool visible) {
    if (!shineBackground_)
        return;
    // Stopping first keeps repeated calls from stacking pulses. The opacity stays where the old
    // pulse left it, and the next fade starts from there.
    shineBackground_->stopAllActions();
    shineBackground_->setVisible(visible);
    if (visible)
        shineBackground_->runAction(pulseOpacity(255.f, 0.3f, 0.f, 0.1f));
}

bool BoostHelper::getIsShineVisible() const {
    return shineBackground_ && shineBackground_->isVisible();
}

// Starts two short sequences side by side on the button; each only launches an animation on the
// effect sprite and then waits 0.03 seconds. The animations therefore outlive the tagged
// sequences, which is why removeShineAnimation has to stop both. The frames are looked up now and
// copied into the calls.
void BoostHelper::runShineAnimation() {
    if (!button_ || !ring_ || !shineEffect_)
        return;
    const float speed = getShineAnimationSpeed();
    const std::vector<eng::SpriteFrame*> toShine = framesOf(getToShineAnimationFrameTemplate());
    const std::vector<eng::SpriteFrame*> shine = framesOf(getShineAnimationFrameTemplate());
    const eng::Size ringSize = ring_->getContentSize();
    const eng::Vec2 place(0.5f * ringSize.width, 0.6f * ringSize.height);
    // Makes the effect one and a half times as wide as the ring: a ring 200 wide and an image 100
    // wide give 3. The repeating part uses 0.8 of that, 2.4.
    const float scale = widthScale(ringSize.width, shineEffect_) * 1.5f;
    eng::Sprite* effect = shineEffect_;
    auto* first = eng::Sequence::create(
        {eng::CallFunc::create([effect, toShine, place, scale, speed] {
             if (toShine.empty())
                 return;
             effect->setPosition(place);
             effect->setScale(scale);
             // Each frame here lasts twice the shine speed; for the bomb's 0.036 that is 0.072
             // seconds.
             effect->runAction(eng::Animate::create(eng::Animation::create(toShine, 2.f * speed)));
         }),
         eng::DelayTime::create(kExplodeWait)});
    // This tags an action, while addRvTagOnBoost gives the same value to a child node. Actions and
    // children are searched separately, so the two do not clash.
    first->setTag(kVideoTag);
    auto* second =
        eng::Sequence::create({eng::CallFunc::create([effect, shine, place, scale, speed] {
                                   // The effect is made visible even when there are no shine
                                   // frames, and it then keeps its present image.
                                   effect->setVisible(true);
                                   if (shine.empty())
                                       return;
                                   effect->setPosition(place);
                                   effect->setScale(scale * 0.8f);
                                   effect->runAction(eng::RepeatForever::create(
                                       eng::Animate::create(eng::Animation::create(shine, speed))));
                               }),
                               eng::DelayTime::create(kExplodeWait)});
    second->setTag(kSecondShineTag);
    button_->runAction(first);
    button_->runAction(second);
}

void BoostHelper::removeShineAnimation() {
    if (!button_)
        return;
    // Stopping the sequences keeps a call that has not run yet from starting the effect again. The
    // effect's own actions are stopped separately, because the shine repeats until told otherwise.
    button_->stopActionByTag(kVideoTag);
    button_->stopActionByTag(kSecondShineTag);
    if (shineEffect_) {
        shineEffect_->stopAllActions();
        shineEffect_->setVisible(false);
    }
}

void BoostHelper::setShinePosition(const eng::Vec2& point) {
    if (shineBackground_)
        shineBackground_->setPosition(point);
}

void BoostHelper::ActiveTutorialArrow() {
    if (!button_ || !arrow_)
        return;
    const eng::Size size = button_->getContentSize();
    arrow_->stopAllActions();
    arrow_->setScale(widthScale(0.65f * size.width, arrow_.get()));
    arrow_->setAnchorPoint(eng::Vec2(0.5f, 1.f));
    // The side is judged in world space, as the button's own position is relative to its parent.
    const bool rightHalf = button_->convertToWorldSpaceAR(eng::Vec2()).x >
                           eng::Director::getInstance()->getWinSize().width / 2.f;
    arrow_->setRotation(rightHalf ? 135.f : -135.f);
    // The position is set anew on each call, because stopping the arrow in mid-move leaves it off
    // its place.
    arrow_->setPosition(eng::Vec2((rightHalf ? 0.3f : 0.7f) * size.width, 0.7f * size.height));
    // Away from the nearer screen edge and up.
    const eng::Vec2 bob((rightHalf ? -0.1f : 0.1f) * size.width, 0.1f * size.height);
    // The two moves cancel out, so the arrow does not drift: on the right half, a button of 200 by
    // 200 gives (-20, 20) in 0.9 seconds and (20, -20) in 0.25.
    arrow_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::MoveBy::create(0.9f, bob), eng::MoveBy::create(0.25f, eng::Vec2() - bob)})));
    arrow_->setVisible(true);
}

void BoostHelper::DeActiveTutorialArrow() {
    if (!arrow_)
        return;
    arrow_->stopAllActions();
    arrow_->setVisible(false);
}

void BoostHelper::addRvTagOnBoost() {
    // The child tag serves as the record that the video tag is present, so a second call adds
    // nothing.
    if (!button_ || button_->getChildByTag(kVideoTag))
        return;
    eng::Sprite* tag = spriteNamed("video_tag.png");
    if (!tag)
        return;
    const eng::Size size = button_->getContentSize();
    tag->setScale(widthScale(0.2f * size.width, tag));
    // The fireball's tag is mirrored and sits on the left at 0.2 of the width; other boosts have
    // it on the right at 0.8.
    const bool fireball = boost_ == NAME_FIREBALL;
    tag->setFlippedX(fireball);
    tag->setPosition(eng::Vec2((fireball ? 0.2f : 0.8f) * size.width, 0.7f * size.height));
    tag->setVisible(true);
    tag->runAction(pulseOpacity(255.f, 0.5f, 180.f, 0.1f));
    videoTag_.reset(tag);
    button_->addChild(tag, 5, kVideoTag);
}

void BoostHelper::removeRvTagOnBoost() {
    // The cleanup argument also ends the endless pulse running on the tag.
    if (button_)
        button_->removeChildByTag(kVideoTag, true);
    videoTag_.reset(nullptr);
}

// Shows a text that grows for 0.4 seconds, stays for 0.75 and then removes itself, so the caller
// has nothing to clean up.
void BoostHelper::runFirballTextAnimation(eng::Node* scene) {
    eng::Sprite* text = spriteNamed(puzzle::SharedFiles::getInstance()->GetFireBallLanternTextImage());
    if (!scene || !text)
        return;
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    text->setPosition(eng::Vec2(0.5f * win.width, 0.6f * win.height));
    // Starts at a thousandth of the window's width and grows to 80 percent: for a window 1000 wide
    // and an image 500 wide, from 0.002 to 1.6.
    text->setScale(widthScale(0.001f * win.width, text));
    text->runAction(eng::Sequence::create({eng::ScaleTo::create(0.4f, widthScale(0.8f * win.width, text)),
                                           eng::DelayTime::create(0.75f), eng::RemoveSelf::create()}));
    scene->addChild(text, 10);
}

// Pulses the boost ball's sprite and lays a looping frame animation over it as a sibling. The
// sprite must already have a parent, or nothing happens. The pulse starts even when the pattern
// finds no frames.
void BoostHelper::runSpriteSheetIdleAnimation(puzzle::BaseRezedosModeProtocol* board,
                                              const std::string& pattern, float scale, float delay) {
    puzzle::Ball* ball = board ? board->GetBoostBall() : nullptr;
    eng::Sprite* sprite = ball ? ball->GetSprite() : nullptr;
    eng::Node* parent = sprite ? sprite->getParent() : nullptr;
    if (!parent)
        return;
    const float base = static_cast<float>(puzzle::SharedMembers::getInstance()->ballFrameScale);
    GenericAnimations::getInstance()->PulseAnimation(sprite, sprite, base, 0.1f, 1.15f);
    const std::vector<eng::SpriteFrame*> frames = framesOf(pattern);
    if (frames.empty())
        return;
    // Removing the old overlay keeps a repeated call from stacking them. The tag is looked up in
    // the parent, so balls under one parent share a single overlay.
    parent->removeChildByTag(kIdleAnimationTag, true);
    eng::Sprite* idle = eng::Sprite::createWithSpriteFrame(frames.front());
    // The position is copied once; the overlay does not follow the sprite if that moves later.
    idle->setPosition(sprite->getPosition());
    idle->setScale(scale);
    idle->runAction(eng::RepeatForever::create(eng::Animate::create(eng::Animation::create(frames, delay))));
    parent->addChild(idle, 3, kIdleAnimationTag);
    parent->setLocalZOrder(1);
}

// Looks in the sprite's present parent, so it has to run before the sprite is moved to another
// one. The pulse on the sprite itself is not touched.
void BoostHelper::removeIdleAnimation(puzzle::Ball* ball) {
    eng::Sprite* sprite = ball ? ball->GetSprite() : nullptr;
    if (eng::Node* parent = sprite ? sprite->getParent() : nullptr)
        parent->removeChildByTag(kIdleAnimationTag, true);
}

// --- Explosions -----------------------------------------------------------------------------------

eng::FiniteTimeAction* BoostHelper::createFirstExplodeAnimation(puzzle::BaseRezedosModeProtocol* board,
                                                                int /*colour*/, puzzle::Ball* ball) {
    // Used by boosts that do not override this method; the colour plays no part.
    return transparentExplosion(board, ball);
}

// The default second stage shows nothing and only fills 0.03 seconds, so a caller always gets an
// action to run.
eng::FiniteTimeAction* BoostHelper::createSecondExplodeAnimation() {
    return eng::DelayTime::create(kExplodeWait);
}

void BoostHelper::playExplosionAt(puzzle::BaseRezedosModeProtocol* board, puzzle::Ball* ball,
                                  const std::vector<eng::SpriteFrame*>& frames, float scale, float delay) {
    eng::Sprite* target = ball ? ball->GetSprite() : nullptr;
    eng::Node* layer = board ? board->GetRezedosNode() : nullptr;
    // With no sprite, layer or frames the explosion is skipped silently, and the action that made
    // the call still runs to its end.
    if (!target || !layer || frames.empty())
        return;
    eng::Sprite* explosion = eng::Sprite::createWithSpriteFrame(frames.front());
    // The ball and the layer may have different parents, so the point goes through world space.
    // The zero vector stands for the sprite's anchor point.
    explosion->setPosition(layer->convertToNodeSpace(target->convertToWorldSpaceAR(eng::Vec2())));
    // The factor applies on top of the ball's own scale: a sprite at 0.5 with the bomb's 0.67
    // gives 0.335.
    explosion->setScale(target->getScaleX() * scale);
    // The explosion lasts the number of frames times the delay, 0.39 seconds for ten frames at
    // 0.039, and then removes itself from the layer.
    explosion->runAction(eng::Sequence::create(
        {eng::Animate::create(eng::Animation::create(frames, delay)), eng::RemoveSelf::create()}));
    layer->addChild(explosion, 10);
}

eng::FiniteTimeAction* BoostHelper::transparentExplosion(puzzle::BaseRezedosModeProtocol* board,
                                                         puzzle::Ball* ball) {
    // The captured reference keeps the ball alive until the call runs, while the board is a bare
    // pointer that has to outlive the action.
    eng::RefPtr<puzzle::Ball> held(ball);
    // The sequence ends 0.03 seconds after the call, not when the explosion is over: five frames
    // would play for 0.15 seconds on the layer while the caller already goes on. The frame numbers
    // start at 1.
    return eng::Sequence::create({eng::CallFunc::create([board, held] {
                                      playExplosionAt(board, held.get(), framesOf("transparent%d.png", 1),
                                                      1.f, kExplodeWait);
                                  }),
                                  eng::DelayTime::create(kExplodeWait)});
}
