/*
 * Plays a level's turns on top of BaseRezedosMode, adding goals, move and time limits, the bomb
 * and fireball boosts, the bucket bomb and the cannon swap. A shot runs from OnFingerUp() through
 * its flight to OnBallPathAnimationFinished(), which books the move and starts popping what
 * matchList_ holds. currentBoost_ selects the path at many of these stages, so it has to stay set
 * until the boost has been popped; with NAME_NONE the overrides mostly fall back to the base
 * class. touched_ bars a second shot or swap while one is running. Delayed callbacks hold a
 * reference that keeps the mode alive.
 */
#include "rules/ArcadeRezedosMode.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "board/Ball.h"
#include "board/LevelInitializer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BucketManager.h"
#include "engine/actions/BezierTo.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/MotionStreak.h"
#include "engine/textures/SpriteFrameCache.h"
#include "online/FireBase.h"
#include "online/ZintrelClient.h"
#include "rules/ArcadeRezedosModeProtocol.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/DollsRezedoManager.h"
#include "rules/UndoManager.h"

namespace puzzle {
namespace {

constexpr const char* kModule = "rules";
constexpr float kMaxShotAngle = 65.f;

double diameter() {
    return SharedMembers::getInstance()->ballSize;
}

// A node's position taken into another node's space (through the world).
eng::Vec2 positionIn(const eng::Node* target, const eng::Node* node) {
    const eng::Node* parent = node->getParent();
    const eng::Vec2 world = parent ? parent->convertToWorldSpace(node->getPosition()) : node->getPosition();
    return target ? target->convertToNodeSpace(world) : world;
}

}  // namespace

ArcadeRezedosMode::ArcadeRezedosMode(ArcadeRezedosModeProtocol* arcade, BaseRezedosModeProtocol* protocol,
                                     LevelInitializer* level, bool popAllAtOnce)
    : BaseRezedosMode(protocol, level, popAllAtOnce),
      currentMoves_(level ? level->moveCount : 0),
      arcade_(arcade) {}

ArcadeRezedosMode::~ArcadeRezedosMode() = default;

// --- Moves, time and the goal --------------------------------------------------------------------

void ArcadeRezedosMode::SetCurrentTime(const int& time) {
    currentTime_ = time;
    arcade_->TimeChanged(time);
}

void ArcadeRezedosMode::SetCurrentMoves(const int& moves) {
    SharedMembers::getInstance()->currentMoves = moves;
    currentMoves_ = moves;
    arcade_->MovesChanged(moves);
}

// Tests the level's goal without changing anything: 0 means won, 2 not yet, and CheckGameEnd()
// depends on these two values. Without a level, or with an unknown goal kind, the answer is 2.
int ArcadeRezedosMode::CheckWinLocal() {
    constexpr int kWon = 0;
    constexpr int kNotYet = 2;
    if (!level_)
        return kNotYet;
    switch (level_->goalKind) {
        case 0: {
            // The score goal is settled only when moves or time run out, so reaching the score
            // with 5 moves left is not yet a win. Fewer than three remaining colours win at once,
            // whatever the score.
            const bool outOfPlay = (level_->limitKind == 0 && currentMoves_ < 1) ||
                                   (level_->limitKind == 1 && currentTime_ >= level_->timeLimit);
            return RemainingColors() < 3 || (score_ >= level_->GetReachScore() && outOfPlay) ? kWon : kNotYet;
        }
        case 1:
            return CheckIfLowInitRows().first == 0 ? kWon : kNotYet;
        case 2:
            return protocol_->GetIceRezedos().empty() ? kWon : kNotYet;
        case 3: {
            // Target bubbles waiting in the cannon do not hold up the win: a total of 2, with one
            // as the current and one as the next bubble, leaves 0.
            const int target = level_->targetColor;
            int left = protocol_->GetTotalRezedos(target);
            if (const Ball* my = protocol_->GetMyBall(); my && my->GetColor() == target)
                --left;
            if (const Ball* next = protocol_->GetNextBall(); next && next->GetColor() == target)
                --left;
            return left < 1 ? kWon : kNotYet;
        }
        case 4: {
            const DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager();
            return !dolls || dolls->getAllDolls() == 0 ? kWon : kNotYet;
        }
        default:
            return kNotYet;
    }
}

// Returns true when the level is over, by win or by loss. With `report` false nothing is
// announced, though the bucket is still made unclickable on a win or when moves run out. The win
// is tested first, so a last move that reaches the goal counts as won. After a reported win
// gameEnded_ makes further calls return false, which keeps it from being announced twice.
bool ArcadeRezedosMode::CheckGameEnd(bool report, int n) {
    if (gameEnded_)
        return false;
    const int result = CheckWinLocal();
    BucketManager* bucket = BucketManager::getInstance();
    if (result == 0) {
        if (report) {
            gameEnded_ = true;
            touched_ = true;
            winFound_ = true;
            SharedMembers::getInstance()->shortShotSoundIndex = -1;
            OnWin(-1, n);
        }
        bucket->SetBucketClickable(false);
        return true;
    }
    if (result != 2 || !level_)
        return false;
    if (level_->limitKind == 0 && currentMoves_ < 1) {
        if (report)
            protocol_->OnGameEnd(false, END_REASON_NO_MOVES);
        bucket->SetBucketClickable(false);
        return true;
    }
    if (level_->limitKind == 1 && currentTime_ >= level_->timeLimit) {
        if (report)
            protocol_->OnGameEnd(false, END_REASON_NO_TIME);
        return true;
    }
    return false;
}

// --- Release -------------------------------------------------------------------------------------

bool ArcadeRezedosMode::OnFingerUp(Ball* ball, int n) {
    const SharedMembers* m = SharedMembers::getInstance();
    Ball* my = protocol_->GetMyBall();
    // While a bucket bomb is flagged as loaded, a release is refused until the cannon's current
    // bubble really has that colour.
    if (m->bucketBombLoaded && (!my || my->GetColor() != COLOR_BUCKET_BOMB))
        return false;
    BoostManager* boosts = BoostManager::getInstance();
    boosts->InitStateAfterShooter(currentBoost_);
    // SetCurrentBall() reads this later: after a boost shot the cannon keeps its bubbles instead
    // of being refilled.
    boosts->SetBoostWasFiredOnLastShoot(currentBoost_ != NAME_NONE);
    switch (currentBoost_) {
        case NAME_NONE:
            if (ball && ball->GetColor() == COLOR_BUCKET_BOMB) {
                return BucketBombFingerUp();
            }
            return BaseRezedosMode::OnFingerUp(ball, n);
        case NAME_BOMB: {
            ++FireBase::getInstance()->get_level_completed_struct()->bombsUsed;
            const eng::Vec2 from = protocol_->GetCottonPosition();
            eng::RefPtr<BaseRezedosMode> self(this);
            const bool fired = OnFingerUpInner(
                protocol_->GetBoostBall(), from.x, from.y,
                [self](Ball* landed) { static_cast<ArcadeRezedosMode*>(self.get())->runBombBlast(landed); },
                nullptr, false, n);
            if (fired) {
                protocol_->HideCottonFromCannon();
                attachBombTrail();
            }
            return fired;
        }
        case NAME_FIREBALL: {
            ++FireBase::getInstance()->get_level_completed_struct()->fireballsUsed;
            // FireBallFingerUp() returns nothing, so a shot is recognised by touched_ going from
            // false to true; if it was already true, the release was refused.
            const bool wasTouched = touched_;
            FireBallFingerUp(n);
            return !wasTouched && touched_;
        }
    }
    return false;
}

// Works out the whole flight before anything moves: it steps along the aim line, collects the
// bubbles to burn in matchList_ and the points to visit in `path`, then sends a borrowed bubble
// along them. The pops wait for OnBallPathAnimationFinished() at the end.
void ArcadeRezedosMode::FireBallFingerUp(int n) {
    const float rotation = protocol_->GetCannonRotation();
    Ball* boost = protocol_->GetBoostBall();
    if (touched_ || std::fabs(rotation) >= kMaxShotAngle || gameEnded_ || !boost) {
        protocol_->SetTargetVisibility(false);
        return;
    }
    protocol_->BallFired();
    if (LogManager::getInstance()->GetLogActive())
        LogManager::LogMessage("If touched = ", "true 6");
    touched_ = true;

    SharedMembers* m = SharedMembers::getInstance();
    const double d = diameter();
    eng::Node* board = protocol_->GetRezedosNode();
    const eng::Vec2 start = positionIn(board, boost->GetSprite());
    algorithm_.CreateDeltas(rotation, start);
    matchList_.clear();
    std::vector<eng::Vec2> path{start};
    ArmorRezedoManager* armor = protocol_->GetArmorRezedoManager();
    for (int steps = 0; steps < RezedosAlgorithm::kMaxSteps; ++steps) {
        m->pathX += static_cast<float>(m->pathDx);
        m->pathY -= static_cast<float>(m->pathDy);
        const eng::Vec2 point(m->pathX, m->pathY);
        // Turns the point into a grid cell: rows lie 0.85 of a diameter apart, row 0 is centred
        // half a diameter below the top, and odd rows are shifted right by half a diameter. With a
        // diameter of 40, top 800 and left 0, the point (60, 746) gives (800 - 766) / 34 = row 1,
        // then (60 - 0 - 20) / 40 = column 1.
        const int row = static_cast<int>(std::lround((m->boardTopY - (d / 2 + point.y)) / (0.85 * d)));
        const double shift = (row & 1) ? d / 2 : 0.0;
        const int col = static_cast<int>(std::lround((point.x - m->boardLeftX - shift) / d));
        Ball* ball = protocol_->GetRezedoAtIndex(row, col);
        // A black hole whose binary stone is not 2 ends the flight, and the hole itself is not
        // listed for popping.
        if (ball && ball->GetColor() == COLOR_BLACK_HOLE && ball->GetBinaryStone() != 2) {
            path.push_back(point);
            break;
        }
        // Bubbles that fail this test are flown past: they neither stop the fireball nor get
        // listed. Several steps can fall into one cell, so the search below lists a bubble only on
        // its first hit.
        const bool burns =
            ball && (ball->GetIsSlimeBomb() || isOrdinaryColor(ball->GetColor()) || ball->GetIsCloud() ||
                     ball->GetBinaryStone() == 2 || ball->GetIsColoringBomb());
        if (burns && std::find(matchList_.begin(), matchList_.end(), ball) == matchList_.end()) {
            matchList_.push_back(ball);
            if (armor && armor->GetArmor(ball) != 0)
                armorHitList_.push_back(ball);
            if (ball->GetIsCloud()) {
                ball->SetIsCloud(false);
                ball->SetColor(COLOR_CLOUD);
                ball->updateSprite();
            }
            path.push_back(point);
        }
        // The line does not bounce: it ends half a diameter above the top or a third of a diameter
        // past a side, which is 12 points for a diameter of 36.
        if (point.y >= m->boardTopY + d / 2 || point.x < m->boardLeftX - d / 3 ||
            point.x > m->boardRightX + d / 3) {
            path.push_back(point);
            break;
        }
    }

    // The scene lends a falling bubble to carry the fireball along the line.
    std::vector<Ball*> carriers;
    protocol_->AllocBallsToFall(1, carriers);
    eng::RefPtr<BaseRezedosMode> self(this);
    if (carriers.empty()) {
        ENG_LOGW(kModule, "no bubble to carry the fireball; it lands at once");
        // matchList_ is already complete, so landing without a flight still pops the same bubbles.
        boost->GetSprite()->runAction(
            eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); }));
        return;
    }
    flyingFireball_ = carriers.front();
    flyingFireball_->copyVisualFrom(boost, true);
    protocol_->HideCottonFromCannon();
    TrackableSprite* sprite = flyingFireball_->GetSprite();
    sprite->setVisible(true);
    // The path is in board space, but the carrier may hang under another parent, so each point
    // goes through world space.
    auto toCarrier = [board, sprite](const eng::Vec2& point) {
        const eng::Vec2 world = board ? board->convertToWorldSpace(point) : point;
        return sprite->getParent() ? sprite->getParent()->convertToNodeSpace(world) : world;
    };
    sprite->setPosition(toCarrier(path.front()));
    std::vector<eng::FiniteTimeAction*> flight;
    for (size_t i = 1; i < path.size(); ++i) {
        // Time grows with the length of each stretch, so the speed stays even however the hits are
        // spaced: at 0.001 seconds per point, 200 points take 0.2 seconds.
        flight.push_back(
            eng::MoveTo::create(secondsPerPoint() * path[i - 1].distance(path[i]), toCarrier(path[i])));
    }
    playSound(SharedFiles::getInstance()->GetFireBallSound());
    flight.push_back(eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); }));
    sprite->runAction(eng::Sequence::create(flight));
}

