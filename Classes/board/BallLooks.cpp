/*
 * Makes a bubble's sprite match its state: tints and frame names are looked up from the colour
 * value, and each special state is drawn as a child of sprite_ found by its tag. updateSprite
 * reapplies the look from the fields, so a state change is made by setting the field and then
 * refreshing. Refreshing can be repeated, because an existing child is reused and removing an
 * absent one does nothing. Groups of several parts are filled only when newly created, and parts
 * that depend on a changing value are set again on each pass.
 */
#include "board/Ball.h"

#include "app/Settings.h"
#include "board/SharedConstants.h"
#include "board/TrackableSprite.h"
#include "engine/actions/FadeIn.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"

namespace puzzle {
namespace {

// An endless fade out and in, 0.9 s each way.
eng::Action* pulse() {
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeOut::create(0.9f), eng::FadeIn::create(0.9f)}));
}

}  // namespace

// --- Colours and frames --------------------------------------------------------------------------

eng::Color3B Ball::GetColor(int colour) {
    switch (colour) {
        case COLOR_DARKBLUE:
            return COLOR_DARKBLUE_RGB;
        case COLOR_PINK:
            return COLOR_PINK_RGB;
        case COLOR_LIGHTBLUE:
            return COLOR_LIGHTBLUE_RGB;
        case COLOR_YELLOW:
            return COLOR_YELLOW_RGB;
        case COLOR_GREEN:
            return COLOR_GREEN_RGB;
        case COLOR_RED:
            return COLOR_RED_RGB;
        case COLOR_STONE:
            return COLOR_STONE_RGB;
        case COLOR_DIAMOND:
            return COLOR_DIAMOND_RGB;
        case COLOR_MULTICOLOR:
        case COLOR_TRANSPARENT:
        case COLOR_TRANSPARENT_GIFT:
            return COLOR_COLOURLESS_RGB;
        case COLOR_BUCKET_BOMB:
            return COLOR_BUCKET_BOMB_RGB;
        default:
            return COLOR_OTHER_RGB;
    }
}

// A null ball counts as COLOR_NONE.
eng::Color3B Ball::GetColor(const Ball* ball) {
    return GetColor(ball ? ball->GetColor() : COLOR_NONE);
}

// The playable colours must run from 1 in the order of the array, as colour - 1 is the index: 2
// with variant 1 gives "pink_half.png". Their other variants fall back to the plain frame. The
// special colours listed below ignore the variant, and for the remaining values only variant 5
// gives more than the placeholder.
std::string Ball::GetAnimationAtlasName(int colour, int variant) {
    static const char* const playable[] = {"darkblue", "pink", "lightblue", "yellow", "green", "red"};
    if (colour >= COLOR_DARKBLUE && colour <= COLOR_RED) {
        const std::string base = playable[colour - 1];
        if (variant == 1)
            return base + "_half.png";
        if (variant == 2)
            return base + "_cb.png";
        return base + ".png";
    }
    switch (colour) {
        case COLOR_STONE:
            return "dark.png";
        case COLOR_MULTICOLOR:
            return "multicolor.png";
        case COLOR_DIAMOND:
            return "diamond.png";
        case COLOR_TRANSPARENT:
        case COLOR_TRANSPARENT_GIFT:
            return "transparent.png";
        case COLOR_CLOUD:
            return "cloud.png";
        case COLOR_BUCKET_BOMB:
            return "bucket_bomb.png";
        default:
            return variant == 5 ? "color_bomb.png" : kNoneFrame;
    }
}

eng::SpriteFrame* Ball::GetAnimationAtlas(int colour, int variant) {
    return eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(GetAnimationAtlasName(colour, variant));
}

// --- Overlays ------------------------------------------------------------------------------------

eng::Sprite* Ball::makeSprite(const std::string& frame) {
    // An uncached frame gives an empty sprite, so callers can use the result without a null test.
    eng::Sprite* sprite = eng::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : eng::Sprite::create();
}

void Ball::setFrame(eng::Sprite* sprite, const std::string& frame) {
    if (!sprite)
        return;
    if (eng::SpriteFrame* cached = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        sprite->setSpriteFrame(cached);
    } else {
        ENG_LOGW("board", "bubble frame \"%s\" is not cached; the sprite keeps its frame", frame.c_str());
    }
}

