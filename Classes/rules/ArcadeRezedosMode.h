#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "boosts/BoostManager.h"
#include "rules/BaseRezedosMode.h"

namespace eng {
class Sprite;
class SpriteFrame;
}  // namespace eng

namespace puzzle {

class ArcadeRezedosModeProtocol;

// The game mode the level scene plays: the shared rules plus moves and time, the boosts on the
// cannon (bomb, fireball) and the bucket bomb, the bucket counter, the level's goal, the end of
// the level, the random drop-ins and the swap of the cannon bubbles.
//
// The level scene builds one per level start and per restart with
// ArcadeRezedosMode(arcade protocol, base protocol, level, true) and keeps it while it lives. Both
// protocols and the level are borrowed. Game thread only.
class ArcadeRezedosMode : public BaseRezedosMode {
public:
    // The bucket counter of a full bucket.
    static constexpr int LANTERN_BUCKET_MAX_COUNT = 15;
    // Tag of the bomb's motion streak.
    static constexpr int kBombStreakTag = 8756411;
    // The bucket bomb's blast: its armature ("Bucket_bomb_exp.ExportJson") and the movement played.
    static constexpr const char* kBucketBombArmatureFile = "Bucket_bomb_exp.ExportJson";
    static constexpr const char* kBucketBombBlastMovement = "explode";

    ArcadeRezedosMode(ArcadeRezedosModeProtocol* arcade, BaseRezedosModeProtocol* protocol,
                      LevelInitializer* level, bool popAllAtOnce);
    ~ArcadeRezedosMode() override;

    // --- Moves, time and the goal ----------------------------------------------------------------
    virtual int GetCurrentTime() const { return currentTime_; }
    // Stores and tells the scene.
    virtual void SetCurrentTime(const int& time);
    virtual int GetCurrentMoves() const { return currentMoves_; }
    // Stores (also in the shared members) and tells the scene.
    virtual void SetCurrentMoves(const int& moves);
    // 0 won, 2 not yet.
    int CheckWinLocal();
    bool CheckGameEnd(bool report, int n) override;
    std::pair<int, int> CheckIfLowInitRows() override { return BaseRezedosMode::CheckIfLowInitRows(); }

    // --- The win sequence (ArcadeRezedosModeWin.cpp) ---------------------------------------------
    // Enters step `step` (-1, 5, 0, 1, 6, 2, 3, 4) of the celebration that turns what the player
    // has left into points and finally reports the win (OnGameEnd(true, 0)). Each step schedules
    // the next through an action; the bonus (moves left, or seconds left / 5 on a timed level) is
    // computed at every entry.
    virtual void OnWin(int step, int n);
    // Every coloured bubble falls at once (scored only with `score`); `done` runs 1.8 s later.
    void popRows(std::function<void()> done, bool score);
    // `done` at once when the scene's win animation has finished, else in the next frame.
    void dealymagictime(std::function<void()> done);
    // One magic shot: a move (5 s on a timed level) becomes a pool bubble thrown up from the next
    // bubble's place that bursts for 300 points 0.6 s later.
    void ShotRandomBall(std::function<void()> done, int n);
    // The test console's instant win with `stars` (1-3 cap the score at that star's score).
    void autoWin(int stars, int n);
    int GetWinStep() const { return winStep_; }
    int GetMagicShotCount() const { return magicShots_; }

    // --- Release, landing, turn ------------------------------------------------------------------
    void OnFingerDown() override { BaseRezedosMode::OnFingerDown(); }
    void OnFingerMove() override { BaseRezedosMode::OnFingerMove(); }
    bool OnFingerUp(Ball* ball, int n) override;
    // The fireball: a straight line through everything that burns.
    virtual void FireBallFingerUp(int n);
    // The bucket bomb on the cannon is fired; false when the shot is refused.
    virtual bool BucketBombFingerUp();
    void OnBallPathAnimationFinished(Ball* ball, int n) override;
    void OnBallPathAnimationFinishedDelayed(Ball* ball, int n) override;
    void NewTurn(bool force, int n) override;
    void OnMoveDownEnded(eng::Node* node, int n) override;
    void CheckLanterns() override { fallingCount_ = 0; }

