#include "rules/BaseRezedosMode.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <set>

#include "app/BaseMediaPlayer.h"
#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/FollowPosition.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/MotionStreak.h"
#include "engine/textures/SpriteFrameCache.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/DollsRezedoManager.h"
#include "rules/EaseMechanism.h"
#include "rules/FreeFall.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {
namespace {

constexpr const char* kModule = "rules";
constexpr double kPi = 3.14159265358979323846;
// The widest angle at which a shot is accepted, in degrees either side.
constexpr float kMaxShotAngle = 65.f;
// The tag of the board node's move (the board scroll).
constexpr int kBoardMoveTag = 11112;

enum class Step { UpRight, Right, DownRight, DownLeft, Left, UpLeft };

constexpr Step kRingWalk[] = {Step::UpRight, Step::Right, Step::DownRight,
                              Step::DownLeft, Step::Left, Step::UpLeft};

const char* stepName(Step step) {
    switch (step) {
    case Step::UpRight: return "up-right";
    case Step::Right: return "right";
    case Step::DownRight: return "down-right";
    case Step::DownLeft: return "down-left";
    case Step::Left: return "left";
    case Step::UpLeft: return "up-left";
    }
    return "?";
}

// One step on the grid. Odd rows are shifted right, so going up or down from an odd row keeps the
// column on the left side and moves one column right on the right side; from an even row the
// left side moves one column left and the right side keeps it.
void move(Step step, int& row, int& col) {
    const bool odd = (row & 1) != 0;
    switch (step) {
    case Step::UpRight: --row; col += odd ? 1 : 0; break;
    case Step::Right: ++col; break;
    case Step::DownRight: ++row; col += odd ? 1 : 0; break;
    case Step::DownLeft: ++row; col -= odd ? 0 : 1; break;
    case Step::Left: --col; break;
    case Step::UpLeft: --row; col -= odd ? 0 : 1; break;
    }
}

double diameter() { return SharedMembers::getInstance()->ballSize; }

// D / 24: timings are written for a 24-point bubble.
float sizeFactor() {
    const double d = diameter();
    return d > 0.0 ? static_cast<float>(d / 24.0) : 1.f;
}

void playSound(const char* file) { BaseMediaPlayer::getInstance()->playSoundEffect(file, false); }

bool isPlayable(int colour) { return colour >= 1 && colour <= 6; }
bool isOrdinary(int colour) { return colour >= 1 && colour <= 8; }

bool contains(const std::vector<Ball*>& list, const Ball* ball) {
    return std::find(list.begin(), list.end(), ball) != list.end();
}

int armorOf(BoardProtocol* board, const Ball* ball) {
    ArmorRezedoManager* armor = board->GetArmorRezedoManager();
    return armor ? armor->GetArmor(ball) : 0;
}

// Runs `actions` in sequence on `node` (nothing for an empty list or a null node).
void runSequence(eng::Node* node, const std::vector<eng::FiniteTimeAction*>& actions) {
    if (!node || actions.empty()) return;
    node->runAction(actions.size() == 1 ? actions.front() : eng::Sequence::create(actions));
}

}  // namespace

BaseRezedosMode::BaseRezedosMode(BaseRezedosModeProtocol* protocol, LevelInitializer* level, bool popAllAtOnce)
    : protocol_(protocol), level_(level), popAllAtOnce_(popAllAtOnce) {}

BaseRezedosMode::~BaseRezedosMode() = default;

// --- Grid helpers ------------------------------------------------------------------------------------

std::vector<std::pair<int, int>> BaseRezedosMode::GetCloseRezedosIndices(int row, int col, int radius) {
    std::vector<std::pair<int, int>> cells;
    for (int ring = 1; ring <= radius; ++ring) {
        int r = row;
        int c = col - ring;
        for (Step step : kRingWalk) {
            for (int i = 0; i < ring; ++i) {
                move(step, r, c);
                if (r < 0 || c < 0) continue;
                ENG_LOGD(kModule, "%s (%d, %d)", stepName(step), r, c);
                cells.emplace_back(r, c);
            }
        }
    }
    return cells;
}

std::vector<std::pair<int, int>> BaseRezedosMode::GetNeighbourIndices(int row, int col) {
    const int d = (row & 1) ? 1 : -1;
    return {{row - 1, col}, {row - 1, col + d}, {row + 1, col}, {row + 1, col + d}, {row, col - 1}, {row, col + 1}};
}

float BaseRezedosMode::RotationForTouch(const eng::Vec2& touch, const eng::Vec2& cannon) {
    float a = static_cast<float>(std::atan2(touch.y - cannon.y, touch.x - cannon.x) * 180.0 / kPi) - 90.f;
    // Below the cannon on the left (straight down included) folds to the far left; past the far
    // left stays there; below on the right folds to the far right.
    if (a > -273.f && a <= -180.f) a = 87.f;
    if (a > 87.f) a = 87.f;
    if (a > -180.f && a < -87.f) a = -87.f;
    return -a;
}

eng::Vec2 BaseRezedosMode::worldPositionOf(const Ball* ball) {
    const TrackableSprite* sprite = ball->GetSprite();
    const eng::Node* parent = sprite->getParent();
    return parent ? parent->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
}

float BaseRezedosMode::secondsPerPoint() { return 0.0012f / sizeFactor(); }

float BaseRezedosMode::refillMoveTime() { return 0.2f / sizeFactor(); }

// --- Aiming and release ------------------------------------------------------------------------------

void BaseRezedosMode::aimAtTouch(bool showTarget) {
    const SharedMembers* m = SharedMembers::getInstance();
    if (eng::Node* target = protocol_->GetTarget()) {
        const eng::Vec2 touch(m->touchX, m->touchY);
        target->setPosition(target->getParent() ? target->getParent()->convertToNodeSpace(touch) : touch);
    }
    if (showTarget && !touched_) protocol_->SetTargetVisibility(true);
    SetCannonRotationPrivate(m->touchX, m->touchY);
}

void BaseRezedosMode::OnFingerDown() { aimAtTouch(false); }

void BaseRezedosMode::OnFingerMove() { aimAtTouch(true); }

void BaseRezedosMode::SetCannonRotationPrivate(float x, float y) {
    const float rotation = RotationForTouch(eng::Vec2(x, y), protocol_->GetCannonPosition());
    protocol_->SetCannonRotation(rotation);
}