// Fires the bucket bomb as the cannon's own bubble: currentBoost_ is NAME_NONE here, so it lands
// through landPlainShot(), and the second callback adds the blast. The aim and the cannon's
// display change only if the shot really started.
bool ArcadeRezedosMode::BucketBombFingerUp() {
    SharedMembers::getInstance()->bucketAim = false;
    Ball* bomb = protocol_->GetMyBall();
    const eng::Vec2 from = protocol_->GetCottonPosition();
    eng::RefPtr<BaseRezedosMode> self(this);
    const bool fired = OnFingerUpInner(
        bomb, from.x, from.y, [self](Ball* landed) { self->OnBallPathAnimationFinished(landed, -1); },
        [self](Ball* landed) { static_cast<ArcadeRezedosMode*>(self.get())->runBucketBombBlast(landed); },
        false, -1);
    if (fired) {
        arcade_->SetBucketBombRotationAndAim(false);
        protocol_->HideCottonFromCannon();
    }
    return fired;
}

// --- Landing and the turn ------------------------------------------------------------------------

void ArcadeRezedosMode::OnBallPathAnimationFinished(Ball* ball, int n) {
    BucketManager* bucket = BucketManager::getInstance();
    // Only levels limited by moves count down, and they do so before the pops, so an end-of-game
    // test made afterwards sees the last move as spent.
    if (level_ && level_->limitKind == 0)
        SetCurrentMoves(currentMoves_ - 1);
    if (bucket->IsBucketActive())
        bucket->NotONCannon();
    if (currentBoost_ == NAME_NONE) {
        landPlainShot(ball, n);
    } else {
        landBoostShot(n);
    }
    protocol_->SetTargetVisibility(false);
}

