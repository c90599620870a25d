#pragma once

#include <optional>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class b2Body;
class b2World;
class TrackableSprite;

namespace eng {
class Action;
class Node;
class Sprite;
class SpriteFrame;
}  // namespace eng

namespace puzzle {

class BoardGrid;
class BoardProtocol;

// BallColorCode: a bubble's colour as a plain int. 1-6 are the playable colours.
inline constexpr int COLOR_NONE = 0;
inline constexpr int COLOR_DARKBLUE = 1;
inline constexpr int COLOR_PINK = 2;
inline constexpr int COLOR_LIGHTBLUE = 3;
inline constexpr int COLOR_YELLOW = 4;
inline constexpr int COLOR_GREEN = 5;
inline constexpr int COLOR_RED = 6;
inline constexpr int COLOR_STONE = 7;
inline constexpr int COLOR_MULTICOLOR = 8;  // matches any colour
inline constexpr int COLOR_DIAMOND = 9;
inline constexpr int COLOR_TRANSPARENT = 10;
inline constexpr int COLOR_TRANSPARENT_GIFT = 11;
inline constexpr int COLOR_BLACK_HOLE = 12;
inline constexpr int COLOR_CLOUD = 13;
inline constexpr int COLOR_BUCKET_BOMB = 995;

// Colours 1-6, which the cannon may hold.
inline constexpr bool isPlayableColor(int colour) {
    return colour >= COLOR_DARKBLUE && colour <= COLOR_RED;
}
// Colours 1-8: the playable ones, stones and multicolour bubbles.
inline constexpr bool isOrdinaryColor(int colour) {
    return colour >= COLOR_DARKBLUE && colour <= COLOR_MULTICOLOR;
}

inline constexpr eng::Color3B COLOR_DARKBLUE_RGB{39, 39, 173};
inline constexpr eng::Color3B COLOR_PINK_RGB{185, 43, 210};
inline constexpr eng::Color3B COLOR_LIGHTBLUE_RGB{14, 222, 229};
inline constexpr eng::Color3B COLOR_YELLOW_RGB{219, 203, 38};
inline constexpr eng::Color3B COLOR_GREEN_RGB{12, 193, 6};
inline constexpr eng::Color3B COLOR_RED_RGB{218, 6, 6};
inline constexpr eng::Color3B COLOR_STONE_RGB{170, 168, 138};
inline constexpr eng::Color3B COLOR_DIAMOND_RGB{198, 198, 198};
// Multicolour and transparent bubbles, which have no colour of their own.
inline constexpr eng::Color3B COLOR_COLOURLESS_RGB{198, 198, 198};
inline constexpr eng::Color3B COLOR_BUCKET_BOMB_RGB{255, 255, 255};
// Any other code.
inline constexpr eng::Color3B COLOR_OTHER_RGB{220, 220, 220};
inline constexpr eng::Color3B COLOR_WITCHDOT_FIREBALL{0, 255, 0};
inline constexpr eng::Color3B CUSTOM_WITCHDOT_BOMB_COLOR{255, 255, 0};

// One bubble: on the board, on the cannon, in flight, falling, or as an undo copy. It owns its
// main sprite (a TrackableSprite whose overlays, one per special state, are its children), an
// optional static circle body in the level's Box2D world, a unique id, a colour code, a grid cell
// and every special state. While attached to a board (SetBoard), each setter keeps the board's
// colour counts and special-bubble lists in step.
//
// Reference counted: whoever creates a bubble holds the first reference and releases it. The
// board is borrowed and must outlive the attachment: a bubble released while attached asks the
// board for its countdown manager (to take its counter label) and stays in the board's lists, so
// detach it first unless the board goes with it. The world must outlive the bubble. Releasing a
// bubble inside a world step leaves its body to DeferredBodyDestroyer, which the world's owner
// flushes after the step; the body's fixture no longer names the bubble from that moment.
//
// Positions are points in the sprite's parent's space; the body is in metres (points over the
// shared PTM ratio). Game thread only.
//
// Ball.cpp holds the record, the board lists and copies; BallLooks.cpp the colours, frames and
// overlays; BallAnimations.cpp the animations.
class Ball : public eng::Ref {
public:
    // Overlay tags under the main sprite. The positive ones are the state overlays, which setNone
    // removes all at once; the half and colour-blind sprites survive it.
    enum Overlay : int {
        OVERLAY_HALF = -2,
        OVERLAY_COLOR_BLIND = -3,
        OVERLAY_ICE = 1,
        OVERLAY_SLIME,
        OVERLAY_SLIME_BOMB,
        OVERLAY_WATER,
        OVERLAY_SNOW,
        OVERLAY_FIRE,
        OVERLAY_WINGS,  // holds WING_OPEN ("snitch.png") and WING_CLOSED ("snitch_close.png")
        OVERLAY_EYE,
        OVERLAY_COLOR_BOMB,  // holds PART_COLOR_BOMB_BASE and PART_COLOR_BOMB_COLOR
        OVERLAY_PAINT,       // holds PART_PAINT_GLOW and PART_PAINT_BALL
        OVERLAY_SEISMIC,     // holds the four seismic sprites, PART_SEISMIC first
        OVERLAY_BINARY,      // holds PART_BINARY_ON and PART_BINARY_OFF
        OVERLAY_DISCO,       // holds PART_DISCO_COLOR and PART_DISCO_N
        OVERLAY_BLACK_HOLE,
        OVERLAY_ARMOR,
        OVERLAY_WINGS_FLAP,  // the open wings of a flying winged bubble
    };
    // Tags of the sprites inside the grouped overlays.
    enum OverlayPart : int {
        PART_RIBBON = 1,
        PART_WING_OPEN,
        PART_WING_CLOSED,
        PART_COLOR_BOMB_BASE,
        PART_COLOR_BOMB_COLOR,
        PART_PAINT_GLOW,
        PART_PAINT_BALL,
        PART_SEISMIC,
        PART_BINARY_ON,
        PART_BINARY_OFF,
        PART_DISCO_COLOR,
        PART_DISCO_N,
        PART_EYE_BLINK,
    };