bool BaseRezedosMode::OnFingerUp(Ball* ball, int /*n*/) {
    return OnFingerUpInner(ball, -1.f, -1.f, nullptr, nullptr, true, -1);
}

bool BaseRezedosMode::OnFingerUpInner(Ball* ball, float x, float y, BallCallback onLand, BallCallback onBlast,
                                      bool useMode, int n) {
    if (!ball) return false;
    eng::Node* cannon = protocol_->GetCannon();
    const bool bucketBomb = ball->GetColor() == COLOR_BUCKET_BOMB;
    const bool busy = !bucketBomb && ((cannon && cannon->getNumberOfRunningActions() > 0) ||
                                      ball->GetSprite()->getNumberOfRunningActions() > 0);
    const eng::Vec2 start = x >= 0.f && y >= 0.f ? eng::Vec2(x, y) : worldPositionOf(ball);
    const float rotation = protocol_->GetCannonRotation();
    if (std::fabs(rotation) >= kMaxShotAngle || touched_ || gameEnded_ || busy) {
        protocol_->SetTargetVisibility(false);
        return false;
    }
    BoostManager::getInstance()->BlockBoostButton();
    protocol_->BallFired();
    touched_ = true;

    eng::Node* board = protocol_->GetRezedosNode();
    const eng::Vec2 boardStart = board ? board->convertToNodeSpace(start) : start;
    SharedMembers* m = SharedMembers::getInstance();
    m->pathCounter1 = 0;
    m->pathCounter2 = 0;
    algorithm_.CalculatePath(protocol_, useMode ? ball : nullptr, rotation, boardStart, shotPath_);
    doOnHittedBall(boardStart, ball, std::move(onLand), std::move(onBlast), useMode, shotPath_, false, n);

    if (m->gameMode == 2 && !m->questEnergyTaken) {
        m->SetEnergyCountOfRevovoRazuv(m->GetEnergyCountOfRevovoRazuv() - 1);
        m->questEnergyTaken = true;
    }
    return true;
}

// --- Flight ------------------------------------------------------------------------------------------

void BaseRezedosMode::doOnHittedBall(const eng::Vec2& start, Ball* ball, BallCallback onLand, BallCallback onBlast,
                                     bool useMode, const std::vector<eng::Vec2>& path, bool /*flag*/, int n) {
    SharedMembers* m = SharedMembers::getInstance();
    const int row = static_cast<int>(m->landingRow);
    const int col = static_cast<int>(m->landingCol);
    Ball* landed = protocol_->GetRezedoAtIndex(row, col, true);
    if (!landed) return;
    const bool turretShot = m->turretStop && useMode && landed->GetColor() == COLOR_NONE;
    const bool bucketBomb = ball->GetColor() == COLOR_BUCKET_BOMB;

    if (landed->GetColor() != COLOR_NONE) protocol_->SetTargetVisibility(false);
    SharedFiles* files = SharedFiles::getInstance();
    playSound(bucketBomb ? files->GetBucketBombShootSound() : files->GetShootingSound());
    ball->GetSprite()->setVisible(false);
    ball->GetSprite()->stopAllActions();
    landed->copyVisualFrom(ball, true);
    landed->marked = false;
    protocol_->movedRezedos(landed);
    landed->GetSprite()->setPosition(start);
    m->lastShotColor = landed->GetColor();

    // The flight: one move per path point at D / 0.0288 points per second.
    std::vector<eng::FiniteTimeAction*> flight;
    float flightTime = 0.f;
    for (size_t i = 1; i < path.size(); ++i) {
        const float duration = secondsPerPoint() * path[i - 1].distance(path[i]);
        flightTime += duration;
        flight.push_back(eng::MoveTo::create(duration, path[i]));
    }
    eng::RefPtr<BaseRezedosMode> self(this);
    if (useMode) {
        if (eng::MotionStreak* streak = protocol_->GetMotionStreak()) {
            streak->stopAllActions();
            streak->reset();
            streak->runAction(eng::FollowPosition::create(landed->GetSprite()));
        }
    }

    if (turretShot) {
        matchList_.clear();
        hitShieldList_.clear();
        ENG_LOGI(kModule, "kasto turret enter x:%f y:%f color:%d", static_cast<double>(start.x),
                 static_cast<double>(start.y), landed->GetColor());
        runSequence(landed->GetSprite(), flight);
        runTurretShot(landed, path, flightTime, n);
        return;
    }

    matchList_.clear();
    hitShieldList_.clear();
    Ball* blackHole = nullptr;
    for (const auto& [r, c] : GetCloseRezedosIndices(row, col, 1)) {
        Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
        if (!neighbour) continue;
        if (neighbour->GetShield() >= 1) hitShieldList_.push_back(neighbour);
        if (neighbour->GetColor() == COLOR_BLACK_HOLE && neighbour->GetBinaryStone() != 2) blackHole = neighbour;
    }
    if (!blackHole) RemoveCalc(row, col, landed->GetColor(), true, false, true, false, -1);

    if (blackHole) {
        playSound(files->GetBlackHoleSound());
        blackHoleLanding_ = true;
        const eng::Vec2 hole = blackHole->GetSprite()->getPosition();
        flight.push_back(eng::Spawn::create({eng::MoveTo::create(0.2f, hole), eng::ScaleTo::create(0.2f, 0.f)}));
        // The shot is gone: its cell is left empty, so nothing of it counts for colours or goals.
        flight.push_back(eng::CallFunc::create([landed, row, col, board = protocol_]() {
            landed->setNone();
            landed->restoreOriginalScale();
            landed->GetSprite()->setPosition(board->GetBallPosAt(row, col));
            landed->updateSprite();
        }));
    }
    if (!(bucketBomb && !blackHole)) {
        flight.push_back(eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); }));
    }
    const bool blastFirst = bucketBomb && !blackHole;
    flight.push_back(eng::CallFunc::create([landed, blastFirst, onLand, onBlast]() {
        if (blastFirst && onBlast) onBlast(landed);
        if (onLand) onLand(landed);
    }));
    runSequence(landed->GetSprite(), flight);
}