void ArcadeRezedosMode::landPlainShot(Ball* ball, int n) {
    SharedMembers* m = SharedMembers::getInstance();
    BucketManager* bucket = BucketManager::getInstance();
    BoostManager* boosts = BoostManager::getInstance();
    const bool bucketShot =
        (ball && ball->GetColor() == COLOR_BUCKET_BOMB) || m->lastShotColor == COLOR_BUCKET_BOMB;
    // Fewer than three bubbles is a miss, which empties the bucket's progress unless the bucket is
    // already full. turretStop leads here too, even after a match, but then the progress is kept.
    if (matchList_.size() < 3 || m->turretStop) {
        if (matchList_.size() < 3 && bucket->IsBucketActive() && bucketCounter_ < LANTERN_BUCKET_MAX_COUNT) {
            bucketCounter_ = 0;
            bucket->DrawBucketSequence(bucketCounter_, false);
        }
        bool nearCannon = false;
        // A lone bubble no more than one and a half diameters above or below the cannon's height,
        // 60 points for a diameter of 40, is not treated as a miss: the hit count and the burst
        // display stay as they are.
        if (matchList_.size() == 1) {
            const float y = worldPositionOf(matchList_.front()).y;
            nearCannon = std::fabs(y - protocol_->GetCannonPosition().y) <= 1.5 * diameter();
        }
        if (!nearCannon) {
            boosts->SetHitCount(true, false);
            protocol_->DrawBurstSequence(0);
        }
    } else {
        if (m->gameMode != 1)
            boosts->SetHitCount(false, false);
        if (m->gameMode == 0 || m->gameMode == 2 || m->gameMode == 3)
            CheckLanterns();
        if (bucket->IsBucketActive()) {
            bucket->NotONCannon();
            if (!bucketShot && bucketCounter_ < LANTERN_BUCKET_MAX_COUNT) {
                const int step = bucket->GetBucketMaxStep();
                // Each match adds a whole-number share of the maximum: with a maximum of 12 and 4
                // steps it adds 3, so four matches fill the bucket. A step count of 0 adds
                // nothing, which also avoids dividing by zero.
                bucketCounter_ += step > 0 ? LANTERN_BUCKET_MAX_COUNT / step : 0;
            }
            bucket->DrawBucketSequence(bucketCounter_, false);
        }
    }
    if (bucketShot) {
        // With V2 on, the bomb just fired costs one collected booster; if the value returned is
        // above 0 the bucket is activated again, otherwise the arcade side is told of the shot.
        if (bucket->GetV2Enabled() && bucket->ChangeCollectedBoostersBy(-1) > 0) {
            bucket->BucketActivateAfterAdvertase();
        } else {
            arcade_->BucketBombWasShot();
        }
        if (bucket->IsBucketActive()) {
            bucket->BucketDisable();
            bucketCounter_ = 0;
        }
    }
    BaseRezedosMode::OnBallPathAnimationFinished(nullptr, n);
}

