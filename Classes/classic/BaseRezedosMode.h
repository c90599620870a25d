#pragma once

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "classic/MenuRezedosMode.h"
#include "engine/base/Geometry.h"

class MenuBoardProtocol;

namespace eng {
class Action;
class FiniteTimeAction;
class Node;
}  // namespace eng

namespace classic {

class Ball;
class BaseRezedosModeProtocol;

// The classic rules that do not depend on the level kind: aiming from touches, firing the cannon
// ball along the shot path, landing it, the flood that finds its group, the one-by-one pop
// sequence with points and sounds, ice, water and bombs, the fall of whatever no longer hangs
// from row 0, the turn with the next ball, lives, new rows and the board moving down, and the
// simplest end (board cleared, or bubbles at the bottom line). Each game reports one end; after
// it, or after a loss, no shot is accepted.
//
// Reference counted; made by the screen with its host (the board and the screen) and its menu,
// both borrowed and outliving the mode. Pending steps of the mode (end callbacks of actions on
// the board's sprites) hold a reference to it. All work runs on the game thread, driven by the
// screen's touch calls and by those end callbacks; it schedules nothing itself.
class BaseRezedosMode : public MenuRezedosMode {
public:
    // One entry of the match flood's queue.
    struct SRemoveCalc {
        int row = 0;
        int column = 0;
        bool isStart = false;
        bool nextToStart = false;
    };

    // Reads "game_saved" and, when set, "current_life_level", "max_life_level" and "curr_score";
    // otherwise 5 lives of 5. The flag is not used.
    BaseRezedosMode(BaseRezedosModeProtocol* host, MenuBoardProtocol* menu, bool flag = false);
    ~BaseRezedosMode() override;

    RezedosAlgorithm* GetPathAlgorithm() const override { return algorithm_.get(); }
    bool IsBusy() const override { return busy_; }
    bool IsGameEnded() const override { return gameEnded_; }

    // --- Touches (the touch point is in classic::SharedMembers) ----------------------------------
    // Fires `ball` (the cannon ball) at the cannon's rotation; `tag` goes to the landing.
    virtual void OnFingerUp(Ball* ball, int tag);
    virtual void OnFingerMove();
    virtual void OnFingerDown();
    // The game-over shake: every ball shakes and falls; 1.8 s later the host hears of it.
    virtual void GameIsOver();
    virtual bool ShouldRowDown() const { return true; }
    // Water areas of a new board.
    virtual void AfterRezedosLoaded();
    // Reports an end (one per game) when `report`; true when the board is cleared.
    virtual bool CheckWin(bool report);
    virtual void NewTurn();
    // Pops every board ball.
    virtual void autoWin(int n);
    virtual void OnBallPathAnimationFinished(Ball* ball, int tag);
    // A bomb's blast: the points it earns.
    virtual int RemoveCombos(const std::vector<Ball*>& balls, bool silent);
    // The fall of what no longer hangs from row 0; true when the game has ended.
    virtual bool RemoveAdditional();
    virtual void AnimateFallingBall(Ball* from, Ball* spare, const std::function<void()>& done);
    virtual bool RemoveAdditionalCalc(int row, int column);
    virtual void RemoveBalls() { RemoveBalls(false, false); }
    virtual void RemoveBalls(bool silent, bool flag);
    // Fills the match list for a shot of `colour` landed at the cell; always true.
    virtual bool RemoveCalc(int row, int column, int colour, bool isStart);
    virtual bool ShouldOneRowDown() const { return false; }
    virtual int RemainingColors() const;
    virtual void SetNewRows(int n);
    // (row index + 1) of the lowest coloured ball, twice; (0, 0) for a board of stones only.
    virtual std::pair<int, int> CheckIfLowInitRows();
    virtual void MoveRowDown(int n);
    virtual void SetCurrentBall();
    virtual void SetNextBall();
    virtual int PopScore() const { return 10; }
    virtual int FallScore() const { return 100; }
    // Removes one ball: 0 popped, 1 water washed off, 2 ice cracked, 3 ice broken.
    virtual int RemoveBall(Ball* ball, eng::FiniteTimeAction* first, eng::FiniteTimeAction* second,
                           eng::FiniteTimeAction* afterFirst, eng::FiniteTimeAction* afterSecond,
                           bool loudBlast);
    virtual void OnExplode1BallRemoved();
    virtual eng::FiniteTimeAction* GetFirstExplodeAnim();
    virtual eng::FiniteTimeAction* GetSecondExplodeAnim();
    virtual void OnMoveDownEnded(eng::Node* node, int rows);
    virtual void OnCurrentBallEnds();
    virtual void HandleAvatarFalling(Ball* ball);