eng::Node* Ball::GetOverlay(Overlay tag) const {
    return sprite_->getChildByTag(tag);
}

eng::Sprite* Ball::GetOverlayPart(Overlay tag, OverlayPart part) const {
    eng::Node* overlay = GetOverlay(tag);
    return overlay ? static_cast<eng::Sprite*>(overlay->getChildByTag(part)) : nullptr;
}

// An overlay already there is returned as it is: `frame` and `z` count only on creation, so a
// frame that can change has to be set afterwards with setFrame.
eng::Sprite* Ball::ensureOverlay(Overlay tag, const char* frame, int z) {
    if (eng::Node* existing = GetOverlay(tag))
        return static_cast<eng::Sprite*>(existing);
    eng::Sprite* overlay = makeSprite(frame);
    overlay->setPosition(eng::Vec2(globWidth / 2.f, globHieght / 2.f));
    sprite_->addChild(overlay, z, tag);
    return overlay;
}

// `created` tells the caller to add the parts. The group is a plain node in the middle of the
// bubble, so the parts are added without a position of their own.
eng::Node* Ball::ensureGroup(Overlay tag, int z, bool& created) {
    created = false;
    if (eng::Node* existing = GetOverlay(tag))
        return existing;
    eng::Node* group = eng::Node::create();
    group->setPosition(eng::Vec2(globWidth / 2.f, globHieght / 2.f));
    sprite_->addChild(group, z, tag);
    created = true;
    return group;
}

void Ball::showOverlay(bool on, Overlay tag, const char* frame, int z) {
    if (on)
        ensureOverlay(tag, frame, z);
    else
        removeOverlay(tag);
}

// Null comes back only when the group is off, and `created` is then false, so callers can test
// either one.
eng::Node* Ball::showGroup(bool on, Overlay tag, int z, bool& created) {
    created = false;
    if (on)
        return ensureGroup(tag, z, created);
    removeOverlay(tag);
    return nullptr;
}

void Ball::removeOverlay(Overlay tag) {
    if (eng::Node* overlay = GetOverlay(tag))
        overlay->removeFromParent();
}

// Level 1 shows the ice sprite alone, and level 2 and above add the ribbon, which is made once and
// then only shown or hidden.
void Ball::refreshIce() {
    if (iceLevel_ <= 0) {
        removeOverlay(OVERLAY_ICE);
        return;
    }
    eng::Sprite* ice = ensureOverlay(OVERLAY_ICE, "warp.png", 8);
    eng::Node* ribbon = ice->getChildByTag(PART_RIBBON);
    if (!ribbon) {
        ribbon = makeSprite("ribbon.png");
        ribbon->setPosition(centreOf(ice));
        ice->addChild(ribbon, 0, PART_RIBBON);
    }
    ribbon->setVisible(iceLevel_ > 1);
}

// A candy bubble that has a black hole overlay is tinted on that overlay, any other on its own
// sprite.
eng::Node* Ball::bombTintTarget() const {
    eng::Node* blackHole = GetOverlay(OVERLAY_BLACK_HOLE);
    return isCandy_ && blackHole ? blackHole : sprite_.get();
}

void Ball::refreshBomb() {
    eng::Node* target = bombTintTarget();
    if (isBomb_) {
        // A running tint is left alone; restarting it on each update would throw it back to the
        // start of its 2 s cycle.
        if (target->getActionByTag(BOMB_TINT_ACTION))
            return;
        eng::Action* tint = eng::RepeatForever::create(eng::Sequence::create(
            {eng::TintTo::create(1.f, 190, 190, 190), eng::TintTo::create(1.f, 255, 255, 255)}));
        tint->setTag(BOMB_TINT_ACTION);
        target->runAction(tint);
        return;
    }
    // The target depends on state that can change after the tint began, so both nodes are cleaned.
    // White undoes a tint stopped halfway.
    for (eng::Node* node : {static_cast<eng::Node*>(sprite_.get()), GetOverlay(OVERLAY_BLACK_HOLE)}) {
        if (!node)
            continue;
        node->stopActionByTag(BOMB_TINT_ACTION);
        node->setColor(eng::Color3B::WHITE);
    }
}

