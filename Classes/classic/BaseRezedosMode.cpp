/*
 * Runs the turns of a ball-shooting board: aiming, tracing a shot, landing it, and bringing up the
 * next ball or new rows. OnFingerUp settles the whole shot at once, leaving the landing cell in
 * SharedMembers and the group in matchList_; the flight that follows is animation, and its last
 * action reads both to choose between popping and ending the turn. busy_ bars another shot from
 * the moment of firing until the next ball has slid into place. The host supplies the grid and the
 * shooter's balls, the menu the aiming target. Callbacks at the end of action sequences drive the
 * later steps, so a sequence that is stopped early also stops the turn.
 */
#include "classic/BaseRezedosMode.h"

#include <cmath>
#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "classic/Ball.h"
#include "classic/BaseRezedosModeProtocol.h"
#include "classic/MenuBoardProtocol.h"
#include "classic/RezedosAlgorithm.h"
#include "classic/SharedConstants.h"
#include "classic/SharedFiles.h"
#include "classic/SharedMembers.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FollowPosition.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/Place.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/MotionStreak.h"
#include "engine/store/UserDefault.h"
#include "rules/BaseRezedosMode.h"

namespace classic {
namespace {

constexpr const char* kModule = "classic";
// Segments of one shot at most (a wall bounce starts a segment); a shot that bounces for longer
// never rises and is dropped.
constexpr int kMaxSegments = 1000;
constexpr int kRecoilTag = Ball::RECOIL_ACTION_TAG;

float distance(const eng::Vec2& a, const eng::Vec2& b) {
    const float dx = a.x - b.x;
    const float dy = a.y - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

}  // namespace

BaseRezedosMode::BaseRezedosMode(BaseRezedosModeProtocol* host, MenuBoardProtocol* menu, bool /*flag*/)
    : algorithm_(std::make_unique<RezedosAlgorithm>()), host_(host), menu_(menu) {
    const eng::UserDefault* store = eng::UserDefault::getInstance();
    // Without a saved game the members keep their initial values; the defaults 5, 5 and 0 cover
    // single keys absent from a save.
    if (store->getBoolForKey("game_saved", false)) {
        lives_ = store->getIntegerForKey("current_life_level", 5);
        maxLives_ = store->getIntegerForKey("max_life_level", 5);
        score_ = store->getIntegerForKey("curr_score", 0);
    }
}

BaseRezedosMode::~BaseRezedosMode() = default;

// Shortens times as balls grow: with a ballSize of 48, sized(0.2f) gives 0.1 s. ballSize must not
// be zero.
float BaseRezedosMode::sized(float seconds) {
    return seconds / (SharedMembers::getInstance()->ballSize / 24.f);
}

void BaseRezedosMode::playSound(const char* file) const {
    if (file && *file && puzzle::SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

// Meaningful once OnFingerUp has traced a shot, and until the next trace overwrites the shared row
// and column. Callers handle a null cell.
Ball* BaseRezedosMode::landingCell() const {
    const SharedMembers* m = SharedMembers::getInstance();
    return host_->GetRezedoAtIndex(static_cast<int>(m->landingRow), static_cast<int>(m->landingColumn));
}

void BaseRezedosMode::reportEnd(bool won, int reason) {
    // The first result stands, and later reports, even of the opposite outcome, are dropped.
    // gameEnded_ then keeps OnFingerUp from firing and OnCurrentBallEnds from clearing busy_.
    if (endReported_)
        return;
    endReported_ = true;
    gameEnded_ = true;
    host_->OnGameEnd(won, reason);
}

// --- Aiming --------------------------------------------------------------------------------------

void BaseRezedosMode::SetCannonRotationPrivate(double x, double y) {
    const eng::Vec2 touch(static_cast<float>(x), static_cast<float>(y));
    host_->SetCannonRotation(puzzle::BaseRezedosMode::RotationForTouch(touch, host_->GetCannonPosition()));
}

void BaseRezedosMode::OnFingerDown() {
    if (!menu_->GetTarget())
        menu_->SetTargetVisibility(true);
    const SharedMembers* m = SharedMembers::getInstance();
    SetCannonRotationPrivate(m->touchX, m->touchY);
}

void BaseRezedosMode::OnFingerMove() {
    const SharedMembers* m = SharedMembers::getInstance();
    const eng::Vec2 touch(m->touchX, m->touchY);
    if (eng::Node* target = menu_->GetTarget()) {
        target->setPosition(touch);
        // While the target is hidden and no shot is under way, it is shown offset from the touch:
        // a touch at y 100 with a ballSize of 40 and a target 20 high puts it at 150. Moves made
        // with the target visible place it at the touch itself.
        if (!busy_ && !menu_->GetTargetVisibility()) {
            target->setPosition(
                eng::Vec2(touch.x, touch.y + m->ballSize + target->getBoundingBox().size.height / 2.f));
            menu_->SetTargetVisibility(true);
        }
    }
    SetCannonRotationPrivate(touch.x, touch.y);
}

// --- Firing and landing --------------------------------------------------------------------------

void BaseRezedosMode::OnFingerUp(Ball* ball, int tag) {
    SharedMembers* m = SharedMembers::getInstance();
    m->shotScoring = true;
    if (!menu_->GetTarget())
        menu_->SetTargetVisibility(false);
    if (busy_ || gameEnded_ || !ball) {
        menu_->SetTargetVisibility(false);
        return;
    }
    host_->BallFired();
    busy_ = true;

    // Must be false before the loop, or the first segment would already be mirrored.
    m->wallHit = false;
    m->lastFreeColumn = 0;
    m->lastFreeRow = 0;
    TrackableSprite* sprite = ball->GetSprite();
    const eng::Vec2 start = sprite->getPosition();
    path_.clear();
    path_.push_back(start);
    algorithm_->CreateDeltas(host_->GetCannonRotation(), start);
    int segments = 0;
    // Each pass adds the end of one straight segment, and a wall hit mirrors the horizontal
    // direction for the next. With one bounce, pass one adds the wall point, pass two flips
    // flightDx and adds the end, and the landing position follows: four points with the start, so
    // three moves.
    do {
        if (m->wallHit)
            m->flightDx = -m->flightDx;
        path_.push_back(algorithm_->CalculateMove(host_));
    } while (m->wallHit && ++segments < kMaxSegments);
    path_.push_back(m->landingPosition);

    // wallHit still set after the loop means the cap was reached, so the landing cell was not
    // settled by this shot and is not looked up.
    Ball* cell = m->wallHit ? nullptr : landingCell();
    // A missing or occupied cell also drops the shot. No ball has been changed by then, so
    // clearing busy_ is enough to let the player fire again.
    if (!cell || cell->GetColor() != 0) {
        if (m->wallHit)
            ENG_LOGW(kModule, "the shot bounced %d times without rising; it is dropped", kMaxSegments);
        busy_ = false;
        menu_->SetTargetVisibility(false);
        return;
    }
    playSound(SharedFiles::getInstance()->GetShootingSound());
    sprite->setVisible(false);
    sprite->stopAllActions();
    // The grid cell takes over the ball before the flight begins, and it is the cell's own sprite
    // that flies, set back to the start, while the fired ball's sprite is hidden.
    cell->copyVisualFrom(ball, true);
    host_->movedRezedos(cell);
    cell->GetSprite()->setPosition(start);
    // Emptied first, as the size of this list decides after the flight whether the shot pops.
    matchList_.clear();
    RemoveCalc(static_cast<int>(m->landingRow), static_cast<int>(m->landingColumn), ball->GetColor(), true);

    const float speed = SharedConstants::getInstance()->GetBallPathSpeed();
    std::vector<eng::FiniteTimeAction*> flight;
    flight.reserve(path_.size());
    // GetBallPathSpeed is used as seconds per point, so a larger value means a slower ball. Points
    // (0, 0) and (30, 40) are 50 apart; at 0.002 the move takes 0.1 s.
    for (size_t i = 1; i < path_.size(); ++i)
        flight.push_back(eng::MoveTo::create(distance(path_[i - 1], path_[i]) * speed, path_[i]));
    // The callback holds a counted reference, which keeps the mode alive until the sequence is
    // gone. The other sequences here do the same.
    eng::RefPtr<BaseRezedosMode> self(this);
    flight.push_back(
        eng::CallFunc::create([self, tag]() { self->OnBallPathAnimationFinished(nullptr, tag); }));
    cell->GetSprite()->runAction(eng::Sequence::create(flight));
    if (eng::MotionStreak* streak = host_->GetMotionStreak())
        streak->runAction(eng::FollowPosition::create(cell->GetSprite()));
}

void BaseRezedosMode::ResetMotionStreak() {
    eng::MotionStreak* streak = host_->GetMotionStreak();
    if (!streak)
        return;
    // The follow action has to end first, or it would go on placing the streak at the landed ball.
    streak->stopAllActions();
    streak->reset();
    if (Ball* my = host_->GetMyBall())
        streak->setPosition(my->GetSprite()->getPosition());
}

void BaseRezedosMode::recoilNeighbours(const Ball* centre, const eng::Vec2& from) {
    for (const auto& [r, c] : GetCloseRezedosIndices(centre->row, centre->column, 1)) {
        Ball* neighbour = host_->GetRezedoAtIndex(r, c);
        if (neighbour && neighbour->GetColor() != 0)
            neighbour->runRecoilAnimation(from);
    }
}

// NewTurn has already started the slide-in when CheckWin may end the game; the slide's callback
// then finds gameEnded_ set and leaves firing barred.
void BaseRezedosMode::turnEnd() {
    host_->DrawLife(lives_, maxLives_);
    NewTurn();
    CheckWin(true);
}

// Both arguments are ignored: the cell comes from SharedMembers and the group from matchList_. A
// group of 2 stays, so its neighbours recoil and the turn ends here; a group of 3 goes to
// RemoveBalls, and this method does not end the turn itself.
void BaseRezedosMode::OnBallPathAnimationFinished(Ball* /*ball*/, int /*tag*/) {
    ResetMotionStreak();
    Ball* cell = landingCell();
    host_->OnBallLanded(static_cast<int>(matchList_.size()));
    if (matchList_.size() < 3) {
        if (cell) {
            recoilNeighbours(cell, cell->GetSprite()->getPosition());
            playSound(SharedFiles::getInstance()->GetBallApearSound());
            cell->updateSprite();
            cell->runScaleAnimation(0.7f, sized(0.15f));
        }
        turnEnd();
    } else {
        popIndex_ = 0;
        RemoveBalls();
    }
    if (menu_->GetTarget())
        menu_->SetTargetVisibility(false);
}

// --- Turn ----------------------------------------------------------------------------------------

void BaseRezedosMode::NewTurn() {
    host_->TurnEnded();
    // The current ball must be set before the next one, because it copies the next ball's look,
    // which SetNextBall then replaces with a new colour.
    SetCurrentBall();
    // Undoes the hiding of the fired ball in OnFingerUp.
    if (Ball* my = host_->GetMyBall())
        my->GetSprite()->setVisible(true);
    SetNextBall();
}

void BaseRezedosMode::SetCurrentBall() {
    if (!host_)
        return;
    host_->OnSetCurrentBall();
    Ball* my = host_->GetMyBall();
    Ball* next = host_->GetNextBall();
    my->copyVisualFrom(next, true);
    host_->movedRezedos(my);
    eng::RefPtr<BaseRezedosMode> self(this);
    // The ball jumps to the next ball's place and slides to its own. Firing opens after
    // sized(0.2f) plus 0.1 s, which is 0.2 s in all at a ballSize of 48.
    my->GetSprite()->runAction(eng::Sequence::create({
        eng::Place::create(next->GetSprite()->getPosition()),
        eng::MoveTo::create(sized(0.2f), my->GetPosition()),
        eng::DelayTime::create(0.1f),
        eng::CallFunc::create([self]() { self->OnCurrentBallEnds(); }),
    }));
}

void BaseRezedosMode::SetNextBall() {
    Ball* next = host_->GetNextBall();
    next->SetColor(host_->GetNewColor());
    next->SetSecondaryColor(0);
    // A fresh id matters because ropes are found by ball id; with the old one this ball would
    // count as tied to its predecessor's ropes.
    next->SetUID(Ball::m_gnCounter++);
    next->updateSprite();
    next->runScaleAnimation(0.05f, sized(0.25f));
}

void BaseRezedosMode::OnCurrentBallEnds() {
    if (!gameEnded_)
        busy_ = false;
}

// --- Lives ---------------------------------------------------------------------------------------

void BaseRezedosMode::InitLifes() {
    lives_ = maxLives_ = 5;
    host_->DrawLife(5, 5);
}

// Steps the maximum through 5, 3, 1 and back to 5, then refills the lives. A maximum below 1 also
// becomes 5, while 2 and 4 stay as they are.
void BaseRezedosMode::SetLevelLife() {
    if (maxLives_ < 2)
        maxLives_ = 5;
    else if (maxLives_ == 5)
        maxLives_ = 3;
    else if (maxLives_ == 3)
        maxLives_ = 1;
    lives_ = maxLives_;
}

// --- Board state ---------------------------------------------------------------------------------

int BaseRezedosMode::RemainingColors() const {
    int remaining = 0;
    for (int colour = 1; colour <= 6; ++colour) {
        if (host_->GetTotalRezedos(colour) > 0)
            ++remaining;
    }
    return remaining;
}

// Searches from the last row upwards for a ball that is neither empty nor stone and returns its
// row counted from 1, twice. If the lowest such ball is in row index 6, the result is {7, 7}; {0,
// 0} means only stones or empty cells were found. A null cell ends the search of its row.
std::pair<int, int> BaseRezedosMode::CheckIfLowInitRows() {
    const BoardProtocol::Grid& grid = host_->GetRezedos();
    for (int r = static_cast<int>(grid.size()) - 1; r >= 0; --r) {
        for (const Ball* ball : grid[r]) {
            if (!ball)
                break;
            if (ball->GetColor() != 0 && ball->GetColor() != CLASSIC_STONE)
                return {r + 1, r + 1};
        }
    }
    return {0, 0};
}

// Returns true when no coloured ball is left, even if stones remain. A false result covers both a
// lost game and one still going. With rowsCount 12 the game is lost at a reach of 11, that is, a
// ball in row index 10. Without report the answer is given but the game is not ended.
bool BaseRezedosMode::CheckWin(bool report) {
    host_->DrawLife(lives_, maxLives_);
    const int reach = CheckIfLowInitRows().first;
    if (reach != 0) {
        if (reach >= SharedMembers::getInstance()->rowsCount - 1 && report)
            reportEnd(false, 1);
        return false;
    }
    if (report)
        reportEnd(true, 0);
    return true;
}

// --- New rows and the board moving down ----------------------------------------------------------

void BaseRezedosMode::fillNewRows(int n, bool emptyHalf) {
    const int columns = SharedMembers::getInstance()->columnsCount;
    eng::SpriteFrame* empty = Ball::GetAnimationAtlas(0, "");
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < columns; ++c) {
            Ball* ball = host_->GetRezedoAtIndex(r, c);
            if (!ball)
                continue;
            ball->SetColor(host_->GetNewColor());
            ball->SetSecondaryColor(0);
            // The new balls have their colour but show the empty frame, so they stay unseen until
            // OnMoveDownApear calls updateSprite on their row.
            if (empty) {
                ball->GetSprite()->setSpriteFrame(empty);
                if (emptyHalf)
                    ball->GetHalfOverlay()->setSpriteFrame(empty);
            }
            ball->SetUID(Ball::m_gnCounter++);
        }
    }
}

void BaseRezedosMode::SetNewRows(int n) {
    fillNewRows(n, false);
    BoardProtocol::Grid& grid = host_->GetRezedos();
    const int columns = SharedMembers::getInstance()->columnsCount;
    if (SharedMembers::getInstance()->GetCurrGameType() != 3)
        return;
    SharedMembers* m = SharedMembers::getInstance();
    // Stones are topped up to 7 % of the cells, rounded down: 12 rows of 11 give 9.24, so 9, and
    // with 6 already counted 3 are added. A target below the count gives a negative add, and the
    // placing loop does not run.
    const int target = static_cast<int>(static_cast<double>(grid.size()) * columns * 0.07);
    const int add = target - m->stoneCount;
    m->stoneCount += add;
    // Stones go only on coloured cells of rows 0..n; with fewer such cells than stones to place,
    // the placement stops when none is left.
    int eligible = 0;
    for (int r = 0; r <= n; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Ball* ball = host_->GetRezedoAtIndex(r, c);
            if (ball && ball->GetColor() != 0 && ball->GetColor() != CLASSIC_STONE)
                ++eligible;
        }
    }
    for (int placed = 0; placed < add && placed < eligible; ++placed) {
        Ball* ball = nullptr;
        do {
            // The draw must cover the same rows and columns as the count above; otherwise it could
            // run on with no coloured cell within its reach.
            ball = host_->GetRezedoAtIndex(std::rand() % (n + 1), std::rand() % columns);
        } while (!ball || ball->GetColor() == 0 || ball->GetColor() == CLASSIC_STONE);
        ball->SetColor(CLASSIC_STONE);
        ball->updateSprite();
    }
}

void BaseRezedosMode::MoveRowDown(int n) {
    const SharedMembers* m = SharedMembers::getInstance();
    const float t = m->ballSize > 76.f ? 0.23f : 0.26f;
    // Exactly half of t: the cell that carries the callbacks makes each step in two halves and
    // must keep pace with the others.
    const float h = m->ballSize > 76.f ? 0.115f : 0.13f;
    const int rows = static_cast<int>(host_->GetRezedos().size());
    const int columns = m->columnsCount;
    auto spriteOf = [this](int r, int c) -> TrackableSprite* {
        Ball* ball = host_->GetRezedoAtIndex(r, c);
        if (!ball)
            return nullptr;
        // A recoil still running would move the sprite against the steps queued here.
        ball->GetSprite()->stopActionByTag(kRecoilTag);
        return ball->GetSprite();
    };
    auto pos = [this](int r, int c) { return host_->GetBallPosAt(r, c); };

    // New rows all start at row 0's position and file in, lowest first. With n = 3, row 2 starts
    // at once and makes three moves, while row 0 waits 2t and makes one, so all of them finish at
    // 3t together with the old rows.
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < columns; ++j) {
            TrackableSprite* sprite = spriteOf(i, j);
            if (!sprite)
                continue;
            std::vector<eng::FiniteTimeAction*> steps{
                eng::Place::create(pos(0, j)), eng::DelayTime::create(t * static_cast<float>(n - 1 - i))};
            for (int k = 0; k < i; ++k) steps.push_back(eng::MoveTo::create(t, pos(k, j)));
            steps.push_back(eng::MoveTo::create(t, pos(i, j)));
            sprite->runAction(eng::Sequence::create(steps));
        }
    }
    auto shift = [&](int upper, int c) -> TrackableSprite* {
        Ball* from = host_->GetRezedoAtIndex(upper, c);
        Ball* lower = host_->GetRezedoAtIndex(upper + n, c);
        if (!from || !lower)
            return nullptr;
        lower->copyVisualFrom(from, true);
        host_->movedRezedos(lower);
        // The moved ball's special state stays in its old cell (it is not carried down).
        if (lower->GetIceLevel() >= 1)
            from->SetIceLevel(0);
        if (lower->GetIsBomb())
            from->SetIsBomb(false);
        if (lower->GetIsSlime())
            from->SetIsSlime(false);
        if (lower->GetSpreadingType() != 0)
            from->SetSpreadingType(0);
        return spriteOf(upper + n, c);
    };
    // Goes from the bottom up, so that each target cell has been copied further down before it is
    // overwritten. With 12 rows and n = 2, row 9 goes to 11 first and row 1 to 3 last; row 0
    // follows separately below.
    for (int r = rows - n - 1; r >= 1; --r) {
        for (int c = columns - 1; c >= 0; --c) {
            TrackableSprite* sprite = shift(r, c);
            if (!sprite)
                continue;
            std::vector<eng::FiniteTimeAction*> steps{eng::Place::create(pos(r, c))};
            for (int k = r + 1; k <= r + n; ++k) steps.push_back(eng::MoveTo::create(t, pos(k, c)));
            sprite->runAction(eng::Sequence::create(steps));
        }
    }
    eng::RefPtr<BaseRezedosMode> self(this);
    for (int c = columns - 1; c >= 0; --c) {
        TrackableSprite* sprite = shift(0, c);
        if (!sprite)
            continue;
        std::vector<eng::FiniteTimeAction*> steps{eng::Place::create(pos(0, c))};
        // The chain in column 0 also times the new rows and ends the move. OnMoveDownEnded is
        // called from nowhere else here, so cells (0, 0) and (n, 0) must exist.
        if (c != 0) {
            for (int k = 1; k <= n; ++k) steps.push_back(eng::MoveTo::create(t, pos(k, c)));
        } else {
            auto midpoint = [&](int a, int b) { return (pos(a, 0) + pos(b, 0)) * 0.5f; };
            for (int i = 1; i <= n - 1; ++i) {
                steps.push_back(eng::MoveTo::create(h, midpoint(i - 1, i)));
                // Each new row appears half a step after it sets off. With n = 3, row 2 shows at
                // h, row 1 at t + h, and row 0 at 2t + h through the call after the loop.
                steps.push_back(eng::CallFunc::create([self, row = n - i]() { self->OnMoveDownApear(row); }));
                steps.push_back(eng::MoveTo::create(h, pos(i, 0)));
            }
            steps.push_back(eng::MoveTo::create(h, midpoint(n - 1, n)));
            steps.push_back(eng::CallFunc::create([self]() { self->OnMoveDownApear(0); }));
            steps.push_back(eng::MoveTo::create(h, pos(n, 0)));
            steps.push_back(eng::CallFunc::create([self, sprite, n]() { self->OnMoveDownEnded(sprite, n); }));
        }
        sprite->runAction(eng::Sequence::create(steps));
    }
}

void BaseRezedosMode::OnMoveDownApear(int row) {
    const int columns = SharedMembers::getInstance()->columnsCount;
    for (int c = 0; c < columns; ++c) {
        if (Ball* ball = host_->GetRezedoAtIndex(row, c)) {
            ball->updateSprite();
            ball->runScaleAnimation(0.05f, sized(0.2f));
        }
    }
}

// Starts the next turn without CheckWin, unlike turnEnd. NewTurn's slide-in is what lets the
// player fire again.
void BaseRezedosMode::OnMoveDownEnded(eng::Node* /*node*/, int /*rows*/) {
    RemoveAdditional();
    NewTurn();
}

void BaseRezedosMode::autoWin(int /*n*/) {
    const BoardProtocol::Grid& grid = host_->GetRezedos();
    // Collects from the last row upwards, so the lowest balls come first in the list handed to
    // RemoveBalls.
    for (int r = static_cast<int>(grid.size()) - 1; r >= 0; --r) {
        for (Ball* ball : grid[r]) {
            if (ball)
                matchList_.push_back(ball);
        }
    }
    popIndex_ = 0;
    RemoveBalls();
}

}  // namespace classic
