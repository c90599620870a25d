#pragma once

#include <functional>
#include <map>
#include <string>

#include "boosts/BoostProperties.h"
#include "boosts/NewBoost.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class FiniteTimeAction;
class MenuItemSprite;
class Node;
class SpriteFrame;
}  // namespace eng
namespace puzzle {
class ArcadeLevelLayer;
class ArcadeRezedosMode;
class Ball;
class BaseRezedosModeProtocol;
}  // namespace puzzle

// The bomb and fireball boosts: their counts (owned, this level's, the next level's), earning them
// by play, granting and buying them, loading one onto the cannon in place of the next bubble,
// taking it back, and keeping the two lanterns of the level scene up to date. The looks of each
// kind are its BoostHelper.
//
// Products a lantern with none left offers: the bomb 15, the fireball 5.
//
// Ownership: a process-wide engine object (made on first use, never released by the game); the
// level scene and the game mode are borrowed and set by the scene. Game thread only.
class BoostManager : public eng::Ref {
public:
    // Popping shots in a row that earn the fireball.
    static constexpr int kHitsToFireball = 7;
    // The combo that earns the bomb.
    static constexpr int kComboForBomb = 10;
    static constexpr int kBombProduct = 15;
    static constexpr int kFireballProduct = 5;

    static BoostManager* getInstance();
    // Forgets the instance and its counts read from the store (tests; the game never calls it).
    static void destroyInstance();

    // --- The scene and the mode -----------------------------------------------------------------
    // Kept when `node` is a level scene; none otherwise.
    void SetArcadeLevelLayerPointer(eng::Node* node);
    void SetArcadeRezedosModePointer(puzzle::ArcadeRezedosMode* mode) { mode_ = mode; }
    puzzle::ArcadeLevelLayer* GetArcadeLevelLayer() const { return layer_; }

    // --- Lanterns -------------------------------------------------------------------------------
    // Builds the lantern of `name` on `parent` for a screen `width` points wide.
    void buildGUI(Name name, eng::Node* parent, float width, std::function<void(eng::Ref*)> callback);
    eng::MenuItemSprite* getItem(Name name) const;
    // Places the lantern, centres its shine on the button and stops the button's actions.
    void SetPositionOfLantern(Name name, const eng::Vec2& point);
    // Calls `each` for the bomb, then the fireball.
    void ForEachBoost(const std::function<void(Name)>& each);
    // The records and looks (null for another name).
    NewBoost* GetBoost(Name name);
    BoostHelper* GetHelper(Name name);

    // --- Taps, loading and taking back ----------------------------------------------------------
    // A lantern of `node` (the level scene) was tapped: takes back, loads, swaps or offers the
    // purchase; nothing without a level scene or while a this-level boost is loaded.
    void BoostClicked(eng::Node* node, Name name);
    void loadBoostOnCannon(Name name, int type, bool swap);
    // Returns the loaded boost to the owned count (whatever type it was loaded with); with
    // `restoreCannon` the cannon goes back to the plain one. Nothing without a boost ball.
    void RevertBoostFromCannon(Name name, bool restoreCannon);
    void RevertBoostWhenBucketLoad();

    // --- Counts ---------------------------------------------------------------------------------
    // Grants: `n` of `name` for the availability `type` (callers refresh the lanterns).
    void SetBoost(Name name, int type, int n, bool forNextLevel);
    // Adds `n` bought (or given back) boosts; with `loadNow` one is loaded at once, in place of a
    // loaded one. Refreshes the lanterns and logs "qa_booster_purchased".
    void BoosterPurchase(Name name, int type, int n, bool loadNow);
    void RefreshBoosts();
    void RefreshAmountOnBoost(BoostProperties& properties);
    void CheckTutorialState(BoostProperties& properties);
    void CheckShineAnimationState(BoostProperties& properties);
    // A level starts (`replay`: the level scene's restart).
    void ResetBoostsInNewLevel(bool replay);