// Ends a boost's flight: puts the regular cannon back, returns the borrowed carrier, then pops
// matchList_.
void ArcadeRezedosMode::landBoostShot(int n) {
    if (eng::MotionStreak* streak = protocol_->GetMotionStreak())
        streak->reset();
    eng::RefPtr<BaseRezedosMode> self(this);
    protocol_->SwitchCannon("cannon_reg.png", [self]() { self->OnCurrentBallEnds(); });
    if (currentBoost_ == NAME_BOMB) {
        if (blackHoleLanding_) {
            blackHoleLanding_ = false;
        } else {
            playSound(SharedFiles::getInstance()->GetCottonExplodeSound());
        }
    }
    if (currentBoost_ == NAME_FIREBALL) {
        if (flyingFireball_) {
            TrackableSprite* sprite = flyingFireball_->GetSprite();
            // Moved one diameter left of its parent's origin before it is given back, so it does
            // not linger where the flight ended. The pointer is cleared so that it cannot be given
            // back twice.
            sprite->setPosition(-static_cast<float>(diameter()), sprite->getPositionY());
            protocol_->ReleaseBallToFall(flyingFireball_);
            flyingFireball_ = nullptr;
        }
        // A fireball that hit nothing starts no pops that could hand the turn on, so the new turn
        // and the unlocking are done here.
        if (matchList_.empty()) {
            NewTurn(false, -1);
            touched_ = false;
            turnOpen_ = false;
            return;
        }
    }
    popIndex_ = 0;
    // Cleared first, because after RemoveBalls() the flag has to tell whether these pops left more
    // to remove.
    dropsPending_ = false;
    RemoveBalls(false, n);
    if (dropsPending_)
        RemoveAdditional(n);
}

void ArcadeRezedosMode::OnBallPathAnimationFinishedDelayed(Ball* ball, int n) {
    // Cleared before the base step, so overrides reached from it already treat the rest of the
    // turn as a plain shot.
    currentBoost_ = NAME_NONE;
    BaseRezedosMode::OnBallPathAnimationFinishedDelayed(ball, n);
}

void ArcadeRezedosMode::NewTurn(bool force, int n) {
    // Seeds spread only after a plain shot that matched fewer than three. The test comes before
    // the base turn, while matchList_ and currentBoost_ still describe the shot just made.
    if (currentBoost_ == NAME_NONE && matchList_.size() < 3)
        SpreadSeeds();
    BoostManager::getInstance()->InitStateAfterNewTurn(currentBoost_, true);
    BaseRezedosMode::NewTurn(force, n);
}

// Once the game has ended, the descent belongs to the win sequence: instead of the normal
// follow-up, RemoveAdditional() runs and OnWin() is called with step 3.
void ArcadeRezedosMode::OnMoveDownEnded(eng::Node* node, int n) {
    if (!gameEnded_) {
        BaseRezedosMode::OnMoveDownEnded(node, n);
        return;
    }
    RemoveAdditional(n);
    OnWin(3, n);
}

