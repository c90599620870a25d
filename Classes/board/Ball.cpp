/*
 * Keeps a bubble's record and carries its changes to whatever mirrors them. A typical setter
 * stores the value first, then updates the board's colour counts or special list, the overlay and
 * the grid cell, as that state needs. The table kBoardLists decides list membership from the
 * stored state, and both the single-state updates and SetBoard read it. Copying and clearing go
 * through the same setters, so an attached board follows them too. The body and the sprite are
 * made together in Init and parted in the destructor.
 */
#include "board/Ball.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <vector>

#include "board/BallBody.h"
#include "board/BoardGrid.h"
#include "board/BoardProtocol.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/SharedConstants.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {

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
    // Records the cell on the bubble only; grid_ stays null until the grid itself places the
    // bubble, so tellGrid does nothing yet.
    col = column;
    row = gridRow;
}

void Ball::Init(b2World* world, float x, float y, float width, float height, int colour) {
    TrackableSprite* sprite = TrackableSprite::createWithSpriteFrameName(kNoneFrame);
    // Falls back to an empty sprite when the frame is missing, because later methods use sprite_
    // without a null test.
    if (!sprite)
        sprite = TrackableSprite::create();
    sprite_.reset(sprite);
    uid_ = m_gnCounter++;
    color_ = colour;
    const eng::Size& size = sprite->getContentSize();
    // Taken from the unscaled content size and shared by all bubbles, so the latest one created
    // sets it.
    globWidth = static_cast<int>(size.width);
    globHieght = static_cast<int>(size.height);
    // Without a world the bubble gets no body and keeps the sprite's own scale and position; the
    // size and coordinates passed in go unused.
    if (world) {
        double ptm = SharedConstants::getInstance()->GetPTRatio();
        // Written as a negated test so that NaN is caught along with zero and negative ratios.
        if (!(ptm > 0.0)) {
            ENG_LOGW("board", "no bubble diameter is set; the body takes 1 point per metre");
            ptm = 1.0;
        }
        createBody(world, x, y, width, ptm);
        if (body_) {
            sprite->setB2Body(body_);
            sprite->setPTMRatio(static_cast<float>(ptm));
        }
        // Guards the divisions, as an empty sprite has no size. A 40-point frame fitted to a width
        // of 60 gets a scale of 1.5.
        if (size.width > 0.f && size.height > 0.f) {
            sprite->setScaleX(width / size.width);
            sprite->setScaleY(height / size.height);
        }
        sprite->setPosition(eng::Vec2(x, y));
    }
    // Read after the fitting above, so the scale animations return to the fitted size and not to
    // 1.
    creationScale_ = sprite->getScale();
}

void Ball::createBody(b2World* world, float x, float y, float width, double ptm) {
    // The last value is this bubble's address, which ties the body back to it; the destructor must
    // therefore give up the body before the bubble's memory goes.
    const BallBodySpec spec{x, y, width, ptm, 0.5f, reinterpret_cast<uintptr_t>(this)};
    b2Body* body = CreateBallBody(world, spec);
    if (!body)
        return;
    body_ = body;
    hasBody_ = true;
}

Ball::~Ball() {
    // Empties the cell first, so the grid does not go on pointing at a released bubble.
    if (grid_)
        grid_->set(gridRow_, gridCol_, nullptr);
    removeRings();
    // Only the counter label goes: the bubble is being released, not turned into a diamond.
    if (board_) {
        if (TurnRezedoManager* turns = board_->GetTurnRezedoManager())
            turns->RemoveCounterLabel(this);
    }
    if (body_) {
        // The sprite is reference counted and may outlive the bubble, so it must stop following
        // the body before that body is handed over for destruction.
        sprite_->setB2Body(nullptr);
        DeferredBodyDestroyer::Destroy(body_);
        body_ = nullptr;
    }
}

// --- Record --------------------------------------------------------------------------------------

template <class T>
void Ball::setState(T& field, T value, bool updateVisuals, void (Ball::*refresh)(),
                    std::optional<BoardList> list) {
    // The value is stored before anything else because both the list test and the refresh method
    // read the field, not the argument.
    field = value;
    if (list)
        syncBoardList(*list);
    if (updateVisuals)
        (this->*refresh)();
}

