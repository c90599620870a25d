#pragma once

#include <vector>

#include "classic/BoardProtocol.h"

namespace eng {
class MotionStreak;
class Node;
}  // namespace eng

namespace classic {

// The classic board extended by the mode's callbacks to the screen that hosts it: score, lives,
// the end of the game, falling balls, the cannon and its balls, effects. The screen implements it;
// the mode only calls. Three slots that the mode never calls are kept for the interface's order;
// their meaning is the screen's.
//
// Borrowed by the mode for its whole life. Game thread only.
class BaseRezedosModeProtocol : public BoardProtocol {
public:
    // More than 2 balls start to fall at once.
    virtual void DrawCombo(int fallen) = 0;
    virtual void DrawLife(int lives, int maxLives) = 0;
    // Returns the score after adding `points` (the mode stores it).
    virtual int ScoreAdded(int points, int score) = 0;
    // Reason 0 won, 1 the bubbles reached the bottom line, 2 out of moves, 3 out of time.
    virtual void OnGameEnd(bool won, int reason) = 0;
    // A gift ball (colour 11) starts to fall.
    virtual void FoundGift() = 0;
    virtual void UnusedSlot1() {}
    // Fills `out` with exactly `count` spare balls that play the falls.
    virtual void AllocBallsToFall(int count, std::vector<Ball*>& out) = 0;
    // One spare's fall has ended.
    virtual void ReleaseBallToFall(Ball* ball) = 0;
    // The game-over shake has run.
    virtual void OnGameOverAnimEnd() = 0;
    virtual void UnusedSlot2() {}
    // Degrees, positive to the right.
    virtual float GetCannonRotation() = 0;
    virtual void SetCannonRotation(float degrees) = 0;
    virtual eng::Node* GetExplosionsNode() = 0;
    // Never null once play has started.
    virtual Ball* GetMyBall() = 0;
    virtual Ball* GetNextBall() = 0;
    virtual void UnusedSlot3() {}
    // The next ball starts to move onto the cannon.
    virtual void OnSetCurrentBall() = 0;
    virtual void BallFired() = 0;
    // The flight's trail; may be null.
    virtual eng::MotionStreak* GetMotionStreak() = 0;
    // The shot ball reached its cell; `matched` is the size of the match list.
    virtual void OnBallLanded(int matched) = 0;
    virtual void TurnEnded() = 0;
    // The last ball of a pop sequence has gone.
    virtual void ScoreChanged(int score) = 0;
};

}  // namespace classic