// --- Matching and popping ------------------------------------------------------------------------

bool ArcadeRezedosMode::RemoveCalc(int row, int col, int colour, bool acceptAny, bool expandFirst, bool mark,
                                   bool single, int n) {
    // Explosives ignore colour: InnerRemoveCalc() gives the bubbles hit, with 2 passed for a bomb
    // and 3 for the bucket bomb, and they are appended to matchList_ rather than replacing it. The
    // answer is true even when nothing was hit.
    if (currentBoost_ == NAME_BOMB) {
        const std::vector<Ball*> blast = InnerRemoveCalc(row, col, 2, true, n);
        matchList_.insert(matchList_.end(), blast.begin(), blast.end());
        return true;
    }
    if (colour == COLOR_BUCKET_BOMB) {
        const std::vector<Ball*> blast = InnerRemoveCalc(row, col, 3, true, -1);
        matchList_.insert(matchList_.end(), blast.begin(), blast.end());
        return true;
    }
    return BaseRezedosMode::RemoveCalc(row, col, colour, acceptAny, expandFirst, mark, single, n);
}

void ArcadeRezedosMode::RemoveBalls(bool fromBoost, int n) {
    SharedMembers* m = SharedMembers::getInstance();
    if (!fromBoost && currentBoost_ == NAME_BOMB) {
        // Looked up before popping, since the cell may be empty afterwards. The bomb's pops all
        // run in this one call and show a single sum at that bubble: a score going from 500 to 740
        // shows 240.
        Ball* landing =
            protocol_->GetRezedoAtIndex(static_cast<int>(m->landingRow), static_cast<int>(m->landingCol));
        const int before = score_;
        if (matchList_.empty()) {
            // With nothing to pop, no last pop would end the step, so its ending is called
            // directly.
            OnExplodeLastBallRemovedEnd(nullptr, false, n);
        } else {
            for (; popIndex_ < static_cast<int>(matchList_.size()); ++popIndex_)
                RemoveBalls(true, true, false, n);
        }
        if (score_ > before && landing)
            landing->runScoreAnimation(score_ - before);
    } else if (!fromBoost && currentBoost_ == NAME_FIREBALL) {
        BaseRezedosMode::RemoveBalls(false, n);
        ++popIndex_;
    } else {
        BaseRezedosMode::RemoveBalls(fromBoost, n);
    }
    SharedFiles* files = SharedFiles::getInstance();
    if (m->miniBombActive) {
        playSound(files->GetSeismicRezedoSound());
    } else if (m->randomiserActive) {
        playSound(files->GetRandomMineSound());
    }
    // Both flags count for one call only, so a later pop does not repeat the sound; if both were
    // set, the mini bomb's sound was the one played.
    m->miniBombActive = false;
    m->randomiserActive = false;
}

// A boost decides the animation first, then the bucket bomb, whose action only plays a sound;
// other shots get the base animation.
eng::FiniteTimeAction* ArcadeRezedosMode::GetFirstExplodeAnim(int colour, Ball* ball) {
    if (currentBoost_ != NAME_NONE)
        return BoostManager::getInstance()->CreateFirstExplodeAnimation(currentBoost_, colour, ball);
    if (SharedMembers::getInstance()->lastShotColor == COLOR_BUCKET_BOMB) {
        return eng::CallFunc::create(
            []() { playSound(SharedFiles::getInstance()->GetBucketBombExpSound()); });
    }
    return BaseRezedosMode::GetFirstExplodeAnim(colour, ball);
}

eng::FiniteTimeAction* ArcadeRezedosMode::GetSecondExplodeAnim() {
    if (currentBoost_ != NAME_NONE)
        return BoostManager::getInstance()->CreateSecondExplodeAnimation(currentBoost_);
    return BaseRezedosMode::GetSecondExplodeAnim();
}

void ArcadeRezedosMode::HandleAvatarFalling(Ball* ball) {
    // In win step 1 of an ended game falling avatars are ignored; otherwise the base class handles
    // them.
    if (gameEnded_ && winStep_ == 1)
        return;
    BaseRezedosMode::HandleAvatarFalling(ball);
}

int ArcadeRezedosMode::PopScore() {
    return level_ ? level_->GetScorePerPop() : BaseRezedosMode::PopScore();
}

int ArcadeRezedosMode::FallScore() {
    return level_ ? level_->GetScorePerFall() : BaseRezedosMode::FallScore();
}

// --- Cannon --------------------------------------------------------------------------------------