void Ball::SetUID(const int& uid) {
    uid_ = uid;
    // The uid is already the new one when the board is told.
    if (board_)
        board_->updateUIDForBall(this);
}

void Ball::SetColor(const int& colour) {
    if (board_) {
        // The old colour leaves the count while color_ still holds it, and the new one is added
        // before the field changes. Setting the same colour again removes it once and adds it
        // once.
        board_->DeleteColor(color_);
        board_->AddColor(colour);
    }
    color_ = colour;
    tellGrid();
}

void Ball::SetSecondaryColor(const int& colour) {
    if (board_) {
        // The secondary colour goes into the same board counts as the main one, so a bubble
        // contributes two entries.
        board_->DeleteColor(secondaryColor_);
        board_->AddColor(colour);
    }
    secondaryColor_ = colour;
    tellGrid();
}

void Ball::SetShield(const int& shield) {
    shield_ = shield;
    tellGrid();
}

void Ball::SetIceLevel(int level, bool updateVisuals) {
    // Any level above 0 keeps the bubble on the ice list; 0 takes it off.
    setState(iceLevel_, level, updateVisuals, &Ball::refreshIce, BoardList::Ice);
}

void Ball::SetIsBomb(bool on, bool updateVisuals) {
    setState(isBomb_, on, updateVisuals, &Ball::refreshBomb, BoardList::Bomb);
}

void Ball::SetIsSlime(bool on, bool updateVisuals) {
    // Slime has no board list, so only the overlay and the grid cell follow.
    setState(isSlime_, on, updateVisuals, &Ball::refreshSlime);
    tellGrid();
}

void Ball::SetIsSlimeBomb(bool on, bool updateVisuals) {
    setState(isSlimeBomb_, on, updateVisuals, &Ball::refreshSlimeBomb, BoardList::SlimeBomb);
    tellGrid();
}

void Ball::SetSlimeBombRadius(const int& radius) {
    // Out-of-range values are pulled in, so 0 is stored as 1 and 9 as 5. Clearing a bubble
    // therefore leaves a radius of 1.
    slimeBombRadius_ = std::clamp(radius, 1, 5);
}

void Ball::SetSpreadingType(int type, bool updateVisuals) {
    setState(spreadingType_, type, updateVisuals, &Ball::refreshWater, BoardList::Spreading);
}

void Ball::SetIsSnow(bool on, bool updateVisuals) {
    if (on && spreadingType_ != 0)
        SetSpreadingType(0, updateVisuals);
    isSnow_ = on;
    if (updateVisuals)
        updateIceSwampPlanetSprite();
}

void Ball::SetIsCandy(bool on, bool updateVisuals) {
    setState(isCandy_, on, updateVisuals, &Ball::refreshFire);
}

void Ball::SetIsCloud(const bool& on) {
    // The colour follows the flag only when the flag changes, so re-stating the flag (as a copy
    // does) never wipes the colour the bubble already has.
    const bool changed = on != isCloud_;
    // The comparison above must come before this store, or a change could not be seen.
    isCloud_ = on;
    if (board_ && changed) {
        syncBoardList(BoardList::Cloud);
        // Uses the colour setter, so the board's counts and the grid cell move with the flag.
        SetColor(on ? COLOR_CLOUD : COLOR_NONE);
    }
}

void Ball::SetIsGravity(bool on, bool updateVisuals) {
    setState(isGravity_, on, updateVisuals, &Ball::refreshWings, BoardList::Gravity);
}

void Ball::SetTurretRadius(int radius, bool updateVisuals) {
    setState(turretRadius_, radius, updateVisuals, &Ball::refreshEye, BoardList::Turret);
    tellGrid();
}

void Ball::SetIsColoringBomb(bool on, bool updateVisuals) {
    setState(isColoringBomb_, on, updateVisuals, &Ball::refreshColorBomb, BoardList::ColorBomb);
}

void Ball::SetIsColorRandomizer(bool on, bool updateVisuals) {
    setState(isColorRandomizer_, on, updateVisuals, &Ball::refreshPaint);
}

void Ball::SetIsMiniBomb(bool on, bool updateVisuals) {
    setState(isMiniBomb_, on, updateVisuals, &Ball::refreshSeismic);
}