void BaseRezedosMode::runTurretShot(Ball* landed, const std::vector<eng::Vec2>& path, float flightTime, int n) {
    SharedMembers* m = SharedMembers::getInstance();
    Ball* turret = protocol_->GetRezedoAtIndex(static_cast<int>(m->turretRow), static_cast<int>(m->turretCol));
    eng::Node* board = protocol_->GetRezedosNode();
    eng::RefPtr<BaseRezedosMode> self(this);
    if (!turret || !board) {
        landed->GetSprite()->runAction(eng::Sequence::create(
            {eng::DelayTime::create(flightTime),
             eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); })}));
        return;
    }
    const eng::Vec2 from = turret->GetSprite()->getPosition();
    const eng::Vec2 to = path.back();
    const eng::Vec2 line = to - from;
    eng::Sprite* beam = eng::Sprite::create();
    beam->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    beam->setPosition(from);
    beam->setRotation(static_cast<float>(-std::atan2(line.y, line.x) * 180.0 / kPi));
    const float width = landed->GetSprite()->getContentSize().width * landed->GetSprite()->getScaleX();
    const float beamWidth = beam->getContentSize().width;
    beam->setScale(beamWidth > 0.f && width > 0.f ? 0.5f * width / beamWidth : 1.f);
    beam->setVisible(false);
    board->addChild(beam);
    SharedFiles* files = SharedFiles::getInstance();
    const float reach = static_cast<float>(turret->GetTurretRadius());
    beam->runAction(eng::Sequence::create(
        {eng::DelayTime::create(flightTime * 0.1f), eng::CallFunc::create([beam, turret, files]() {
             beam->setVisible(true);
             turret->ActiveShootEyeAnimation();
             playSound(files->GetTurretFireSound());
         }),
         eng::ScaleTo::create(flightTime * 0.3f, beam->getScale() * std::max(reach, 1.f)),
         eng::CallFunc::create([landed, files]() {
             playSound(files->GetTurretHitSound());
             // The beam burns the shot where it stopped.
             landed->setNone();
             landed->updateSprite();
         }),
         eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); }),
         eng::CallFunc::create([turret, board = protocol_]() {
             turret->SetColor(board->GetRandomColor());
             turret->updateSprite();
         }),
         eng::RemoveSelf::create()}));
}

// --- Landing and the turn ----------------------------------------------------------------------------

void BaseRezedosMode::OnBallPathAnimationFinished(Ball* /*ball*/, int n) {
    SharedMembers* m = SharedMembers::getInstance();
    Ball* my = protocol_->GetMyBall();
    if (eng::MotionStreak* streak = protocol_->GetMotionStreak()) {
        streak->stopAllActions();
        streak->reset();
        if (my) streak->setPosition(my->GetSprite()->getPosition());
    }
    const int row = static_cast<int>(m->landingRow);
    const int col = static_cast<int>(m->landingCol);
    Ball* landed = protocol_->GetRezedoAtIndex(row, col);
    if (!landed) return;

    const std::vector<Ball*> shields = hitShieldList_;
    hitShieldList_.clear();
    for (Ball* shielded : shields) RemoveBall(shielded, nullptr, nullptr, nullptr, nullptr, true, n);

    const bool bucketBlast = landed->GetColor() == COLOR_BUCKET_BOMB && !blackHoleLanding_;
    if (matchList_.size() >= 3 || m->belowCannon || bucketBlast) {
        popIndex_ = 0;
        m->popStarted = true;
        RemoveBalls(false, n);
        protocol_->SetTargetVisibility(false);
        return;
    }

    // No pop: the shot sticks and its neighbours recoil.
    bool cloudOrArmour = false;
    const eng::Vec2 from = landed->GetSprite()->getPosition();
    DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager();
    for (const auto& [r, c] : GetCloseRezedosIndices(row, col, 1)) {
        Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
        if (!neighbour) continue;
        if (neighbour->GetIsSlime()) slimeTouched_ = true;
        if (neighbour->GetIsCloud() || armorOf(protocol_, neighbour) != 0) cloudOrArmour = true;
        if (neighbour->GetColor() != COLOR_NONE)
            neighbour->runRecoilAnimation(from, dolls ? dolls->GetBaby(neighbour) : nullptr);
    }
    SharedFiles* files = SharedFiles::getInstance();
    if (slimeTouched_) {
        playSound(files->GetSlimeRezedoSound());
        slimeTouched_ = false;
    } else if (blackHoleLanding_) {
        blackHoleLanding_ = false;
    } else {
        bool waterInView = false;
        eng::Node* bubbles = protocol_->GetRezedosNode();
        const double top = bubbles ? bubbles->convertToNodeSpace(eng::Vec2(0.f, static_cast<float>(m->boardTopY))).y
                                   : m->boardTopY;
        for (const Ball* water : protocol_->GetSpreadingRezedos()) {
            if (water->GetSprite()->getPositionY() <= top + 1.5 * diameter()) waterInView = true;
        }
        if (waterInView) {
            playSound(files->GetWaterFormSound());
        } else if (!cloudOrArmour) {
            playSound(files->GetBallApearSound());
        }
    }
    landed->updateSprite();
    const float pulse = 0.15f / sizeFactor();
    landed->runScaleAnimation(0.7f, pulse);
    eng::RefPtr<BaseRezedosMode> self(this);
    landed->GetSprite()->runAction(eng::Sequence::create(
        {eng::DelayTime::create(pulse),
         eng::CallFunc::create([self, landed]() { self->OnBallPathAnimationFinishedDelayed(landed, -1); })}));
    protocol_->SetTargetVisibility(false);
}

void BaseRezedosMode::OnBallPathAnimationFinishedDelayed(Ball* ball, int n) {
    handleElementsAfterExplodeBalls(true, n);
    if (ball) ball->marked = false;
    eng::RefPtr<BaseRezedosMode> self(this);
    protocol_->MoveBoard(false, false, 0, CheckIfLowInitRows().second, [self, n]() {
        self->NewTurn(false, -1);
        self->CheckGameEnd(true, n);
    }, false);
    protocol_->TurnEnded(nullptr);
}

void BaseRezedosMode::NewTurn(bool force, int /*n*/) {
    TurnRezedoStep();
    BinaryStoneStep();
    DiscoStep();
    protocol_->initVisibleColors();
    SetCurrentBall(force);
    BucketManager* bucket = BucketManager::getInstance();
    if (!(bucket->IsBucketActive() && bucket->GetJustReceivedBucketBomb())) SetNextBall();
    SharedMembers::getInstance()->newTurn = true;
}