    // Tag of the bomb's endless tint.
    static constexpr int BOMB_TINT_ACTION = 1024;
    static constexpr int ROTATE_BUCKET_AIM_BORDER_ACTION = 832;

    // The next uid (post-incremented for every new bubble and every renewed uid).
    static int m_gnCounter;
    // Content size of the last main sprite created; overlays sit at its half.
    static int globWidth;
    static int globHieght;
    // The spin whose clones turn bucket aim borders; made on first use and kept.
    static eng::Action* m_oRotateActionBucketAimBorder;

    // A bubble off the grid (cell -1, -1) or at (col, row). With a world the bubble gets its body,
    // its sprite follows the body, is scaled to width x height points and placed at (x, y).
    Ball(b2World* world, float x, float y, float width, float height, int colour);
    Ball(b2World* world, float x, float y, float width, float height, int colour, int col, int row);
    ~Ball() override;

    // --- Colours and frames ---------------------------------------------------------------------
    // The tint of a colour code (and of a bubble's colour).
    static eng::Color3B GetColor(int colour);
    static eng::Color3B GetColor(const Ball* ball);
    // The frame name of a colour: variant 0 plain, 1 half, 2 colour-blind, 5 colouring bomb.
    static std::string GetAnimationAtlasName(int colour, int variant);
    // That frame in the sprite-frame cache; null when it is not cached.
    static eng::SpriteFrame* GetAnimationAtlas(int colour, int variant);