    // --- Plain operations -------------------------------------------------------------------------
    // The aiming step for an explicit point.
    void SetCannonRotationPrivate(double x, double y);
    void InitLifes();
    // Cycles the maximum: below 2 -> 5, 5 -> 3, 3 -> 1; any other stays (lives := maximum).
    void SetLevelLife();
    bool RemoveCalcPrivate(int row, int column, int colour, bool isStart, bool nextToStart);
    // The close order of radius 1 (cells outside the grid included); empty for other radii.
    static std::vector<std::pair<int, int>> GetCloseRezedosIndices(int row, int column, int radius);
    // A bomb's blast area: the centre cell's ball, then close cells with colours 1-7.
    std::vector<Ball*> InnerRemoveCalc(int row, int column, int radius);
    void OnExplodeLastBallRemovedEnd(Ball* ball);
    eng::FiniteTimeAction* GetBurningExplodeAnimation();
    void SpreadSeeds();
    bool CanSpread(int type, int row, int column);
    // The balls of row (row count - 1 - n) pop, without points.
    void popLines(int n);
    void ResetMotionStreak();
    void OnMoveDownApear(int row);
    // The fall move of a ball's sprite.
    void FallingBallAnim(Ball* ball);

    BaseRezedosModeProtocol* GetHost() const { return host_; }
    int GetScore() const { return score_; }
    int GetLives() const { return lives_; }
    int GetMaxLives() const { return maxLives_; }
    const std::vector<Ball*>& GetMatchList() const { return matchList_; }
    // True once an end has been reported this game.
    bool EndReported() const { return endReported_; }

protected:
    // Reports an end unless one was: the host hears OnGameEnd and the game has ended.
    void reportEnd(bool won, int reason);
    void playSound(const char* file) const;
    // The shot's landing cell's ball.
    Ball* landingCell() const;
    // Seconds scaled by the cell size (x / (D / 24)).
    static float sized(float seconds);
    void recoilNeighbours(const Ball* centre, const eng::Vec2& from);
    // The fall move: to just below the screen, in |y x 1.5| x path speed x 2 x (0.7 .. 1.4) s.
    static eng::FiniteTimeAction* fallMove(Ball* ball);
    void turnEnd();
    // Rows 0..n-1 take new colours (no second colour), fresh ids and the empty look until they
    // show up (the half overlay too with `emptyHalf`).
    void fillNewRows(int n, bool emptyHalf);

    bool busy_ = false;
    bool gameEnded_ = false;
    std::unique_ptr<RezedosAlgorithm> algorithm_;
    int score_ = 0;
    int lives_ = 5;
    int maxLives_ = 5;
    BaseRezedosModeProtocol* host_;
    MenuBoardProtocol* menu_;
    int popIndex_ = 0;
    std::vector<Ball*> matchList_;
    std::map<int, int> waterAreas_;

private:
    bool endReported_ = false;
    // Scratch of the shot's searches, kept between shots.
    std::vector<eng::Vec2> path_;
    std::deque<SRemoveCalc> floodQueue_;
    std::vector<Ball*> falling_;
    std::vector<Ball*> spares_;
};

}  // namespace classic
