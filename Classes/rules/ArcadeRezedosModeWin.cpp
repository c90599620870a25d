/*
 * Plays out a won arcade level as a chain of numbered steps: OnWin runs one step, and most steps
 * pass a callback that enters the next. Step -1 settles score and stars, 5 waits for the win
 * armature, 0 sets off the bombs left and 1 drops the other bubbles. Then either 6 shoots bonus
 * bubbles, or 2 moves the rows and 3 and 4 drop in mines and set them off. The moves or seconds
 * left are the fuel: winBonus reads them, each shot or mine uses some up, and a bonus below 1 ends
 * the spending.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "app/LogManager.h"
#include "board/Ball.h"
#include "board/LevelInitializer.h"
#include "board/SharedConstants.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/sprites/MotionStreak.h"
#include "level/ArcadeLevelLayer.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/ArcadeRezedosModeProtocol.h"
#include "rules/BallRopeManager.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {
namespace {

constexpr int kPraisePerStar = 5;
constexpr int kSecondsPerBonus = 5;
constexpr float kBombDelay = 0.7f;
constexpr float kNoBombDelay = 0.3f;
constexpr float kPopRowsDelay = 1.8f;
constexpr float kBurstDelay = 0.5f;
constexpr float kBurstPop = 0.03f;

}  // namespace

int ArcadeRezedosMode::winBonus() const {
    if (!level_)
        return 0;
    if (level_->limitKind == 0)
        return currentMoves_;
    // The clock counts up and the division drops the remainder: a limit of 60 with 37 s played
    // leaves 23 s, a bonus of 4. Less than 5 s left gives 0.
    if (level_->limitKind == 1)
        return (level_->timeLimit - currentTime_) / kSecondsPerBonus;
    return 0;
}

void ArcadeRezedosMode::payStepThreePrice(int bonus) {
    if (!level_)
        return;
    // The price matches the mines step 3 drops: five at a bonus of 6 or more, else one. That is 25
    // s or 5 s on a timed level, 5 moves or 1 on a moves level. Time is paid by moving the clock
    // forward, never past the limit.
    if (level_->limitKind == 1) {
        const int cost = bonus >= 6 ? 25 : 5;
        SetCurrentTime(std::min(currentTime_ + cost, level_->timeLimit));
    } else if (level_->limitKind == 0) {
        const int cost = bonus >= 6 ? 5 : 1;
        SetCurrentMoves(std::max(currentMoves_ - cost, 0));
    }
}

void ArcadeRezedosMode::after(float seconds, std::function<void()> action) {
    // The delay runs as an action on a scene node, the cannon if there is one, else the bubbles'
    // node. With neither, the action runs at once, so the win chain does not stall.
    eng::Node* clock = protocol_->GetCannon() ? protocol_->GetCannon() : protocol_->GetRezedosNode();
    if (!clock) {
        action();
        return;
    }
    clock->runAction(
        eng::Sequence::create({eng::DelayTime::create(seconds), eng::CallFunc::create(std::move(action))}));
}

void ArcadeRezedosMode::startMagicTime() {
    // Step 6 comes through here before each shot. Without this check every shot would draw the
    // title again and set magicShots_ back to 0.
    if (magicTimeStarted_)
        return;
    if (Ball* my = protocol_->GetMyBall())
        my->GetSprite()->stopAllActions();
    protocol_->HideTutorialArrows();
    protocol_->DrawMagicTime();
    magicTimeStarted_ = true;
    magicShots_ = 0;
}

void ArcadeRezedosMode::OnWin(int step, int n) {
    // The level scene stops its own input for the whole sequence.
    if (ArcadeLevelLayer* layer = ArcadeLevelLayer::getRunningScene())
        layer->SetWinGameSeqRunning();
    winStep_ = step;
    // The bonus is read before step 3 pays, so the last move still buys its mine: with 1 move left
    // the bonus is 1, the moves drop to 0, one mine falls, and the next entry sees 0 and goes on
    // to step 4.
    const int bonus = winBonus();
    if (step == 3)
        payStepThreePrice(bonus);
    // Each callback holds a reference to this object, so it stays alive while a step is waiting.
    // The reference is to the base class, hence the cast back.
    eng::RefPtr<BaseRezedosMode> keep(this);
    auto enter = [keep, n](int next) {
        return [keep, next, n]() { static_cast<ArcadeRezedosMode*>(keep.get())->OnWin(next, n); };
    };
    switch (step) {
        case -1: {
            // Only this first step checks for a repeat, since steps such as 0, 3, 5 and 6 are
            // entered again on purpose.
            if (winStarted_)
                return;
            winStarted_ = true;
            popIndex_ = 0;
            const int star1 = level_ ? level_->GetStar1Score() : 0;
            // A won level reaches at least the first star: with a score of 800 and a first star at
            // 1000, 200 points are added. This must come before the stars are counted below.
            if (score_ < star1) {
                const int difference = star1 - score_;
                score_ = star1;
                protocol_->ScoreAdded(difference, score_);
            }
            int stars = 0;
            if (level_) {
                for (int starScore :
                     {level_->GetStar1Score(), level_->GetStar2Score(), level_->GetStar3Score()})
                    stars += score_ >= starScore ? 1 : 0;
            }
            if (LogManager::getInstance()->GetLogActive())
                LogManager::LogMessage("qa_star_earned", std::to_string(stars));
            protocol_->WinArmature(level_ && level_->goalKind == 2 ? 1 : 0);
            // For example, 7 moves left and 2 stars pass 7 + 5 * 2 = 17.
            protocol_->DrawGoodJob(bonus + kPraisePerStar * stars);
            OnWin(5, n);
            arcade_->EnableAllGameFeatures(false);
            return;
        }
        case 5:
            // While the armature plays, the step keeps entering itself until it is finished.
            if (!protocol_->IsWinArmatureFinished()) {
                dealymagictime(enter(5));
                return;
            }
            arcade_->RunWinAnimations([this, keep, enter]() {
                // With bombs on the board step 0 starts at once, because explodeFirstBomb has its
                // own 0.7 s wait. Without bombs a pause of 0.3 s takes its place.
                if (!protocol_->GetBombRezedos().empty()) {
                    enter(0)();
                } else {
                    after(kNoBombDelay, enter(0));
                }
            });
            return;
        case 0:
            // One bomb goes off per entry. The step is entered again after each, and moves on when
            // the list is empty.
            if (protocol_->GetBombRezedos().empty()) {
                OnWin(1, n);
            } else {
                explodeFirstBomb(0, n);
            }
            return;
        case 1:
            // With nothing to spend the bubbles are not dropped: step 2 sees the same bonus and
            // ends the game.
            if (bonus < 1) {
                OnWin(2, n);
                return;
            }
            popRows(winFound_ ? enter(6) : enter(2), false);
            return;
        case 6:
            if (bonus < 1) {
                protocol_->OnGameEnd(true, END_REASON_WON);
                return;
            }
            startMagicTime();
            // Every shot enters this step again with the bonus one lower, so 23 s left, a bonus of
            // 4, gives four shots before the game ends.
            ShotRandomBall(enter(6), n);
            return;
        case 2:
            if (bonus < 1) {
                protocol_->OnGameEnd(true, END_REASON_WON);
                return;
            }
            startMagicTime();
            MoveRowDown(8, n);
            return;
        case 3: {
            if (bonus < 1) {
                OnWin(4, n);
                return;
            }
            const eng::Vec2 from = arcade_->GetMovesPosition();
            // Only the mine dropped below carries the callback, so the chain goes on once for the
            // whole group of five. With 13 moves the groups are 5, 5, 1, 1 and 1, which is 13
            // mines.
            if (bonus >= 6) {
                for (int i = 0; i < 4; ++i) AddRandomMine(nullptr, from, true, 0.2f);
            }
            // A false result ends the dropping early, and step 4 then deals with the bombs already
            // on the board.
            if (!AddRandomMine(enter(3), from, true, 1.f))
                OnWin(4, n);
            return;
        }
        case 4:
            if (protocol_->GetBombRezedos().empty()) {
                protocol_->OnGameEnd(true, END_REASON_WON);
            } else {
                explodeFirstBomb(4, n);
            }
            return;
        default:
            return;
    }
}

void ArcadeRezedosMode::explodeFirstBomb(int next, int n) {
    Ball* bomb = protocol_->GetBombRezedos().front();
    eng::RefPtr<BaseRezedosMode> keep(this);
    auto enterNext = [keep, next, n]() { static_cast<ArcadeRezedosMode*>(keep.get())->OnWin(next, n); };
    BallRopeManager* ropes = protocol_->GetRopeManager();
    if (ropes && !ropes->GetRopesOf(bomb->GetUID()).empty()) {
        // A bomb on a rope burns away instead of going off.
        bomb->SetIsBomb(false);
        RemoveBall(bomb, GetBurningExplodeAnimation(bomb), nullptr, nullptr, eng::CallFunc::create(enterNext),
                   false, n);
        return;
    }
    after(kBombDelay, [this, keep, bomb, enterNext, n]() {
        // The board can change during the 0.7 s wait. The blast goes ahead only if the cell still
        // holds this same bubble and it is still a bomb; otherwise the chain just moves on.
        if (protocol_->GetRezedoAtIndex(bomb->row, bomb->col) != bomb || !bomb->GetIsBomb()) {
            enterNext();
            return;
        }
        // It stops being a bomb before its blast, or its own pop would blast again.
        bomb->SetIsBomb(false);
        const int gain = RemoveCombos(InnerRemoveCalc(bomb->row, bomb->col, 1, true, n), n);
        if (gain > 0)
            bomb->runScoreAnimation(gain);
        RemoveAdditional(n);
        enterNext();
    });
}

void ArcadeRezedosMode::popRows(std::function<void()> done, bool score) {
    // The bubbles are listed first and dropped afterwards, so none of the work below happens
    // during the walk over the grid.
    std::vector<Ball*> falling;
    for (auto& [r, cells] : protocol_->GetRezedos()) {
        for (auto& [c, ball] : cells) {
            if (ball && ball->GetColor() != COLOR_NONE)
                falling.push_back(ball);
        }
    }
    std::vector<Ball*> free;
    if (!falling.empty())
        protocol_->AllocBallsToFall(static_cast<int>(falling.size()), free);
    BallRopeManager* ropes = protocol_->GetRopeManager();
    TurnRezedoManager* turns = protocol_->GetTurnRezedoManager();
    const int count = static_cast<int>(falling.size());
    for (int k = 1; k <= count; ++k) {
        Ball* ball = falling[static_cast<size_t>(k - 1)];
        if (score) {
            score_ += FallScore();
            protocol_->ScoreAdded(FallScore(), score_);
            // One score label covers seven bubbles, and the last bubble shows the rest: 16 bubbles
            // give labels at the 7th, 14th and 16th, worth 7, 7 and 2 times FallScore().
            if (k % 7 == 0) {
                ball->runScoreAnimation(FallScore() * 7);
            } else if (k == count) {
                ball->runScoreAnimation(FallScore() * (k % 7));
            }
        }
        if (ropes)
            ropes->BallRemoved(ball);
        // Only the label goes: a falling countdown bubble keeps its colour.
        if (turns)
            turns->RemoveCounterLabel(ball);
        // Fewer falling bubbles may be handed out than were asked for. The board bubbles left
        // without one are emptied in place instead of falling.
        Ball* copy = static_cast<size_t>(k - 1) < free.size() ? free[static_cast<size_t>(k - 1)] : nullptr;
        if (copy) {
            AnimateFallingBall(copy, ball);
            protocol_->movedRezedos(copy);
        } else {
            ball->setNone(true, true);
            ball->marked = true;
        }
    }
    after(kPopRowsDelay, std::move(done));
}

void ArcadeRezedosMode::dealymagictime(std::function<void()> done) {
    if (protocol_->IsWinArmatureFinished()) {
        done();
        return;
    }
    // Even a zero delay goes through the node's actions when there is a node, so control returns
    // to the scene and the armature can play on between checks.
    after(0.f, std::move(done));
}

void ArcadeRezedosMode::ShotRandomBall(std::function<void()> done, int /*n*/) {
    // A timed level's magic shot takes 5 s of what is left, as its clock stands once the game ended.
    const bool timed = level_ && level_->limitKind == 1;
    // m is the bonus before this shot is paid for, so m == 1 marks the last shot. The callbacks
    // below rely on that.
    const int m = timed ? std::max(winBonus(), 0) : std::max(currentMoves_, 0);
    if (timed) {
        SetCurrentTime(std::min(currentTime_ + kSecondsPerBonus, level_->timeLimit));
    } else {
        SetCurrentMoves(m - 1);
    }
    const int r = std::rand();
    const int r2 = std::rand();
    // The sideways speed lies between -1.95 and 1.95 and the upward speed between 6.6 and 7.3. For
    // example, r = 30 gives 1.5 either way, and r2 = 13 gives 7 + (5 - 4) / 10 = 7.1.
    const float vx = static_cast<float>(r % 40) / 20.f * (std::rand() % 2 == 0 ? 1.f : -1.f);
    const float vy = 7.f + static_cast<float>((r2 % 8) - 4) / 10.f;

    SharedMembers* shared = SharedMembers::getInstance();
    ++shared->shortShotSoundIndex;
    playSound(SharedFiles::getInstance()->GetShortShootingSound(shared->shortShotSoundIndex));

    Ball* my = protocol_->GetMyBall();
    Ball* next = protocol_->GetNextBall();
    if (my)
        my->GetSprite()->stopAllActions();
    std::vector<Ball*> free;
    protocol_->AllocBallsToFall(1, free);
    Ball* flying = free.empty() ? nullptr : free.front();
    // The shot is already paid for here, so calling done at once still brings the chain nearer to
    // its end.
    if (!flying || !my || !next) {
        done();
        return;
    }
    TrackableSprite* sprite = flying->GetSprite();
    sprite->setVisible(true);
    flying->SetColor(my->GetColor());
    // The start point goes through world coordinates, because the flying bubble may have another
    // parent than the next bubble.
    const eng::Vec2 from = worldPositionOf(next);
    sprite->setPosition(sprite->getParent() ? sprite->getParent()->convertToNodeSpace(from) : from);
    sprite->setScale(my->GetSprite()->getScale());
    sprite->setRotation(0.f);
    flying->updateSprite();
    if (b2Body* body = flying->GetBody()) {
        body->SetType(b2_dynamicBody);
        body->SetEnabled(true);
        body->SetFixedRotation(true);
        body->SetLinearVelocity(b2Vec2(vx, vy));
        body->SetAwake(true);
    }
    ++magicShots_;

    SetCurrentBallMagicShoot();
    my->GetSprite()->setVisible(true);
    SetNextBallMagicShoots();

    eng::RefPtr<BaseRezedosMode> keep(this);
    const float first = m < 6 ? 0.1f : 0.09f;
    const int colour = flying->GetColor();
    // Shots overlap: the next one starts after about 0.1 s, while this one bursts 0.5 s later. The
    // last shot calls done only after its burst, at about 0.63 s, so the game does not end with a
    // bubble still in flight. Each shot calls done once.
    sprite->runAction(eng::Sequence::create(
        {eng::DelayTime::create(first), eng::CallFunc::create([m, done]() {
             if (m > 1)
                 done();
         }),
         eng::DelayTime::create(kBurstDelay), eng::CallFunc::create([this, keep, flying, colour, m, done]() {
             if (eng::MotionStreak* streak = protocol_->GetMotionStreak())
                 streak->reset();
             const int worth = SharedConstants::getInstance()->GetMagicShootScore();
             flying->runScoreAnimation(worth);
             // The gain is cut at the cap: a score of 950, a cap of 1000 and a shot worth 80 add
             // 50. When a star count was chosen in autoWin, one shot fills the whole gap. The
             // label above shows the full worth either way.
             if (score_ < scoreCap_) {
                 const int gain =
                     autoWinStars_ > 0 ? scoreCap_ - score_ : std::min(worth, scoreCap_ - score_);
                 score_ += gain;
                 protocol_->ScoreAdded(gain, score_);
             }
             // The burst: the pop effect in its colour, and the bubble goes back to the scene's pool.
             runPopEffect(flying, colour);
             // The bubble is emptied, hidden and made static before it is released, so the next
             // user does not get one that is still moving.
             flying->SetColor(COLOR_NONE);
             flying->GetSprite()->setVisible(false);
             if (b2Body* body = flying->GetBody())
                 body->SetType(b2_staticBody);
             protocol_->ReleaseBallToFall(flying);
             if (m <= 1)
                 after(kBurstPop, done);
         })}));
}

void ArcadeRezedosMode::autoWin(int stars, int n) {
    autoWinStars_ = stars;
    if (level_) {
        if (stars == 1)
            scoreCap_ = level_->GetStar1Score();
        if (stars == 2)
            scoreCap_ = level_->GetStar2Score();
        if (stars == 3)
            scoreCap_ = level_->GetStar3Score();
        // The instant path throws no magic shot that would raise the score: the chosen stars'
        // score is reached at once, so the level ends with that many stars.
        if (stars >= 1 && stars <= 3 && score_ < scoreCap_) {
            const int gain = scoreCap_ - score_;
            score_ = scoreCap_;
            protocol_->ScoreAdded(gain, score_);
        }
    }
    gameEnded_ = true;
    touched_ = true;
    // Entering at step 0 leaves out step -1 and step 5, so there is no win armature or praise
    // here. The score had to be raised above for that reason.
    OnWin(0, n);
}

}  // namespace puzzle
