#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

class b2Body;
class b2World;
class TrackableSprite;

namespace eng {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace eng

namespace classic {

class BoardProtocol;

// ClassicColorCode: a classic bubble's colour as a plain int (not the puzzle mode's code). 1-6 are
// the playable colours the generator hands out; 7 stones; 8 dead (a finished countdown); 10 the
// transparent bubble that may carry an avatar; 11 the gift bubble.
using ClassicColorCode = int;
inline constexpr ClassicColorCode CLASSIC_NONE = 0;
inline constexpr ClassicColorCode CLASSIC_DARKBLUE = 1;
inline constexpr ClassicColorCode CLASSIC_GREEN = 2;
inline constexpr ClassicColorCode CLASSIC_LIGHTBLUE = 3;
inline constexpr ClassicColorCode CLASSIC_PINK = 4;
inline constexpr ClassicColorCode CLASSIC_RED = 5;
inline constexpr ClassicColorCode CLASSIC_YELLOW = 6;
inline constexpr ClassicColorCode CLASSIC_STONE = 7;
inline constexpr ClassicColorCode CLASSIC_DEAD = 8;
inline constexpr ClassicColorCode CLASSIC_ORANGE = 9;
inline constexpr ClassicColorCode CLASSIC_TRANSPARENT = 10;
inline constexpr ClassicColorCode CLASSIC_GIFT = 11;

// One bubble of the classic board: a main sprite bound to an optional static circle body, a
// unique id, a colour, a second colour, a grid cell and the special states of the classic rules.
// While registered with a board (SetBoard), the setters keep the board's colour counts, its ice,
// bomb and spreading lists and its id map in step.
//
// Overlays: the half and colour-blind sprites are children of the main sprite; so are the slime
// ("slime.png"), ice ("ice_spread.png"), water ("water.png") and avatar-falling sprites, all
// hidden until their state shows them. The two ice-crack sprites ("ice_spread.png") are kept for
// the ice's shatter; the snow-layer sprite and the shield/snow overlay ("snow_overlay.png") are
// standalone, for the board's snow batches.
//
// Reference counted; the creator holds the first reference. The board is borrowed and must outlive
// the registration (detach with SetBoard(null) first unless the board goes too). The world must
// outlive the ball; the body is destroyed through DeferredBodyDestroyer. Positions are points in
// the sprite's parent's space; the body is in metres (points over SharedConstants::GetPTRatio).
// Game thread only.
class Ball : public eng::Ref {
public:
    static constexpr int HALF_OVERLAY_TAG = 100;
    static constexpr int RECOIL_ACTION_TAG = 11111;

    // The next uid, post-incremented for every new ball and every renewed uid.
    static int m_gnCounter;

    Ball(b2World* world, float x, float y, float width, float height, int colour);
    Ball(b2World* world, float x, float y, float width, float height, int colour, int column, int row);
    ~Ball() override;

    // The frame name of a colour with `suffix` in place of "%s" ("" plain, "_half", "_cb", "_cbl").
    static std::string GetAnimationAtlasName(int colour, const char* suffix);
    // That frame from the sprite-frame cache, else the "none.png" frame, else null.
    static eng::SpriteFrame* GetAnimationAtlas(int colour, const char* suffix);
    static eng::Color3B GetColor(int colour);
    static eng::Color3B GetColor(const Ball* ball);

    virtual const int& GetUID() const { return uid_; }
    virtual void SetUID(const int& uid);
    virtual const int& GetColor() const { return color_; }
    // Tells the board (old colour off, new on); the sprite changes only with updateSprite.
    virtual void SetColor(const int& colour);
    virtual const int& GetSecondaryColor() const { return secondaryColor_; }
    virtual void SetSecondaryColor(const int& colour);
    virtual const int& GetIceLevel() const { return iceLevel_; }
    // Iced (listed) from level 1; the ice overlay shows above level 1.
    virtual void SetIceLevel(const int& level);
    virtual const bool& GetIsBomb() const { return isBomb_; }
    // Keeps the board's bomb list like the other lists.
    virtual void SetIsBomb(const bool& on);
    virtual const bool& GetIsSlime() const { return isSlime_; }
    virtual void SetIsSlime(const bool& on) { SetIsSlime(on, true); }
    void SetIsSlime(const bool& on, const bool& updateVisual);
    // 0 none, 1 water.
    virtual const int& GetSpreadingType() const { return spreadingType_; }
    virtual void SetSpreadingType(const int& type);
    virtual const int& GetShield() const { return shield_; }
    virtual void SetShield(const int& shield) { SetShield(shield, true); }
    void SetShield(const int& shield, const bool& updateVisual);
    // Snow on a water ball takes the water away first.
    virtual const bool& GetIsSnow() const { return isSnow_; }
    virtual void SetIsSnow(const bool& on) { SetIsSnow(on, true); }
    void SetIsSnow(const bool& on, const bool& updateVisual);
    virtual const bool& GetIsCandy() const { return isCandy_; }
    virtual void SetIsCandy(const bool& on) { isCandy_ = on; }
    void SetIsCandy(const bool& on, const bool& /*updateVisual*/) { isCandy_ = on; }
    virtual const std::string& GetAvatarFrameName() const { return avatarFrameName_; }
    virtual void SetAvatarFrameName(const std::string& name) { avatarFrameName_ = name; }