void Ball::SetBinaryStone(int state, bool updateVisuals) {
    // States 1 and 2 both count as being on the list; only 0 removes the bubble.
    setState(binaryStone_, state, updateVisuals, &Ball::refreshBinary, BoardList::BinaryStone);
    tellGrid();
}

void Ball::SetDiscoColor(int colour, bool updateVisuals) {
    setState(discoColor_, colour, updateVisuals, &Ball::refreshDisco, BoardList::Disco);
}

void Ball::SetTurnRezedoCounter(const int& counter) {
    // A counter that reaches 0 or less takes the bubble off the countdown list.
    turnRezedoCounter_ = counter;
    syncBoardList(BoardList::TurnRezedo);
}

// --- Board ---------------------------------------------------------------------------------------

const Ball::BoardListRow Ball::kBoardLists[] = {
    {[](const Ball& ball) { return ball.isBomb_; }, &BoardProtocol::AddBomb, &BoardProtocol::DeleteBomb},
    {[](const Ball& ball) { return ball.iceLevel_ > 0; }, &BoardProtocol::AddIce, &BoardProtocol::DeleteIce},
    {[](const Ball& ball) { return ball.spreadingType_ != 0; }, &BoardProtocol::AddSpreading,
     &BoardProtocol::DeleteSpreading},
    {[](const Ball& ball) { return ball.isCloud_; }, &BoardProtocol::AddClouds, &BoardProtocol::DeleteClouds},
    {[](const Ball& ball) { return ball.isColoringBomb_; }, &BoardProtocol::AddColorBombs,
     &BoardProtocol::DeleteColorBombs},
    {[](const Ball& ball) { return ball.turretRadius_ != 0; }, &BoardProtocol::AddTurrets,
     &BoardProtocol::DeleteTurrets},
    {[](const Ball& ball) { return ball.isGravity_; }, &BoardProtocol::AddGravityRezedos,
     &BoardProtocol::DeleteGravityRezedos},
    // The flag, not the radius: the radius is never below 1 once set, slime bomb or not.
    {[](const Ball& ball) { return ball.isSlimeBomb_; }, &BoardProtocol::AddSlimeBombs,
     &BoardProtocol::DeleteSlimeBombs},
    {[](const Ball& ball) { return ball.binaryStone_ != 0; }, &BoardProtocol::AddBinaryStones,
     &BoardProtocol::DeleteBinaryStones},
    {[](const Ball& ball) { return ball.turnRezedoCounter_ > 0; }, &BoardProtocol::AddTurnRezedos,
     &BoardProtocol::DeleteTurnRezedos},
    {[](const Ball& ball) { return ball.discoColor_ != 0; }, &BoardProtocol::AddDiscos,
     &BoardProtocol::DeleteDiscos},
};
// Calls add or remove on every update, even when membership stays the same: ice going from 3 to 2
// calls AddIce again.
void Ball::syncBoardList(BoardList list) {
    // Checks the number of rows only. Two swapped rows would still compile and send bubbles to the
    // wrong lists, so keep the table in the enum's order.
    static_assert(std::size(kBoardLists) == static_cast<size_t>(BoardList::Disco) + 1,
                  "one row per board list, in BoardList's order");
    if (!board_)
        return;
    const BoardListRow& row = kBoardLists[static_cast<size_t>(list)];
    (board_->*(row.holds(*this) ? row.add : row.remove))(this);
}

void Ball::tellGrid() {
    // The cell used is the one the grid stored, not the public col and row, which can be changed
    // without the grid.
    if (grid_)
        grid_->refresh(gridRow_, gridCol_);
}

void Ball::SetBoard(BoardProtocol* board) {
    // Also protects the detach branch: null on a detached bubble returns here, so board_ is not
    // null below.
    if (board == board_)
        return;
    if (board) {
        board->AddColor(color_);
        board->AddColor(secondaryColor_);
        board->updateUIDForBall(this);
        // Walks the table directly with the new board, because syncBoardList works on board_,
        // which still holds the old value.
        for (const BoardListRow& row : kBoardLists)
            if (row.holds(*this))
                (board->*row.add)(this);
    } else {
        board_->DeleteColor(color_);
        board_->DeleteColor(secondaryColor_);
        for (const BoardListRow& row : kBoardLists)
            if (row.holds(*this))
                (board_->*row.remove)(this);
    }
    // Assigned last, since detaching needs the old pointer up to this point.
    board_ = board;
}

