#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/RandomLevelInitializer.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "rules/ArcadeRezedosModeProtocol.h"
#include "rules/BaseRezedosModeProtocol.h"

class b2World;

namespace puzzle {
class ArcadeRezedosMode;
class BallRope;
class BallRopeManager;
class ArmorRezedoManager;
class DollsRezedoManager;
class TurnRezedoManager;
}  // namespace puzzle

// A headless stand-in of the level scene for the rules' tests: one layer that implements both
// callback interfaces of the game mode on a real board built from a level, and records what the
// mode tells it.
//
// The board is a RandomLevelInitializer built through its SetLevel from rows of text (see
// BuildBoard), so it goes through the same level builder as the game. Geometry: bubble diameter
// D = 24 (so timings written "x / (D / 24)" are x seconds), 11 columns, row 0's centre at y = 600,
// column 0's centre at x = 12, the bubbles node at the layer's origin; the cannon and my bubble at
// (138, 100), the next bubble at (100, 80). Without EnableWorld bubbles have no physics bodies: a
// falling copy is shown where its bubble was and stays there. EnableWorld gives a Box2D world
// (gravity -10, stepped every frame as the level scene steps it, deferred destroys flushed after
// each step), bodies for the bubbles made from then on, a rope manager on the bubbles node, and a
// 24-point placeholder picture for each colour (a rope takes its size from the bubble's).
//
// How the scene answers the mode: MoveBoard runs its callback after `moveBoardDelay` seconds (an
// action on the bubbles node, tag 11112); SwitchCannon after 0.1 s on the cannon; AllocBallsToFall
// makes fresh bubbles in a falling node; SetCannonRotation clamps to +-65 degrees as the arcade
// layer does. OnGameEnd latches the first report as the level scene does; Shoot refuses input once
// latched. Everything else only records.
//
// Ownership: autoreleased; the scene graph owns it (add it to a running scene). It owns the board
// bubbles, the cannon bubbles, the falling bubbles, the level, the managers and, once made, the
// mode. Game thread only.
class TestLevelScene : public eng::Layer,
                       public puzzle::BaseRezedosModeProtocol,
                       public puzzle::ArcadeRezedosModeProtocol {
public:
    static constexpr float kDiameter = 24.f;
    static constexpr float kTopY = 600.f;
    static constexpr float kLeftX = 12.f;
    static const eng::Vec2 kCannon;
    static const eng::Vec2 kNextHome;

    // What the mode reported, in order where it matters.
    struct Record {
        int ballFired = 0;
        int turnEnded = 0;
        int currentBallCalled = 0;
        int dropShots = 0;
        int drops = 0;
        int swaps = 0;
        int bucketBombsShot = 0;
        int miniBombBlasts = 0;
        int magicTimes = 0;         // DrawMagicTime
        std::vector<int> goodJobs;  // DrawGoodJob values
        std::vector<int> moveBoardRows;
        std::vector<int> moves;                      // MovesChanged
        std::vector<std::pair<int, int>> scores;     // ScoreAdded (added, total)
        std::vector<std::pair<bool, int>> gameEnds;  // OnGameEnd (won, reason), every call
        std::vector<int> combos;                     // DrawCombo
        std::vector<std::string_view> particles;     // RunParticles names (kept by the scene)
        std::vector<std::string> cannonImages;       // SwitchCannon
        std::vector<puzzle::Ball*> released;         // ReleaseBallToFall
    };

    static TestLevelScene* create();
    ~TestLevelScene() override;

    // --- Set-up ----------------------------------------------------------------------------------
    // Builds the board (replacing the one before) from rows of up to 11 space-separated tokens, row 0 first:
    // "." an empty cell, a number the colour code of the cell's bubble (missing tokens are empty). The level
    // is a moves level of `moves` moves with goal `goalKind`, 10 points per pop and 100 per fall (as stored
    // by the builder's setters: 1 and 10), listing colours 1-6. The old mode, if any, goes with the old board
    // (its pending steps stopped).
    void BuildBoard(const std::vector<std::string>& rows, int moves = 20, int goalKind = 1);
    // The level, to change its numbers before CreateMode.
    RandomLevelInitializer& Level() { return *level_; }
    // Sets the colours of my bubble and of the next bubble (and of the after-next one).
    void SetCannonColours(int my, int next, int afterNext = 0);
    // Gives the cannon an after-next bubble and turns the super swap on.
    void EnableSuperSwap();
    // The world and the rope manager (see above); call before BuildBoard.
    void EnableWorld();
    b2World* World() const { return world_.get(); }
    // Ties the bubbles of two cells with a rope (EnableWorld first).
    puzzle::BallRope* AddRope(int rowA, int colA, int rowB, int colB);
    // Makes the game mode as the level scene does: ArcadeRezedosMode(this, this, level, true).
    puzzle::ArcadeRezedosMode* CreateMode();
    puzzle::ArcadeRezedosMode* Mode() const { return mode_.get(); }
    // Wait of MoveBoard before its callback, in seconds.
    void SetMoveBoardDelay(float seconds) { moveBoardDelay_ = seconds; }

    // --- Play ------------------------------------------------------------------------------------
    // Turns the cannon to `rotation` and releases my bubble; false when refused (also once the
    // end was latched, as the level scene stops input then).
    bool Shoot(float rotation);
    // The colour at a cell (0 when empty or missing).
    int ColourAt(int row, int col);
    // Where a shot at `rotation` would land now, as (row, column), from the shot-path algorithm.
    std::pair<int, int> LandingCellFor(float rotation);
    // The falling bubbles leave the screen: each is stopped, hidden, emptied and kept for the next
    // drops, as the level scene keeps its free bubbles (AllocBallsToFall takes kept ones first).
    // Without this call every drop makes new bubbles.
    void RecycleFallingBalls();

    const Record& Records() const { return record_; }
    Record& Records() { return record_; }
    bool EndLatched() const { return endLatched_; }
    const std::vector<eng::RefPtr<puzzle::Ball>>& FallingBalls() const { return falling_; }

    // --- BoardProtocol ---------------------------------------------------------------------------
    eng::Node* GetRezedosNode() override { return bubbles_; }
    eng::Node* GetRezedosUpperNode() override { return bubbles_; }
    puzzle::Ball* createBallAt(int row, int col, bool flag) override;
    Grid& GetRezedos() override { return grid_; }
    puzzle::BallRopeManager* GetRopeManager() override { return ropes_.get(); }
    puzzle::TurnRezedoManager* GetTurnRezedoManager() override { return turns_.get(); }
    puzzle::ArmorRezedoManager* GetArmorRezedoManager() override { return armor_.get(); }
    puzzle::DollsRezedoManager* GetDollsRezedoManager() override { return dolls_.get(); }
    eng::Vec2 GetCannonPosition() override { return kCannon; }
    int GetBodyMaxY() override { return 0; }
    void SetCurrentBallCalled() override { ++record_.currentBallCalled; }

    // --- BaseRezedosModeProtocol -----------------------------------------------------------------
    void OnSwap() override { ++record_.swaps; }
    void OnDrop() override { ++record_.drops; }
    void OnDropShot() override { ++record_.dropShots; }
    void updateTargetInner(int) override {}
    void DrawGoodJob(int value) override { record_.goodJobs.push_back(value); }
    void WinArmature(int) override {}
    bool IsWinArmatureFinished() override { return true; }
    void DrawCombo(int count) override { record_.combos.push_back(count); }
    void DrawMagicTime() override { ++record_.magicTimes; }
    void DrawBurstSequence(int) override {}
    void HideTutorialArrows() override {}
    void DrawMultiColorSequence(int) override {}
    void DrawLife(int, int) override {}
    void ScoreAdded(int added, int total) override { record_.scores.emplace_back(added, total); }
    void OnGameEnd(bool won, puzzle::EOnGameEndReason reason) override;
    void FoundGift() override {}
    void AllocBallsToFall(int count, std::vector<puzzle::Ball*>& out) override;
    void ReleaseBallToFall(puzzle::Ball* ball) override { record_.released.push_back(ball); }
    void OnGameOverAnimEnd() override {}
    bool allRezedosPassedPots() override { return true; }
    eng::ParticleSystem* RunParticles(const std::string& name, const eng::Vec2&, bool, int) override {
        // Each name is kept once, so a steady level records its particles without the heap.
        record_.particles.push_back(*particleNames_.insert(name).first);
        return nullptr;
    }
    eng::ParticleSystem* RunExplosionParticles(const std::string&, const eng::Vec2&, int,
                                               const eng::Color3B&) override {
        return nullptr;
    }
    eng::Vec2 GetCottonPosition() override { return kCannon; }
    void HideCottonFromCannon() override;
    eng::Node* GetCannon() override { return cannon_; }
    float GetCannonInitialScale() override { return 1.f; }
    float GetCannonRotation() override { return rotation_; }
    void SetCannonRotation(const float& angle) override;
    eng::Vec2 GetTargetPosition() override { return eng::Vec2(); }
    eng::Vec2 GetMyBallOrigPos() override { return kCannon; }
    eng::Vec2 GetNextBallOrigPos() override { return kNextHome; }
    eng::Node* getDollsNode() override { return bubbles_; }
    eng::Node* GetTarget() override { return target_; }
    eng::Node* GetExplosionsNode() override { return bubbles_; }
    void SetTargetVisibility(const bool& visible) override;
    puzzle::Ball* GetMyBall() override { return my_.get(); }
    puzzle::Ball* GetNextBall() override { return next_.get(); }
    puzzle::Ball* GetAfterNextBall() override { return afterNext_.get(); }
    puzzle::Ball* GetBoostBall() override { return boost_.get(); }
    bool GetSuperSwapIsActive() override { return superSwap_; }
    eng::MotionStreak* GetMotionStreak() override { return nullptr; }
    void SwitchCannon(const std::string& image, std::function<void()> done) override;
    void SwitchEyesight(const std::string&) override {}
    void BallFired() override { ++record_.ballFired; }
    void TurnEnded(puzzle::Ball*) override { ++record_.turnEnded; }
    void MoveBoard(bool down, bool animate, int first, int rows, std::function<void()> done,
                   bool flag) override;
    void MoveBoardUp(bool) override {}
    void StopBoardMovment() override {}
    void runExplodeCandyAnimation(puzzle::Ball*, int) override {}
    void runExplodeMiniBombAnimation(puzzle::Ball*) override { ++record_.miniBombBlasts; }
    void runExplodeColorBombAnimation(puzzle::Ball*, int, bool) override {}

    // --- ArcadeRezedosModeProtocol ---------------------------------------------------------------
    void MovesChanged(int moves) override { record_.moves.push_back(moves); }
    void TimeChanged(int) override {}
    void RunWinAnimations(std::function<void()> done) override {
        if (done)
            done();
    }
    bool IsRandomGift(int) override { return false; }
    void EnableAllGameFeatures(bool) override {}
    eng::Vec2 GetMovesPosition() override { return eng::Vec2(20.f, 20.f); }
    eng::Vec2 GetRezedoSoapSniperPosition() override { return eng::Vec2(20.f, 20.f); }
    void SetBucketBombRotationAndAim(bool) override {}
    void SetWhiteBackground() override {}
    void BucketBombWasShot() override { ++record_.bucketBombsShot; }

protected:
    TestLevelScene() = default;
    bool init() override;
    void update(float dt) override;

private:
    // A cannon bubble off the board, its sprite on this layer at `at`.
    eng::RefPtr<puzzle::Ball> makeCannonBall(const eng::Vec2& at);
    // Takes every bubble off the board.
    void clearBoard();
    // The shared greatest row: one past the lowest row that holds a colour.
    void updateGreatestRow();

    Grid grid_;
    std::vector<eng::RefPtr<puzzle::Ball>> boardBalls_;
    std::vector<eng::RefPtr<puzzle::Ball>> falling_;
    std::vector<eng::RefPtr<puzzle::Ball>> spareFalling_;  // recycled, in the falling node
    eng::Node* bubbles_ = nullptr;                         // children of this layer
    eng::Node* fallingNode_ = nullptr;
    eng::Node* cannon_ = nullptr;
    eng::Node* target_ = nullptr;
    eng::RefPtr<puzzle::Ball> my_;
    eng::RefPtr<puzzle::Ball> next_;
    eng::RefPtr<puzzle::Ball> afterNext_;
    eng::RefPtr<puzzle::Ball> boost_;
    bool superSwap_ = false;
    std::unique_ptr<RandomLevelInitializer> level_;
    std::unique_ptr<b2World> world_;
    std::unique_ptr<puzzle::BallRopeManager> ropes_;
    std::unique_ptr<puzzle::TurnRezedoManager> turns_;
    std::unique_ptr<puzzle::ArmorRezedoManager> armor_;
    std::unique_ptr<puzzle::DollsRezedoManager> dolls_;
    eng::RefPtr<puzzle::ArcadeRezedosMode> mode_;
    float rotation_ = 0.f;
    float moveBoardDelay_ = 0.1f;
    bool endLatched_ = false;
    Record record_;
    std::set<std::string, std::less<>> particleNames_;  // what record_.particles views
};
