/*
 * Builds one bubble of the classic board from a sprite, its overlays and an optional physics body,
 * and keeps its state and look in step with the board's records. Both constructors run Init, which
 * leaves the blank frame showing until updateSprite or one of the copy methods draws the colours.
 * After that the setters change one piece of state each, tell the board if one is attached, and
 * switch the overlay that belongs to it. SetBoard replays the current state to a board on joining
 * and withdraws it on leaving, so state may be set before or after registration. Uids come from
 * one static counter shared by all balls.
 */
#include "classic/Ball.h"

#include <cmath>
#include <cstdio>

#include "app/Settings.h"
#include "board/BallBody.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/TrackableSprite.h"
#include "classic/BoardProtocol.h"
#include "classic/SharedConstants.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"

namespace classic {
namespace {

constexpr const char* kNoneFrame = "none.png";
constexpr const char* kSlimeFrame = "slime.png";
constexpr const char* kIceFrame = "ice_spread.png";
constexpr const char* kWaterFrame = "water.png";
constexpr const char* kSnowFrame = "snow_overlay.png";

// A sprite of a cached frame, or an empty sprite (logged) when the frame is missing.
eng::Sprite* makeSprite(const char* frame) {
    eng::SpriteFrame* found = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
    if (found)
        return eng::Sprite::createWithSpriteFrame(found);
    ENG_LOGW("classic", "frame \"%s\" is not cached; the ball part stays empty", frame);
    return eng::Sprite::create();
}

// A hidden (or shown) child centred on `parent`.
eng::Sprite* addCentred(eng::Node* parent, const char* frame, bool visible,
                        int tag = eng::Node::INVALID_TAG) {
    eng::Sprite* sprite = makeSprite(frame);
    const eng::Size& size = parent->getContentSize();
    sprite->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
    sprite->setVisible(visible);
    parent->addChild(sprite, 0, tag);
    return sprite;
}

// A null frame leaves the sprite showing what it had, so a failed cache look-up does not blank a
// ball.
void setFrame(eng::Sprite* sprite, eng::SpriteFrame* frame) {
    if (sprite && frame)
        sprite->setSpriteFrame(frame);
}

}  // namespace

int Ball::m_gnCounter = 0;

Ball::Ball(b2World* world, float x, float y, float width, float height, int colour) {
    Init(world, x, y, width, height, colour);
}

Ball::Ball(b2World* world, float x, float y, float width, float height, int colour, int column_, int row_) {
    Init(world, x, y, width, height, colour);
    column = column_;
    row = row_;
}

// The body link is cleared first because the sprite is reference counted and may outlive the ball
// while a parent still holds it. The two snow sprites are not children of the main sprite, so they
// have to be taken off their own parents here.
Ball::~Ball() {
    if (body_) {
        sprite_->setB2Body(nullptr);
        puzzle::DeferredBodyDestroyer::Destroy(body_);
        body_ = nullptr;
    }
    for (eng::RefPtr<eng::Sprite>* part : {&snowLayer_, &shieldSnow_}) {
        if (*part)
            (*part)->removeFromParent();
    }
}

// Fields are written directly, not through the setters, as there is no board to tell yet. The
// colour is stored but not drawn: the main sprite shows the blank frame until updateSprite runs.
void Ball::Init(b2World* world, float x, float y, float width, float height, int colour) {
    uid_ = m_gnCounter++;
    board_ = nullptr;
    TrackableSprite* sprite = TrackableSprite::createWithSpriteFrameName(kNoneFrame);
    if (!sprite)
        sprite = TrackableSprite::create();
    sprite_.reset(sprite);
    if (world) {
        const float ptm = SharedConstants::getInstance()->GetPTRatio();
        // The ratio converts points to metres, so a body needs one above zero. Without it, or
        // without a world, the ball is still complete apart from a null GetBody.
        if (ptm > 0.f) {
            body_ = CreateBallBody(world, {x, y, width, ptm, 2.0f, 0});
        } else {
            ENG_LOGW("classic", "no ball diameter is set; the ball gets no body");
        }
        if (body_) {
            sprite->setB2Body(body_);
            sprite->setPTMRatio(ptm);
            sprite->setIgnoreBodyRotation(true);
        }
    }
    colorBlind_.reset(makeSprite(kNoneFrame));
    half_.reset(makeSprite(kNoneFrame));
    for (eng::Sprite* overlay : {half_.get(), colorBlind_.get()}) {
        const eng::Size& size = sprite->getContentSize();
        overlay->setPosition(eng::Vec2(size.width / 2.f, size.height / 2.f));
    }
    colorBlind_->setVisible(false);
    sprite->addChild(half_.get(), 0, HALF_OVERLAY_TAG);
    sprite->addChild(colorBlind_.get());
    slime_.reset(addCentred(sprite, kSlimeFrame, false));
    ice_.reset(addCentred(sprite, kIceFrame, false));
    spreading_.reset(addCentred(sprite, kWaterFrame, false));
    avatarFalling_.reset(addCentred(sprite, kNoneFrame, false));
    for (auto& crack : iceCracks_) crack.reset(makeSprite(kIceFrame));
    snowLayer_.reset(makeSprite(kSnowFrame));
    snowLayer_->setVisible(false);
    shieldSnow_.reset(makeSprite(kSnowFrame));
    shieldSnow_->setVisible(false);

    const eng::Size& size = sprite->getContentSize();
    // Scales the frame to the requested size: a frame 80 points wide for a ball of width 40 gets
    // scale 0.5. An empty sprite may have size zero, and the test avoids dividing by it.
    if (size.width > 0.f && size.height > 0.f) {
        sprite->setScaleX(width / size.width);
        sprite->setScaleY(height / size.height);
    }
    sprite->setPosition(eng::Vec2(x, y));
    // These two do not inherit the main sprite's transform, so its scale and position are copied
    // to them once here.
    for (eng::Sprite* part : {snowLayer_.get(), shieldSnow_.get()}) {
        part->setScale(sprite->getScaleX(), sprite->getScaleY());
        part->setPosition(eng::Vec2(x, y));
    }
    position_ = sprite->getPosition();
    color_ = colour;
    avatarFrameName_ = "empty";
    // Only the horizontal scale is kept; runScaleAnimation returns to this value.
    baseScale_ = sprite->getScaleX();
}

// --- Look-ups ------------------------------------------------------------------------------------

std::string Ball::GetAnimationAtlasName(int colour, const char* suffix) {
    const char* pattern = kNoneFrame;
    switch (colour) {
        case CLASSIC_DARKBLUE:
            pattern = "darkblue%s.png";
            break;
        case CLASSIC_GREEN:
            pattern = "green%s.png";
            break;
        case CLASSIC_LIGHTBLUE:
            pattern = "lightblue%s.png";
            break;
        case CLASSIC_PINK:
            pattern = "pink%s.png";
            break;
        case CLASSIC_RED:
            pattern = "red%s.png";
            break;
        case CLASSIC_YELLOW:
            pattern = "yellow%s.png";
            break;
        case CLASSIC_STONE:
        case CLASSIC_DEAD:
            pattern = "dark.png";
            break;
        case CLASSIC_ORANGE:
            pattern = "orange%s.png";
            break;
        case CLASSIC_TRANSPARENT:
        case CLASSIC_GIFT:
            pattern = "transparent.png";
            break;
        default:
            break;
    }
    // Colour 2 with "_half" turns "green%s.png" into "green_half.png". Patterns without a slot,
    // such as "dark.png", ignore the suffix, so a stone gets the same name for its main, half and
    // colour-blind frames. A null suffix counts as empty.
    std::string name(pattern);
    const size_t slot = name.find("%s");
    if (slot != std::string::npos)
        name.replace(slot, 2, suffix ? suffix : "");
    return name;
}

eng::SpriteFrame* Ball::GetAnimationAtlas(int colour, const char* suffix) {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    if (eng::SpriteFrame* frame = cache->getSpriteFrameByName(GetAnimationAtlasName(colour, suffix)))
        return frame;
    return cache->getSpriteFrameByName(kNoneFrame);
}

eng::Color3B Ball::GetColor(int colour) {
    switch (colour) {
        case CLASSIC_DARKBLUE:
            return {39, 39, 173};
        case CLASSIC_GREEN:
            return {12, 193, 6};
        case CLASSIC_LIGHTBLUE:
            return {14, 222, 229};
        case CLASSIC_PINK:
            return {185, 43, 210};
        case CLASSIC_RED:
            return {218, 6, 6};
        case CLASSIC_YELLOW:
            return {219, 203, 38};
        case CLASSIC_STONE:
            return {170, 168, 138};
        case CLASSIC_DEAD:
            return {198, 198, 198};
        case CLASSIC_ORANGE:
            return {224, 105, 0};
        default:
            return {220, 220, 220};
    }
}

eng::Color3B Ball::GetColor(const Ball* ball) {
    // A null ball gets the same light grey as the colours without a case of their own, such as 0,
    // 10 and 11.
    return GetColor(ball ? ball->GetColor() : CLASSIC_NONE);
}

// --- State and the board -------------------------------------------------------------------------

void Ball::SetUID(const int& uid) {
    // Stored before the board is told, because the call passes only the ball and the new id has to
    // be readable from it.
    uid_ = uid;
    if (board_)
        board_->updateUIDForBall(this);
}

void Ball::SetColor(const int& colour) {
    // There is no test for an equal colour: setting 3 on a ball of colour 3 takes one off the
    // count and puts one back. The field is written last, so GetColor still returns the old colour
    // during both calls.
    if (board_) {
        board_->DeleteColor(color_);
        board_->AddColor(colour);
    }
    color_ = colour;
}

void Ball::SetSecondaryColor(const int& colour) {
    if (board_) {
        board_->DeleteColor(secondaryColor_);
        board_->AddColor(colour);
    }
    secondaryColor_ = colour;
}

void Ball::SetIceLevel(const int& level) {
    if (level == iceLevel_)
        return;
    iceLevel_ = level;
    ice_->setVisible(level > 1);
    if (board_) {
        // Runs on every change of level, so going from 3 to 2 calls AddIce again for a ball
        // already listed. Level 1 is listed too, although its overlay is hidden.
        if (level >= 1)
            board_->AddIce(this);
        else
            board_->DeleteIce(this);
    }
}

void Ball::SetIsBomb(const bool& on) {
    // Returning on an equal value keeps the board calls paired: setting true twice adds the ball
    // once.
    if (on == isBomb_)
        return;
    isBomb_ = on;
    if (board_) {
        if (on)
            board_->AddBomb(this);
        else
            board_->DeleteBomb(this);
    }
}

void Ball::SetIsSlime(const bool& on, const bool& updateVisual) {
    // An equal value returns before the overlay is touched, so a call that skipped the visual
    // cannot be followed by the same value just to refresh it. SetShield and SetIsSnow work the
    // same way.
    if (on == isSlime_)
        return;
    isSlime_ = on;
    if (updateVisual)
        slime_->setVisible(on);
}

void Ball::SetSpreadingType(const int& type) {
    if (type == spreadingType_)
        return;
    // The ball leaves the list while it still holds the old type and joins again after the new one
    // is stored. A change between two non-zero types therefore makes both calls.
    if (board_ && spreadingType_ != 0)
        board_->DeleteSpreading(this);
    spreadingType_ = type;
    if (board_ && type != 0)
        board_->AddSpreading(this);
    spreading_->setVisible(type != 0);
    if (type == 1)
        setFrame(spreading_.get(), eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(kWaterFrame));
}

void Ball::SetShield(const int& shield, const bool& updateVisual) {
    if (shield == shield_)
        return;
    shield_ = shield;
    if (updateVisual)
        refreshShieldSnow();
}

void Ball::SetIsSnow(const bool& on, const bool& updateVisual) {
    if (on == isSnow_)
        return;
    isSnow_ = on;
    // Goes through the setter so that the board's spreading list and the water overlay are updated
    // as well. Turning snow off does not bring the water back.
    if (on && spreadingType_ == 1)
        SetSpreadingType(0);
    if (updateVisual)
        refreshShieldSnow();
}

void Ball::refreshShieldSnow() {
    // Snow and shield share one overlay, so it stays visible until both are gone: a snowy ball
    // that loses its shield still shows it.
    shieldSnow_->setVisible(isSnow_ || shield_ > 0);
}

void Ball::SetBoard(BoardProtocol* board) {
    BoardProtocol* old = board_;
    // Joining the same board twice would count the colours twice. This test also guarantees that
    // the old board is not null in the branch below, since a null argument with no board returns
    // here.
    if (board == old)
        return;
    if (!board) {
        old->DeleteColor(color_);
        old->DeleteColor(secondaryColor_);
        if (isBomb_)
            old->DeleteBomb(this);
        if (iceLevel_ > 0)
            old->DeleteIce(this);
        if (spreadingType_ != 0)
            old->DeleteSpreading(this);
    } else {
        board->AddColor(color_);
        board->AddColor(secondaryColor_);
        board->updateUIDForBall(this);
        if (isBomb_)
            board->AddBomb(this);
        if (iceLevel_ > 0)
            board->AddIce(this);
        if (spreadingType_ != 0)
            board->AddSpreading(this);
    }
    // Assigned last, so GetBoard still returns the previous board during the calls above.
    board_ = board;
}

// --- Look ----------------------------------------------------------------------------------------

void Ball::updateSprite() {
    setFrame(sprite_.get(), GetAnimationAtlas(color_, ""));
    setFrame(half_.get(), GetAnimationAtlas(secondaryColor_, "_half"));
    setFrame(colorBlind_.get(), GetAnimationAtlas(color_, "_cb"));
    // Reads the setting on each redraw, which overrides an earlier SetColorBlind.
    colorBlind_->setVisible(Settings::getInstance()->GetColorblind());
}

void Ball::SetColorBlind(bool on) {
    colorBlind_->setVisible(on);
}

void Ball::copyVisualFrom(const Ball* other, const bool& withVisual) {
    // Both balls now carry the same uid until one of them is given another; the counter does not
    // move.
    SetUID(other->GetUID());
    SetColor(other->GetColor());
    SetSecondaryColor(other->GetSecondaryColor());
    if (withVisual)
        copyLook(other);
}

void Ball::copyLook(const Ball* other) {
    // The redraw uses this ball's own colours, so callers must copy the colours before calling. A
    // ball without a colour may show frames that its colour code cannot reproduce, hence the frame
    // copy below.
    if (other->GetColor() > 0) {
        updateSprite();
        return;
    }
    setFrame(sprite_.get(), other->sprite_->getSpriteFrame());
    setFrame(half_.get(), other->half_->getSpriteFrame());
    setFrame(colorBlind_.get(), other->colorBlind_->getSpriteFrame());
    colorBlind_->setVisible(true);
}

void Ball::copyVisualOnlyFrom(const Ball* other) {
    color_ = other->GetColor();
    secondaryColor_ = other->GetSecondaryColor();
    copyLook(other);
}

void Ball::setNone(const bool& /*flag*/) {
    // Takes a new uid, so the emptied cell no longer answers to the old one. Ice, bomb, slime and
    // the other special states keep their values.
    SetUID(m_gnCounter++);
    setFrame(sprite_.get(), GetAnimationAtlas(CLASSIC_NONE, ""));
    setFrame(half_.get(), GetAnimationAtlas(CLASSIC_NONE, "_half"));
    // The suffix makes no difference here, as the pattern for no colour has no slot; all three
    // sprites get the blank frame.
    setFrame(colorBlind_.get(), GetAnimationAtlas(CLASSIC_NONE, "_cbl"));
    SetColor(CLASSIC_NONE);
    SetSecondaryColor(CLASSIC_NONE);
}

// --- Animations ----------------------------------------------------------------------------------

void Ball::runScaleAnimation(float factor, float duration) {
    // With base scale 0.5 and factor 1.2 the sprite jumps to 0.6 and shrinks back to 0.5. Both
    // ends come from the stored base, not the current scale, so repeated calls do not build up.
    const float base = static_cast<float>(baseScale_);
    sprite_->setScale(base * factor);
    sprite_->runAction(eng::ScaleTo::create(duration, base));
}

void Ball::runRecoilAnimation(const eng::Vec2& from) {
    const eng::Vec2 away = sprite_->getPosition() - from;
    const float length = std::sqrt(away.x * away.x + away.y * away.y);
    // Equal positions give no direction and would divide by zero; the negated test also stops a
    // NaN length.
    if (!(length > 0.f))
        return;
    // The bounding box includes the scale, so the push follows the size on screen. With a width of
    // 90 the push is 10 points; a ball at (30, 40) pushed from (0, 0) has length 50 and moves by
    // (6, 8), then back by the same amount.
    const float push = sprite_->getBoundingBox().size.width / 9.f;
    eng::MoveBy* move = eng::MoveBy::create(0.2f, eng::Vec2(away.x / length * push, away.y / length * push));
    eng::Action* recoil = sprite_->runAction(eng::Sequence::create({move, move->reverse()}));
    recoil->setTag(RECOIL_ACTION_TAG);
}

}  // namespace classic