void BaseRezedosMode::MoveRowDown(int /*rows*/, int n) { OnMoveDownEnded(nullptr, n); }

void BaseRezedosMode::OnMoveDownEnded(eng::Node* /*node*/, int n) {
    const bool fell = RemoveAdditional(-1);
    NewTurn(n != 0, -1);
    if (fell) touched_ = true;
}

bool BaseRezedosMode::CheckGameEnd(bool report, int /*n*/) {
    const bool won = CheckIfLowInitRows().first == 0;
    if (won && report) protocol_->OnGameEnd(true, END_REASON_WON);
    return won;
}

int BaseRezedosMode::RemainingColors() {
    int remaining = 0;
    for (int colour = COLOR_DARKBLUE; colour <= COLOR_RED; ++colour) {
        if (protocol_->GetTotalRezedos(colour) > 0) ++remaining;
    }
    return remaining;
}

std::pair<int, int> BaseRezedosMode::CheckIfLowInitRows() {
    const BoardProtocol::Grid& grid = protocol_->GetRezedos();
    if (grid.empty()) return {0, 0};
    const int largest = grid.lastRow();
    int clouds = static_cast<int>(protocol_->GetCloudRezedos().size());
    int low = 0;
    int high = 0;
    for (int r = 0; r <= largest; ++r) {
        bool coloured = false;
        for (int c = 0; c < grid.columnLimit(); ++c) {
            const Ball* ball = grid.at(r, c);
            if (!ball)
                continue;
            const int colour = ball->GetColor();
            if (colour == COLOR_NONE)
                continue;
            coloured = true;
            high = r + 1;
            if (isPlayable(colour))
                low = r + 1;
            if (colour == COLOR_CLOUD)
                --clouds;
        }
        if (!coloured && clouds <= 0) break;
    }
    return {low, high};
}

int BaseRezedosMode::GetNumbersOfRows() {
    int rows = 0;
    for (const auto& [r, cells] : protocol_->GetRezedos()) {
        for (const auto& [c, ball] : cells) {
            if (ball && ball->GetColor() != COLOR_NONE) {
                ++rows;
                break;
            }
        }
    }
    return rows - 1;
}

// --- Matching ----------------------------------------------------------------------------------------

bool BaseRezedosMode::RemoveCalc(int row, int col, int colour, bool acceptAny, bool expandFirst, bool mark,
                                 bool single, int /*n*/) {
    matchSearch_.Run(protocol_->GetRezedos(), protocol_->GetArmorRezedoManager(),
                     {row, col, colour, acceptAny, expandFirst, mark, single}, matchList_);
    return true;
}

bool BaseRezedosMode::RemoveCalcPrivate(int row, int col, int colour, bool acceptAny, bool stopAtSlime, bool mark,
                                        int /*n*/) {
    if (row < 0 || col < 0) return false;
    Ball* ball = protocol_->GetRezedoAtIndex(row, col);
    if (!ball) return false;
    const bool listed = contains(matchList_, ball);
    if (listed && !acceptAny) return false;
    if (ball->GetIsSlime() && stopAtSlime) return false;
    if (ball->GetBinaryStone() == 2) return false;
    const int own = ball->GetColor();
    if (ball->GetShield() >= 1 || !isOrdinary(own) || ball->GetIsSlimeBomb() || armorOf(protocol_, ball) != 0 ||
        ball->GetTurretRadius() != 0)
        return false;
    const bool match = own == colour || ball->GetSecondaryColor() == colour || acceptAny || own == COLOR_MULTICOLOR;
    if (!match) return false;
    if (listed) return true;
    matchList_.push_back(ball);
    if (mark) ball->marked = true;
    return true;
}

std::vector<Ball*> BaseRezedosMode::InnerRemoveCalc(int row, int col, int radius, bool withArmour, int /*n*/) {
    std::vector<Ball*> reached;
    if (Ball* centre = protocol_->GetRezedoAtIndex(row, col)) reached.push_back(centre);
    for (const auto& [r, c] : GetCloseRezedosIndices(row, col, radius)) {
        Ball* ball = protocol_->GetRezedoAtIndex(r, c);
        if (!ball) continue;
        const bool offStone = ball->GetBinaryStone() == 2;
        const bool burns = isOrdinary(ball->GetColor()) || ball->GetIsSlimeBomb() || ball->GetIsCloud() ||
                           (withArmour && offStone);
        if (!burns || (ball->GetIsMiniBomb() && !offStone)) continue;
        if (ball->GetIsCloud()) {
            ball->SetIsCloud(false);
            ball->SetColor(COLOR_CLOUD);
            ball->updateSprite();
            BaseRezedosModeProtocol* board = protocol_;
            ball->GetSprite()->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.03f), eng::CallFunc::create([board, ball]() {
                     const eng::Vec2 at = worldPositionOf(ball);
                     board->RunParticles(SharedFiles::getInstance()->GetBurningParticle(), true, true, at.x, at.y);
                 })}));
        }
        if (withArmour && armorOf(protocol_, ball) != 0) {
            if (!contains(armorHitList_, ball)) armorHitList_.push_back(ball);
        } else {
            reached.push_back(ball);
        }
    }
    return reached;
}

// --- Popping -----------------------------------------------------------------------------------------

void BaseRezedosMode::RemoveBalls(bool fromBoost, int n) {
    std::vector<std::string> sounds;
    if (popAllAtOnce_) {
        while (popIndex_ < static_cast<int>(matchList_.size())) {
            sounds.push_back(RemoveBalls(true, true, fromBoost, n));
            ++popIndex_;
        }
    } else if (popIndex_ < static_cast<int>(matchList_.size())) {
        sounds.push_back(RemoveBalls(true, true, fromBoost, n));
    } else {
        OnExplodeLastBallRemovedEnd(nullptr, fromBoost, n);
    }
    SharedFiles* files = SharedFiles::getInstance();
    SharedMembers* m = SharedMembers::getInstance();
    const std::string splash = files->GetWaterSplashSound();
    const std::string chains = files->GetChainsSound();
    if (std::find(sounds.begin(), sounds.end(), chains) != sounds.end()) m->popStarted = false;
    if (std::find(sounds.begin(), sounds.end(), splash) != sounds.end()) {
        playSound(splash.c_str());
        return;
    }
    if (m->randomiserActive || m->miniBombActive) return;
    for (const std::string& sound : sounds) {
        if (sound.empty()) continue;
        playSound(sound.c_str());
        break;
    }
}

