#pragma once

#include <functional>
#include <utility>

#include "classic/BaseRezedosMode.h"

class ClassicLevelInitializer;

namespace classic {

class ArcadeRezedosModeProtocol;

// The classic mode for levels with a goal (table in CheckWinLocal), a move or time budget that the
// screen sets, the bonus sequence after a win (OnWin), the row refill with two-coloured balls and
// water that spreads on quiet turns. Each game reports one end: a win, or a loss (the bubbles at
// the bottom line, out of moves, out of time); after either no shot is accepted, so the moves
// never go below 0.
//
// Reference counted like the base; the arcade host and the level builder are borrowed and outlive
// the mode. Game thread only.
class ArcadeRezedosMode : public BaseRezedosMode {
public:
    ArcadeRezedosMode(ArcadeRezedosModeProtocol* arcadeHost, BaseRezedosModeProtocol* host,
                      MenuBoardProtocol* menu, ClassicLevelInitializer* builder, bool flag = false);

    void OnFingerUp(Ball* ball, int /*tag*/) override { BaseRezedosMode::OnFingerUp(ball, -1); }
    bool ShouldRowDown() const override;
    bool CheckWin(bool report) override;
    void NewTurn() override;
    // The whole board pops; for n 1-3 the moves become that star's score.
    void autoWin(int n) override;
    void OnBallPathAnimationFinished(Ball* ball, int tag) override;
    using BaseRezedosMode::RemoveBalls;
    void RemoveBalls() override;
    bool ShouldOneRowDown() const override;
    void SetNewRows(int n) override;
    // (reach, lowest coloured row): a rope hanging from one loose end reaches its half segment
    // count below its ball.
    std::pair<int, int> CheckIfLowInitRows() override;
    int PopScore() const override;
    int FallScore() const override;
    void OnMoveDownEnded(eng::Node* node, int rows) override;

    virtual int GetCurrentTime() const { return currentTime_; }
    virtual void SetCurrentTime(const int& seconds);
    virtual int GetCurrentMoves() const { return currentMoves_; }
    virtual void SetCurrentMoves(const int& moves);
    virtual void pophalf();
    virtual bool CheckForAdditionalCombos() { return false; }
    // The bonus sequence after a win, from step 0 or 4 (the screen starts it); see the class notes
    // of the steps in the source. The second argument has no effect.
    virtual void OnWin(const int& step, int ignored = 0);
    // Every coloured ball of rows 0..rows-1 falls (points with `withScore`); `done` runs when the
    // last fall has ended (at once when nothing falls).
    virtual void popRows(const int& rows, const std::function<void()>& done, bool withScore);

    // 0 won, 1 lost at the bottom line, 2 not decided.
    int CheckWinLocal();

private:
    // The leftover budget: (limit - time) / 5 in a time level, the moves in a moves level.
    int leftover() const;
    // Steps 0 and 4: the first bomb blasts after 0.7 s, then the same step again.
    void blastBombs(int step);

    int currentTime_ = 0;
    int currentMoves_ = 0;
    ArcadeRezedosModeProtocol* arcadeHost_;
    ClassicLevelInitializer* builder_;
};

}  // namespace classic