    // --- Record ---------------------------------------------------------------------------------
    // Setters with a visual also come as (value, update visuals); the one-argument form updates.
    virtual const int& GetUID() const { return uid_; }
    virtual void SetUID(const int& uid);
    virtual const int& GetColor() const { return color_; }
    virtual void SetColor(const int& colour);
    virtual const int& GetSecondaryColor() const { return secondaryColor_; }
    virtual void SetSecondaryColor(const int& colour);
    virtual const int& GetIceLevel() const { return iceLevel_; }
    virtual void SetIceLevel(const int& level) { SetIceLevel(level, true); }
    void SetIceLevel(int level, bool updateVisuals);
    virtual const int& GetShield() const { return shield_; }
    virtual void SetShield(const int& shield);
    virtual const bool& GetIsBomb() const { return isBomb_; }
    virtual void SetIsBomb(const bool& on) { SetIsBomb(on, true); }
    void SetIsBomb(bool on, bool updateVisuals);
    virtual const bool& GetIsDelayedBomb() const { return isDelayedBomb_; }
    virtual void SetIsDelayedBomb(const bool& on) { isDelayedBomb_ = on; }
    virtual const bool& GetIsSlime() const { return isSlime_; }
    virtual void SetIsSlime(const bool& on) { SetIsSlime(on, true); }
    void SetIsSlime(bool on, bool updateVisuals);
    virtual const bool& GetIsSlimeBomb() const { return isSlimeBomb_; }
    virtual void SetIsSlimeBomb(const bool& on) { SetIsSlimeBomb(on, true); }
    void SetIsSlimeBomb(bool on, bool updateVisuals);
    // Kept within 1..5 (0 only until it is first set).
    virtual const int& GetSlimeBombRadius() const { return slimeBombRadius_; }
    virtual void SetSlimeBombRadius(const int& radius);
    // 0 none, 1 water.
    virtual const int& GetSpreadingType() const { return spreadingType_; }
    virtual void SetSpreadingType(const int& type) { SetSpreadingType(type, true); }
    void SetSpreadingType(int type, bool updateVisuals);
    // Spreading ice; setting it on a water bubble takes the water away.
    virtual const bool& GetIsSnow() const { return isSnow_; }
    virtual void SetIsSnow(const bool& on) { SetIsSnow(on, true); }
    void SetIsSnow(bool on, bool updateVisuals);
    // Fire.
    virtual const bool& GetIsCandy() const { return isCandy_; }
    virtual void SetIsCandy(const bool& on) { SetIsCandy(on, true); }
    void SetIsCandy(bool on, bool updateVisuals);
    virtual const bool& GetIsHint() const { return isHint_; }
    virtual void SetIsHint(const bool& on) { isHint_ = on; }
    // On a board becoming a cloud makes the bubble colour 13 and leaving the cloud colour 0 (only
    // a change of the flag does); off the board only the flag changes.
    virtual const bool& GetIsCloud() const { return isCloud_; }
    virtual void SetIsCloud(const bool& on);
    // Winged.
    virtual const bool& GetIsGravity() const { return isGravity_; }
    virtual void SetIsGravity(const bool& on) { SetIsGravity(on, true); }
    void SetIsGravity(bool on, bool updateVisuals);
    // Laser turret; non-zero blinks the eye and runs the rings.
    virtual const int& GetTurretRadius() const { return turretRadius_; }
    virtual void SetTurretRadius(const int& radius) { SetTurretRadius(radius, true); }
    void SetTurretRadius(int radius, bool updateVisuals);
    virtual const bool& GetIsColoringBomb() const { return isColoringBomb_; }
    virtual void SetIsColoringBomb(const bool& on) { SetIsColoringBomb(on, true); }
    void SetIsColoringBomb(bool on, bool updateVisuals);
    // Paint bubble.
    virtual const bool& GetIsColorRandomizer() const { return isColorRandomizer_; }
    virtual void SetIsColorRandomizer(const bool& on) { SetIsColorRandomizer(on, true); }
    void SetIsColorRandomizer(bool on, bool updateVisuals);
    // Seismic bubble.
    virtual const bool& GetIsMiniBomb() const { return isMiniBomb_; }
    virtual void SetIsMiniBomb(const bool& on) { SetIsMiniBomb(on, true); }
    void SetIsMiniBomb(bool on, bool updateVisuals);
    // 0 none, 1 on, 2 off.
    virtual const int& GetBinaryStone() const { return binaryStone_; }
    virtual void SetBinaryStone(const int& state) { SetBinaryStone(state, true); }
    void SetBinaryStone(int state, bool updateVisuals);
    // The colour a disco bubble takes next; 0 = no disco bubble.
    virtual const int& GetDiscoColor() const { return discoColor_; }
    virtual void SetDiscoColor(const int& colour) { SetDiscoColor(colour, true); }
    void SetDiscoColor(int colour, bool updateVisuals);
    virtual const int& GetArmorLevel() const { return armorLevel_; }
    virtual void SetArmorLevel(const int& level) { armorLevel_ = level; }
    // Countdown bubble; 0 = none.
    virtual const int& GetTurnRezedoCounter() const { return turnRezedoCounter_; }
    virtual void SetTurnRezedoCounter(const int& counter);
    virtual const std::string& GetAvatarFrameName() const { return avatarFrameName_; }
    virtual void SetAvatarFrameName(const std::string& name) { avatarFrameName_ = name; }

