// The level scene's aiming: touches, the cannon's angle, the guide dots and the crosshair.

#include <cmath>
#include <cstdio>

#include "app/IPositioner.h"
#include "board/Ball.h"
#include "board/RezedosNode.h"
#include "board/SharedConstants.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/Touch.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/textures/SpriteFrameCache.h"
#include "level/LevelLayer.h"
#include "rules/ArcadeRezedosMode.h"

namespace puzzle {

namespace {

// Fraction of the body sprite's drawn height; the cannon stands this far above the banner.
constexpr float CANNON_POS_Y = 0.4f;
// The cannon's drawn height in ball sizes.
constexpr float CANNON_SCALE = 5.f;
constexpr int CANNON_ZORDER = 2;
// Multiplies the cannon's own scale, so the wooden part grows and shrinks with it.
constexpr float WOODEN_PART_CANNON_SCALE = 1.5f;
constexpr int WOODENPART_Z_ORDER = 3;
// Matched against the mode's current boost, cast to int; it picks the fireball rules of the guide.
constexpr int kFireball = 2;

// The ball size, touch point, cannon angle and path flags live in this shared object, not in the
// layer, so the methods below hand results to each other and to the rules through it.
SharedMembers* members() {
    return SharedMembers::getInstance();
}

// Strict on both sides: with a threshold of 10, a move of 10 is still inside and 11 is beyond.
bool beyond(float difference, int threshold) {
    return difference > threshold || difference < -threshold;
}

}  // namespace

// Needs body_ and bannerHeight_ set beforehand, and must run before initWitchDots, which sizes the
// dots from the ball size stored here.
void LevelLayer::setCannonAndWoodenPart() {
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    cannon_ = eng::Sprite::create("cannon.png");
    cannon_->setPosition(
        eng::Vec2(window.width / 2.f, bannerHeight_ + CANNON_POS_Y * body_->getBoundingBox().size.height));
    // The ball size is taken while the cannon is still unscaled, because the cannon's scale is
    // then derived from it.
    members()->ballSize = IPositioner::getInstance()->GetBallWidth(cannon_);
    const float d = static_cast<float>(members()->ballSize);
    // Makes the cannon five balls high: with a ball size of 40 and an image 100 high, the scale is
    // 40 x 5 / 100 = 2. The max keeps an image of zero height from dividing by zero.
    cannon_->setScale(d * CANNON_SCALE / std::max(1.f, cannon_->getContentSize().height));
    cannonInitialScale_ = cannon_->getScale();
    cannonImage_ = "cannon_reg.png";
    addChild(cannon_, CANNON_ZORDER);
    cannonOrigPos_ = cannon_->getPosition();

    woodenPart_ = eng::Sprite::create(SharedFiles::getInstance()->GetLevelsWoodenPartImage());
    woodenPart_->setPosition(cannon_->getPosition());
    woodenPart_->setScale(cannon_->getScale() * WOODEN_PART_CANNON_SCALE);
    woodenPart_->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    woodenPart_->setVisible(false);
    addChild(woodenPart_, WOODENPART_Z_ORDER);
}

void LevelLayer::initWitchDots() {
    const float d = static_cast<float>(members()->ballSize);
    whiteDotsBatch_ = eng::SpriteBatchNode::create("laser_dot_White.png", 29);
    colourDotsBatch_ = eng::SpriteBatchNode::create("laser_dot_Clr.png", 29);
    const bool existed = !whiteDots_.empty();
    if (!existed) {
        for (int i = 0; i < kDotCount; ++i) {
            eng::Sprite* white = eng::Sprite::create("laser_dot_White.png");
            eng::Sprite* colour = eng::Sprite::create("laser_dot_Clr.png");
            const float whiteScale = 1.1f * d / std::max(1.f, white->getContentSize().width);
            // Even colour dots are 1.1 balls wide and odd ones exactly one ball; white dots are
            // all 1.1. With a ball size of 50 and a texture 25 wide that gives scales of 2.2 and
            // 2.
            const float colourScale =
                (i % 2 == 0 ? 1.1f : 1.f) * d / std::max(1.f, colour->getContentSize().width);
            white->setScale(whiteScale);
            colour->setScale(colourScale);
            for (eng::Sprite* dot : {white, colour}) {
                // Neighbouring dots pulse in opposite phase.
                const float s = dot->getScale();
                // The resting scale and the parity are captured by value, since the callback runs
                // after this loop has ended. Even dots shrink to 0.2 of that scale first, odd dots
                // grow to 0.955 first, 0.3 s each way.
                const bool even = i % 2 == 0;
                dot->runAction(eng::Sequence::create(
                    {eng::DelayTime::create(0.4f), eng::CallFunc::create([dot, s, even] {
                         eng::FiniteTimeAction* small = eng::ScaleTo::create(0.3f, 0.2f * s);
                         eng::FiniteTimeAction* large = eng::ScaleTo::create(0.3f, 0.955f * s);
                         dot->runAction(
                             eng::RepeatForever::create(even ? eng::Sequence::create({small, large})
                                                             : eng::Sequence::create({large, small})));
                     })}));
                dot->setVisible(false);
            }
            // White and colour dots share an index: placeDots moves and shows the pair at that
            // index together, so both lists must keep the same length and order.
            whiteDots_.push_back(white);
            colourDots_.push_back(colour);
            whiteDotsBatch_->addChild(white);
            colourDotsBatch_->addChild(colour);
        }
    } else {
        whiteDotsBatch_->setVisible(false);
        colourDotsBatch_->setVisible(false);
    }
    addChild(whiteDotsBatch_, 0);
    addChild(colourDotsBatch_, 1);
}

void LevelLayer::tintDots(const eng::Color3B& colour) {
    for (eng::Sprite* dot : whiteDots_) dot->setColor(eng::Color3B{255, 255, 255});
    for (eng::Sprite* dot : colourDots_) dot->setColor(colour);
    // Remembered so that SetCannonRotation recolours the dots only when the source bubble's colour
    // differs.
    dotColour_ = colour;
}

bool LevelLayer::dragThresholdPassed(const eng::Vec2& location) {
    // The zero vector means that no start is stored yet. The first move of a touch therefore only
    // records its start, and a drag needs at least a second move.
    if (dragStart_ == eng::Vec2()) {
        dragStart_ = location;
        return false;
    }
    const int threshold = SharedConstants::getInstance()->GetMinMovigPixels();
    if (beyond(location.x - dragStart_.x, threshold) || beyond(location.y - dragStart_.y, threshold)) {
        dragging_ = true;
        // The start is spent once the drag begins; onTouchMoved stops calling this while dragging_
        // is set.
        dragStart_ = eng::Vec2();
        return true;
    }
    return false;
}

void LevelLayer::storeTouchPoint(const eng::Vec2& location, bool raiseForCrosshair) {
    SharedMembers* m = members();
    m->touchX = location.x;
    m->touchY = location.y;
    // Only the crosshair method lifts the point, by half the crosshair's height plus one ball. The
    // crosshair's frame is updated first because its height enters the sum.
    if (raiseForCrosshair && aimingMethod_ == 0 && target_) {
        getEyesightPicutre(myBall_ ? myBall_->GetColor() : 1);
        m->touchY += target_->getBoundingBox().size.height / 2.f + static_cast<float>(m->ballSize);
    }
}

bool LevelLayer::onTouchBegan(eng::Touch* touch) {
    inactiveSeconds_ = 0;
    // Stored without the lift, so the mode's finger-down handler sees the real touch point even
    // with the crosshair.
    storeTouchPoint(touch->getLocation(), false);
    if (aimingMethod_ == 0 && myBall_)
        getEyesightPicutre(myBall_->GetColor());
    if (mode_)
        mode_->OnFingerDown();
    return true;
}

void LevelLayer::onTouchMoved(eng::Touch* touch) {
    storeTouchPoint(touch->getLocation(), true);
    if (!dragging_)
        dragThresholdPassed(touch->getLocation());
    // Small movements stay below the drag threshold and never reach the mode, though the touch
    // point is already updated.
    if (dragging_ && mode_)
        mode_->OnFingerMove();
}

void LevelLayer::onTouchEnded(eng::Touch* touch) {
    dragging_ = false;
    storeTouchPoint(touch->getLocation(), true);
    // Sent whether or not a drag took place, so a plain tap reaches the mode too. The touch point
    // must be stored before this call.
    if (mode_)
        mode_->OnFingerUp(myBall_.get(), -1);
    dragStart_ = eng::Vec2();
}

bool LevelLayer::isMyBallOnCannon() {
    auto atHome = [this](const Ball* ball) {
        const eng::Vec2 at = ball->GetSprite()->getPosition();
        // Coordinates are compared as whole numbers, so 100.2 and 100.9 count as the same place
        // and tiny float differences don't matter.
        return static_cast<int>(at.x) == static_cast<int>(myBallOrigPos_.x) &&
               static_cast<int>(at.y) == static_cast<int>(myBallOrigPos_.y);
    };
    BoostManager* boosts = BoostManager::getInstance();
    if (boosts->GetIsBlocked()) {
        ENG_LOGD("level", "isMyBallOnCannon - CheckISBlocked = true");
        return false;
    }
    const auto* arcade = dynamic_cast<const ArcadeRezedosMode*>(mode_);
    const bool boostActive = arcade && arcade->GetCurrentBoost() != NAME_NONE;
    // The boost bubble is tested against my bubble's home, as it takes that place on the cannon.
    // If it isn't there, my bubble is still tried below.
    if (boostActive && boostBall_ && boostBall_->GetSprite()->isVisible() && atHome(boostBall_.get())) {
        ENG_LOGD("level", "isMyBallOnCannon - boost on cannon");
        return true;
    }
    if (myBall_ && myBall_->GetSprite()->isVisible() && atHome(myBall_.get())) {
        ENG_LOGD("level", "isMyBallOnCannon - myBall on cannon");
        return true;
    }
    ENG_LOGD("level", "myBall/boost not on cannon");
    return false;
}

void LevelLayer::getEyesightPicutre(int colour) {
    if (colour > 8)
        colour = 1;
    // The stored colour starts at 0, which is never a valid colour here, so the first valid
    // request does load a frame. Later calls with the same colour return at once, which matters
    // because every move asks.
    if (colour == eyesightColour_ || colour < 1 || !target_)
        return;
    eyesightColour_ = colour;
    char name[32];
    std::snprintf(name, sizeof name, "eyesight_%d.png", colour);
    if (eng::SpriteFrame* frame = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        target_->setSpriteFrame(frame);
}

float LevelLayer::GetCannonRotation() {
    // The last angle fully applied. It can differ from storedRotation_ when SetCannonRotation
    // stopped early.
    return members()->cannonAngle;
}

void LevelLayer::SetCannonRotation(const float& angle) {
    const float clamped = std::clamp(angle, -kMaxCannonRotation, kMaxCannonRotation);
    // Beyond 65 degrees the guide is hidden, but the angle is still held at the limit: 80 becomes
    // 65. Within range only the laser guide is shown again; the crosshair's visibility is left as
    // it is.
    if (clamped != angle) {
        SetTargetVisibility(false);
    } else if (aimingMethod_ == 1) {
        SetTargetVisibility(true);
    }
    storedRotation_ = clamped;
    // With a finger state of "touched" in the mode, or no mode, the guide is left alone and only
    // the angle is stored.
    if (mode_ && !mode_->GetIfTouched()) {
        const auto* arcade = dynamic_cast<const ArcadeRezedosMode*>(mode_);
        const int boost = arcade ? static_cast<int>(arcade->GetCurrentBoost()) : 0;
        // While my bubble is hidden, the next bubble lends the guide its colour; with neither, the
        // dots are white.
        Ball* source = myBall_ && myBall_->GetSprite()->isVisible() ? myBall_.get() : nextBall_.get();
        const eng::Color3B colour = source ? Ball::GetColor(source) : eng::Color3B{255, 255, 255};
        if (colour != dotColour_)
            tintDots(colour);
        SharedMembers* m = members();
        const float dx = m->touchX - cannonOrigPos_.x;
        // A touch straight above the cannon has no finite slope, so 0 stands in for it.
        m->aimSlope = dx != 0.f ? (m->touchY - cannonOrigPos_.y) / dx : 0.0;
        // When the scene closed during the computation, the dots and the shared angle keep their
        // previous values.
        if (!computeGuidePath(clamped, boost == kFireball))
            return;
        placeDots(guidePath_, boost == kFireball);
    }
    members()->cannonAngle = clamped;
}

// Needs mode_ set, which SetCannonRotation checks. Each round adds one end point, so a shot off
// one wall that then meets a bubble gives three points: cannon, wall, stop.
bool LevelLayer::computeGuidePath(float angle, bool fireball) {
    SharedMembers* m = members();
    guidePath_.clear();
    guidePath_.push_back(cannonOrigPos_);
    m->wallHit = false;
    m->topHit = false;
    m->belowCannon = false;
    m->pathCounter1 = 0;
    m->pathCounter2 = 0;
    RezedosAlgorithm& algorithm = mode_->GetAlgorithm();
    // The algorithm works in the board node's space; points go back to world space before they are
    // stored.
    algorithm.CreateDeltas(angle, rezedosNode_->convertToNodeSpace(cannonOrigPos_));
    for (int bounce = 0; bounce <= RezedosAlgorithm::kMaxBounces; ++bounce) {
        if (m->levelSceneClosed)
            return false;
        // A hit is reflected at the start of the next round, not when found, because the flag must
        // survive until the loop's end test has read it.
        if (m->wallHit) {
            m->wallHit = false;
            m->pathDx = -m->pathDx;
        }
        if (m->topHit) {
            m->topHit = false;
            m->pathDy = -m->pathDy;
        }
        const eng::Vec2 next = algorithm.CalculateMove(this, nullptr);
        guidePath_.push_back(rezedosNode_->convertToWorldSpace(next));
        // A fireball's path stays at a single segment; placeDots carries its dots on to the
        // board's edges instead.
        if (fireball || !(m->wallHit || m->topHit))
            break;
    }
    return true;
}

void LevelLayer::placeDots(const std::vector<eng::Vec2>& path, bool fireball) {
    const SharedMembers* m = members();
    const float d = static_cast<float>(m->ballSize);
    const float stepLength = 0.6f * d;
    const bool superAim = m->GetIsSuperAimActive();
    // Without super aim at most two segments are drawn, up to the first bounce and a little
    // beyond.
    const size_t used = superAim ? path.size() : std::min<size_t>(path.size(), 3);
    size_t dot = 0;
    if (used >= 2) {
        // The dots' own visibility works together with that of their batches, set in
        // SetTargetVisibility; a dot is seen only when both are on.
        const bool showDots = mode_ && !mode_->GetIfTouched() && !mode_->GetIsGameEnded();
        const float boardTop = static_cast<float>(
            rezedosNode_->convertToWorldSpace(eng::Vec2(0.f, static_cast<float>(m->boardTopY))).y);
        eng::Vec2 current = path[0];
        // The distance from `current` to the next dot. It is a full step, except just after a
        // corner, where it is the rest carried over.
        float s = stepLength;
        for (size_t k = 1; k < used && dot < whiteDots_.size(); ++k) {
            eng::Vec2 end = path[k];
            eng::Vec2 dir = end - path[k - 1];
            const float length = std::sqrt(dir.x * dir.x + dir.y * dir.y);
            // A repeated point has no direction and would divide by zero.
            if (length <= 0.f)
                continue;
            dir = eng::Vec2(dir.x / length, dir.y / length);
            // Pushes the end on by the current distance, so that the dots run slightly past the
            // last point.
            if (superAim || path.size() == 2)
                end = end + dir * s;
            int kept = 0;
            while (dot < whiteDots_.size()) {
                const eng::Vec2 at = current + dir * s;
                whiteDots_[dot]->setPosition(at);
                colourDots_[dot]->setPosition(at);
                // The dot is placed before the tests below. If it turns out to be too far, `dot`
                // isn't advanced, so the next segment reuses it or the last loop hides it.
                whiteDots_[dot]->setVisible(showDots);
                colourDots_[dot]->setVisible(showDots);
                const float limitX = fireball ? (dir.x >= 0.f ? m->boardRightX : m->boardLeftX) : end.x;
                const bool passed = dir.x >= 0.f ? at.x > limitX : at.x < limitX;
                if (passed) {
                    current = end;
                    // The overshoot becomes the first distance on the next segment, which keeps
                    // the spacing even around the corner. With a step of 30 and a corner at 100,
                    // dots stand at 30, 60 and 90; 120 overshoots by 20, so the next dot is 20
                    // past the corner.
                    const eng::Vec2 back = at - end;
                    s = std::sqrt(back.x * back.x + back.y * back.y);
                    break;
                }
                const bool above = fireball ? at.y > boardTop + d : (dir.y > 0.f && at.y > end.y);
                if (above)
                    break;
                current = at;
                s = stepLength;
                ++dot;
                ++kept;
                // Two dots after the bounce are enough to show its direction without super aim.
                if (!superAim && k == 2 && kept >= 2)
                    break;
            }
        }
    }
    // Dots left over from a longer, earlier path would otherwise stay on screen.
    for (; dot < whiteDots_.size(); ++dot) {
        whiteDots_[dot]->setVisible(false);
        colourDots_[dot]->setVisible(false);
    }
}

void LevelLayer::SetTargetVisibility(const bool& visible) {
    // May be called before set-up has made the sprites. The white batch stands for both, as
    // initWitchDots creates them together.
    if (!whiteDotsBatch_ || !target_)
        return;
    switch (aimingMethod_) {
        case 1:
            whiteDotsBatch_->setVisible(visible);
            colourDotsBatch_->setVisible(visible);
            target_->setVisible(false);
            break;
        case 0:
            target_->setVisible(visible);
            whiteDotsBatch_->setVisible(false);
            colourDotsBatch_->setVisible(false);
            break;
        default:
            target_->setVisible(false);
            whiteDotsBatch_->setVisible(false);
            colourDotsBatch_->setVisible(false);
            break;
    }
}

}  // namespace puzzle