std::string BaseRezedosMode::RemoveBalls(bool /*a*/, bool /*b*/, bool noMove, int n) {
    const int size = static_cast<int>(matchList_.size());
    if (popIndex_ < 0 || popIndex_ >= size) return "";
    const int i = popIndex_;
    const bool last = i == size - 1;
    Ball* ball = matchList_[i];
    if (ball->GetColor() == COLOR_NONE) {
        if (last) {
            OnExplodeLastBallRemovedEnd(nullptr, noMove, n);
        } else {
            OnExplode1BallRemoved();
        }
        return "";
    }
    if (!ball->GetIsBomb()) addCappedScore(PopScore() * (i < 3 ? 1 : i - 1));

    SharedFiles* files = SharedFiles::getInstance();
    if (ball->GetIsSlimeBomb() && ball->GetBinaryStone() != 2) {
        detonateSlimeBomb(ball);
        dropsPending_ = true;
        if (last) {
            OnExplodeLastBallRemovedEnd(nullptr, noMove, n);
        } else {
            OnExplode1BallRemoved();
        }
        return files->GetExplodeSound();
    }

    eng::RefPtr<BaseRezedosMode> self(this);
    std::function<void()> callbackA;
    std::function<void()> callbackB;
    if (!last) {
        callbackA = [self]() { self->OnExplode1BallRemoved(); };
        callbackB = [self, ball]() {
            if (ball->GetIceLevel() != 0) return;
            self->hitArmorList();
            ball->updateSprite();
        };
    } else {
        callbackB = [self, ball, noMove, n]() {
            self->OnExplodeLastBallRemovedEnd(ball->GetIceLevel() == 0 ? ball : nullptr, noMove, n);
        };
    }
    eng::FiniteTimeAction* first = GetFirstExplodeAnim(ball->GetColor(), last ? nullptr : ball);
    eng::FiniteTimeAction* second = GetSecondExplodeAnim();
    switch (RemoveBall(ball, first, second, callbackA, callbackB, false, n)) {
    case 0:
    case 1: return files->GetWaterSplashSound();
    case 3: return files->GetChainsSound();
    case 4: return files->GetIceFormSound();
    default: return "";
    }
}

int BaseRezedosMode::RemoveBall(Ball* ball, eng::FiniteTimeAction* first, eng::FiniteTimeAction* second,
                                std::function<void()> callbackA, std::function<void()> callbackB,
                                bool noNeighbourEffects, int n) {
    if (!ball || ball->GetColor() == COLOR_NONE) return 0;
    SharedMembers* m = SharedMembers::getInstance();
    SharedFiles* files = SharedFiles::getInstance();
    TrackableSprite* sprite = ball->GetSprite();
    int kind = 0;

    if (ball->GetIceLevel() >= 1) {
        const int was = ball->GetIceLevel();
        ball->SetIceLevel(was - 1);
        ball->SetIsHint(false);
        ball->scratchIndex = -1;
        ball->marked = false;
        if (was == 2) {
            kind = 2;
            if (eng::Node* parent = sprite->getParent()) {
                eng::Sprite* ribbon = eng::Sprite::createWithSpriteFrameName("ribbon.png");
                if (!ribbon) ribbon = eng::Sprite::create();
                ribbon->setPosition(sprite->getPosition());
                parent->addChild(ribbon);
                ribbon->runAction(eng::Sequence::create(
                    {eng::Spawn::create({eng::EaseIn::create(eng::RotateBy::create(1.f, 1800.f)), eng::FadeOut::create(1.f)}),
                     eng::RemoveSelf::create()}));
            }
            if (m->popStarted) {
                playSound(files->GetChainsSound());
                m->popStarted = false;
            }
        } else {
            kind = 3;
        }
    } else if (ball->GetSpreadingType() == 1) {
        ball->SetSpreadingType(0);
        const eng::Vec2 at = worldPositionOf(ball);
        protocol_->RunParticles(files->GetWaterSplashParticle(), true, true, at.x, at.y);
        kind = 1;
    } else if (ball->GetIsSnow()) {
        ball->SetIsSnow(false);
        std::vector<Ball*> candidates;
        for (const auto& [r, c] : GetCloseRezedosIndices(ball->row, ball->col, 1)) {
            Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
            if (neighbour && isOrdinary(neighbour->GetColor()) && !neighbour->GetIsSnow() && !contains(matchList_, neighbour))
                candidates.push_back(neighbour);
        }
        const size_t spread = std::min<size_t>(candidates.size(), 2);
        for (size_t k = 0; k < spread; ++k) {
            const size_t pick = static_cast<size_t>(std::rand()) % candidates.size();
            candidates[pick]->SetIsSnow(true);
            candidates.erase(candidates.begin() + static_cast<long>(pick));
        }
        kind = 4;
    } else if (ball->GetShield() >= 1) {
        const int was = ball->GetShield();
        ball->SetShield(was - 1);
        ball->scratchIndex = -1;
        ball->marked = false;
        first = eng::DelayTime::create(0.01f);
        kind = was == 1 ? 6 : 5;
    } else {
        if (DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager()) {
            if (dolls->GetBaby(ball)) AnimateBabyFall(worldPositionOf(ball), ball, dolls->getTeddyFrameName(ball), n);
        }
        protocol_->explodeRezedo(ball);
        if (BallRopeManager* ropes = protocol_->GetRopeManager()) ropes->BallRemoved(ball);
        if (armorOf(protocol_, ball) == 0) {
            ball->SetColor(COLOR_NONE);
            ball->SetSecondaryColor(COLOR_NONE);
            ball->SetIsSlime(false);
            ball->SetIsSlimeBomb(false);
            ball->SetSpreadingType(0);
            ball->SetIsSnow(false);
            ball->SetIsHint(false);
            ball->SetIsColorRandomizer(false);
            ball->SetTurretRadius(0);
            ball->SetIsMiniBomb(false);
            ball->SetIsColoringBomb(false);
            ball->SetIsGravity(false);
            ball->SetBinaryStone(0);
            ball->SetDiscoColor(0);
        }
        if (ball->GetIsCandy()) {
            playSound(files->GetFireRezedoSound());
            protocol_->runExplodeCandyAnimation(ball, 3);
            ball->SetIsCandy(false);
        }
        for (const auto& [r, c] : GetCloseRezedosIndices(ball->row, ball->col, 1)) {
            Ball* mini = protocol_->GetRezedoAtIndex(r, c);
            if (!mini || !mini->GetIsMiniBomb() || mini->GetBinaryStone() == 2 || contains(matchList_, mini)) continue;
            m->miniBombActive = true;
            protocol_->runExplodeMiniBombAnimation(mini);
            // Its state goes before its blast, or every bubble the blast pops would set it off again.
            mini->SetIsMiniBomb(false);
            mini->SetColor(COLOR_NONE);
            mini->updateSprite();
            RemoveCombos(InnerRemoveCalc(mini->row, mini->col, 1, true, n), n);
        }
        if (ball->GetIsBomb()) {
            ball->SetIsBomb(false);
            RemoveCombos(InnerRemoveCalc(ball->row, ball->col, 1, true, n), n);
            BaseRezedosModeProtocol* board = protocol_;
            const eng::Vec2 at = worldPositionOf(ball);
            first = eng::Sequence::create(
                {eng::CallFunc::create([board, at, files]() {
                     board->RunParticles(files->GetStarsMagicParticle(), true, true, at.x, at.y);
                     board->RunParticles(files->GetBurningParticle(), true, true, at.x, at.y);
                 }),
                 eng::DelayTime::create(0.03f)});
        }
    }

    std::vector<eng::FiniteTimeAction*> steps;
    if (first) steps.push_back(first);
    if (callbackA) steps.push_back(eng::CallFunc::create(callbackA));
    if (second) steps.push_back(second);
    if (callbackB) steps.push_back(eng::CallFunc::create(callbackB));
    runSequence(sprite, steps);

    if (!noNeighbourEffects && recoilNeighbours(ball)) kind = 7;
    return kind;
}