void Ball::refreshSlime() {
    showOverlay(isSlime_, OVERLAY_SLIME, "slime.png", 10);
}

void Ball::refreshSlimeBomb() {
    showOverlay(isSlimeBomb_, OVERLAY_SLIME_BOMB, "slime_bomb.png", 11);
}

void Ball::refreshWater() {
    showOverlay(spreadingType_ == 1, OVERLAY_WATER, "water.png", 12);
}

void Ball::refreshFire() {
    showOverlay(isCandy_, OVERLAY_FIRE, "fire_overlay.png", 5);
}

void Ball::refreshWings() {
    bool created = false;
    eng::Node* wings = showGroup(isGravity_, OVERLAY_WINGS, 4, created);
    if (!created)
        return;
    wings->addChild(makeSprite("snitch.png"), 0, PART_WING_OPEN);
    wings->addChild(makeSprite("snitch_close.png"), 0, PART_WING_CLOSED);
}

void Ball::refreshEye() {
    if (turretRadius_ == 0) {
        // The rings hang outside the eye overlay, so removing the overlay alone would leave them
        // running.
        stopEyeAnimation();
        removeOverlay(OVERLAY_EYE);
        return;
    }
    // The overlay has to exist first: startEyeAnimation returns at once without it.
    ensureOverlay(OVERLAY_EYE, "laser_eye.png", 3);
    startEyeAnimation();
}

void Ball::refreshColorBomb() {
    bool created = false;
    eng::Node* bomb = showGroup(isColoringBomb_, OVERLAY_COLOR_BOMB, 7, created);
    if (!created)
        return;
    eng::Sprite* base = makeSprite("color_bomb.png");
    base->setOpacity(150);
    bomb->addChild(base, 0, PART_COLOR_BOMB_BASE);
    bomb->addChild(makeSprite("color_bomb_color.png"), 0, PART_COLOR_BOMB_COLOR);
}

void Ball::refreshPaint() {
    bool created = false;
    eng::Node* paint = showGroup(isColorRandomizer_, OVERLAY_PAINT, 7, created);
    if (!created)
        return;
    paint->addChild(makeSprite("paint_ball_glow.png"), 0, PART_PAINT_GLOW);
    eng::Sprite* ball = makeSprite("paint_ball.png");
    paint->addChild(ball, 0, PART_PAINT_BALL);
    ball->runAction(pulse());
}

void Ball::refreshSeismic() {
    bool created = false;
    eng::Node* seismic = showGroup(isMiniBomb_, OVERLAY_SEISMIC, 6, created);
    if (!created)
        return;
    eng::Sprite* core = makeSprite("seismic.png");
    seismic->addChild(core, 0, PART_SEISMIC);
    for (const char* frame : {"seismic_f2.png", "seismic_f3.png", "seismic_glow.png"})
        seismic->addChild(makeSprite(frame));
    // Only the core pulses; the other three sprites need no tag, as they are only ever removed
    // with the group.
    core->runAction(pulse());
}

void Ball::refreshBinary() {
    bool created = false;
    eng::Node* binary = showGroup(binaryStone_ != 0, OVERLAY_BINARY, 15, created);
    if (!binary)
        return;
    if (created) {
        binary->addChild(makeSprite("binary_stone_on.png"), 0, PART_BINARY_ON);
        binary->addChild(makeSprite("binary_stone_off.png"), 0, PART_BINARY_OFF);
    }
    // Set on each pass, not just at creation, so a change between 1 and 2 swaps the parts. Another
    // nonzero value shows neither.
    binary->getChildByTag(PART_BINARY_ON)->setVisible(binaryStone_ == 1);
    binary->getChildByTag(PART_BINARY_OFF)->setVisible(binaryStone_ == 2);
}