    // Registers with `board` (colours, uid, lists), or with null takes the colours and lists off
    // the old board; moving straight to another board tells only the new one.
    void SetBoard(BoardProtocol* board);
    BoardProtocol* GetBoard() const { return board_; }
    // The cached position only.
    void SetPosition(const eng::Vec2& position) { position_ = position; }
    const eng::Vec2& GetPosition() const { return position_; }

    // Main, half and colour-blind frames from the colours (the mark shows with the player's
    // colour-blind setting).
    void updateSprite();
    void SetColorBlind(bool on);
    // Takes the other's uid and colours through the setters; with `withVisual` its look: redrawn
    // when it has a colour, else the frames it shows are copied.
    void copyVisualFrom(const Ball* other, const bool& withVisual);
    // Colours copied without telling the board, then the look as above.
    void copyVisualOnlyFrom(const Ball* other);
    // An empty cell with a fresh uid (the flag is the caller's).
    void setNone(const bool& flag = false);

    // Scale := base scale x factor, back to the base scale over `duration` s.
    void runScaleAnimation(float factor, float duration);
    // A 0.2 s push of a ninth of the width away from `from` and back (tag RECOIL_ACTION_TAG);
    // nothing when `from` is the ball's own position.
    void runRecoilAnimation(const eng::Vec2& from);

    TrackableSprite* GetSprite() const { return sprite_.get(); }
    eng::Sprite* GetHalfOverlay() const { return half_.get(); }
    eng::Sprite* GetIceCrack(int index) const { return iceCracks_[index & 1].get(); }
    eng::Sprite* GetIceOverlay() const { return ice_.get(); }
    eng::Sprite* GetSpreadingOverlay() const { return spreading_.get(); }
    eng::Sprite* GetSnowLayerSprite() const { return snowLayer_.get(); }
    eng::Sprite* GetShieldSnowOverlay() const { return shieldSnow_.get(); }
    eng::Sprite* GetAvatarFallingSprite() const { return avatarFalling_.get(); }
    b2Body* GetBody() const { return body_; }
    double GetBaseScale() const { return baseScale_; }

    // Grid cell, set only by the constructor with a cell (-1 otherwise).
    int column = -1;
    int row = -1;
    // Transient mark of the fall search.
    bool attached = false;

private:
    void Init(b2World* world, float x, float y, float width, float height, int colour);
    void refreshShieldSnow();
    // Redrawn when `other` has a colour, else the frames it shows.
    void copyLook(const Ball* other);

    int uid_ = 0;
    int color_ = 0;
    int secondaryColor_ = 0;
    int iceLevel_ = 0;
    bool isBomb_ = false;
    bool isSlime_ = false;
    int spreadingType_ = 0;
    int shield_ = 0;
    bool isSnow_ = false;
    bool isCandy_ = false;
    double baseScale_ = 1.0;
    std::string avatarFrameName_;
    eng::Vec2 position_;
    BoardProtocol* board_ = nullptr;
    b2Body* body_ = nullptr;

    eng::RefPtr<TrackableSprite> sprite_;
    eng::RefPtr<eng::Sprite> half_;
    eng::RefPtr<eng::Sprite> colorBlind_;
    eng::RefPtr<eng::Sprite> slime_;
    eng::RefPtr<eng::Sprite> iceCracks_[2];
    eng::RefPtr<eng::Sprite> ice_;
    eng::RefPtr<eng::Sprite> spreading_;
    eng::RefPtr<eng::Sprite> snowLayer_;
    eng::RefPtr<eng::Sprite> shieldSnow_;
    eng::RefPtr<eng::Sprite> avatarFalling_;
};

}  // namespace classic