bool BaseRezedosMode::recoilNeighbours(Ball* ball) {
    bool cloud = false;
    const eng::Vec2 from = ball->GetSprite()->getPosition();
    DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager();
    for (const auto& [r, c] : GetCloseRezedosIndices(ball->row, ball->col, 1)) {
        Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
        if (!neighbour || neighbour->GetColor() == COLOR_NONE || contains(matchList_, neighbour)) continue;
        neighbour->runRecoilAnimation(from, dolls ? dolls->GetBaby(neighbour) : nullptr);
        if (neighbour->GetIsCloud()) cloud = true;
        for (const auto& [rr, cc] : GetCloseRezedosIndices(r, c, 1)) {
            Ball* randomiser = protocol_->GetRezedoAtIndex(rr, cc);
            if (!randomiser || !randomiser->GetIsColorRandomizer()) continue;
            if (!contains(colorRandomizerList_, randomiser)) colorRandomizerList_.push_back(randomiser);
            SharedMembers::getInstance()->randomiserActive = true;
        }
    }
    return cloud;
}

int BaseRezedosMode::RemoveCombos(const std::vector<Ball*>& list, int /*n*/) {
    if (list.empty()) return 0;
    const int gain = (PopScore() + PopScore() * popIndex_) * static_cast<int>(list.size());
    score_ += gain;
    protocol_->ScoreAdded(gain, score_);
    eng::RefPtr<BaseRezedosMode> self(this);
    BaseRezedosModeProtocol* board = protocol_;
    for (Ball* ball : list) {
        eng::FiniteTimeAction* burn = eng::Sequence::create(
            {eng::CallFunc::create([board, ball]() {
                 const eng::Vec2 at = worldPositionOf(ball);
                 board->RunParticles(SharedFiles::getInstance()->GetBurningParticle(), true, true, at.x, at.y);
             }),
             eng::DelayTime::create(0.03f)});
        RemoveBall(ball, burn, eng::DelayTime::create(0.03f), nullptr,
                   [self, ball]() {
                       if (ball->GetIceLevel() != 0) return;
                       self->hitArmorList();
                       ball->updateSprite();
                   },
                   false, -1);
    }
    return gain;
}

void BaseRezedosMode::OnExplode1BallRemoved() {
    if (popAllAtOnce_) return;
    ++popIndex_;
    RemoveBalls(true, -1);
}

void BaseRezedosMode::OnExplodeLastBallRemovedEnd(Ball* ball, bool noMove, int n) {
    if (ball) ball->updateSprite();
    handleElementsAfterExplodeBalls(false, n);
    const bool over = RemoveAdditional(n);
    if (noMove) return;
    eng::RefPtr<BaseRezedosMode> self(this);
    protocol_->MoveBoard(false, false, 0, CheckIfLowInitRows().second, [self, over]() {
        const SharedMembers* m = SharedMembers::getInstance();
        if (m->levelSceneClosed && m->gameMode != 1 && m->gameMode != 4) return;
        self->NewTurn(false, -1);
        self->winStarted_ = false;
        if (over) {
            // The drop ended the level: the refill that NewTurn started leaves touched set too.
            self->touched_ = true;
            self->turnOpen_ = true;
        } else {
            self->protocol_->TurnEnded(self->protocol_->GetMyBall());
        }
    }, false);
}

void BaseRezedosMode::addCappedScore(int gain) {
    const long long raised = std::min<long long>(static_cast<long long>(score_) + gain, scoreCap_);
    if (raised <= score_) return;
    score_ = static_cast<int>(raised);
    protocol_->ScoreAdded(gain, score_);
}

void BaseRezedosMode::hitArmorList() {
    ArmorRezedoManager* armor = protocol_->GetArmorRezedoManager();
    const std::vector<Ball*> hit = armorHitList_;
    armorHitList_.clear();
    if (!armor) return;
    for (Ball* ball : hit) {
        armor->ReduceArmorTo(ball, armor->GetArmor(ball) - 1);
        ball->updateSprite();
    }
}

eng::FiniteTimeAction* BaseRezedosMode::GetFirstExplodeAnim(int /*colour*/, Ball* ball) {
    eng::RefPtr<BaseRezedosMode> self(this);
    return eng::Sequence::create({eng::CallFunc::create([self, ball]() {
                                      if (ball) self->runPopEffect(ball);
                                  }),
                                  eng::DelayTime::create(0.03f)});
}