    // --- Board ----------------------------------------------------------------------------------
    // Attaching adds the colours, the uid and every special list the state calls for; detaching
    // (null) takes them off the old board in the same order; moving straight to another board
    // only adds to the new one. Nothing when unchanged.
    void SetBoard(BoardProtocol* board);
    BoardProtocol* GetBoard() const { return board_; }

    // --- Look -----------------------------------------------------------------------------------
    // Every overlay from the state; main frame, half colour, colour-blind mark (when the player's
    // setting is on), ice, snow and black hole.
    void updateSprite();
    void SetColorBlind(bool on);
    void SetHalfSprite(bool on);
    // A colouring bomb shows `colour` in its colour overlay.
    void updateColorBombSprite(int colour);
    // The snow and black-hole overlays: snow shows on a snow bubble, the black hole on colour 12
    // without snow.
    void updateIceSwampPlanetSprite();
    // Takes `source`'s state (its uid included) and look: with `copyFrames` the frames it shows,
    // otherwise through updateSprite (skipped with `noRefresh` or during a magic shot). Null
    // clears the bubble (setNone).
    void copyVisualFrom(const Ball* source, bool copyFrames = false, bool noRefresh = false);
    // Clears every state and overlay (`flag` is the caller's and changes nothing here); with
    // `renewUid` the bubble takes a fresh uid.
    void setNone(bool flag = false, bool renewUid = false);
    // True for colours 1-6 and 8 unless a delayed bomb.
    bool isDestructible() const;

    // --- Animations -----------------------------------------------------------------------------
    void restoreOriginalScale();
    // Scale := creation scale x factor, then back to the creation scale over `duration` s.
    void runScaleAnimation(float factor, float duration);
    // Moves 1/9 of the bubble's width away from `from` over 0.2 s and back; `sprite` (a doll the
    // bubble carries, or null) moves along.
    void runRecoilAnimation(const eng::Vec2& from, eng::Node* sprite);
    // The score rising from the bubble in its colour (or `colour`'s); nothing for 0, and nothing
    // when the main sprite has no third ancestor to show it in.
    void runScoreAnimation(int score);
    void runScoreAnimation(int score, int colour);
    // The turret's blink and its three rings (in the board's bubbles node, tinted with the
    // bubble's colour); starting again only adds what is missing. Stopping fades the rings out.
    void startEyeAnimation();
    void stopEyeAnimation();
    void ActiveShootEyeAnimation();
    void startActiveGravityAnimation();
    void stopActiveGravityAnimation();
    // Spins and shows, or stops and hides, the bucket aim border (when one is set).
    void EnableBucketAimBorder(bool on);
    void SetBucketAimBorder(eng::Node* border);

    // --- Parts ----------------------------------------------------------------------------------
    TrackableSprite* GetSprite() const { return sprite_.get(); }
    // An overlay under the main sprite (a sprite, or a plain node holding the parts of a grouped
    // overlay), or null; a part of a grouped overlay (or the ice overlay's ribbon), or null.
    eng::Node* GetOverlay(Overlay tag) const;
    eng::Sprite* GetOverlayPart(Overlay tag, OverlayPart part) const;
    b2Body* GetBody() const { return body_; }
    bool HasBody() const { return hasBody_; }
    double GetCreationScale() const { return creationScale_; }

    // Grid cell, column first; -1, -1 off the grid.
    int col = -1;
    int row = -1;
    // Scratch fields of the rules: a flag that starts true, the drop's connected flag, an index
    // that a pop resets to -1, and the pop marker.
    bool scratchFlag = true;
    bool connected = false;
    int scratchIndex = -1;
    bool marked = false;

private:
    // The grid places the bubble and is told of its searched states (BoardGrid::CellState).
    friend class BoardGrid;

