#pragma once

#include <climits>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "board/RezedosAlgorithm.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "rules/DropSearch.h"
#include "rules/MatchSearch.h"

class LevelInitializer;

namespace eng {
class FiniteTimeAction;
class Node;
class SpriteFrame;
}  // namespace eng

namespace puzzle {

class Ball;
class BaseRezedosModeProtocol;

// The shared rules of the puzzle game mode, for one level while it is played: aiming, the release
// of a shot, its flight along the shot path as a chain of engine moves, the landing, the match
// search, the pop of the matched group and of blasts, the drop of whatever no longer hangs from
// the top row, the scores, the turn and the cannon refill.
//
// Grid cells are (row, column) pairs; row 0 is the top row, odd rows sit half a bubble to the
// right of even rows, so the six neighbours of a cell depend on the parity of its row.
//
// Ownership: reference counted; the level scene creates one per level start (as the arcade mode)
// and keeps it as long as it lives. The protocol (the level scene), the level and every bubble are
// borrowed; the match and special lists point to board bubbles without owning them. Every wait is
// an engine action on a bubble's or the cannon's sprite, so those nodes must be in a running scene
// for a shot to go on. Game thread only.
class BaseRezedosMode : public eng::Ref {
public:
    // Blast and search callbacks get the bubble concerned.
    using BallCallback = std::function<void(Ball*)>;

    // One queued cell of the match search.
    struct SRemoveCalc {
        int row = 0;
        int col = 0;
        bool acceptAny = false;
        bool parentAcceptAny = false;
    };

    // `popAllAtOnce`: every bubble of a matched group starts its pop in the same frame; otherwise
    // each starts when the previous one's pop reaches its first callback.
    BaseRezedosMode(BaseRezedosModeProtocol* protocol, LevelInitializer* level, bool popAllAtOnce);
    ~BaseRezedosMode() override;

    // --- Grid helpers (pure; any thread) -------------------------------------------------------
    // HexGrid::ringCells and HexGrid::neighbours (board/HexGrid.h), under the mode's names.
    static std::vector<std::pair<int, int>> GetCloseRezedosIndices(int row, int col, int radius);
    static std::vector<std::pair<int, int>> GetNeighbourIndices(int row, int col);
    // The cannon rotation for a touch at `touch` with the cannon at `cannon`: degrees clockwise
    // from straight up; a touch below the cannon folds to the nearer side; within -87..87.
    static float RotationForTouch(const eng::Vec2& touch, const eng::Vec2& cannon);

    // --- Turn state ------------------------------------------------------------------------------
    // Set from the acceptance of a shot (or a swap) until the turn is handed back.
    virtual bool GetIfTouched() const { return touched_; }
    virtual void SetIfTouched(bool touched) { touched_ = touched; }
    bool GetIsGameEnded() const { return gameEnded_; }
    bool GetTurnOpen() const { return turnOpen_; }
    int GetScore() const { return score_; }
    // The end of a won level may raise the score to the first star's; the display is the caller's.
    void SetScore(int score) { score_ = score; }
    // The ended flag of a lost level is cleared when the player buys more moves or time.
    void ClearGameEnded() { gameEnded_ = false; }
    // The win was found (the win sequence runs).
    bool GetWinFound() const { return winFound_; }
    int GetFallingCount() const { return fallingCount_; }
    const std::vector<Ball*>& GetMatchList() const { return matchList_; }
    const std::vector<Ball*>& GetArmorHitList() const { return armorHitList_; }
    LevelInitializer* GetLevel() const { return level_; }
    BaseRezedosModeProtocol* GetProtocol() const { return protocol_; }
    RezedosAlgorithm& GetAlgorithm() { return algorithm_; }

    // --- Aiming and release ----------------------------------------------------------------------
    // Aim at the shared touch point: the aiming target moves there (when the scene has one), on a
    // move it shows while no shot is under way, and the cannon turns (SetCannonRotation).
    virtual void OnFingerDown();
    virtual void OnFingerMove();
    void SetCannonRotationPrivate(float x, float y);
    // The release: fires `ball` from its own position with the plain shot rules.
    virtual bool OnFingerUp(Ball* ball, int n);
    // Fires `ball` when the cannon is within 65 degrees, no shot is under way, the game goes on
    // and neither the cannon nor the bubble is busy; else only hides the target and answers false.
    // (x, y), when both >= 0, is the start point in world space instead of the bubble's position.
    // `onLand` runs with the landed bubble at the end of the flight; `onBlast` with it before that
    // for the bucket bomb. `useMode` lets turrets stop the shot and the trail follow it.
    virtual bool OnFingerUpInner(Ball* ball, float x, float y, BallCallback onLand, BallCallback onBlast,
                                 bool useMode, int n);

