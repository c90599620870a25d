/*
 * Runs the rules of a level with a goal: it counts moves or time, decides when the level is won or
 * lost, and plays the bonus that follows a win. A landing costs a move, and a check then compares
 * the board with the goal and reports the end through the base class. After a win, numbered steps
 * blast the bombs, drop the balls and turn what is left of the moves or time into extra rows, each
 * step starting the next from a callback. The level's settings come from the builder, and board
 * changes go through the host.
 */
#include "classic/ArcadeRezedosMode.h"

#include <algorithm>
#include <cstdlib>
#include <set>
#include <vector>

#include "board/TrackableSprite.h"
#include "classic/ArcadeRezedosModeProtocol.h"
#include "classic/Ball.h"
#include "classic/BallRope.h"
#include "classic/BallRopeManager.h"
#include "classic/BaseRezedosModeProtocol.h"
#include "classic/ClassicLevelInitializer.h"
#include "classic/SharedMembers.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"

namespace classic {
namespace {

// A level of any other kind cannot run out of moves or time here, and its win gets no bonus steps.
constexpr int kMovesLevel = 0;
constexpr int kTimeLevel = 1;

}  // namespace

ArcadeRezedosMode::ArcadeRezedosMode(ArcadeRezedosModeProtocol* arcadeHost, BaseRezedosModeProtocol* host,
                                     MenuBoardProtocol* menu, ClassicLevelInitializer* builder, bool flag)
    : BaseRezedosMode(host, menu, flag), arcadeHost_(arcadeHost), builder_(builder) {
    score_ = 0;
    lives_ = maxLives_ = 5;
}

// Time counts up towards the level's limit, while moves count down to 0. The new value is stored
// before the host hears of it.
void ArcadeRezedosMode::SetCurrentTime(const int& seconds) {
    currentTime_ = seconds;
    arcadeHost_->TimeChanged(seconds);
}

void ArcadeRezedosMode::SetCurrentMoves(const int& moves) {
    currentMoves_ = moves;
    arcadeHost_->MovesChanged(moves);
}

bool ArcadeRezedosMode::ShouldRowDown() const {
    return builder_->rowsMoveDown && RemainingColors() > 2;
}

bool ArcadeRezedosMode::ShouldOneRowDown() const {
    return builder_->oneRowDown;
}

int ArcadeRezedosMode::PopScore() const {
    return builder_->GetScorePerPop();
}

int ArcadeRezedosMode::FallScore() const {
    return builder_->GetScorePerFall();
}

// --- Landing and turn ----------------------------------------------------------------------------

void ArcadeRezedosMode::OnBallPathAnimationFinished(Ball* /*ball*/, int /*tag*/) {
    // The move is paid before the base class handles the landing, so whatever follows sees the
    // reduced count.
    SetCurrentMoves(currentMoves_ - 1);
    BaseRezedosMode::OnBallPathAnimationFinished(nullptr, -1);
}

void ArcadeRezedosMode::NewTurn() {
    // A match list of three or more skips the spreading of seeds for this turn.
    if (matchList_.size() <= 2)
        SpreadSeeds();
    Ball* next = host_->GetNextBall();
    // A colour whose total is 0 is replaced before the turn starts, and the sprite is refreshed
    // after the change so that it shows the new colour.
    if (next && host_->GetTotalRezedos(next->GetColor()) == 0) {
        next->SetColor(host_->GetNewColor());
        next->updateSprite();
    }
    BaseRezedosMode::NewTurn();
}

void ArcadeRezedosMode::RemoveBalls() {
    if (popIndex_ < 0 || popIndex_ >= static_cast<int>(matchList_.size()))
        return;
    CheckForAdditionalCombos();
    BaseRezedosMode::RemoveBalls(false, false);
}

void ArcadeRezedosMode::OnMoveDownEnded(eng::Node* node, int rows) {
    if (!gameEnded_) {
        BaseRezedosMode::OnMoveDownEnded(node, rows);
        return;
    }
    // Once the game has ended, a finished move down feeds the bonus: it goes to step 3, which
    // takes off one unit, and skips the base handling.
    RemoveAdditional();
    OnWin(3);
}

void ArcadeRezedosMode::autoWin(int n) {
    BaseRezedosMode::autoWin(n);
    if (n == 1)
        SetCurrentMoves(builder_->GetStar1Score());
    else if (n == 2)
        SetCurrentMoves(builder_->GetStar2Score());
    else if (n == 3)
        SetCurrentMoves(builder_->GetStar3Score());
}

// --- Goals ---------------------------------------------------------------------------------------

std::pair<int, int> ArcadeRezedosMode::CheckIfLowInitRows() {
    // Both results are row numbers counted from 1, with 0 for nothing found. A ball of colour 3 in
    // row index 9 gives 10 for both; if it holds a rope with one released end and 4 half segments,
    // the reach becomes 4 + 9 + 1 = 14.
    int reach = 0;
    int lowestColoured = 0;
    BallRopeManager* ropes = host_->GetRopeManager();
    const BoardProtocol::Grid& grid = host_->GetRezedos();
    for (int r = static_cast<int>(grid.size()) - 1; r >= 0; --r) {
        for (Ball* ball : grid[r]) {
            // An empty place ends the scan of its row, so entries after it are not counted.
            if (!ball)
                break;
            if (ball->GetColor() == 0)
                continue;
            reach = std::max(reach, r + 1);
            if (ball->GetColor() >= 1 && ball->GetColor() <= 6)
                lowestColoured = std::max(lowestColoured, r + 1);
            if (!ropes)
                continue;
            for (const BallRope* rope : ropes->GetRopesForBall(ball)) {
                if (rope && rope->GetReleasedEnds() == 1)
                    reach = std::max(reach, rope->GetHalfSegmentCount() + r + 1);
            }
        }
    }
    return {reach, lowestColoured};
}

int ArcadeRezedosMode::CheckWinLocal() {
    const auto [reach, lowestColoured] = CheckIfLowInitRows();
    // Tested before the goal, so a board that hangs too low loses even when the goal is met. With
    // 15 rows, a reach of 14 is enough. The results are 0 for won, 1 for this loss and 2 for
    // neither.
    if (reach >= SharedMembers::getInstance()->rowsCount - 1)
        return 1;
    bool won = false;
    switch (builder_->goal) {
        case 0: {
            const bool spent = (builder_->levelKind == kMovesLevel && currentMoves_ < 1) ||
                               (builder_->levelKind == kTimeLevel && currentTime_ >= builder_->timeLimit);
            // Fewer than three colours wins at once, whatever the score. Otherwise the score must
            // be reached and the moves or time used up, so a high score alone does not end the
            // level early.
            won = RemainingColors() < 3 || (score_ >= builder_->GetReachScore() && spent);
            break;
        }
        case 1:
            // Zero means the scan met no ball of colours 1 to 6; balls of other colours do not
            // hold up this goal.
            won = lowestColoured == 0;
            break;
        case 2:
            won = host_->GetIceRezedos().empty();
            break;
        case 3: {
            const int target = builder_->targetColor;
            int left = host_->GetTotalRezedos(target);
            for (const Ball* onCannon : {host_->GetMyBall(), host_->GetNextBall()}) {
                // Balls waiting on the cannon are taken off the total: a total of 2 with both of
                // them in the target colour leaves 0 and wins.
                if (onCannon && onCannon->GetColor() == target)
                    --left;
            }
            won = left <= 0;
            break;
        }
        default:
            break;
    }
    return won ? 0 : 2;
}

// Returns true only for a win found by this call; false covers a loss, a level still going and an
// end already reported. With report false it only asks and changes nothing. Losses are reported as
// 1 for the reach, 2 for moves and 3 for time.
bool ArcadeRezedosMode::CheckWin(bool report) {
    if (gameEnded_ || EndReported())
        return false;
    switch (CheckWinLocal()) {
        case 0:
            if (report) {
                busy_ = true;
                reportEnd(true, 0);
            }
            return true;
        case 1:
            if (report)
                reportEnd(false, 1);
            return false;
        default:
            // Looked at only when the goal is not met, so a last move that meets it still wins.
            if (builder_->levelKind == kMovesLevel && currentMoves_ < 1) {
                if (report)
                    reportEnd(false, 2);
            } else if (builder_->levelKind == kTimeLevel && currentTime_ >= builder_->timeLimit) {
                if (report)
                    reportEnd(false, 3);
            }
            return false;
    }
}

// --- Bonus after a win ---------------------------------------------------------------------------

int ArcadeRezedosMode::leftover() const {
    // Five seconds make one unit: a limit of 60 at second 42 leaves 18 / 5 = 3, and less than five
    // seconds leaves none.
    if (builder_->levelKind == kTimeLevel)
        return (builder_->timeLimit - currentTime_) / 5;
    return currentMoves_;
}

void ArcadeRezedosMode::blastBombs(int step) {
    const std::vector<Ball*>& bombs = host_->GetBombRezedos();
    // The list must not be empty, which the caller checks. One bomb goes off per call; the last
    // callback repeats the same step, which takes the next bomb or moves on.
    Ball* bomb = bombs.front();
    eng::RefPtr<ArcadeRezedosMode> self(this);
    bomb->GetSprite()->runAction(eng::Sequence::create({
        eng::DelayTime::create(0.7f),
        eng::CallFunc::create([self, bomb]() {
            // The bomb blasts once: its flag (and its place in the board's list) goes first.
            bomb->SetIsBomb(false);
            self->RemoveCombos(self->InnerRemoveCalc(bomb->row, bomb->column, 1), false);
            self->RemoveAdditional();
        }),
        eng::CallFunc::create([self, step]() { self->OnWin(step); }),
    }));
}

// A win with 3 moves left goes from step 0 (bombs) to 1 (drop the rows), then 2 (bring rows down),
// and the end of that movement enters step 3. Step 4 blasts bombs as step 0 does but then ends the
// game. With nothing left, steps 1 and 2 pass straight through to the end.
void ArcadeRezedosMode::OnWin(const int& step, int /*ignored*/) {
    if (builder_->levelKind != kMovesLevel && builder_->levelKind != kTimeLevel)
        return;
    const int left = leftover();
    // The callbacks run later, so they hold a reference that keeps the mode alive until then.
    eng::RefPtr<ArcadeRezedosMode> self(this);
    switch (step) {
        case 0:
        case 4:
            if (!host_->GetBombRezedos().empty())
                blastBombs(step);
            else if (step == 0)
                OnWin(1);
            else
                host_->OnGameEnd(true, 0);
            break;
        case 1:
            if (left < 1)
                OnWin(2);
            else
                popRows(
                    SharedMembers::getInstance()->rowsCount, [self]() { self->OnWin(2); }, false);
            break;
        case 2:
            if (left < 1)
                host_->OnGameEnd(true, 0);
            else
                MoveRowDown(8);
            break;
        case 3:
            // The limits stop the last unit from passing the time limit or taking the moves below
            // 0.
            if (builder_->levelKind == kTimeLevel)
                SetCurrentTime(std::min(currentTime_ + 5, builder_->timeLimit));
            else
                SetCurrentMoves(std::max(currentMoves_ - 1, 0));
            break;
        default:
            break;
    }
}

void ArcadeRezedosMode::popRows(const int& rows, const std::function<void()>& done, bool withScore) {
    // The balls are collected first, so the removals below do not disturb the walk over the grid.
    std::vector<Ball*> dropping;
    const BoardProtocol::Grid& grid = host_->GetRezedos();
    for (int r = 0; r < rows && r < static_cast<int>(grid.size()); ++r) {
        for (Ball* ball : grid[r]) {
            if (ball && ball->GetColor() != 0)
                dropping.push_back(ball);
        }
    }
    // With no ball to fall, no landing would call back, so the callback runs here and the bonus
    // chain goes on.
    if (dropping.empty()) {
        if (done)
            done();
        return;
    }
    std::vector<Ball*> spares;
    host_->AllocBallsToFall(static_cast<int>(dropping.size()), spares);
    BallRopeManager* ropes = host_->GetRopeManager();
    BaseRezedosModeProtocol* host = host_;
    for (size_t j = 0; j < dropping.size() && j < spares.size(); ++j) {
        if (withScore) {
            // Added before the report, so the host receives a total that includes this ball.
            score_ += FallScore();
            host_->ScoreAdded(FallScore(), score_);
        }
        if (ropes)
            ropes->BallRemoved(dropping[j]);
        Ball* spare = spares[j];
        // The callback is tied to the last ball in the list and runs once, when that ball's fall
        // has finished.
        const bool last = j + 1 == dropping.size();
        AnimateFallingBall(dropping[j], spare, [host, spare, last, done]() {
            host->fallRezedo(spare);
            host->ReleaseBallToFall(spare);
            if (last && done)
                done();
        });
        host_->movedRezedos(spare);
    }
}

void ArcadeRezedosMode::pophalf() {
    eng::RefPtr<ArcadeRezedosMode> self(this);
    // The win check waits for the drop to finish.
    popRows(
        14, [self]() { self->CheckWin(true); }, false);
}

// --- New rows ------------------------------------------------------------------------------------

void ArcadeRezedosMode::SetNewRows(int n) {
    fillNewRows(n, true);
    const int columns = SharedMembers::getInstance()->columnsCount;
    // With a single colour left, the search below for a different second colour could never end.
    if (n > 0 && RemainingColors() > 1) {
        const float wanted =
            static_cast<float>(columns * n) * static_cast<float>(builder_->twoColorPercent) / 100.f;
        std::set<std::pair<int, int>> picked;
        // Two rows of 10 at 15 percent want 3.0, so three cells are picked; a wanted 2.5 also
        // gives three, as fractions round up.
        for (int handled = 0; wanted > static_cast<float>(handled); ++handled) {
            int r = 0, c = 0;
            do {
                r = std::rand() % n;
                c = std::rand() % columns;
            } while (picked.count({r, c}) && static_cast<int>(picked.size()) < n * columns);
            picked.insert({r, c});
            Ball* ball = host_->GetRezedoAtIndex(r, c);
            // An empty cell or a ball that already has two colours still uses up its pick, so
            // fewer balls than wanted may change.
            if (!ball || ball->GetSecondaryColor() != 0)
                continue;
            int second = 0;
            do {
                second = host_->GetNewColor();
            } while (second == ball->GetColor());
            ball->SetSecondaryColor(second);
        }
    }
    // The builder comes last and works on rows that are already filled and coloured.
    builder_->SetNewRows(n, host_);
}

}  // namespace classic