    // The board's special-bubble lists a bubble can be on, in the order SetBoard visits them.
    enum class BoardList {
        Bomb,
        Ice,
        Spreading,
        Cloud,
        ColorBomb,
        Turret,
        Gravity,
        SlimeBomb,
        BinaryStone,
        TurnRezedo,
        Disco,
    };
    // One row of kBoardLists: whether the bubble's state puts it on the list, and the board's add
    // and delete for it. A new special bubble is one more BoardList and one more row.
    struct BoardListRow {
        bool (*holds)(const Ball& ball);
        bool (BoardProtocol::*add)(Ball* ball);
        bool (BoardProtocol::*remove)(Ball* ball);
    };
    static const BoardListRow kBoardLists[];
    static constexpr const char* kNoneFrame = "none.png";

    // The centre of `node` in its own space.
    static eng::Vec2 centreOf(const eng::Node* node);

    void Init(b2World* world, float x, float y, float width, float height, int colour);
    void createBody(b2World* world, float x, float y, float width, double ptm);
    // Puts the bubble on the board's `list` or takes it off it, as its state now says; nothing
    // without a board.
    void syncBoardList(BoardList list);
    // Tells the grid cell the bubble was last placed in that a searched state changed.
    void tellGrid();
    // A state setter's steps: `field` takes `value`, the board's `list` follows it (when the state
    // has one), and the state's visual is refreshed when `updateVisuals`.
    template <class T>
    void setState(T& field, T value, bool updateVisuals, void (Ball::*refresh)(),
                  std::optional<BoardList> list = std::nullopt);

    // Overlays: made at the sprite's centre when missing (a missing frame gives an empty sprite,
    // logged), or removed.
    eng::Sprite* ensureOverlay(Overlay tag, const char* frame, int z);
    eng::Node* ensureGroup(Overlay tag, int z, bool& created);
    void removeOverlay(Overlay tag);
    // ensureOverlay when `on`, else removeOverlay.
    void showOverlay(bool on, Overlay tag, const char* frame, int z);
    // ensureGroup when `on`; else removeOverlay, null and `created` false.
    eng::Node* showGroup(bool on, Overlay tag, int z, bool& created);
    static eng::Sprite* makeSprite(const std::string& frame);
    static void setFrame(eng::Sprite* sprite, const std::string& frame);

    // One visual per state, each re-derived from the state.
    void refreshIce();
    void refreshBomb();
    void refreshSlime();
    void refreshSlimeBomb();
    void refreshWater();
    void refreshFire();
    void refreshWings();
    void refreshEye();
    void refreshColorBomb();
    void refreshPaint();
    void refreshSeismic();
    void refreshBinary();
    void refreshDisco();
    void refreshHalf();
    void refreshColorBlind();
    // The sprite the bomb's tint runs on.
    eng::Node* bombTintTarget() const;
    void removeRings();
    // A frame copy of `source`'s overlay `tag` (made or removed to match).
    void copyOverlayFrame(const Ball* source, Overlay tag, int z);

    int uid_ = 0;
    int color_ = 0;
    int secondaryColor_ = 0;
    int iceLevel_ = 0;
    int shield_ = 0;
    bool isBomb_ = false;
    bool isDelayedBomb_ = false;
    bool isSlime_ = false;
    bool isSlimeBomb_ = false;
    int slimeBombRadius_ = 0;
    int spreadingType_ = 0;
    bool isSnow_ = false;
    bool isCandy_ = false;
    bool isHint_ = false;
    bool isCloud_ = false;
    bool isGravity_ = false;
    int turretRadius_ = 0;
    bool isColoringBomb_ = false;
    bool isColorRandomizer_ = false;
    bool isMiniBomb_ = false;
    int binaryStone_ = 0;
    int discoColor_ = 0;
    int armorLevel_ = 0;
    int turnRezedoCounter_ = 0;
    double creationScale_ = 1.0;
    std::string avatarFrameName_;

    eng::RefPtr<TrackableSprite> sprite_;
    b2Body* body_ = nullptr;
    bool hasBody_ = false;
    // The turret's three rings, in the board's bubbles node.
    eng::RefPtr<eng::Sprite> rings_[3];
    BoardProtocol* board_ = nullptr;
    eng::RefPtr<eng::Node> bucketAimBorder_;
    // The grid and cell the bubble was last placed in, set and cleared by the grid.
    BoardGrid* grid_ = nullptr;
    int gridRow_ = -1;
    int gridCol_ = -1;
};

}  // namespace puzzle