eng::FiniteTimeAction* BaseRezedosMode::GetSecondExplodeAnim() { return eng::DelayTime::create(0.03f); }

void BaseRezedosMode::runPopEffect(Ball* ball) {
    if (!popFramesBuilt_) {
        popFramesBuilt_ = true;
        eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
        for (int i = 0;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, i < 10 ? "pt_0%d.png" : "pt_%d.png", i);
            eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame) break;
            popFrames_.push_back(frame);
        }
    }
    eng::Node* board = protocol_->GetRezedosNode();
    if (popFrames_.empty() || !board) return;
    eng::Sprite* effect = eng::Sprite::createWithSpriteFrame(popFrames_.front());
    if (!effect) return;
    effect->setPosition(board->convertToNodeSpace(worldPositionOf(ball)));
    effect->setColor(Ball::GetColor(ball));
    effect->setScale(ball->GetSprite()->getScale());
    board->addChild(effect);
    effect->runAction(eng::Sequence::create(
        {eng::Animate::create(eng::Animation::create(popFrames_, 0.018f)), eng::RemoveSelf::create()}));
}

// --- The drop ----------------------------------------------------------------------------------------

bool BaseRezedosMode::RemoveAdditionalCalc(int row, int col) {
    return dropSearch_.MarkFrom(protocol_->GetRezedos(), row, col);
}

bool BaseRezedosMode::RemoveAdditional(int n) {
    // Top rows first: the search lists them in row-major order.
    const std::vector<Ball*>& falling =
        dropSearch_.Run(protocol_->GetRezedos(), protocol_->GetCloudRezedos());
    const int count = static_cast<int>(falling.size());
    fallingCount_ = count;
    SharedFiles* files = SharedFiles::getInstance();
    if (count > 0) protocol_->OnDropShot();
    if (count >= 3) {
        playSound(files->GetComboSound());
        protocol_->DrawCombo(count);
    }
    std::vector<Ball*>& free = fallCopies_;
    free.clear();
    if (count > 0)
        protocol_->AllocBallsToFall(count, free);

    BallRopeManager* ropes = protocol_->GetRopeManager();
    DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager();
    TurnRezedoManager* turns = protocol_->GetTurnRezedoManager();
    for (int k = 1; k <= count; ++k) {
        Ball* ball = falling[static_cast<size_t>(k - 1)];
        ball->SetIsHint(false);
        if (ropes && ropes->BallShouldFall(ball)) {
            // The rope keeps it hanging; it leaves the grid and scores nothing.
            ball->setNone();
            ball->marked = true;
            continue;
        }
        score_ += FallScore();
        protocol_->ScoreAdded(FallScore(), score_);
        const eng::Vec2 at = worldPositionOf(ball);
        if (k % 7 == 0 || k == count) protocol_->RunParticles(files->GetStarsMagicParticle(), true, true, at.x, at.y);
        if (dolls && dolls->GetBaby(ball)) {
            const std::string frame = dolls->getTeddyFrameName(ball);
            dolls->BallRemoved(ball);
            AnimateBabyFall(at, ball, frame, n);
        }
        // Only the label goes: a falling countdown bubble keeps its colour.
        if (turns) turns->RemoveCounterLabel(ball);
        Ball* copy = static_cast<size_t>(k - 1) < free.size() ? free[static_cast<size_t>(k - 1)] : nullptr;
        if (copy) {
            AnimateFallingBall(copy, ball);
            protocol_->movedRezedos(copy);
        } else {
            ENG_LOGW(kModule, "no free bubble to show a fall; the bubble just leaves the board");
            ball->setNone(true, true);
            ball->marked = true;
        }
    }

    const bool over = CheckGameEnd(false, n);
    if (!over) {
        if (count >= 1) protocol_->DrawCombo(count);
    } else {
        eng::Node* cannon = protocol_->GetCannon();
        if (!cannon) cannon = protocol_->GetRezedosNode();
        eng::RefPtr<BaseRezedosMode> self(this);
        if (cannon) {
            cannon->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.5f), eng::CallFunc::create([self, n]() { self->CheckGameEnd(true, n); })}));
        }
    }
    return over;
}

void BaseRezedosMode::AnimateFallingBall(Ball* falling, Ball* ball) {
    protocol_->OnDrop();
    falling->copyVisualFrom(ball, true);
    falling->SetShield(0);
    TrackableSprite* sprite = falling->GetSprite();
    const eng::Vec2 at = worldPositionOf(ball);
    sprite->setPosition(sprite->getParent() ? sprite->getParent()->convertToNodeSpace(at) : at);
    sprite->setVisible(true);
    sprite->setRotation(0.f);
    if (b2Body* body = falling->GetBody()) body->SetAwake(true);
    const bool avatar = ball->GetColor() == COLOR_TRANSPARENT || ball->GetColor() == COLOR_TRANSPARENT_GIFT;
    if (avatar) HandleAvatarFalling(falling);
    sprite->runAction(FreeFall::create(falling, avatar));
    ball->setNone(true, true);
    ball->marked = true;
}

void BaseRezedosMode::HandleAvatarFalling(Ball* ball) {
    if (ball->GetColor() == COLOR_TRANSPARENT_GIFT) protocol_->FoundGift();
}

// --- Cannon refill -----------------------------------------------------------------------------------

void BaseRezedosMode::SetCurrentBall(bool force) {
    Ball* next = protocol_->GetNextBall();
    Ball* my = protocol_->GetMyBall();
    if (!next || !my) return;
    const bool superSwap = protocol_->GetSuperSwapIsActive();
    Ball* after = superSwap ? protocol_->GetAfterNextBall() : nullptr;
    auto recolourIfGone = [&](Ball* ball) {
        if (!ball || (ball->GetColor() == COLOR_BUCKET_BOMB && !force)) return;
        if (protocol_->GetTotalRezedos(ball->GetColor()) == 0) {
            ball->SetColor(protocol_->GetNewColor());
            ball->updateSprite();
        }
    };
    recolourIfGone(next);
    recolourIfGone(after);
    my->copyVisualFrom(next, true, false);

    const float t = refillMoveTime();
    if (after) {
        next->copyVisualFrom(after, true, false);
        next->restoreOriginalScale();
        after->restoreOriginalScale();
        TrackableSprite* nextSprite = next->GetSprite();
        const eng::Vec2 home = protocol_->GetNextBallOrigPos();
        nextSprite->setPosition(after->GetSprite()->getPosition());
        nextSprite->runAction(eng::Sequence::create({eng::DelayTime::create(0.11f), eng::MoveTo::create(t, home)}));
    }
    protocol_->movedRezedos(my);
    TrackableSprite* mySprite = my->GetSprite();
    mySprite->setPosition(protocol_->GetNextBallOrigPos());
    eng::RefPtr<BaseRezedosMode> self(this);
    mySprite->runAction(eng::Sequence::create({eng::DelayTime::create(0.112f),
                                               eng::MoveTo::create(t, protocol_->GetMyBallOrigPos()),
                                               eng::DelayTime::create(t),
                                               eng::CallFunc::create([self]() { self->OnCurrentBallEnds(); })}));
}