// --- Copies and clearing -------------------------------------------------------------------------

void Ball::copyOverlayFrame(const Ball* source, Overlay tag, int z) {
    eng::Node* theirs = source->GetOverlay(tag);
    // A missing overlay on the source is copied as well, by removing this bubble's own.
    if (!theirs) {
        removeOverlay(tag);
        return;
    }
    eng::Sprite* mine = ensureOverlay(tag, kNoneFrame, z);
    // When the source sprite has no frame, this overlay keeps the one it had, or the empty frame
    // if it was just made.
    if (eng::SpriteFrame* frame = static_cast<eng::Sprite*>(theirs)->getSpriteFrame())
        mine->setSpriteFrame(frame);
}

void Ball::copyVisualFrom(const Ball* source, bool copyFrames, bool noRefresh) {
    if (!source) {
        setNone();
        return;
    }
    BoardProtocol* theirBoard = source->GetBoard();
    // Armour is looked up by bubble in the manager of the source's board, so a source off the
    // board shows no shield here.
    ArmorRezedoManager* armor = theirBoard ? theirBoard->GetArmorRezedoManager() : nullptr;
    if (const int level = armor ? armor->GetArmor(source) : 0; level != 0) {
        const char* frame = level == 1 ? "shield_broke.png" : "shield.png";
        eng::Sprite* shield = ensureOverlay(OVERLAY_ARMOR, frame, 10);
        // Needed for an overlay that already existed, which may still show the other shield frame.
        setFrame(shield, frame);
        const float width = shield->getContentSize().width;
        if (width > 0.f)
            shield->setScale(1.005f * sprite_->getContentSize().width / width);
    }
    // Both bubbles carry the same uid after this; no new number is taken.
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
    // Comes after the spreading type, because turning snow on clears it.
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
    // Not taken from the source: the copy starts with no index.
    scratchIndex = -1;
    SetTurnRezedoCounter(source->GetTurnRezedoCounter());
    // Stores the number only; the armour manager is not told about this bubble.
    SetArmorLevel(source->GetArmorLevel());

    if (copyFrames) {
        // Runs after the setters, so the copied frames replace whatever the setters' refreshes
        // chose.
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
        // Armour lives in the board's manager, so it has to be cleared there as well as in the
        // field further down.
        if (ArmorRezedoManager* armor = board_->GetArmorRezedoManager())
            armor->ReduceArmorTo(this, 0);
    }
    // A copy of the list, because removing a child changes the sprite's own list during the loop.
    const std::vector<eng::Node*> children = sprite_->getChildren();
    for (eng::Node* child : children) {
        // The half and colour-blind sprites have negative tags and stay; they are blanked below
        // instead.
        if (child->getTag() > 0)
            child->removeFromParent();
    }
    // Draws from the same counter as new bubbles, so the number has not been given to another one.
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
    // If the bubble was a cloud, this empties the colour once more, which changes nothing after
    // the reset above.
    SetIsCloud(false);
    SetSpreadingType(0);
    SetBinaryStone(0);
    SetDiscoColor(0);
    connected = false;
    scratchIndex = -1;
    // Snow and fire skip their visuals because their overlays were removed with the positive tags.
    SetIsSnow(false, false);
    SetIsCandy(false, false);
    SetShield(0);
    SetArmorLevel(0);
    // Runs once the colour and snow are both cleared, so neither the snow nor the black hole comes
    // back.
    updateIceSwampPlanetSprite();
    SetTurnRezedoCounter(0);
}

bool Ball::isDestructible() const {
    if (isDelayedBomb_)
        return false;
    // Stones (7), diamonds (9) and clouds (13) give false, while 8 gives true. Ice, shield and
    // armour are not looked at here.
    return (color_ >= COLOR_DARKBLUE && color_ <= COLOR_RED) || color_ == COLOR_MULTICOLOR;
}

}  // namespace puzzle
