#pragma once

#include <array>
#include <functional>
#include <string>

#include "level/LevelLayer.h"
#include "rules/ArcadeRezedosModeProtocol.h"

namespace eng {
class Armature;
enum class MovementEventType;
class Label;
class MenuItemSprite;
class ProgressTimer;
class Scene;
}  // namespace eng

class BasePopUp;
class PurchaseBoostPopup;

namespace puzzle {

class ArcadeRezedosMode;

// The pre-level powerups: random mines dropped in at the start, random multicolour bubbles, and
// a third count the scene does not read.
struct SExtraArcadePowerups {
    int mines = 0;
    int multicolour = 0;
    int unused = 0;
};

// The level scene's layer: the board screen (LevelLayer) with the game mode of the arcade rules,
// the head-up display (moves or seconds, score, star bar, level messages) and the start-up of
// the level. Code outside the level tells "a level is showing" by this type (the running scene's
// second child).
//
// Made by createScene, completed by SceneLayer::setScene (which calls setScene here). Restarting
// (newGameButtonClicked) rebuilds the level, the mode and the board as set-up does.
//
// Ownership: an engine object owned by its scene; it owns the game mode. Game thread only.
class ArcadeLevelLayer : public LevelLayer, public ArcadeRezedosModeProtocol {
public:
    // Tag of the top bar.
    static constexpr int kTopBarTag = 323423;
    // Tags of the full-star overlays: first, second and third star.
    static constexpr int kStar1Tag = 109;
    static constexpr int kStar2Tag = 110;
    static constexpr int kStar3Tag = 111;

    // A new scene holding a new layer (the layer is left out when its init fails).
    static eng::Scene* createScene(const SExtraArcadePowerups& powerups, eng::Node* parent, bool flag);
    static ArcadeLevelLayer* create();
    ~ArcadeLevelLayer() override;

    // --- Slots in their order after LevelLayer's ------------------------------------------------
    // The restart (the in-game menu's new game, replay, undo): `sender` and `type` are not read.
    virtual void newGameButtonClicked(eng::Ref* sender = nullptr, int type = 0);
    using LevelLayer::init;
    virtual bool init(const SExtraArcadePowerups& powerups, eng::Node* parent, bool flag);
    void MovesChanged(int moves) override;
    // The mode's current moves := `moves` (the undo, the QA console); the display follows.
    void SetMoves(int moves);
    // A popup of the level opened / closed: input and the clock pause while one shows.
    void OnPopUpOpened() { paused_ = true; }
    void OnPopUpClosed() { paused_ = false; }
    void TimeChanged(int elapsed) override;
    // Interim: the win sequence's animations are not drawn; `done` runs at once.
    void RunWinAnimations(std::function<void()> done) override;
    bool IsRandomGift(int) override { return false; }
    eng::Vec2 GetMovesPosition() override;
    eng::Vec2 GetRezedoSoapSniperPosition() override { return GetMovesPosition(); }
    int GravityPercent() override;
    void BucketBombWasShot() override;
    void SetBucketBombRotationAndAim(bool on) override;
    void SetWhiteBackground() override;
    // Drops the pre-level powerups onto the board; touches stay off until every drop-in reported.
    virtual void HandlePowerups(const SExtraArcadePowerups& powerups);
    // The clock of timed levels (every second).
    void levelTime(float dt);
    // Interim: the menus and boost buttons are not built yet.
    void EnableAllGameFeatures(bool) override {}
    int getCurrentLevelFromFactory() const;

    // --- Boost controls, cannon switch and bucket hooks -----------------------------------------
    // Action tag of the bucket bomb's spin on my ball's sprite.
    static constexpr int BUCKET_BOMB = 906;
    // A lantern was pressed: refused while a ball flies, a bucket bomb sits on the cannon, no move is
    // left, the boosts are blocked, the scene is paused or the out-of-moves popup is open.
    virtual void OnBoostClicked(eng::Ref* sender, bool unused);
    // The purchase popup's result: the bought product counts as a finished transaction.
    void BuyBoost(int product) override;
    virtual void BuyBoostClosed() {}
    bool outOfMovesPopUpIsOpen() const;
    // The base switch with a callback that first clears the mode's touched flag.
    void SwitchCannon(const std::string& image, std::function<void()> done) override;
    eng::MenuItemSprite* GetLastBoostItem() const { return lastBoostItem_; }

    // --- LevelLayer slots the arcade layer fills -------------------------------------------------
    void setScene(eng::Scene* scene) override;
    BaseRezedosMode* GetMode() override;
    void LoadBalls() override;
    void ScoreAdded(int added, int total) override;
    void TurnEnded(Ball* ball) override;
    void OnGameEnd(bool won, EOnGameEndReason reason) override;
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;
    static void PreloadCaching();