    // --- Landing and the turn --------------------------------------------------------------------
    // The flight ended in the landing cell: pop, or stick and recoil.
    virtual void OnBallPathAnimationFinished(Ball* ball, int n);
    // The end of a turn without a pop.
    virtual void OnBallPathAnimationFinishedDelayed(Ball* ball, int n);
    // The next turn: new-turn steps of special bubbles, the cannon refill, the new-turn flag.
    virtual void NewTurn(bool force, int n);
    virtual void MoveRowDown(int rows, int n);
    virtual void OnMoveDownEnded(eng::Node* node, int n);
    // The end-of-turn check; `report` false only answers whether the level has ended.
    virtual bool CheckGameEnd(bool report, int n);
    // How many of the colours 1-6 the board still shows.
    virtual int RemainingColors();
    // (low, high): the number (from 1) of the last row, among those hanging together from the top
    // (and, while clouds remain uncounted, below them), that holds a bubble of colour 1-6, and of
    // the last such row that holds any colour; 0 when none.
    virtual std::pair<int, int> CheckIfLowInitRows();
    virtual void LastScoreUpdate(int /*score*/) {}
    virtual void CheckLanterns() {}
    virtual int GetActiveGravityCount() const { return activeGravityCount_; }
    // The number of rows holding a coloured bubble, minus 1 (-1 for an empty board).
    virtual int GetMaxRow() { return GetNumbersOfRows(); }
    int GetNumbersOfRows();

    // --- Matching, popping and dropping ----------------------------------------------------------
    // The breadth-first match search from a cell; fills the match list. Always true.
    virtual bool RemoveCalc(int row, int col, int colour, bool acceptAny, bool expandFirst, bool mark,
                            bool single, int n);
    // Tests one cell of the search; true when the search goes on through it.
    bool RemoveCalcPrivate(int row, int col, int colour, bool acceptAny, bool stopAtSlime, bool mark, int n);
    // The bubbles a blast of `radius` around the cell reaches (the centre first); armoured ones go
    // to the armour-hit list instead when `withArmour`.
    std::vector<Ball*> InnerRemoveCalc(int row, int col, int radius, bool withArmour, int n);
    // Starts the pop of the match list.
    virtual void RemoveBalls(bool fromBoost, int n);
    // Pops the bubble at the pop index; returns the sound file it asks for: static text, "" for
    // none, never null. The first two flags are the caller's and change nothing here.
    virtual const char* RemoveBalls(bool a, bool b, bool noMove, int n);
    // What RemoveBall did to a bubble.
    enum class RemovalKind {
        Popped,         // popped, or there was nothing to pop (null or no colour)
        WaterOff,       // its water spreading dried up
        IceCracked,     // ice level 2 to 1
        IceMelted,      // ice level 1 to 0 (or any other level down by one)
        SnowOff,        // its snow melted and spread to up to two neighbours
        ShieldCracked,  // a shield of two or more lost one
        ShieldBroken,   // its last shield went
        CloudBeside,    // whatever it did, a cloud beside it recoiled
    };
    // Removes or weakens one bubble, by its outermost state: ice, water, snow, shield, else pops.
    // The bubble's sprite then runs, in order, whichever are given: `first`, the instant action
    // `callbackA`, `second`, the instant action `callbackB` (null for none; each autoreleased, as
    // eng::CallFunc::create makes them, so a closure costs no heap allocation of its own).
    virtual RemovalKind RemoveBall(Ball* ball, eng::FiniteTimeAction* first, eng::FiniteTimeAction* second,
                                   eng::FiniteTimeAction* callbackA, eng::FiniteTimeAction* callbackB,
                                   bool noNeighbourEffects, int n);
    // Pops a blast's bubbles; returns the score added.
    virtual int RemoveCombos(const std::vector<Ball*>& list, int n);
    // The drop of everything that no longer hangs; true when that ended the game.
    virtual bool RemoveAdditional(int n);
    bool RemoveAdditionalCalc(int row, int col);
    // The free falling bubble `falling` takes over the fall of board bubble `ball`.
    virtual void AnimateFallingBall(Ball* falling, Ball* ball);
    virtual void HandleAvatarFalling(Ball* ball);
    virtual void OnExplode1BallRemoved();
    void OnExplodeLastBallRemovedEnd(Ball* ball, bool noMove, int n);
    virtual eng::FiniteTimeAction* GetFirstExplodeAnim(int colour, Ball* ball);
    virtual eng::FiniteTimeAction* GetSecondExplodeAnim();
    // A blast's first step: the burning particle at the bubble, then 0.03 s.
    eng::FiniteTimeAction* GetBurningExplodeAnimation(Ball* ball);
    virtual int PopScore() { return 10; }
    virtual int FallScore() { return 100; }