void ArcadeRezedosMode::SetCurrentBall(bool force) {
    Ball* my = protocol_->GetMyBall();
    if (BoostManager::getInstance()->GetBoostWasFiredOnLastShoot()) {
        // After a boost shot the cannon keeps its bubbles; only colours gone from the board change.
        Ball* after = protocol_->GetAfterNextBall();
        for (Ball* ball : {protocol_->GetNextBall(), my, after}) {
            // A bucket bomb is left alone unless `force` is set; with a board total of 0 for its
            // colour, the test below would turn it into another bubble.
            if (!ball || (ball->GetColor() == COLOR_BUCKET_BOMB && !force))
                continue;
            if (protocol_->GetTotalRezedos(ball->GetColor()) == 0)
                ball->SetColor(protocol_->GetNewColor());
            ball->updateSprite();
        }
        if (Ball* boost = protocol_->GetBoostBall())
            boost->GetSprite()->setVisible(false);
    } else if (bucketCounter_ >= LANTERN_BUCKET_MAX_COUNT && !force) {
        // The bucket is full. An active one is triggered before the base class loads the cannon;
        // with an inactive one the base class loads it only when there is no connection.
        BucketManager* bucket = BucketManager::getInstance();
        if (bucket->IsBucketActive()) {
            bucket->BucketClickActivate();
            BaseRezedosMode::SetCurrentBall(false);
        } else if (!ZintrelClient::ziHasInternetConnection()) {
            BaseRezedosMode::SetCurrentBall(false);
        } else {
            // The cannon keeps its bubbles this turn, but the turn is still handed back.
            OnCurrentBallEnds();
        }
    } else {
        BaseRezedosMode::SetCurrentBall(force);
    }
    // The colour is read here and not on entry, because the branches above may have given the
    // bubble a new one.
    if (my) {
        UpdateAllColorBombs(my->GetColor());
        if (my->GetColor() == COLOR_BUCKET_BOMB)
            arcade_->SetBucketBombRotationAndAim(true);
    }
}

// A boost shot used none of the cannon's bubbles, so the next one is not replaced. Clearing
// currentBoost_ ends the boost, and the following shot refills as usual.
void ArcadeRezedosMode::SetNextBall() {
    if (currentBoost_ == NAME_NONE)
        BaseRezedosMode::SetNextBall();
    currentBoost_ = NAME_NONE;
}

void ArcadeRezedosMode::OnCurrentBallEnds() {
    if (currentBoost_ != NAME_NONE)
        UpdateAllColorBombs(COLOR_NONE);
    BoostManager::getInstance()->SuperSwapVisibility(true);
    BaseRezedosMode::OnCurrentBallEnds();
}

// An unsupported boost, or a frame missing from the cache, leaves the sprite with its old picture.
void ArcadeRezedosMode::SetBoostSprite(eng::Sprite* sprite, Name boost) {
    if (!sprite)
        return;
    const char* frame = boost == NAME_BOMB ? "bomb.png" : boost == NAME_FIREBALL ? "fireball.png" : nullptr;
    if (!frame)
        return;
    if (eng::SpriteFrame* cached = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame)) {
        sprite->setSpriteFrame(cached);
    } else {
        ENG_LOGW(kModule, "boost frame \"%s\" is not cached", frame);
    }
}

// Starts the exchange of the cannon's bubbles, two or, with super swap on, three. touched_ blocks
// shots meanwhile, and runSwapExchange() clears it at the end.
bool ArcadeRezedosMode::swap() {
    BucketManager* bucket = BucketManager::getInstance();
    if ((bucket->IsBucketActive() && bucket->IsBucketOnCannon()) || touched_ || currentBoost_ != NAME_NONE)
        return false;
    if (LogManager::getInstance()->GetLogActive())
        LogManager::LogMessage("If touched = ", "true 9");
    touched_ = true;
    Ball* next = protocol_->GetNextBall();
    Ball* my = protocol_->GetMyBall();
    Ball* after = protocol_->GetSuperSwapIsActive() ? protocol_->GetAfterNextBall() : nullptr;
    if (!next || !my || (protocol_->GetSuperSwapIsActive() && !after))
        return false;
    // Saved before the exchange, so an undo gets the colours from before the swap.
    UndoManager::getInstance()->SaveCannonBallsColors();
    protocol_->OnSwap();
    eng::RefPtr<BaseRezedosMode> self(this);
    next->GetSprite()->runAction(
        eng::Sequence::create({eng::DelayTime::create(0.15f), eng::CallFunc::create([self]() {
                                   static_cast<ArcadeRezedosMode*>(self.get())->runSwapExchange();
                               })}));
    return true;
}

