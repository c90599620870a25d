#include "board/Ball.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "app/Settings.h"
#include "board/BoardProtocol.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/SharedConstants.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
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
#include "engine/actions/TintTo.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {
namespace {

constexpr const char* kNoneFrame = "none.png";

eng::Vec2 centreOf(const eng::Node* node) {
    const eng::Size& size = node->getContentSize();
    return eng::Vec2(size.width / 2.f, size.height / 2.f);
}

// An endless fade out and in, 0.9 s each way.
eng::Action* pulse() {
    return eng::RepeatForever::create(
        eng::Sequence::create({eng::FadeOut::create(0.9f), eng::FadeIn::create(0.9f)}));
}

// The frames of `names` that are cached, in order.
std::vector<eng::SpriteFrame*> cachedFrames(std::initializer_list<const char*> names) {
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
    const eng::Node* parent = node->getParent();
    const eng::Vec2 world = parent ? parent->convertToWorldSpace(position) : position;
    return target->convertToNodeSpace(world);
}

}  // namespace

int Ball::m_gnCounter = 0;
int Ball::globWidth = 0;
int Ball::globHieght = 0;
eng::Action* Ball::m_oRotateActionBucketAimBorder = nullptr;

// --- Construction --------------------------------------------------------------------------------

Ball::Ball(b2World* world, float x, float y, float width, float height, int colour) {
    Init(world, x, y, width, height, colour);
}

Ball::Ball(b2World* world, float x, float y, float width, float height, int colour, int column, int gridRow) {
    Init(world, x, y, width, height, colour);
    col = column;
    row = gridRow;
}

void Ball::Init(b2World* world, float x, float y, float width, float height, int colour) {
    TrackableSprite* sprite = TrackableSprite::createWithSpriteFrameName(kNoneFrame);
    if (!sprite)
        sprite = TrackableSprite::create();
    sprite_.reset(sprite);
    uid_ = m_gnCounter++;
    color_ = colour;
    const eng::Size& size = sprite->getContentSize();
    globWidth = static_cast<int>(size.width);
    globHieght = static_cast<int>(size.height);
    if (world) {
        double ptm = SharedConstants::getInstance()->GetPTRatio();
        if (!(ptm > 0.0)) {
            ENG_LOGW("board", "no bubble diameter is set; the body takes 1 point per metre");
            ptm = 1.0;
        }
        createBody(world, x, y, width, ptm);
        if (body_) {
            sprite->setB2Body(body_);
            sprite->setPTMRatio(static_cast<float>(ptm));
        }
        if (size.width > 0.f && size.height > 0.f) {
            sprite->setScaleX(width / size.width);
            sprite->setScaleY(height / size.height);
        }
        sprite->setPosition(eng::Vec2(x, y));
    }
    creationScale_ = sprite->getScale();
}

void Ball::createBody(b2World* world, float x, float y, float width, double ptm) {
    if (world->IsLocked()) {
        ENG_LOGW("board", "a bubble made inside a world step gets no body");
        return;
    }
    b2BodyDef def;
    def.type = b2_staticBody;
    def.position.Set(static_cast<float>(x / ptm), static_cast<float>(y / ptm));
    def.linearDamping = 0.1f;
    def.angularDamping = 0.f;
    def.allowSleep = true;
    def.awake = true;
    def.fixedRotation = false;
    def.bullet = false;
    def.enabled = true;
    def.gravityScale = 0.12f;
    body_ = world->CreateBody(&def);

    b2CircleShape circle;
    circle.m_radius = static_cast<float>(width / 2.0 / ptm);
    b2FixtureDef fixture;
    fixture.shape = &circle;
    fixture.friction = 0.5f;
    fixture.restitution = 0.5f;
    fixture.density = 0.1f;
    fixture.isSensor = false;
    fixture.filter.categoryBits = 0x0001;
    fixture.filter.maskBits = 0x0010;
    fixture.filter.groupIndex = 0;
    fixture.userData.pointer = reinterpret_cast<uintptr_t>(this);
    body_->CreateFixture(&fixture);
    hasBody_ = true;
}