void Ball::refreshDisco() {
    bool created = false;
    eng::Node* disco = showGroup(discoColor_ != 0, OVERLAY_DISCO, 14, created);
    if (!disco)
        return;
    if (created) {
        for (OverlayPart part : {PART_DISCO_COLOR, PART_DISCO_N}) {
            eng::Sprite* sprite =
                makeSprite(part == PART_DISCO_N ? "disco_n.png" : GetAnimationAtlasName(discoColor_, 0));
            sprite->setScale(0.44f);
            disco->addChild(sprite, 0, part);
        }
    }
    // The group stays when discoColor_ changes to another nonzero value, so the colour frame is
    // set again even if the group is not new.
    setFrame(static_cast<eng::Sprite*>(disco->getChildByTag(PART_DISCO_COLOR)),
             GetAnimationAtlasName(discoColor_, 0));
}

void Ball::refreshHalf() {
    if (secondaryColor_ == 0) {
        removeOverlay(OVERLAY_HALF);
        return;
    }
    // The placeholder is replaced in the same step, so this serves both a new overlay and a
    // changed secondary colour.
    setFrame(ensureOverlay(OVERLAY_HALF, kNoneFrame, 1), GetAnimationAtlasName(secondaryColor_, 1));
}

void Ball::refreshColorBlind() {
    // With the setting off an existing mark stays in place; SetColorBlind(false) is what removes
    // it.
    if (!classic::Settings::getInstance()->GetColorblind())
        return;
    setFrame(ensureOverlay(OVERLAY_COLOR_BLIND, kNoneFrame, 2), GetAnimationAtlasName(color_, 2));
}

// Snow takes precedence: a black hole bubble loses its overlay while isSnow_ is set and gets it
// back at the next call after that.
void Ball::updateIceSwampPlanetSprite() {
    if (isSnow_)
        ensureOverlay(OVERLAY_SNOW, "ice_spread.png", 9);
    else
        removeOverlay(OVERLAY_SNOW);
    if (color_ == COLOR_BLACK_HOLE && !isSnow_)
        ensureOverlay(OVERLAY_BLACK_HOLE, "black_hole.png", 13);
    else
        removeOverlay(OVERLAY_BLACK_HOLE);
}

void Ball::updateSprite() {
    refreshIce();
    refreshBomb();
    refreshSlime();
    refreshSlimeBomb();
    refreshWater();
    refreshFire();
    refreshWings();
    refreshEye();
    refreshColorBomb();
    refreshPaint();
    refreshSeismic();
    refreshBinary();
    refreshDisco();
    // Rings hang on the board and keep the colour they were made with, so a recoloured bubble has
    // to pass its colour on.
    for (auto& ring : rings_) {
        if (ring)
            ring->setColor(GetColor(color_));
    }
    setFrame(sprite_.get(), GetAnimationAtlasName(color_, 0));
    refreshHalf();
    refreshColorBlind();
    updateIceSwampPlanetSprite();
}

void Ball::SetColorBlind(bool on) {
    if (!on) {
        removeOverlay(OVERLAY_COLOR_BLIND);
        return;
    }
    // The overlay starts with the placeholder frame; refreshColorBlind, reached through
    // updateSprite, fills it in only while the setting is on.
    ensureOverlay(OVERLAY_COLOR_BLIND, kNoneFrame, 2)->setVisible(true);
    updateSprite();
}

// Adds only the placeholder; the coloured frame comes from refreshHalf, which removes the overlay
// again if secondaryColor_ is 0.
void Ball::SetHalfSprite(bool on) {
    if (on)
        ensureOverlay(OVERLAY_HALF, kNoneFrame, 1);
    else
        removeOverlay(OVERLAY_HALF);
}

// Tints just the colour part of the bomb with the caller's colour and leaves color_ alone.
void Ball::updateColorBombSprite(int colour) {
    if (!isColoringBomb_)
        return;
    if (eng::Sprite* tint = GetOverlayPart(OVERLAY_COLOR_BOMB, PART_COLOR_BOMB_COLOR))
        tint->setColor(GetColor(colour));
}

// Half the unscaled content size, in the node's own space, where its children are placed: 50 by 40
// gives (25, 20).
eng::Vec2 Ball::centreOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return eng::Vec2(size.width / 2.f, size.height / 2.f);
}

}  // namespace puzzle