void ArcadeRezedosMode::runSwapExchange() {
    playSound(SharedFiles::getInstance()->GetSwitchSound());
    Ball* next = protocol_->GetNextBall();
    Ball* my = protocol_->GetMyBall();
    Ball* after = protocol_->GetSuperSwapIsActive() ? protocol_->GetAfterNextBall() : nullptr;
    if (!next || !my)
        return;
    TrackableSprite* nextSprite = next->GetSprite();
    TrackableSprite* mySprite = my->GetSprite();
    eng::Node* layer = mySprite->getParent();
    const float t = refillMoveTime();

    // A flying copy of a bubble's sprite, in the layer, while the real one is hidden.
    auto flyingCopy = [layer](TrackableSprite* real) {
        eng::Sprite* copy = eng::Sprite::create();
        if (eng::SpriteFrame* frame = real->getSpriteFrame())
            copy = eng::Sprite::createWithSpriteFrame(frame);
        copy->setPosition(real->getPosition());
        copy->setScale(real->getScaleX(), real->getScaleY());
        if (layer)
            layer->addChild(copy, 4);
        real->setVisible(false);
        return copy;
    };
    auto land = [](eng::Sprite* copy, TrackableSprite* target, eng::FiniteTimeAction* path, float duration) {
        // The copy takes on the target's scale on the way. The real sprite is shown before the
        // copy removes itself, so there is no gap between them.
        copy->runAction(eng::Sequence::create(
            {eng::Spawn::create(
                 {path, eng::ScaleTo::create(duration, target->getScaleX(), target->getScaleY())}),
             eng::CallFunc::create([target]() { target->setVisible(true); }), eng::RemoveSelf::create()}));
    };

    // The next bubble's state, kept through the exchange (a plain copy, off the board).
    eng::RefPtr<Ball> saved(new Ball(nullptr, 0.f, 0.f, 0.f, 0.f, COLOR_NONE));
    // The RefPtr holds its own reference, so giving up the one from `new` leaves it the sole owner
    // and the copy is freed on return.
    saved->release();
    saved->copyVisualFrom(next, true, true);
    const int savedColour = saved->GetColor();

    const eng::Vec2 myHome = protocol_->GetMyBallOrigPos();
    const eng::Vec2 nextHome = protocol_->GetNextBallOrigPos();
    if (!after) {
        eng::Sprite* nextCopy = flyingCopy(nextSprite);
        eng::Sprite* myCopy = flyingCopy(mySprite);
        const float w = nextCopy->getContentSize().width * nextCopy->getScaleX();
        const float duration = t + 0.1f;
        // The next bubble swings in from below and left of the cannon, by multiples of its shown
        // width. With a width of 40 and a home of (300, 100) the control points are (260, 0) and
        // (240, 40).
        eng::BezierConfig curve{eng::Vec2(myHome.x - w, myHome.y - 2.5f * w),
                                eng::Vec2(myHome.x - 1.5f * w, myHome.y - 1.5f * w), myHome};
        land(nextCopy, mySprite, eng::BezierTo::create(duration, curve), duration);
        land(myCopy, nextSprite, eng::MoveTo::create(duration, nextHome), duration);
        // `next` is overwritten first, so its old state now survives only in `saved`, from which
        // `my` is filled.
        next->copyVisualFrom(my, true, false);
        my->copyVisualFrom(saved.get(), true, false);
    } else {
        TrackableSprite* afterSprite = after->GetSprite();
        const eng::Vec2 afterHome = afterSprite->getPosition();
        eng::Sprite* nextCopy = flyingCopy(nextSprite);
        eng::Sprite* myCopy = flyingCopy(mySprite);
        eng::Sprite* afterCopy = flyingCopy(afterSprite);
        // The three move in a ring: next goes to the cannon, current to the after-next place,
        // after-next to the next place. The state copies below follow the same ring, in an order
        // that reads each bubble before it is overwritten.
        land(nextCopy, mySprite, eng::MoveTo::create(t, myHome), t);
        land(myCopy, afterSprite, eng::MoveTo::create(t, afterHome), t);
        land(afterCopy, nextSprite, eng::MoveTo::create(t, nextHome), t);
        next->copyVisualFrom(after, true, false);
        after->copyVisualFrom(my, true, false);
        my->copyVisualFrom(saved.get(), true, false);
        // The colour now in the cannon is the saved one, so it decides whether the bucket bomb's
        // aim is on.
        if (SharedMembers::getInstance()->bucketBombInUse)
            arcade_->SetBucketBombRotationAndAim(savedColour == COLOR_BUCKET_BOMB);
    }
    next->SetUID(Ball::m_gnCounter++);
    protocol_->movedRezedos(my);

    const bool threeWay = after != nullptr;
    eng::RefPtr<BaseRezedosMode> self(this);
    // Waits as long as the two-way flights take and 0.1 seconds longer than the three-way ones, so
    // the unlock comes at their end. touched_ is released only if no turn is open and the game has
    // not ended, since either of those must keep input locked.
    mySprite->runAction(eng::Sequence::create(
        {eng::DelayTime::create(t + 0.1f), eng::CallFunc::create([self, threeWay, myHome]() {
             auto* mode = static_cast<ArcadeRezedosMode*>(self.get());
             Ball* cannonBall = mode->protocol_->GetMyBall();
             if (cannonBall)
                 mode->UpdateAllColorBombs(cannonBall->GetColor());
             if (!mode->turnOpen_ && !mode->gameEnded_) {
                 if (LogManager::getInstance()->GetLogActive())
                     LogManager::LogMessage("If touched = ", threeWay ? "false 2" : "false 3");
                 mode->touched_ = false;
             }
             if (cannonBall)
                 cannonBall->GetSprite()->setPosition(myHome);
         })}));
}

// --- Bucket --------------------------------------------------------------------------------------

void ArcadeRezedosMode::incBucketCounter(int n) {
    BucketManager* bucket = BucketManager::getInstance();
    if (!bucket->IsBucketActive())
        return;
    // The limit is tested before adding, so the count can pass it: one below the maximum plus 3
    // ends 2 above. Tests for a full bucket therefore have to use >= and not equality.
    if (bucketCounter_ < LANTERN_BUCKET_MAX_COUNT)
        bucketCounter_ += n;
    bucket->DrawBucketSequence(bucketCounter_, false);
}