    // --- Cannon refill ---------------------------------------------------------------------------
    virtual void SetCurrentBall(bool force);
    virtual void SetCurrentBallMagicShoot();
    virtual void SetNextBall();
    virtual void SetNextBallMagicShoots();
    // The end of the refill animation: the cannon bubble is shown and the turn handed back.
    virtual void OnCurrentBallEnds();
    // The colours that already form a pair in the lowest row that has one, ascending.
    std::vector<int> getBestColors();

    // --- Special bubbles (BaseRezedosModeSpecials.cpp) --------------------------------------------
    // After every turn (b: the turn had no pop): the noted colour randomisers act, then the landing
    // cell's neighbours take the shot: armour drops (no boost), clouds clear, colouring bombs paint
    // (no boost), slime bombs detonate; with b a cleared cloud or a detonation runs the drop.
    virtual void handleElementsAfterExplodeBalls(bool b, int n);
    // The slime bomb goes and every bubble of colour 1-6 within its radius becomes slime; the
    // "slime_bomb" explosion plays on the explosions node, then those bubbles are redrawn.
    virtual void detonateSlimeBomb(Ball* bomb);
    // Water spreads after a miss: each body of water grows by at most one cell, preferring right,
    // left, below, above.
    virtual void SpreadSeeds();
    // The cell can take water of spreading type `type`: its spreading type is 0 or `type`, its
    // colour 1-6 and it has no snow.
    bool CanSpread(int type, int row, int col);
    // After the board is built: every body of water gets the uid of its first bubble as its group.
    void AfterRezedosLoaded();
    // The water group of a bubble (0 without one).
    int WaterGroupOf(const Ball* ball) const;
    // New-turn steps of countdown bubbles, binary stones and disco bubbles.
    virtual void TurnRezedoStep();
    virtual void BinaryStoneStep();
    virtual void DiscoStep();
    // A rescued doll falls away from `position` (world space); once it has gone the goal display is
    // refreshed.
    void AnimateBabyFall(const eng::Vec2& position, Ball* ball, const std::string& frame, int n);
    // Every colouring bomb shows `colour`.
    void UpdateAllColorBombs(int colour);
    // The lost level's end: every bubble shakes, then falls as a body.
    void GameIsOver();
    // The drop's step for a winged bubble that lost its hold: it flies to a free cell of the rows
    // above it that touches a bubble staying on the board (the last of the cells chosen at random
    // as they are met, rand() deciding), and true; false when there is none (it falls).
    bool FlyWingedBall(Ball* ball, const std::vector<Ball*>& falling);

protected:
    // Small helpers of the mode's files (BaseRezedosMode.cpp: aiming, the shot, landing and the
    // turn; BaseRezedosModeMatch.cpp: matching, popping and the drop; BaseRezedosModeRefill.cpp:
    // the cannon refill and the special bubbles' steps).
    // D / 24 for the shared bubble diameter D (1 when D is unset): timings are for 24 points.
    static float sizeFactor();
    static void playSound(const char* file);
    static bool contains(const std::vector<Ball*>& list, const Ball* ball);
    // The bubble's armour level on `board`; 0 without an armour manager.
    static int armorOf(BoardProtocol* board, const Ball* ball);
    // Runs `actions` in sequence on `node` (nothing for an empty list or a null node).
    static void runSequence(eng::Node* node, const std::vector<eng::FiniteTimeAction*>& actions);