    // --- Earning --------------------------------------------------------------------------------
    // After a landed shot: `reset` (nothing popped) empties the fireball charge; a hit adds one (a
    // fire bubble's hit right after a boost shot only marks the next shot plain). The seventh hit
    // earns a fireball for this level; nothing counts while one earned is unused.
    void SetHitCount(bool reset, bool fromCandy);
    void CheckFireballCondition();
    void WonFireball();
    // A combo of 10 or more earns a bomb for this level, once until one is used; true when it did.
    bool CheckBombCondition(int combo);
    int GetHitCount() const { return hitCount_; }
    void SetTimerProgressTo(Name name, float percent);
    float GetTimerProgress(Name name);

    // --- Shot bookkeeping -----------------------------------------------------------------------
    void BlockBoostButton() { blocked_ = true; }
    void UnblockBoostButton() { blocked_ = false; }
    bool GetIsBlocked() const { return blocked_; }
    // A boost is on the cannon and the buttons are blocked.
    bool CheckISBlocked() const { return cannonBoost_ != NAME_NONE && blocked_; }
    bool GetIsActivateBoost() const { return cannonBoost_ != NAME_NONE; }
    bool GetIsActivateFireball() const { return cannonBoost_ == NAME_FIREBALL; }
    Name GetCannonBoost() const { return cannonBoost_; }
    Type GetCannonBoostType() const { return cannonBoostType_; }
    // A shot was released with `name` on the cannon: the last shot was plain unless it was a boost.
    void InitStateAfterShooter(Name name) { lastShotPlain_ = name != NAME_BOMB && name != NAME_FIREBALL; }
    bool GetLastShotPlain() const { return lastShotPlain_; }
    void SetBoostWasFiredOnLastShoot(bool fired) { boostFiredOnLastShot_ = fired; }
    bool GetBoostWasFiredOnLastShoot() const { return boostFiredOnLastShot_; }
    // A turn ended that had `name` on the cannon: after a boost (or with `force`) the undo button
    // shows again and the loaded boost is forgotten.
    void InitStateAfterNewTurn(Name name, bool force);
    // Records the loaded boost and its current type; the undo button shows only with none.
    void SetLastTypeOfBoostOnCannon(Name name);

    // The level scene's swap controls (tag 854, the next two bubbles, the swap arrow).
    void SuperSwapVisibility(bool visible);

    // --- Forwards to the looks ------------------------------------------------------------------
    // The two parts of a boost's explosion at a popped bubble (autoreleased actions).
    eng::FiniteTimeAction* CreateFirstExplodeAnimation(Name name, int colour, puzzle::Ball* ball);
    eng::FiniteTimeAction* CreateSecondExplodeAnimation(Name name);
    const char* GetBoostLoadSound(Name name);
    eng::SpriteFrame* GetBoostSpriteFrame(Name name);
    std::string GetBoostCannonImage(Name name);
    void RunIdleAnimation(Name name);
    int GetDotsZOrder(Name name);
    eng::Color3B GetDotsColor(Name name);
    void UpdateType(Name name);
    void ResetRevertBoost(Name name);
    Type GetType(Name name);
    int GetNumberOfBoostUseInCurrentLevel(Name name);
    void addRvTagOnBoostToAllBoosters();
    void removeRvTagOnBoostToAllBoosters();

private:
    BoostManager();

    BoostProperties* find(Name name);
    // The board the looks act on: the game mode's, else the level scene.
    puzzle::BaseRezedosModeProtocol* board() const;

    Name cannonBoost_ = NAME_NONE;
    Type cannonBoostType_ = TYPE_NONE;
    int hitCount_ = 0;
    bool blocked_ = false;
    bool lastShotPlain_ = true;
    puzzle::ArcadeRezedosMode* mode_ = nullptr;
    puzzle::ArcadeLevelLayer* layer_ = nullptr;
    bool boostFiredOnLastShot_ = false;
    std::map<Name, BoostProperties> properties_;
};
