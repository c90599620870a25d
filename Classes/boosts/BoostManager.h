#pragma once

#include <functional>

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

namespace eng {
class FiniteTimeAction;
class MenuItemSprite;
class Node;
}  // namespace eng
namespace puzzle {
class Ball;
}

// The boost kinds.
enum Name : int { NAME_NONE = 0, NAME_BOMB = 1, NAME_FIREBALL = 2 };

// A boost's availability: none, for this level only, owned (3 is read as owned).
enum Type : int { TYPE_NONE = 0, TYPE_LEVEL = 1, TYPE_OWNED = 2 };

// The bomb and fireball boosts of the level scene. Today it keeps what the game mode reports about
// each shot: what was fired, whether the boost buttons are blocked while a shot flies, the
// fireball charge (hits in a row), and the boosts' explosion steps. Counts, lanterns, loading onto
// the cannon and the looks are the boosts' part and join this same instance.
//
// Process-wide (a function-local static made on first use). Game thread only.
class BoostManager : public eng::Ref {
public:
    // Popping shots in a row that earn the fireball.
    static constexpr int kHitsToFireball = 7;

    static BoostManager* getInstance();

    // A shot was released with `name` on the cannon: the last shot was plain unless it was a boost.
    void InitStateAfterShooter(Name name) { lastShotPlain_ = name != NAME_BOMB && name != NAME_FIREBALL; }
    bool GetLastShotPlain() const { return lastShotPlain_; }
    void SetBoostWasFiredOnLastShoot(bool fired) { boostFiredOnLastShot_ = fired; }
    bool GetBoostWasFiredOnLastShoot() const { return boostFiredOnLastShot_; }
    // Blocked while a shot is in flight.
    void BlockBoostButton() { blocked_ = true; }
    void UnblockBoostButton() { blocked_ = false; }
    bool GetIsBlocked() const { return blocked_; }
    // A turn ended that had `name` on the cannon: after a boost (or with `force`) the loaded boost
    // is forgotten.
    void InitStateAfterNewTurn(Name name, bool force);
    Name GetCannonBoost() const { return cannonBoost_; }

    // The fireball charge after a landed shot: `reset` (a miss) empties it; a hit adds one (a hit
    // from a fire bubble right after a boost shot only marks the next shot plain). The seventh hit
    // earns the fireball for this level; nothing counts once it is earned.
    void SetHitCount(bool reset, bool fromCandy);
    int GetHitCount() const { return hitCount_; }
    bool GetFireballEarned() const { return fireballEarned_; }

    // The level scene's swap controls are shown or hidden.
    void SuperSwapVisibility(bool visible) { superSwapVisible_ = visible; }
    bool GetSuperSwapVisible() const { return superSwapVisible_; }

    // The two parts of a boost's explosion at a popped bubble (autoreleased actions): for now a
    // pause of 0.03 s each, until the boosts' looks provide their animations.
    eng::FiniteTimeAction* CreateFirstExplodeAnimation(Name name, int colour, puzzle::Ball* ball);
    eng::FiniteTimeAction* CreateSecondExplodeAnimation(Name name);

    // A combo of `combo` falling bubbles was drawn: a combo of 10 or more earns the bomb once per
    // level (interim: only the earning is kept, no bomb is added), answering true.
    bool CheckBombCondition(int combo);
    // A level starts (interim: the bomb can be earned again).
    void ResetBoostsInNewLevel(bool replay);
    // A boost's lantern button (interim: none is built).
    eng::MenuItemSprite* getItem(Name name) const;
    void SetPositionOfLantern(Name name, const eng::Vec2& point);
    // Calls `visit` for the bomb, then the fireball.
    void ForEachBoost(const std::function<void(Name)>& visit);
    // A boost on the cannon while the boost buttons are blocked.
    bool CheckISBlocked() const { return cannonBoost_ != NAME_NONE && blocked_; }
    // A lantern was tapped on the level scene `layer` (interim: logged).
    void BoostClicked(eng::Node* layer, Name name);
    // The lantern tutorial of `name` counts as shown.
    void SetTutorialShown(Name name);

private:
    BoostManager() = default;

    Name cannonBoost_ = NAME_NONE;
    int hitCount_ = 0;
    bool blocked_ = false;
    bool lastShotPlain_ = true;
    bool boostFiredOnLastShot_ = false;
    bool fireballEarned_ = false;
    bool bombEarned_ = false;
    bool superSwapVisible_ = true;
};
