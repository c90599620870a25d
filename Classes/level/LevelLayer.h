#pragma once

#include <box2d/box2d.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "economy/ITransactionObserver.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Sprite.h"
#include "online/SPromotionalAd.h"
#include "rules/BaseRezedosModeProtocol.h"

class LevelInitializer;

namespace eng {
class Armature;
class LayerColor;
class Menu;
class MenuItemSprite;
class MotionStreak;
class ParticleSystem;
class Sprite;
class SpriteBatchNode;
class Touch;
}  // namespace eng

namespace puzzle {

class ArmorRezedoManager;
class BallRopeManager;
class BaseRezedosMode;
class DollsRezedoManager;
class RezedosNode;
class TurnRezedoManager;

// The board screen of a level: the Box2D world, the board nodes, the cannon with its three
// bubbles, the aiming guide, the pool of falling bubbles and the particle registry. It is the
// board the rules act on (BaseRezedosModeProtocol). Only ArcadeLevelLayer is ever instantiated;
// it adds the head-up display, the game mode and the popups.
//
// Set-up: init() (world, frame step, music), then the scene set-up hook setScene(), which calls
// the virtual GetMode() and LoadBalls() so that the arcade versions run.
//
// The frame step: the popup queue's CheckPopups, then the world steps by min(dt, 1/30) x 6 s with
// 8 velocity and 1 position iterations, then deferred body destruction is flushed.
//
// Ownership: an engine object owned by its scene. It owns the world, the bubbles of the board,
// of the cannon and of the pool (as references), the special-bubble managers and the level; the
// rules borrow them. Positions are world points; angles degrees clockwise from straight up.
// Game thread only.
class LevelLayer : public eng::Layer,
                   public BaseRezedosModeProtocol,
                   public ITransactionObserver,
                   public b2ContactListener {
public:
    // Action tag of the board scroll.
    static constexpr int kBoardMoveTag = 11112;
    // Falling bubbles made ahead of play.
    static constexpr int MAX_PRE_ALLOCATE_BALLS = 30;
    // Rows between my bubble and the start of the board.
    static constexpr int kRowsToBoardStart = 9;
    // Guide dot pairs made ahead of play.
    static constexpr int kDotCount = 50;
    static constexpr float kMaxCannonRotation = 65.f;

    ~LevelLayer() override;

    // --- Slots in their order after the engine layer's -----------------------------------------
    void setScene(eng::Scene* scene) override;
    void OnSwap() override { ++swaps_; }
    void OnDrop() override { ++drops_; }
    void OnDropShot() override { ++dropShots_; }
    // The counts of those three slots in this level, for the end-of-level analytics.
    int swapCount() const { return swaps_; }
    int dropCount() const { return drops_; }
    int dropShotCount() const { return dropShots_; }
    virtual void onBoardScrollFinished() {}
    void runExplodeColorBombAnimation(Ball* ball, int colour, bool randomiser) override;
    void runExplodeMiniBombAnimation(Ball* ball) override;
    void runExplodeCandyAnimation(Ball* ball, int count) override;
    // The registry's effect `name` started at `point` (board-node space when `convert`), in the
    // effect's holder at local z order `z`; null for a name set-up did not register.
    eng::ParticleSystem* RunParticles(const std::string& name, const eng::Vec2& point, bool convert,
                                      int z) override;
    // A fresh system read from `plist` at `point` (board-node space), tinted by `colour`.
    eng::ParticleSystem* RunExplosionParticles(const std::string& plist, const eng::Vec2& point, int unused,
                                               const eng::Color3B& colour) override;
    Grid& GetRezedos() override { return board_; }
    DollsRezedoManager* GetDollsRezedoManager() override { return dolls_.get(); }
    void DrawGoodJob(int) override {}
    void DrawCombo(int count) override;
    void DrawMagicTime() override;
    // The win animation is not drawn: it counts as finished at once.
    void WinArmature(int) override { winArmatureFinished_ = true; }
    bool IsWinArmatureFinished() override { return winArmatureFinished_; }
    void DrawBurstSequence(int) override {}
    void HideTutorialArrows() override;
    void DrawMultiColorSequence(int) override {}
    void DrawLife(int, int) override {}
    void ScoreAdded(int added, int total) override;
    void OnGameEnd(bool won, EOnGameEndReason reason) override;
    void FoundGift() override {}
    void SetCurrentBallCalled() override {}
    void BallFired() override;
    void TurnEnded(Ball*) override {}
    void updateTargetInner(int) override {}
    int GetBodyMaxY() override;
    eng::Node* GetCannon() override { return cannon_; }
    float GetCannonInitialScale() override { return cannonInitialScale_; }
    eng::Vec2 GetCannonPosition() override { return cannonOrigPos_; }
    eng::Vec2 GetCottonPosition() override;
    void HideCottonFromCannon() override;
    float GetCannonRotation() override;
    void SetCannonRotation(const float& angle) override;
    eng::Vec2 GetMyBallOrigPos() override { return myBallOrigPos_; }
    eng::Vec2 GetNextBallOrigPos() override { return nextBallOrigPos_; }
    eng::Vec2 GetTargetPosition() override { return eng::Vec2(); }
    eng::Node* getDollsNode() override { return dollsNode_; }
    void SetTargetVisibility(const bool& visible) override;
    eng::Node* GetTarget() override { return target_; }
    eng::MotionStreak* GetMotionStreak() override { return streak_; }
    void SwitchCannon(const std::string& image, std::function<void()> done) override;
    // Re-initialises the crosshair sprite from the image file, when the sprite exists.
    void SwitchEyesight(const std::string& image) override;
    void AllocBallsToFall(int count, std::vector<Ball*>& out) override;
    void ReleaseBallToFall(Ball* ball) override;
    void OnGameOverAnimEnd() override {}
    bool allRezedosPassedPots() override { return true; }
    Ball* GetMyBall() override { return myBall_.get(); }
    Ball* GetNextBall() override { return nextBall_.get(); }
    Ball* GetBoostBall() override { return boostBall_.get(); }
    Ball* GetAfterNextBall() override { return afterNextBall_.get(); }
    bool GetSuperSwapIsActive() override;
    eng::Node* GetExplosionsNode() override { return explosionsNode_; }
    BallRopeManager* GetRopeManager() override { return ropes_.get(); }
    TurnRezedoManager* GetTurnRezedoManager() override { return turns_.get(); }
    ArmorRezedoManager* GetArmorRezedoManager() override { return armor_.get(); }
    void MoveBoard(bool down, bool animate, int first, int rows, std::function<void()> done,
                   bool flag) override;
    void MoveBoardUp(bool) override {}
    void StopBoardMovment() override {}
    eng::Node* GetRezedosNode() override;
    eng::Node* GetRezedosUpperNode() override;
    // A purchase answer of the host's store (the layer observes purchases from set-up on); the
    // board screen leaves them to the arcade layer.
    void TransactionStatusChanged(const int& /*product*/, const ETransactionStatus& /*status*/) override {}
    Ball* createBallAt(int row, int col, bool flag) override;
    void EndContact(b2Contact* contact) override;
    void BeginContact(b2Contact*) override {}
    virtual void LoadBalls() = 0;
    virtual BaseRezedosMode* GetMode() = 0;
    // Puts a bubble's sprite on the upper board node (`upper`) or the board node.
    virtual void addBallChild(Ball* ball, bool upper);

    // --- Set-up pieces and queries -------------------------------------------------------------
    // Loads the frames, textures and sounds the scene uses, before the first level.
    static void PreloadCaching();
    bool init() override;
    // The cannon sprite and its wooden part; stores the ball size D.
    void setCannonAndWoodenPart();
    // The 50 guide dot pairs in their two batches.
    void initWitchDots();
    // True when my bubble (or the boost bubble, with a boost active) is at its home on the cannon
    // and the boost buttons are not blocked.
    bool isMyBallOnCannon();
    // The crosshair's colour frame ("eyesight_%d.png"; colours above 8 count as 1).
    void getEyesightPicutre(int colour);
    // The aiming method: 0 crosshair, 1 laser dots, 2 none.
    int GetAimingMethod() const { return aimingMethod_; }
    void SetAimingMethod(int method) { aimingMethod_ = method; }
    // Touches.
    bool onTouchBegan(eng::Touch* touch) override;
    void onTouchMoved(eng::Touch* touch) override;
    void onTouchEnded(eng::Touch* touch) override;

    // --- Scene effects and boost controls --------------------------------------------------------
    // Tags of the pre-boost controls, the activation bar and the super-swap mark.
    static constexpr int kSuperAimButtonTag = 901;
    static constexpr int kSuperSwapButtonTag = 902;
    static constexpr int kPreBoostCheckTag = 9077;
    static constexpr int kPreBoostMenuTag = 90777;
    static constexpr int kBarYesTag = 851;
    static constexpr int kBarNoTag = 852;
    static constexpr int SUPER_SWAP_CANNON_TAG = 854;
    static constexpr int SWAP_ARROWS_TAG = 909912;
    static constexpr int SWAP_ARROWS_FOTHER_TAG = 9099122;
    // Registers the magic-time banner's armature "magictime2" (skeleton, movement "Animation1",
    // image pivots) from code; nothing when it is already registered.
    static void Append_magictime2_ExportJson();
    // The scene makes no idle armature.
    virtual eng::Armature* GetIdleAnim() { return nullptr; }
    // An idle loop for `armature`: "live_animaiton", then 2.8, 3.8 or 4.8 s, then again.
    virtual void runMainAnimation(eng::Armature* armature);
    // The magic-time armature's movement callback: it hides itself when a movement completes.
    void hideArmatureCallbackListener(eng::Armature* armature, eng::MovementEventType type,
                                      const std::string& movement);
    // The boost purchase popup; the board screen has none.
    virtual void OpenPurchase(int /*product*/) {}
    virtual void BuyBoost(int /*product*/) {}
    // The pre-boost buttons (super aim 901, super swap 902) in their menu 90777, hidden and disabled.
    void initBoosts();
    // The activation bar below the screen (Yes 851, No 852) and its shade.
    void createActiveBoostBar();
    // A pre-boost button's handler (acts on the touch's end, event 2).
    void preBoostClicked(eng::Ref* sender, int event);
    void changeSuperAimBtnAsSwitch();
    // Opens the bar (null sender) or closes it (Yes spends one pre-boost, No nothing); touch end only.
    void showActiveBoostBar(eng::Ref* sender, int event);
    // Super aim on (`off` false) or off: the shared flag, the laser dots, the check mark.
    void superAimActive(bool sound, bool off);
    // Super swap on (`off` false: the mark and the after-next ball) or off (the next ball back home).
    void superSwapActive(bool sound, bool off);
    void ActivateBoostsIfNeeded();
    void turnOnSuperSwapAndSuperAim();
    // Places the boost lanterns (not on a replayed or next level, whose flag it clears).
    void repositionLanterns();
    // The in-game menu's colour-blind button (touch end): toggles the setting and applies it.
    void onColorBlindClicked(eng::Ref* sender, int event);
    // Applies the colour-blind setting to every board and cannon bubble.
    void ColorBlindModeCliked();
    eng::Armature* GetMagicTimeArmature() const { return magicTime_; }
    eng::Sprite* GetDropSprite() const { return dropSprite_; }
    bool IsActiveBoostBarOpen() const { return boostBarOpen_; }
    const std::string& GetCannonImage() const { return cannonImage_; }

    // --- Read by tests and the benchmarks ------------------------------------------------------
    b2World* GetWorld() const { return world_.get(); }
    BaseRezedosMode* Mode() const { return mode_; }
    LevelInitializer* Level() const { return level_.get(); }
    // The falling-bubble pool: bubble -> in use.
    const std::map<Ball*, bool>& FallPool() const { return pool_; }
    // The guide's dots (white list).
    const std::vector<eng::Sprite*>& WhiteDots() const { return whiteDots_; }
    // The guide path of the last SetCannonRotation (world points, the cannon first).
    const std::vector<eng::Vec2>& GuidePath() const { return guidePath_; }
    bool IsDragging() const { return dragging_; }
    bool IsPaused() const { return paused_; }
    bool IsTouchRefused() const { return touchRefused_; }
    // The frame step (scheduled every 1/60 s).
    void step(float dt);

protected:
    LevelLayer();

    // The drag test: true once the touch lies beyond the threshold of the start point.
    bool dragThresholdPassed(const eng::Vec2& location);
    // The touch point the mode reads, raised for the crosshair on move and release.
    void storeTouchPoint(const eng::Vec2& location, bool raiseForCrosshair);
    // The board's bubbles leave it and the grid is emptied (bodies with them).
    void clearBoard();
    // Releases every body-owning object before the world goes.
    void releaseBodies();
    // Builds the cannon's three bubbles and the pool.
    void createCannonBalls();
    void preallocateFallingBalls();
    // Sets the shared greatest row to one past the lowest row that holds a colour.
    void storeGreatestRow();
    // Stores the greatest row, reads the board's visible colours and gives the cannon's
    // current and next bubbles their first colours from them.
    void dealStartingColors();
    void updateTarget(float dt);
    void testInactive(float dt);
    void onEnterTransitionDidFinish() override;
    // The guide along `path` (world points).
    void placeDots(const std::vector<eng::Vec2>& path, bool fireball);
    // Computes the guide path for `angle`; false when the scene closed meanwhile.
    bool computeGuidePath(float angle, bool fireball);
    void tintDots(const eng::Color3B& colour);
    void moveBoardNow();
    // The hidden magic-time armature and the drop sprite's size (set-up).
    void createMagicTimeArmature();
    Ball* newBall(float x, float y, float size, int colour);

    std::unique_ptr<b2World> world_;
    BaseRezedosMode* mode_ = nullptr;  // the arcade layer's reference keeps it
    std::unique_ptr<LevelInitializer> level_;
    Grid board_;
    std::vector<eng::RefPtr<Ball>> boardBalls_;
    std::map<Ball*, bool> pool_;
    std::vector<eng::RefPtr<Ball>> poolBalls_;
    RezedosNode* rezedosNode_ = nullptr;
    RezedosNode* upperNode_ = nullptr;
    RezedosNode* cannonBallsNode_ = nullptr;
    eng::Node* spareNode_ = nullptr;
    eng::Node* dollsNode_ = nullptr;
    eng::Node* turnNode_ = nullptr;
    eng::Node* armorNode_ = nullptr;
    eng::SpriteBatchNode* bubbleBatch_ = nullptr;
    eng::SpriteBatchNode* ropeBatch_ = nullptr;
    eng::SpriteBatchNode* tieBatch_ = nullptr;
    eng::Node* explosionsNode_ = nullptr;
    std::vector<eng::Node*> boardFollowers_;  // moved with the board node, the upper node among them
    std::unique_ptr<DollsRezedoManager> dolls_;
    std::unique_ptr<BallRopeManager> ropes_;
    std::unique_ptr<TurnRezedoManager> turns_;
    std::unique_ptr<ArmorRezedoManager> armor_;
    eng::RefPtr<Ball> myBall_;
    eng::RefPtr<Ball> nextBall_;
    eng::RefPtr<Ball> boostBall_;
    struct ParticleEntry {
        eng::Node* holder = nullptr;
        std::function<eng::ParticleSystem*()> factory;
    };
    std::map<std::string, ParticleEntry> particles_;
    eng::Sprite* body_ = nullptr;
    eng::Sprite* cannon_ = nullptr;
    eng::Sprite* woodenPart_ = nullptr;
    eng::Sprite* target_ = nullptr;
    eng::Sprite* ceiling_ = nullptr;
    eng::Sprite* dropSprite_ = nullptr;
    eng::MotionStreak* streak_ = nullptr;
    eng::SpriteBatchNode* whiteDotsBatch_ = nullptr;
    eng::SpriteBatchNode* colourDotsBatch_ = nullptr;
    std::vector<eng::Sprite*> whiteDots_;
    std::vector<eng::Sprite*> colourDots_;
    std::vector<eng::Vec2> guidePath_;  // reused: no allocation per move once grown
    eng::Color3B dotColour_{0, 0, 0};
    std::string cannonImage_ = "cannon_reg.png";
    float cannonInitialScale_ = 1.f;
    float cannonOrigRotation_ = 0.f;
    eng::Vec2 cannonOrigPos_;
    eng::Vec2 myBallOrigPos_;
    eng::Vec2 nextBallOrigPos_;
    float leftWallX_ = 0.f;
    float bannerHeight_ = 0.f;
    int eyesightColour_ = 0;
    int aimingMethod_ = 1;
    float storedRotation_ = 0.f;
    eng::Vec2 dragStart_;
    // The board-move record.
    struct BoardMove {
        float distance = 0.f;
        float secondsPerBall = 0.f;
        eng::Vec2 target;
        std::function<void()> done;
    } boardMove_;
    int shotsFired_ = 0;
    int dropShots_ = 0;
    int swaps_ = 0;
    int drops_ = 0;
    int inactiveSeconds_ = 0;
    int inactiveThreshold_ = -1;
    // The inactivity carousel's offers, read when first needed.
    std::vector<SPromotionalAd> promotionalAds_;
    bool paused_ = false;
    bool dragging_ = false;
    bool touchRefused_ = false;
    bool gameEndLatch_ = false;
    bool menuOpen_ = false;
    bool winArmatureFinished_ = false;
    // Touch blockers of the boost, bucket and tutorial animations and of the start popup.
    bool boostAnimationRunning_ = false;
    bool bucketAnimationRunning_ = false;
    bool tutorialRunning_ = false;
    bool startPopupShowing_ = false;
    bool modeReady_ = false;
    // Scene effects and boost controls.
    eng::Armature* magicTime_ = nullptr;
    float magicTimeSpeed_ = 0.f;  // the first banner's speed scale, 0 until then
    eng::RefPtr<Ball> afterNextBall_;
    eng::Vec2 afterNextBallPos_;
    eng::Menu* preBoostMenu_ = nullptr;
    eng::MenuItemSprite* superAimButton_ = nullptr;
    eng::MenuItemSprite* superSwapButton_ = nullptr;
    struct PreBoostParts {
        eng::Sprite* badge = nullptr;
        eng::Node* amount = nullptr;
        eng::Sprite* plus = nullptr;
    } superAimParts_, superSwapParts_;
    // One pre-boost button with its badge, amount, plus sign and check mark.
    eng::MenuItemSprite* makePreBoostButton(const char* image, float x, int tag, const char* amountKey,
                                            PreBoostParts& parts);
    // The plus sign and badge show while the pre-boost is off, the check mark while it is on.
    void showPreBoostState(eng::MenuItemSprite* button, const PreBoostParts& parts, bool off);
    eng::Sprite* boostBar_ = nullptr;
    eng::Sprite* barAimText_ = nullptr;
    eng::Sprite* barSwapText_ = nullptr;
    eng::LayerColor* barShade_ = nullptr;
    bool boostBarOpen_ = false;
};

}  // namespace puzzle