    // Moves the aiming target to the shared touch point, shows it when asked and no shot is under
    // way, and turns the cannon toward the touch.
    void aimAtTouch(bool showTarget);
    // The flight along `path` (board-node points) of the shot into the landing cell.
    void doOnHittedBall(const eng::Vec2& start, Ball* ball, BallCallback onLand, BallCallback onBlast,
                        bool useMode, const std::vector<eng::Vec2>& path, bool flag, int n);
    // The board bubbles but `turret` whose centre lies within half a bubble of the beam's line
    // from `from` to `to` (board-node points).
    std::vector<Ball*> ballsAlongBeam(const Ball* turret, const eng::Vec2& from, const eng::Vec2& to);
    // The laser turret's beam toward the last path point, then the landing.
    void runTurretShot(Ball* landed, const std::vector<eng::Vec2>& path, float flightTime, int n);
    // The bubble's sprite position in world space.
    static eng::Vec2 worldPositionOf(const Ball* ball);
    // Seconds per point of flight (0.0012 / (D / 24)).
    static float secondsPerPoint();
    // t = 0.2 / (D / 24): the refill and swap move time.
    static float refillMoveTime();
    // Adds `gain` to the score, capped; reports it when it rose.
    void addCappedScore(int gain);
    // Lowers the armour of every bubble of the armour-hit list by one and empties it.
    void hitArmorList();
    // The pop effect at a bubble, tinted with `colour` (the bubble's colour before it popped;
    // frames "pt_00.png", ... built once per mode).
    void runPopEffect(Ball* ball, int colour);
    // RemoveBall by state: each changes the bubble and says what it did; hitShield and popBall may
    // replace the first step of the bubble's pop sequence.
    RemovalKind crackIce(Ball* ball);
    RemovalKind dryWater(Ball* ball);
    RemovalKind meltSnow(Ball* ball);
    RemovalKind hitShield(Ball* ball, eng::FiniteTimeAction*& first);
    void popBall(Ball* ball, eng::FiniteTimeAction*& first, int n);
    // Every neighbour of a popped bubble with a colour recoils; randomisers next to them are noted.
    // Returns true when one of them is a cloud.
    bool recoilNeighbours(Ball* ball);
    // A colouring bomb paints itself and every bubble of colour 1-6 within radius 2 `colour`.
    void paintAround(Ball* bomb, int colour);
    // The noted colour randomisers recolour their radius 2 and go; the list is emptied.
    void runColorRandomizers();
    // The bubble's overlay `tag` breaks into piecesX x piecesY pieces on the board node (scaled
    // 1.3, fading out over 0.1 s after 0.3 s); nothing without the overlay.
    void shatterOverlay(Ball* ball, int tag, int piecesX, int piecesY);
    // A popped bomb bubble's galaxy particle in its `colour`, on the board node at the bubble.
    void runBombGalaxy(Ball* ball, int colour);
    // `ball` is redrawn after a random (rand() mod 4) x 0.085 s.
    static void redrawLater(Ball* ball);

    bool winFound_ = false;
    int score_ = 0;
    bool touched_ = false;
    bool turnOpen_ = false;
    bool gameEnded_ = false;
    bool dropsPending_ = true;
    BaseRezedosModeProtocol* protocol_;
    int scoreCap_ = INT_MAX;
    bool winStarted_ = false;
    LevelInitializer* level_;
    bool popAllAtOnce_;
    int fallingCount_ = 0;
    int popIndex_ = 0;
    std::vector<Ball*> matchList_;
    std::vector<Ball*> hitShieldList_;
    std::vector<Ball*> colorRandomizerList_;
    std::vector<Ball*> armorHitList_;
    RezedosAlgorithm algorithm_;
    static constexpr size_t kShotPathPoints = 32;  // the path's room from the start
    std::vector<eng::Vec2> shotPath_;              // the last shot's path, its capacity kept
    bool blackHoleLanding_ = false;
    bool slimeTouched_ = false;
    int activeGravityCount_ = 0;
    std::map<int, int> waterGroups_;            // bubble uid -> water group
    std::vector<eng::SpriteFrame*> popFrames_;  // cached by the frame cache
    bool popFramesBuilt_ = false;
    // The searches of a shot with their reused buffers.
    MatchSearch matchSearch_;
    DropSearch dropSearch_;
    std::vector<Ball*> fallCopies_;                 // the free bubbles of the last drop, its capacity kept
    std::vector<eng::FiniteTimeAction*> popSteps_;  // RemoveBall's steps, its capacity kept
};

}  // namespace puzzle
