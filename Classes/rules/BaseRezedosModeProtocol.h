#pragma once

#include <functional>
#include <string>
#include <vector>

#include "board/BoardProtocol.h"
#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "rules/EOnGameEndReason.h"

namespace eng {
class MotionStreak;
class Node;
class ParticleSystem;
}  // namespace eng

namespace puzzle {

class Ball;

// What the game mode needs of the level scene beyond the board: the cannon and its bubbles, the
// aiming target, the falling bubbles, the board's movement, and the head-up display and effects
// the rules trigger.
//
// Implemented by the level scene, which owns every node and bubble handed out here; the mode only
// borrows them for the call or for as long as the scene lives. Positions are points in the
// scene's (world) space unless said otherwise; angles are degrees clockwise from straight up.
// Game thread only.
class BaseRezedosModeProtocol : public BoardProtocol {
public:
    // Counters and effects: a swap started, a bubble started to fall, bubbles started falling.
    virtual void OnSwap() = 0;
    virtual void OnDrop() = 0;
    virtual void OnDropShot() = 0;
    // The goal display is to be refreshed.
    virtual void updateTargetInner(int value) = 0;
    // The praise of a win, with its value.
    virtual void DrawGoodJob(int value) = 0;
    // Starts the win animation (1 when the goal is clearing the ice); true once it has ended.
    virtual void WinArmature(int kind) = 0;
    virtual bool IsWinArmatureFinished() = 0;
    // The combo display for `count` falling bubbles.
    virtual void DrawCombo(int count) = 0;
    // The magic-time banner of the win sequence.
    virtual void DrawMagicTime() = 0;
    // The fireball charge display (0 after a miss).
    virtual void DrawBurstSequence(int count) = 0;
    virtual void HideTutorialArrows() = 0;
    virtual void DrawMultiColorSequence(int count) = 0;
    virtual void DrawLife(int a, int b) = 0;
    // `added` points were scored; the score is now `total`.
    virtual void ScoreAdded(int added, int total) = 0;
    // The level ended. The scene handles only the first report until the next restart.
    virtual void OnGameEnd(bool won, EOnGameEndReason reason) = 0;
    virtual void FoundGift() = 0;
    // Fills `out` with `count` free falling bubbles (scene-owned, borrowed until they fall out).
    virtual void AllocBallsToFall(int count, std::vector<Ball*>& out) = 0;
    // Gives a falling bubble back to the scene's pool.
    virtual void ReleaseBallToFall(Ball* ball) = 0;
    virtual void OnGameOverAnimEnd() = 0;
    // True when no falling bubble is left above the pots.
    virtual bool allRezedosPassedPots() = 0;
    // One-shot particle effects, started and returned (null for an unknown name; the scene owns
    // them). `point` is in the bubbles node's space when `convert` is set, else world space.
    virtual eng::ParticleSystem* RunParticles(const std::string& name, const eng::Vec2& point, bool convert,
                                              int z) = 0;
    // An effect read from `plist` at `point` (bubbles node space), tinted by `colour`.
    virtual eng::ParticleSystem* RunExplosionParticles(const std::string& plist, const eng::Vec2& point,
                                                       int unused, const eng::Color3B& colour) = 0;

    // --- The cannon -----------------------------------------------------------------------------
    // The loaded boost bubble's position (world space); hides it.
    virtual eng::Vec2 GetCottonPosition() = 0;
    virtual void HideCottonFromCannon() = 0;
    virtual eng::Node* GetCannon() = 0;
    virtual float GetCannonInitialScale() = 0;
    // The stored cannon angle; the setter clamps it to what the scene allows, draws the guide and
    // stores it.
    virtual float GetCannonRotation() = 0;
    virtual void SetCannonRotation(const float& angle) = 0;
    virtual eng::Vec2 GetTargetPosition() = 0;
    // Home positions of my bubble and the next bubble, in their sprites' parent's space.
    virtual eng::Vec2 GetMyBallOrigPos() = 0;
    virtual eng::Vec2 GetNextBallOrigPos() = 0;
    virtual eng::Node* getDollsNode() = 0;
    virtual eng::Node* GetTarget() = 0;
    virtual eng::Node* GetExplosionsNode() = 0;
    virtual void SetTargetVisibility(const bool& visible) = 0;
    // The cannon bubbles; the after-next one exists only with the super swap (else null).
    virtual Ball* GetMyBall() = 0;
    virtual Ball* GetNextBall() = 0;
    virtual Ball* GetAfterNextBall() = 0;
    virtual Ball* GetBoostBall() = 0;
    virtual bool GetSuperSwapIsActive() = 0;
    // The trail that follows a flying bubble; may be null.
    virtual eng::MotionStreak* GetMotionStreak() = 0;
    // Changes the cannon picture, then runs `done`.
    virtual void SwitchCannon(const std::string& image, std::function<void()> done) = 0;
    virtual void SwitchEyesight(const std::string& image) = 0;
    // A shot is leaving the cannon (the undo copy is taken now).
    virtual void BallFired() = 0;
    // The turn is over; `ball` is the cannon's bubble or null.
    virtual void TurnEnded(Ball* ball) = 0;

    // --- The board ------------------------------------------------------------------------------
    // Moves the board so that `rows` rows fit, then runs `done` (always, exactly once).
    virtual void MoveBoard(bool down, bool animate, int first, int rows, std::function<void()> done,
                           bool flag) = 0;
    virtual void MoveBoardUp(bool up) = 0;
    virtual void StopBoardMovment() = 0;

    // --- Effects of special bubbles -------------------------------------------------------------
    virtual void runExplodeCandyAnimation(Ball* ball, int count) = 0;
    virtual void runExplodeMiniBombAnimation(Ball* ball) = 0;
    virtual void runExplodeColorBombAnimation(Ball* ball, int colour, bool randomiser) = 0;
};

}  // namespace puzzle