Ball::~Ball() {
    removeRings();
    // Only the counter label goes: the bubble is being released, not turned into a diamond.
    if (board_) {
        if (TurnRezedoManager* turns = board_->GetTurnRezedoManager())
            turns->RemoveCounterLabel(this);
    }
    if (body_) {
        sprite_->setB2Body(nullptr);
        DeferredBodyDestroyer::Destroy(body_);
        body_ = nullptr;
    }
}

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
            return {198, 198, 198};
        case COLOR_BUCKET_BOMB:
            return {255, 255, 255};
        default:
            return {220, 220, 220};
    }
}

eng::Color3B Ball::GetColor(const Ball* ball) {
    return GetColor(ball ? ball->GetColor() : COLOR_NONE);
}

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

// --- Record --------------------------------------------------------------------------------------

void Ball::SetUID(const int& uid) {
    uid_ = uid;
    if (board_)
        board_->updateUIDForBall(this);
}

void Ball::SetColor(const int& colour) {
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

void Ball::SetIceLevel(int level, bool updateVisuals) {
    if (board_) {
        if (level >= 1)
            board_->AddIce(this);
        else
            board_->DeleteIce(this);
    }
    iceLevel_ = level;
    if (updateVisuals)
        refreshIce();
}

void Ball::SetIsBomb(bool on, bool updateVisuals) {
    if (board_) {
        if (on)
            board_->AddBomb(this);
        else
            board_->DeleteBomb(this);
    }
    isBomb_ = on;
    if (updateVisuals)
        refreshBomb();
}

void Ball::SetIsSlime(bool on, bool updateVisuals) {
    isSlime_ = on;
    if (updateVisuals)
        refreshSlime();
}

void Ball::SetIsSlimeBomb(bool on, bool updateVisuals) {
    if (board_) {
        if (on)
            board_->AddSlimeBombs(this);
        else
            board_->DeleteSlimeBombs(this);
    }
    isSlimeBomb_ = on;
    if (updateVisuals)
        refreshSlimeBomb();
}

void Ball::SetSlimeBombRadius(const int& radius) {
    slimeBombRadius_ = std::clamp(radius, 1, 5);
}

void Ball::SetSpreadingType(int type, bool updateVisuals) {
    if (board_) {
        if (type != 0)
            board_->AddSpreading(this);
        else
            board_->DeleteSpreading(this);
    }
    spreadingType_ = type;
    if (updateVisuals)
        refreshWater();
}

void Ball::SetIsSnow(bool on, bool updateVisuals) {
    if (on && spreadingType_ != 0)
        SetSpreadingType(0, updateVisuals);
    isSnow_ = on;
    if (updateVisuals)
        updateIceSwampPlanetSprite();
}

void Ball::SetIsCandy(bool on, bool updateVisuals) {
    isCandy_ = on;
    if (updateVisuals)
        refreshFire();
}

void Ball::SetIsCloud(const bool& on) {
    // The colour follows the flag only when the flag changes, so re-stating the flag (as a copy
    // does) never wipes the colour the bubble already has.
    if (board_ && on != isCloud_) {
        if (on) {
            board_->AddClouds(this);
            SetColor(COLOR_CLOUD);
        } else {
            board_->DeleteClouds(this);
            SetColor(COLOR_NONE);
        }
    }
    isCloud_ = on;
}

void Ball::SetIsGravity(bool on, bool updateVisuals) {
    if (board_) {
        if (on)
            board_->AddGravityRezedos(this);
        else
            board_->DeleteGravityRezedos(this);
    }
    isGravity_ = on;
    if (updateVisuals)
        refreshWings();
}

void Ball::SetTurretRadius(int radius, bool updateVisuals) {
    if (board_) {
        if (radius != 0)
            board_->AddTurrets(this);
        else
            board_->DeleteTurrets(this);
    }
    turretRadius_ = radius;
    if (updateVisuals)
        refreshEye();
}

void Ball::SetIsColoringBomb(bool on, bool updateVisuals) {
    if (board_) {
        if (on)
            board_->AddColorBombs(this);
        else
            board_->DeleteColorBombs(this);
    }
    isColoringBomb_ = on;
    if (updateVisuals)
        refreshColorBomb();
}

void Ball::SetIsColorRandomizer(bool on, bool updateVisuals) {
    isColorRandomizer_ = on;
    if (updateVisuals)
        refreshPaint();
}

void Ball::SetIsMiniBomb(bool on, bool updateVisuals) {
    isMiniBomb_ = on;
    if (updateVisuals)
        refreshSeismic();
}

void Ball::SetBinaryStone(int state, bool updateVisuals) {
    if (board_) {
        if (state != 0)
            board_->AddBinaryStones(this);
        else
            board_->DeleteBinaryStones(this);
    }
    binaryStone_ = state;
    if (updateVisuals)
        refreshBinary();
}

void Ball::SetDiscoColor(int colour, bool updateVisuals) {
    if (board_) {
        if (colour != 0)
            board_->AddDiscos(this);
        else
            board_->DeleteDiscos(this);
    }
    discoColor_ = colour;
    if (updateVisuals)
        refreshDisco();
}

void Ball::SetTurnRezedoCounter(const int& counter) {
    if (board_) {
        if (counter > 0)
            board_->AddTurnRezedos(this);
        else
            board_->DeleteTurnRezedos(this);
    }
    turnRezedoCounter_ = counter;
}

// --- Board ---------------------------------------------------------------------------------------

void Ball::SetBoard(BoardProtocol* board) {
    if (board == board_)
        return;
    if (board) {
        board->AddColor(color_);
        board->AddColor(secondaryColor_);
        board->updateUIDForBall(this);
        if (isBomb_)
            board->AddBomb(this);
        if (iceLevel_ > 0)
            board->AddIce(this);
        if (spreadingType_ != 0)
            board->AddSpreading(this);
        if (isCloud_)
            board->AddClouds(this);
        if (isColoringBomb_)
            board->AddColorBombs(this);
        if (turretRadius_ != 0)
            board->AddTurrets(this);
        if (isGravity_)
            board->AddGravityRezedos(this);
        // The flag, not the radius: the radius is never below 1 once set, slime bomb or not.
        if (isSlimeBomb_)
            board->AddSlimeBombs(this);
        if (binaryStone_ != 0)
            board->AddBinaryStones(this);
        if (turnRezedoCounter_ > 0)
            board->AddTurnRezedos(this);
        if (discoColor_ != 0)
            board->AddDiscos(this);
    } else {
        BoardProtocol* old = board_;
        old->DeleteColor(color_);
        old->DeleteColor(secondaryColor_);
        if (isBomb_)
            old->DeleteBomb(this);
        if (iceLevel_ > 0)
            old->DeleteIce(this);
        if (spreadingType_ != 0)
            old->DeleteSpreading(this);
        if (isCloud_)
            old->DeleteClouds(this);
        if (isColoringBomb_)
            old->DeleteColorBombs(this);
        if (turretRadius_ != 0)
            old->DeleteTurrets(this);
        if (isGravity_)
            old->DeleteGravityRezedos(this);
        if (isSlimeBomb_)
            old->DeleteSlimeBombs(this);
        if (binaryStone_ != 0)
            old->DeleteBinaryStones(this);
        if (turnRezedoCounter_ > 0)
            old->DeleteTurnRezedos(this);
        if (discoColor_ != 0)
            old->DeleteDiscos(this);
    }
    board_ = board;
}

// --- Overlays ------------------------------------------------------------------------------------

eng::Sprite* Ball::makeSprite(const std::string& frame) {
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

eng::Sprite* Ball::ensureOverlay(Overlay tag, const char* frame, int z) {
    if (eng::Node* existing = GetOverlay(tag))
        return static_cast<eng::Sprite*>(existing);
    eng::Sprite* overlay = makeSprite(frame);
    overlay->setPosition(eng::Vec2(globWidth / 2.f, globHieght / 2.f));
    sprite_->addChild(overlay, z, tag);
    return overlay;
}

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

void Ball::removeOverlay(Overlay tag) {
    if (eng::Node* overlay = GetOverlay(tag))
        overlay->removeFromParent();
}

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

eng::Node* Ball::bombTintTarget() const {
    eng::Node* blackHole = GetOverlay(OVERLAY_BLACK_HOLE);
    return isCandy_ && blackHole ? blackHole : sprite_.get();
}

void Ball::refreshBomb() {
    eng::Node* target = bombTintTarget();
    if (isBomb_) {
        if (target->getActionByTag(BOMB_TINT_ACTION))
            return;
        eng::Action* tint = eng::RepeatForever::create(eng::Sequence::create(
            {eng::TintTo::create(1.f, 190, 190, 190), eng::TintTo::create(1.f, 255, 255, 255)}));
        tint->setTag(BOMB_TINT_ACTION);
        target->runAction(tint);
        return;
    }
    for (eng::Node* node : {static_cast<eng::Node*>(sprite_.get()), GetOverlay(OVERLAY_BLACK_HOLE)}) {
        if (!node)
            continue;
        node->stopActionByTag(BOMB_TINT_ACTION);
        node->setColor(eng::Color3B::WHITE);
    }
}

void Ball::refreshSlime() {
    if (isSlime_)
        ensureOverlay(OVERLAY_SLIME, "slime.png", 10);
    else
        removeOverlay(OVERLAY_SLIME);
}

void Ball::refreshSlimeBomb() {
    if (isSlimeBomb_)
        ensureOverlay(OVERLAY_SLIME_BOMB, "slime_bomb.png", 11);
    else
        removeOverlay(OVERLAY_SLIME_BOMB);
}

void Ball::refreshWater() {
    if (spreadingType_ == 1)
        ensureOverlay(OVERLAY_WATER, "water.png", 12);
    else
        removeOverlay(OVERLAY_WATER);
}

void Ball::refreshFire() {
    if (isCandy_)
        ensureOverlay(OVERLAY_FIRE, "fire_overlay.png", 5);
    else
        removeOverlay(OVERLAY_FIRE);
}

void Ball::refreshWings() {
    if (!isGravity_) {
        removeOverlay(OVERLAY_WINGS);
        return;
    }
    bool created = false;
    eng::Node* wings = ensureGroup(OVERLAY_WINGS, 4, created);
    if (!created)
        return;
    wings->addChild(makeSprite("snitch.png"), 0, PART_WING_OPEN);
    wings->addChild(makeSprite("snitch_close.png"), 0, PART_WING_CLOSED);
}

void Ball::refreshEye() {
    if (turretRadius_ == 0) {
        stopEyeAnimation();
        removeOverlay(OVERLAY_EYE);
        return;
    }
    ensureOverlay(OVERLAY_EYE, "laser_eye.png", 3);
    startEyeAnimation();
}

void Ball::refreshColorBomb() {
    if (!isColoringBomb_) {
        removeOverlay(OVERLAY_COLOR_BOMB);
        return;
    }
    bool created = false;
    eng::Node* bomb = ensureGroup(OVERLAY_COLOR_BOMB, 7, created);
    if (!created)
        return;
    eng::Sprite* base = makeSprite("color_bomb.png");
    base->setOpacity(150);
    bomb->addChild(base, 0, PART_COLOR_BOMB_BASE);
    bomb->addChild(makeSprite("color_bomb_color.png"), 0, PART_COLOR_BOMB_COLOR);
}

void Ball::refreshPaint() {
    if (!isColorRandomizer_) {
        removeOverlay(OVERLAY_PAINT);
        return;
    }
    bool created = false;
    eng::Node* paint = ensureGroup(OVERLAY_PAINT, 7, created);
    if (!created)
        return;
    paint->addChild(makeSprite("paint_ball_glow.png"), 0, PART_PAINT_GLOW);
    eng::Sprite* ball = makeSprite("paint_ball.png");
    paint->addChild(ball, 0, PART_PAINT_BALL);
    ball->runAction(pulse());
}

void Ball::refreshSeismic() {
    if (!isMiniBomb_) {
        removeOverlay(OVERLAY_SEISMIC);
        return;
    }
    bool created = false;
    eng::Node* seismic = ensureGroup(OVERLAY_SEISMIC, 6, created);
    if (!created)
        return;
    eng::Sprite* core = makeSprite("seismic.png");
    seismic->addChild(core, 0, PART_SEISMIC);
    for (const char* frame : {"seismic_f2.png", "seismic_f3.png", "seismic_glow.png"})
        seismic->addChild(makeSprite(frame));
    core->runAction(pulse());
}

void Ball::refreshBinary() {
    if (binaryStone_ == 0) {
        removeOverlay(OVERLAY_BINARY);
        return;
    }
    bool created = false;
    eng::Node* binary = ensureGroup(OVERLAY_BINARY, 15, created);
    if (created) {
        binary->addChild(makeSprite("binary_stone_on.png"), 0, PART_BINARY_ON);
        binary->addChild(makeSprite("binary_stone_off.png"), 0, PART_BINARY_OFF);
    }
    binary->getChildByTag(PART_BINARY_ON)->setVisible(binaryStone_ == 1);
    binary->getChildByTag(PART_BINARY_OFF)->setVisible(binaryStone_ == 2);
}

void Ball::refreshDisco() {
    if (discoColor_ == 0) {
        removeOverlay(OVERLAY_DISCO);
        return;
    }
    bool created = false;
    eng::Node* disco = ensureGroup(OVERLAY_DISCO, 14, created);
    if (created) {
        for (OverlayPart part : {PART_DISCO_COLOR, PART_DISCO_N}) {
            eng::Sprite* sprite =
                makeSprite(part == PART_DISCO_N ? "disco_n.png" : GetAnimationAtlasName(discoColor_, 0));
            sprite->setScale(0.44f);
            disco->addChild(sprite, 0, part);
        }
    }
    setFrame(static_cast<eng::Sprite*>(disco->getChildByTag(PART_DISCO_COLOR)),
             GetAnimationAtlasName(discoColor_, 0));
}

void Ball::refreshHalf() {
    if (secondaryColor_ == 0) {
        removeOverlay(OVERLAY_HALF);
        return;
    }
    setFrame(ensureOverlay(OVERLAY_HALF, kNoneFrame, 1), GetAnimationAtlasName(secondaryColor_, 1));
}

void Ball::refreshColorBlind() {
    if (!classic::Settings::getInstance()->GetColorblind())
        return;
    setFrame(ensureOverlay(OVERLAY_COLOR_BLIND, kNoneFrame, 2), GetAnimationAtlasName(color_, 2));
}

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
    ensureOverlay(OVERLAY_COLOR_BLIND, kNoneFrame, 2)->setVisible(true);
    updateSprite();
}

void Ball::SetHalfSprite(bool on) {
    if (on)
        ensureOverlay(OVERLAY_HALF, kNoneFrame, 1);
    else
        removeOverlay(OVERLAY_HALF);
}

void Ball::updateColorBombSprite(int colour) {
    if (!isColoringBomb_)
        return;
    if (eng::Sprite* tint = GetOverlayPart(OVERLAY_COLOR_BOMB, PART_COLOR_BOMB_COLOR))
        tint->setColor(GetColor(colour));
}

// --- Copies and clearing -------------------------------------------------------------------------

void Ball::copyOverlayFrame(const Ball* source, Overlay tag, int z) {
    eng::Node* theirs = source->GetOverlay(tag);
    if (!theirs) {
        removeOverlay(tag);
        return;
    }
    eng::Sprite* mine = ensureOverlay(tag, kNoneFrame, z);
    if (eng::SpriteFrame* frame = static_cast<eng::Sprite*>(theirs)->getSpriteFrame())
        mine->setSpriteFrame(frame);
}

void Ball::copyVisualFrom(const Ball* source, bool copyFrames, bool noRefresh) {
    if (!source) {
        setNone();
        return;
    }
    BoardProtocol* theirBoard = source->GetBoard();
    ArmorRezedoManager* armor = theirBoard ? theirBoard->GetArmorRezedoManager() : nullptr;
    if (const int level = armor ? armor->GetArmor(source) : 0; level != 0) {
        const char* frame = level == 1 ? "shield_broke.png" : "shield.png";
        eng::Sprite* shield = ensureOverlay(OVERLAY_ARMOR, frame, 10);
        setFrame(shield, frame);
        const float width = shield->getContentSize().width;
        if (width > 0.f)
            shield->setScale(1.005f * sprite_->getContentSize().width / width);
    }
    SetUID(source->GetUID());
    SetColor(source->GetColor());
    SetSecondaryColor(source->GetSecondaryColor());
    SetIsBomb(source->GetIsBomb());
    SetIceLevel(source->GetIceLevel());
    SetIsSlime(source->GetIsSlime());
    SetIsSlimeBomb(source->GetIsSlimeBomb());
    SetSlimeBombRadius(source->GetSlimeBombRadius());
    SetSpreadingType(source->GetSpreadingType());
    SetIsCloud(source->GetIsCloud());
    // Leaving a cloud empties the colour on a board: the copy still ends with the source's.
    SetColor(source->GetColor());
    SetIsSnow(source->GetIsSnow());
    SetIsCandy(source->GetIsCandy());
    SetIsColorRandomizer(source->GetIsColorRandomizer());
    SetIsMiniBomb(source->GetIsMiniBomb());
    SetIsColoringBomb(source->GetIsColoringBomb());
    SetTurretRadius(source->GetTurretRadius());
    SetIsGravity(source->GetIsGravity());
    SetIsHint(source->GetIsHint());
    SetShield(source->GetShield());
    SetBinaryStone(source->GetBinaryStone());
    SetDiscoColor(source->GetDiscoColor());
    connected = source->connected;
    marked = source->marked;
    scratchIndex = -1;
    SetTurnRezedoCounter(source->GetTurnRezedoCounter());
    SetArmorLevel(source->GetArmorLevel());

    if (copyFrames) {
        if (eng::SpriteFrame* frame = source->sprite_->getSpriteFrame())
            sprite_->setSpriteFrame(frame);
        copyOverlayFrame(source, OVERLAY_HALF, 1);
        copyOverlayFrame(source, OVERLAY_COLOR_BLIND, 2);
        copyOverlayFrame(source, OVERLAY_ICE, 8);
        copyOverlayFrame(source, OVERLAY_BLACK_HOLE, 13);
    } else if (!noRefresh && !SharedMembers::getInstance()->magicShotActive) {
        updateSprite();
    }
}

void Ball::setNone(bool /*flag*/, bool renewUid) {
    SetIceLevel(0);
    if (board_) {
        if (ArmorRezedoManager* armor = board_->GetArmorRezedoManager())
            armor->ReduceArmorTo(this, 0);
    }
    const std::vector<eng::Node*> children = sprite_->getChildren();
    for (eng::Node* child : children) {
        if (child->getTag() > 0)
            child->removeFromParent();
    }
    if (renewUid)
        SetUID(m_gnCounter++);
    setFrame(sprite_.get(), kNoneFrame);
    for (Overlay tag : {OVERLAY_HALF, OVERLAY_COLOR_BLIND, OVERLAY_ICE}) {
        if (eng::Node* overlay = GetOverlay(tag))
            setFrame(static_cast<eng::Sprite*>(overlay), kNoneFrame);
    }
    SetColor(COLOR_NONE);
    SetSecondaryColor(COLOR_NONE);
    SetIceLevel(0);
    SetIsBomb(false);
    SetIsSlime(false);
    SetIsSlimeBomb(false);
    SetSlimeBombRadius(0);
    SetIsHint(false);
    SetIsColorRandomizer(false);
    SetIsMiniBomb(false);
    SetIsColoringBomb(false);
    SetTurretRadius(0);
    SetIsGravity(false);
    SetIsCloud(false);
    SetSpreadingType(0);
    SetBinaryStone(0);
    SetDiscoColor(0);
    connected = false;
    scratchIndex = -1;
    SetIsSnow(false, false);
    SetIsCandy(false, false);
    SetShield(0);
    SetArmorLevel(0);
    updateIceSwampPlanetSprite();
    SetTurnRezedoCounter(0);
}

bool Ball::isDestructible() const {
    if (isDelayedBomb_)
        return false;
    return (color_ >= COLOR_DARKBLUE && color_ <= COLOR_RED) || color_ == COLOR_MULTICOLOR;
}

// --- Animations ----------------------------------------------------------------------------------

void Ball::restoreOriginalScale() {
    sprite_->setScale(static_cast<float>(creationScale_));
}

void Ball::runScaleAnimation(float factor, float duration) {
    sprite_->setScale(static_cast<float>(creationScale_ * factor));
    sprite_->runAction(eng::ScaleTo::create(duration, static_cast<float>(creationScale_)));
}

void Ball::runRecoilAnimation(const eng::Vec2& from, eng::Node* sprite) {
    const eng::Vec2 away = sprite_->getPosition() - from;
    const float length = away.length();
    if (length <= 0.f)
        return;
    const float width = sprite_->getContentSize().width * sprite_->getScaleX();
    eng::MoveBy* move = eng::MoveBy::create(0.2f, away * (width / 9.f / length));
    eng::Sequence* recoil = eng::Sequence::create({move, move->reverse()});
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
    world.x = std::clamp(world.x, box.width / 2.f, std::max(box.width / 2.f, screen.width - box.width / 2.f));
    world.y =
        std::clamp(world.y, box.height / 2.f, std::max(box.height / 2.f, screen.height - box.height / 2.f));
    const eng::Vec2 at = host->convertToNodeSpace(world);
    shadow->setPosition(at + eng::Vec2(0.08f * fontSize, -0.08f * fontSize));
    label->setPosition(at);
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
        const int n = std::rand() % 4 + 1;
        steps.insert(steps.end(),
                     {eng::DelayTime::create(0.05f), eng::Hide::create(), eng::DelayTime::create(1.8f * n)});
        blink->runAction(eng::RepeatForever::create(eng::Sequence::create(steps)));
    }
    eng::Node* bubbles = board_ ? board_->GetRezedosNode() : nullptr;
    if (!bubbles || rings_[0])
        return;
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

void Ball::stopEyeAnimation() {
    if (eng::Node* eye = GetOverlay(OVERLAY_EYE)) {
        if (eng::Node* blink = eye->getChildByTag(PART_EYE_BLINK))
            blink->removeFromParent();
    }
    for (auto& ring : rings_) {
        if (!ring)
            continue;
        ring->stopAllActions();
        ring->runAction(eng::Sequence::create({eng::FadeOut::create(0.2f), eng::RemoveSelf::create()}));
        ring.reset(nullptr);
    }
}

void Ball::removeRings() {
    for (auto& ring : rings_) {
        if (ring)
            ring->removeFromParent();
        ring.reset(nullptr);
    }
}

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
        if (!m_oRotateActionBucketAimBorder) {
            m_oRotateActionBucketAimBorder = eng::RepeatForever::create(eng::RotateBy::create(2.f, 360.f));
            m_oRotateActionBucketAimBorder->retain();
        }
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