// --- Drop-ins ------------------------------------------------------------------------------------

bool ArcadeRezedosMode::AddRandomRezedo(std::function<void(Ball*)> apply, std::function<bool(Ball*)> accept,
                                        eng::Sprite* sprite, std::function<void()> done,
                                        const eng::Vec2& from, int /*n*/) {
    // Picks a random row, then a random cell in it, so a bubble in a short row is drawn more often
    // than one in a long row. If the draw is unusable, the first bubble in grid order that
    // `accept` takes is used. False means that no flight was started.
    BoardProtocol::Grid& grid = protocol_->GetRezedos();
    if (grid.empty() || !sprite)
        return false;
    Ball* chosen = nullptr;
    auto rowAt = grid.begin();
    std::advance(rowAt, std::rand() % static_cast<int>(grid.size()));
    if (!rowAt->second.empty()) {
        auto cell = rowAt->second.begin();
        std::advance(cell, std::rand() % static_cast<int>(rowAt->second.size()));
        chosen = cell->second;
    }
    if (!chosen || std::find(matchList_.begin(), matchList_.end(), chosen) != matchList_.end() ||
        !accept(chosen)) {
        chosen = nullptr;
        for (auto& [r, cells] : grid) {
            for (auto& [c, ball] : cells) {
                if (ball && accept(ball)) {
                    chosen = ball;
                    break;
                }
            }
            if (chosen)
                break;
        }
    }
    if (!chosen)
        return false;
    TrackableSprite* target = chosen->GetSprite();
    eng::Node* parent = target->getParent();
    if (!parent)
        return false;
    parent->addChild(sprite);
    sprite->setPosition(parent->convertToNodeSpace(from));
    // The endless spin is a separate action, because a sequence holding it would never reach its
    // end; it stops when the sprite removes itself.
    sprite->runAction(eng::RepeatForever::create(eng::RotateBy::create(0.0004f, 10.f)));
    // `apply` changes the bubble only when the sprite arrives, after 0.3 seconds, and `done`
    // follows it, so a caller must not expect the change on return.
    sprite->runAction(eng::Sequence::create({eng::MoveTo::create(0.3f, target->getPosition()),
                                             eng::CallFunc::create([apply, chosen, done]() {
                                                 apply(chosen);
                                                 if (done)
                                                     done();
                                             }),
                                             eng::RemoveSelf::create()}));
    return true;
}

bool ArcadeRezedosMode::AddRandomMine(std::function<void()> done, const eng::Vec2& from, bool /*flag*/,
                                      float /*delay*/) {
    // Without the frame an empty sprite flies instead, so the mine is still delivered. It has no
    // width and stays unscaled; a real star is fitted to the bubble size, a diameter of 70 giving
    // a scale of 2.
    eng::Sprite* star = eng::Sprite::createWithSpriteFrameName("stars_magic_particle.png");
    if (!star)
        star = eng::Sprite::create();
    if (star->getContentSize().width > 0.f)
        star->setScale(static_cast<float>(diameter() / 35.0));
    DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager();
    BaseRezedosModeProtocol* board = protocol_;
    return AddRandomRezedo(
        [board](Ball* ball) {
            ball->SetIsBomb(true);
            const eng::Vec2 at = worldPositionOf(ball);
            board->RunParticles(SharedFiles::getInstance()->GetStarsMagicParticle(), at, false, 1);
        },
        [dolls](Ball* ball) {
            // A mine goes only to a bubble of ordinary colour that has none yet and carries no
            // baby.
            return !(dolls && dolls->GetBaby(ball)) && !ball->GetIsBomb() &&
                   isOrdinaryColor(ball->GetColor());
        },
        star, std::move(done), from, -1);
}

bool ArcadeRezedosMode::AddRandomColor(int colour, std::function<void()> done, const eng::Vec2& from,
                                       bool /*flag*/) {
    eng::Sprite* flying = nullptr;
    if (eng::SpriteFrame* frame = Ball::GetAnimationAtlas(colour, 0))
        flying = eng::Sprite::createWithSpriteFrame(frame);
    if (!flying)
        flying = eng::Sprite::create();
    return AddRandomRezedo(
        [colour](Ball* ball) {
            ball->SetColor(colour);
            ball->SetSecondaryColor(COLOR_NONE);
            ball->SetIceLevel(0);
            ball->SetIsCandy(false);
            // A diamond also clears slime, bomb and snow; any other colour leaves those three
            // marks on the bubble.
            if (colour == COLOR_DIAMOND) {
                ball->SetIsSlime(false);
                ball->SetIsBomb(false);
                ball->SetIsSnow(false);
            }
            ball->updateSprite();
        },
        [colour](Ball* ball) {
            // Bubbles already of that colour are refused, as the drop-in would not recolour them,
            // and so are those whose turn counter is not 0.
            return isOrdinaryColor(ball->GetColor()) && ball->GetColor() != colour &&
                   ball->GetTurnRezedoCounter() == 0;
        },
        flying, std::move(done), from, -1);
}

}  // namespace puzzle