    // --- Matching and popping --------------------------------------------------------------------
    bool RemoveCalc(int row, int col, int colour, bool acceptAny, bool expandFirst, bool mark, bool single,
                    int n) override;
    void RemoveBalls(bool fromBoost, int n) override;
    using BaseRezedosMode::RemoveBalls;
    eng::FiniteTimeAction* GetFirstExplodeAnim(int colour, Ball* ball) override;
    eng::FiniteTimeAction* GetSecondExplodeAnim() override;
    void HandleAvatarFalling(Ball* ball) override;
    int PopScore() override;
    int FallScore() override;

    // --- Cannon ----------------------------------------------------------------------------------
    void SetCurrentBall(bool force) override;
    void SetNextBall() override;
    void OnCurrentBallEnds() override;
    // Exchanges the cannon bubbles (three-way with the super swap); false when refused.
    virtual bool swap();
    void SetCurrentBoost(Name boost) { currentBoost_ = boost; }
    Name GetCurrentBoost() const { return currentBoost_; }
    // The sprite shows the boost's frame: 1 "bomb.png", 2 "fireball.png".
    static void SetBoostSprite(eng::Sprite* sprite, Name boost);

    // --- Bucket ----------------------------------------------------------------------------------
    int GetBucketCounter() const { return bucketCounter_; }
    void SetBucketCounter(int counter) { bucketCounter_ = counter; }
    // While the bucket is active and the counter below 15, adds `n`; then redraws the bucket.
    void incBucketCounter(int n);

    // --- Drop-ins --------------------------------------------------------------------------------
    // A random board bubble that `accept` takes (else the first one scanning the board) receives a
    // flying `sprite` from `from` (world space) over 0.3 s; then `apply(bubble)` and `done` run.
    // False, with nothing flown, when no bubble is acceptable.
    virtual bool AddRandomRezedo(std::function<void(Ball*)> apply, std::function<bool(Ball*)> accept,
                                 eng::Sprite* sprite, std::function<void()> done, const eng::Vec2& from,
                                 int n);
    // A random bubble (no doll, no bomb, colour 1-8) becomes a bomb bubble.
    virtual bool AddRandomMine(std::function<void()> done, const eng::Vec2& from, bool flag, float delay);
    // A random bubble of another colour 1-8 (not a countdown bubble) takes `colour`.
    virtual bool AddRandomColor(int colour, std::function<void()> done, const eng::Vec2& from, bool flag);

private:
    // The common end of the arcade landing.
    void landPlainShot(Ball* ball, int n);
    void landBoostShot(int n);
    // The exchange of the swap, after its delay.
    void runSwapExchange();
    // The boost shots' effects (ArcadeRezedosModeShotEffects.cpp): the bomb's trail on the flying
    // bubble (the landing cell's), its blast (the trail goes, the "bexp_%02d.png" explosion plays),
    // and the bucket bomb's "Bucket_bomb" armature; each removes itself when it ends.
    void attachBombTrail();
    void runBombBlast(Ball* landed);
    void runBucketBombBlast(Ball* landed);
    // The win sequence's helpers: the bonus left, the price of step 3, the start of magic time
    // (once), and the first bomb bubble going off (burning when a rope holds it), then `next`.
    int winBonus() const;
    void payStepThreePrice(int bonus);
    void startMagicTime();
    void explodeFirstBomb(int next, int n);
    // `action` after `seconds` on the cannon (the bubbles node without one).
    void after(float seconds, std::function<void()> action);

    int currentTime_ = 0;
    int currentMoves_ = 0;
    int bucketCounter_ = 0;
    ArcadeRezedosModeProtocol* arcade_;
    Name currentBoost_ = NAME_NONE;
    int winStep_ = -1;
    int autoWinStars_ = 0;
    bool magicTimeStarted_ = false;
    int magicShots_ = 0;
    Ball* flyingFireball_ = nullptr;                  // the scene's falling bubble that carries the fireball
    std::vector<eng::SpriteFrame*> bombBlastFrames_;  // "bexp_%02d.png", cached by the frame cache
};

}  // namespace puzzle