void BaseRezedosMode::SetCurrentBallMagicShoot() {
    Ball* next = protocol_->GetNextBall();
    Ball* my = protocol_->GetMyBall();
    if (!next || !my) return;
    SharedMembers* m = SharedMembers::getInstance();
    m->magicShotActive = true;
    my->copyVisualFrom(next, true, false);
    protocol_->movedRezedos(my);
    m->magicShotActive = false;
}

void BaseRezedosMode::SetNextBall() {
    BucketManager* bucket = BucketManager::getInstance();
    if (bucket->GetV2Enabled() && bucket->GetCollected() != 0) return;
    Ball* next = protocol_->GetNextBall();
    if (!next) return;
    int colour = protocol_->GetNewColor();
    EaseMechanism* ease = EaseMechanism::getInstance();
    if (ease->isEaseMode() && ease->isEaseMechanismBestColor()) {
        const std::vector<int> best = getBestColors();
        if (!best.empty()) colour = best[static_cast<size_t>(std::rand()) % best.size()];
    }
    Ball* after = protocol_->GetSuperSwapIsActive() ? protocol_->GetAfterNextBall() : nullptr;
    Ball* target = after ? after : next;
    target->SetColor(colour);
    target->SetSecondaryColor(COLOR_NONE);
    target->SetUID(Ball::m_gnCounter++);
    if (target == next && SharedMembers::getInstance()->magicShotActive) return;
    target->updateSprite();
    const float popIn = 0.25f / sizeFactor();
    target->GetSprite()->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.05f), eng::CallFunc::create([target, popIn]() { target->runScaleAnimation(0.05f, popIn); })}));
}

void BaseRezedosMode::SetNextBallMagicShoots() {
    Ball* next = protocol_->GetNextBall();
    if (!next) return;
    next->SetColor(protocol_->GetNewColorFromLvl(level_));
    next->SetSecondaryColor(COLOR_NONE);
    next->SetUID(Ball::m_gnCounter++);
    next->updateSprite();
    next->GetSprite()->runAction(eng::DelayTime::create(0.112f));
}

void BaseRezedosMode::OnCurrentBallEnds() {
    Ball* my = protocol_->GetMyBall();
    if (my) {
        const eng::Vec2 home = protocol_->GetMyBallOrigPos();
        my->GetSprite()->setPosition(home);
        if (Ball* boost = protocol_->GetBoostBall()) boost->GetSprite()->setPosition(home);
        my->GetSprite()->setVisible(true);
        // Once the level has ended (the drop ended it, or the goal was met) no shot is accepted.
        if (!turnOpen_ && !gameEnded_) SetIfTouched(false);
        eng::Node* board = protocol_->GetRezedosNode();
        if (board && board->getActionByTag(kBoardMoveTag)) BoostManager::getInstance()->UnblockBoostButton();
    }
    protocol_->SetCurrentBallCalled();
}

std::vector<int> BaseRezedosMode::getBestColors() {
    const BoardProtocol::Grid& grid = protocol_->GetRezedos();
    std::set<int> best;
    if (grid.empty()) return {};
    const int largest = grid.lastRow();
    for (int r = CheckIfLowInitRows().first - 1; r >= 0 && r <= largest;) {
        const BoardProtocol::Grid::RowView row = grid.row(r);
        if (row.empty())
            break;
        bool coloured = false;
        for (const auto& [c, ball] : row) {
            if (!ball || ball->GetColor() == COLOR_NONE) continue;
            coloured = true;
            const int colour = ball->GetColor();
            if (!isPlayable(colour)) continue;
            for (const auto& [nr, nc] : GetCloseRezedosIndices(r, c, 1)) {
                const Ball* neighbour = grid.at(nr, nc);
                if (neighbour && neighbour->GetColor() == colour) best.insert(colour);
            }
        }
        if (!(coloured && r >= 2 && best.empty())) break;
        --r;
    }
    return std::vector<int>(best.begin(), best.end());
}

// --- Special bubbles ---------------------------------------------------------------------------------

void BaseRezedosMode::handleElementsAfterExplodeBalls(bool /*b*/, int /*n*/) {}

void BaseRezedosMode::detonateSlimeBomb(Ball* bomb) {
    if (!bomb) return;
    const int radius = bomb->GetSlimeBombRadius();
    bomb->setNone();
    bomb->marked = true;
    bomb->updateSprite();
    for (const auto& [r, c] : GetCloseRezedosIndices(bomb->row, bomb->col, radius)) {
        Ball* ball = protocol_->GetRezedoAtIndex(r, c);
        if (!ball || !isPlayable(ball->GetColor())) continue;
        ball->SetIsSlime(true);
    }
    playSound(SharedFiles::getInstance()->GetSlimeBombSound());
}

void BaseRezedosMode::SpreadSeeds() {}

void BaseRezedosMode::TurnRezedoStep() {}

void BaseRezedosMode::BinaryStoneStep() {}

void BaseRezedosMode::DiscoStep() {}

void BaseRezedosMode::AnimateBabyFall(const eng::Vec2& /*position*/, Ball* /*ball*/, const std::string& /*frame*/,
                                      int /*n*/) {
    protocol_->updateTargetInner(0);
    playSound(SharedFiles::getInstance()->GetMineApearSound());
}

void BaseRezedosMode::UpdateAllColorBombs(int colour) {
    for (Ball* bomb : protocol_->GetColorBombRezedos()) bomb->updateColorBombSprite(colour);
}

}  // namespace puzzle
