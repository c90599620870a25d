#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "classic/ArcadeRezedosModeProtocol.h"
#include "classic/BaseRezedosModeProtocol.h"
#include "classic/ClassicRandomLevelInitializer.h"
#include "classic/MenuBoardProtocol.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"

class b2World;

namespace eng {
class MotionStreak;
}

namespace classic {
class ArcadeRezedosMode;
class BallRopeManager;
class TurnRezedoManager;
}  // namespace classic

// A stand-in of the classic level screen, for the classic rules' tests and for playing the mode
// headless: one layer that implements the board, the mode's and the arcade mode's callbacks and
// the menu's target on a real grid of classic::Ball objects, and records every callback in order
// of arrival. It latches nothing: every end the mode reports is recorded as it comes.
//
// Geometry (written into classic::SharedMembers at set-up): D = 24 (so "x / (D / 24)" timings are
// x seconds), 11 columns, `rows` rows, row 0's centres at y = 600, column 0's at x = 12, the bubbles
// node at the layer's origin; the cannon and the cannon ball at (138, 100), the next ball at
// (100, 80). The puzzle game-mode field is left at 0 (nothing sets it for the classic mode).
//
// With a Box2D world (EnableWorld, before BuildBoard) every ball gets a body, the world is stepped
// each frame (then DeferredBodyDestroyer::Flush) and the board has a rope manager.
//
// Boards come from text rows through the generator's editing operations (BuildBoard) or from the
// generator's random fill (BuildSeeded). Falling spares are fresh balls in a falling node, kept
// until the board goes.
//
// Ownership: autoreleased; the scene graph owns it (add it to a running scene). It owns the
// balls, the level, the managers, the world and the mode. Game thread only.
class ClassicTestBoard : public eng::Layer,
                         public classic::BaseRezedosModeProtocol,
                         public classic::ArcadeRezedosModeProtocol,
                         public MenuBoardProtocol {
public:
    static constexpr float kDiameter = 24.f;
    static constexpr int kColumns = 11;
    static constexpr float kTopY = 600.f;
    static constexpr float kLeftX = 12.f;
    static const eng::Vec2 kCannon;
    static const eng::Vec2 kNextHome;

    // Everything the mode told the board, in order of arrival where it matters.
    struct Record {
        int ballFired = 0;
        int turnEnded = 0;
        int currentBallSet = 0;
        int gifts = 0;
        int gameOverAnimEnds = 0;
        std::vector<int> landed;                     // OnBallLanded
        std::vector<std::pair<int, int>> scores;     // ScoreAdded (points, score before)
        std::vector<int> scoreChanged;               // ScoreChanged
        std::vector<std::pair<bool, int>> gameEnds;  // OnGameEnd (won, reason)
        std::vector<int> combos;                     // DrawCombo
        std::vector<std::pair<int, int>> lives;      // DrawLife
        std::vector<int> moves;                      // MovesChanged
        std::vector<int> times;                      // TimeChanged
        std::vector<float> rotations;                // SetCannonRotation
        int spares = 0;                              // balls handed out by AllocBallsToFall
        std::vector<classic::Ball*> released;        // ReleaseBallToFall
    };

    static ClassicTestBoard* create(int rows = 12);
    ~ClassicTestBoard() override;

    // Caches a small blank frame for every classic ball frame that is not cached yet (tests have
    // no sprite sheets; the game's real sheets stay untouched).
    static void CacheMissingFrames();

    // --- Set-up ----------------------------------------------------------------------------------
    // A world with gravity (0, -10) stepped every frame; call before BuildBoard.
    void EnableWorld();
    // Rows of up to 11 space-separated tokens, row 0 first: "." an empty cell, else a colour code
    // followed by any of: "i" (one ice level each), "w" water, "s" slime, "b" bomb, "/N" second
    // colour N, "tN" a countdown of N turns. Colours, ice, water and countdowns go through the
    // generator's editing operations and its SetLevel; slime, bombs and second colours are set on
    // the balls after it. The level: a moves level with `goal` (the moves are given to CreateMode).
    void BuildBoard(const std::vector<std::string>& rows, int goal = 1);
    // srand(seed), then the generator's SetLevel as Level() is configured (colours, init rows...).
    void BuildSeeded(unsigned seed);
    ClassicRandomLevelInitializer& Level() { return level_; }
    // The arcade mode as a level screen makes it: its moves set from the level's, the water areas
    // found, the cannon loaded.
    classic::ArcadeRezedosMode* CreateMode(int moves);
    classic::ArcadeRezedosMode* Mode() const { return mode_.get(); }
    // Ties the balls at two cells (needs the world).
    void AddRope(int rowA, int columnA, int rowB, int columnB);
    void SetCannonColours(int my, int next);

    // --- Play ------------------------------------------------------------------------------------
    // A touch at (x, y) through OnFingerDown, OnFingerMove and OnFingerUp.
    void Touch(float x, float y);
    // Aims at `rotation` degrees (0 up, positive right) by a touch along it; true when the mode
    // accepted the shot (BallFired).
    bool Shoot(float rotation);
    int ColourAt(int row, int column);
    classic::Ball* BallAt(int row, int column) { return GetRezedoAtIndex(row, column); }

    const Record& Records() const { return record_; }
    b2World* World() const { return world_.get(); }
    eng::Node* Bubbles() const { return bubbles_; }
    eng::Node* Explosions() const { return explosions_; }

    // --- BoardProtocol ---------------------------------------------------------------------------
    Grid& GetRezedos() override { return grid_; }
    eng::Vec2 GetCannonPosition() override { return kCannon; }
    classic::TurnRezedoManager* GetTurnRezedoManager() override { return turns_.get(); }
    classic::BallRopeManager* GetRopeManager() override { return ropes_.get(); }

    // --- BaseRezedosModeProtocol -----------------------------------------------------------------
    void DrawCombo(int fallen) override { record_.combos.push_back(fallen); }
    void DrawLife(int lives, int maxLives) override { record_.lives.emplace_back(lives, maxLives); }
    int ScoreAdded(int points, int score) override;
    void OnGameEnd(bool won, int reason) override { record_.gameEnds.emplace_back(won, reason); }
    void FoundGift() override { ++record_.gifts; }
    void AllocBallsToFall(int count, std::vector<classic::Ball*>& out) override;
    void ReleaseBallToFall(classic::Ball* ball) override { record_.released.push_back(ball); }
    void OnGameOverAnimEnd() override { ++record_.gameOverAnimEnds; }
    float GetCannonRotation() override { return rotation_; }
    void SetCannonRotation(float degrees) override;
    eng::Node* GetExplosionsNode() override { return explosions_; }
    classic::Ball* GetMyBall() override { return my_.get(); }
    classic::Ball* GetNextBall() override { return next_.get(); }
    void OnSetCurrentBall() override { ++record_.currentBallSet; }
    void BallFired() override { ++record_.ballFired; }
    eng::MotionStreak* GetMotionStreak() override { return streak_; }
    void OnBallLanded(int matched) override { record_.landed.push_back(matched); }
    void TurnEnded() override;
    void ScoreChanged(int score) override { record_.scoreChanged.push_back(score); }

    // --- ArcadeRezedosModeProtocol ---------------------------------------------------------------
    void MovesChanged(int moves) override { record_.moves.push_back(moves); }
    void TimeChanged(int seconds) override { record_.times.push_back(seconds); }

    // --- MenuBoardProtocol -----------------------------------------------------------------------
    void SetTargetVisibility(const bool& visible) override;
    bool GetTargetVisibility() override;
    eng::Node* GetTarget() override { return target_; }

    void update(float dt) override;

protected:
    explicit ClassicTestBoard(int rows);
    bool init() override;

private:
    eng::RefPtr<classic::Ball> makeBall(const eng::Vec2& at, int column, int row);
    void clearBoard();

    int rows_;
    std::unique_ptr<b2World> world_;
    Grid grid_;
    std::vector<eng::RefPtr<classic::Ball>> balls_;
    std::vector<eng::RefPtr<classic::Ball>> spares_;
    eng::Node* bubbles_ = nullptr;  // children of this layer
    eng::Node* falling_ = nullptr;
    eng::Node* explosions_ = nullptr;
    eng::Node* ropeNode_ = nullptr;
    eng::Node* target_ = nullptr;
    eng::MotionStreak* streak_ = nullptr;
    eng::RefPtr<classic::Ball> my_;
    eng::RefPtr<classic::Ball> next_;
    ClassicRandomLevelInitializer level_;
    std::unique_ptr<classic::TurnRezedoManager> turns_;
    std::unique_ptr<classic::BallRopeManager> ropes_;
    eng::RefPtr<classic::ArcadeRezedosMode> mode_;
    float rotation_ = 0.f;
    Record record_;
};