    // --- The head-up display ---------------------------------------------------------------------
    void initTopBar();
    // The start popup's opening step: shows it for a while, then closes it (the clock of a timed
    // level starts when it has closed).
    void OpenStartPopup();
    BasePopUp* getStartPopup() const { return startPopup_.get(); }
    // Shows a level message image in the window's centre for a while.
    void CreateMessageNode(const std::string& image);
    int getMovesLeft() const { return movesLeft_; }
    int getSecondsLeft() const { return secondsLeft_; }
    int getStars() const { return stars_; }
    int getTotalScore() const { return totalScore_; }
    eng::Label* getMovesLabel() const { return movesLabel_; }
    eng::Label* getScoreLabel() const { return scoreLabel_; }
    eng::ProgressTimer* getStarBar() const { return bar_; }
    // The full-star overlay of a star marker (tags 109-111), null outside the puzzle mode.
    eng::Node* getStarOverlay(int tag) const;
    // The bar's target percentage for a total score.
    static float BarPercentFor(int total, int thirdStarScore);
    // The star a score change reaches (0 none, 1-3), the highest threshold crossed.
    static int StarReached(int previous, int total, int star1, int star2, int star3);

    // From the win until the end popup opens.
    bool getIsWinGameSeqRunning() const { return winSequenceRunning_; }
    int getBucketCounter() const;
    void setBucketCounter(int counter);
    // Interim: prepares and queues the level's end popup (the argument is not used).
    void gameEndPopup(float unused);
    ArcadeRezedosMode* ArcadeMode() const { return arcadeMode_.get(); }

    // --- Boosts, bucket and out-of-moves offer (ArcadeLevelLayerBucket.cpp) ----------------------
    // The coins bar slides out (`hide`) or in; the second argument is not read. Interim: there is
    // no coins bar yet, so nothing moves.
    void MoveCoinsBar(bool hide, bool unused);
    // The extra-shots button goes once ten extra shots were bought. Interim: no such button yet.
    void HideExtraShotsButton() {}
    // The bucket's fill bar and button, which the bucket hands over when it builds them (null when
    // it goes).
    void SetBucketNodes(eng::ProgressTimer* fillBar, eng::MenuItemSprite* button);
    eng::ProgressTimer* GetBucketFillBar() const { return bucketFillBar_; }
    eng::MenuItemSprite* GetBucketButton() const { return bucketButton_; }

    // --- Boost controls and bucket hooks (ArcadeLevelLayerBoosts.cpp) ----------------------------
    // The boost purchase popup of `product`, made on first use (this layer as its parent) and
    // queued for the level's popups; later calls only set its product.
    void OpenPurchase(int product) override;
    PurchaseBoostPopup* getPurchasePopup() const { return purchasePopup_.get(); }
    // Moves (seconds on a timed level) given to the player; the third argument is not read.
    void AddMovesOrTime(int moves, int seconds, bool unused);
    // The bucket armature's movement events: "claim" then "center" put the bucket bomb (995) on
    // the cannon with one move back.
    void handleBucketAnimationCallback(eng::Armature* armature, eng::MovementEventType type,
                                       const std::string& movement);

protected:
    ArcadeLevelLayer() = default;
    // The scene shows: breadcrumbs, the screen name, this layer as the popup queue's current one
    // (kind 3), the end not yet handled, then the board scrolls in.
    void onEnterTransitionDidFinish() override;

private:
    // The level, the mode and the board, as set-up and a restart build them.
    void buildLevelAndBoard();
    // Builds and opens the start popup (a previous one is closed first).
    void createStartPopup();
    void updateTargetStep(float dt) { updateTarget(dt); }
    // The lanterns of the level's boosts and the swap arrow between the cannon bubbles, in one
    // menu (the arrow tagged 909912, the menu 9099122).
    void initLanternMenu();
    // The bucket's super aim gives the player's aiming method back.
    void restoreAimingAfterBucket();
    // The boosts, the bucket and the out-of-moves offer at set-up, restart and destruction.
    void setUpBoostsAndBucket();
    void restartBucket();
    void tearDownBoostsAndBucket();

    eng::RefPtr<ArcadeRezedosMode> arcadeMode_;
    eng::RefPtr<BasePopUp> startPopup_;
    SExtraArcadePowerups powerups_;
    eng::Node* parent_ = nullptr;
    eng::Sprite* topBar_ = nullptr;
    eng::Label* movesLabel_ = nullptr;
    eng::Label* scoreLabel_ = nullptr;
    eng::ProgressTimer* bar_ = nullptr;
    std::array<eng::Node*, 3> starOverlays_{};  // first, second, third star
    int movesLeft_ = 0;
    int secondsLeft_ = 0;
    int totalScore_ = 0;
    int stars_ = 0;
    int pendingDropIns_ = 0;
    bool levelMessageShown_ = false;
    bool winSequenceRunning_ = false;
    eng::RefPtr<PurchaseBoostPopup> purchasePopup_;
    eng::ProgressTimer* bucketFillBar_ = nullptr;  // the bucket's, in this layer's graph
    eng::MenuItemSprite* bucketButton_ = nullptr;  // the bucket's, in this layer's graph
    // Boost controls and bucket hooks.
    eng::MenuItemSprite* lastBoostItem_ = nullptr;
    int bucketAimingMethod_ = 1;  // the player's aiming method while the bucket's super aim is on
};

}  // namespace puzzle
