/*
 * Carries one shot from the touch to the next turn. OnFingerUpInner accepts a release and has the
 * path calculated; doOnHittedBall then gives the shot's look to the board bubble of the landing
 * cell and flies that bubble along the path. The match is searched before the flight begins, so
 * matchList_ and hitShieldList_ must stay untouched until OnBallPathAnimationFinished reads them
 * at the landing. That handler either starts the pop or lets the shot stick, and a shot that
 * sticks goes on through OnBallPathAnimationFinishedDelayed, the board move, NewTurn and
 * CheckGameEnd. The landing cell passes between these steps through SharedMembers, and touched_
 * refuses further shots meanwhile.
 */
#include "rules/BaseRezedosMode.h"

#include <algorithm>
#include <cmath>

#include "app/BaseMediaPlayer.h"
#include "board/Ball.h"
#include "board/HexGrid.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FollowPosition.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Angle.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/MotionStreak.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/DollsRezedoManager.h"

namespace puzzle {
namespace {

constexpr const char* kModule = "rules";
// The widest angle at which a shot is accepted, in degrees either side.
constexpr float kMaxShotAngle = 65.f;
// The laser turret's beam, drawn from the turret along the line to the shot's end.
constexpr const char* kTurretBeamImage = "turret_beam.png";

// Read from the shared state on each call rather than kept, so the timings below follow the
// current bubble size.
double diameter() {
    return SharedMembers::getInstance()->ballSize;
}

}  // namespace

BaseRezedosMode::BaseRezedosMode(BaseRezedosModeProtocol* protocol, LevelInitializer* level,
                                 bool popAllAtOnce)
    : protocol_(protocol), level_(level), popAllAtOnce_(popAllAtOnce) {
    // A pop's sequence has at most four steps; a shot's path has a handful of points, more with
    // each bounce.
    popSteps_.reserve(4);
    shotPath_.reserve(kShotPathPoints);
}

BaseRezedosMode::~BaseRezedosMode() = default;

// --- Helpers shared by the mode's files -----------------------------------------------------------

// D / 24: timings are written for a 24-point bubble.
float BaseRezedosMode::sizeFactor() {
    // The fallback of 1 matters because callers divide by this factor: an unset diameter of 0
    // would otherwise give infinite durations.
    const double d = diameter();
    return d > 0.0 ? static_cast<float>(d / 24.0) : 1.f;
}

void BaseRezedosMode::playSound(const char* file) {
    BaseMediaPlayer::getInstance()->playSoundEffect(file, false);
}

bool BaseRezedosMode::contains(const std::vector<Ball*>& list, const Ball* ball) {
    return std::find(list.begin(), list.end(), ball) != list.end();
}

// A board without an armour manager counts as having no armour, so callers can compare with 0
// without checking for the manager first.
int BaseRezedosMode::armorOf(BoardProtocol* board, const Ball* ball) {
    ArmorRezedoManager* armor = board->GetArmorRezedoManager();
    return armor ? armor->GetArmor(ball) : 0;
}

// A single action is run as it is; two or more are wrapped in one sequence, so that they follow
// each other instead of running side by side.
void BaseRezedosMode::runSequence(eng::Node* node, const std::vector<eng::FiniteTimeAction*>& actions) {
    if (!node || actions.empty())
        return;
    node->runAction(actions.size() == 1 ? actions.front() : eng::Sequence::create(actions));
}

// --- Grid helpers ------------------------------------------------------------------------------------

std::vector<std::pair<int, int>> BaseRezedosMode::GetCloseRezedosIndices(int row, int col, int radius) {
    return HexGrid::ringCells(row, col, radius);
}

std::vector<std::pair<int, int>> BaseRezedosMode::GetNeighbourIndices(int row, int col) {
    return HexGrid::neighbours(row, col);
}

// Subtracting 90 from the atan2 angle makes straight up 0 and puts the result between -270 and 90,
// positive to the left; the final sign change makes it clockwise. A touch up and to the right at
// 45 degrees gives 45 - 90 = -45, so 45 is returned. One below left at -135 gives -225, folds to
// 87 and returns -87; one below right at -45 gives -135, folds to -87 and returns 87.
float BaseRezedosMode::RotationForTouch(const eng::Vec2& touch, const eng::Vec2& cannon) {
    float a = static_cast<float>(eng::radiansToDegrees(
                  static_cast<double>(std::atan2(touch.y - cannon.y, touch.x - cannon.x)))) -
              90.f;
    // Below the cannon on the left (straight down included) folds to the far left; past the far
    // left stays there; below on the right folds to the far right.
    if (a > -273.f && a <= -180.f)
        a = 87.f;
    if (a > 87.f)
        a = 87.f;
    if (a > -180.f && a < -87.f)
        a = -87.f;
    return -a;
}

// A sprite's position is relative to its parent, so it is the parent that converts it; a sprite
// without a parent has its position taken as world space already.
eng::Vec2 BaseRezedosMode::worldPositionOf(const Ball* ball) {
    const TrackableSprite* sprite = ball->GetSprite();
    const eng::Node* parent = sprite->getParent();
    return parent ? parent->convertToWorldSpace(sprite->getPosition()) : sprite->getPosition();
}

// Dividing by the size factor keeps the time per bubble width constant. With D = 48 the factor is
// 2 and a point takes 0.0006 s, so ten bubble widths (480 points) take 0.288 s, the same as 240
// points do at D = 24.
float BaseRezedosMode::secondsPerPoint() {
    return 0.0012f / sizeFactor();
}

float BaseRezedosMode::refillMoveTime() {
    return 0.2f / sizeFactor();
}

// --- Aiming and release ------------------------------------------------------------------------------

void BaseRezedosMode::aimAtTouch(bool showTarget) {
    const SharedMembers* m = SharedMembers::getInstance();
    if (eng::Node* target = protocol_->GetTarget()) {
        // The shared touch point is in world space, whereas the target is placed in its parent's
        // space, hence the conversion.
        const eng::Vec2 touch(m->touchX, m->touchY);
        target->setPosition(target->getParent() ? target->getParent()->convertToNodeSpace(touch) : touch);
    }
    if (showTarget && !touched_)
        protocol_->SetTargetVisibility(true);
    // The cannon follows the finger even while a shot is under way; the path was fixed at the
    // release, so this does not bend the flight.
    SetCannonRotationPrivate(m->touchX, m->touchY);
}

void BaseRezedosMode::OnFingerDown() {
    aimAtTouch(false);
}

void BaseRezedosMode::OnFingerMove() {
    aimAtTouch(true);
}

// The angle is worked out between the touch and the cannon position the protocol reports, so both
// must be in the same space.
void BaseRezedosMode::SetCannonRotationPrivate(float x, float y) {
    const float rotation = RotationForTouch(eng::Vec2(x, y), protocol_->GetCannonPosition());
    protocol_->SetCannonRotation(rotation);
}

bool BaseRezedosMode::OnFingerUp(Ball* ball, int /*n*/) {
    return OnFingerUpInner(ball, -1.f, -1.f, nullptr, nullptr, true, -1);
}

// Nothing changes for a null bubble, and a refused release only hides the target. An accepted one
// returns true at once; the flight and the landing follow later as engine actions.
bool BaseRezedosMode::OnFingerUpInner(Ball* ball, float x, float y, BallCallback onLand, BallCallback onBlast,
                                      bool useMode, int n) {
    if (!ball)
        return false;
    eng::Node* cannon = protocol_->GetCannon();
    const bool bucketBomb = ball->GetColor() == COLOR_BUCKET_BOMB;
    // A bucket bomb is exempt from the busy check, so it can be fired while the cannon or its own
    // sprite is still animating; the angle, touched_ and gameEnded_ tests still apply to it.
    const bool busy = !bucketBomb && ((cannon && cannon->getNumberOfRunningActions() > 0) ||
                                      ball->GetSprite()->getNumberOfRunningActions() > 0);
    // Both coordinates must be 0 or more to count as a start point; the -1 pair passed by
    // OnFingerUp selects the bubble's own position.
    const eng::Vec2 start = x >= 0.f && y >= 0.f ? eng::Vec2(x, y) : worldPositionOf(ball);
    const float rotation = protocol_->GetCannonRotation();
    // The cannon can be aimed out to 87 degrees, but a shot needs less than 65: 64.9 is accepted,
    // while exactly 65 is refused.
    if (std::fabs(rotation) >= kMaxShotAngle || touched_ || gameEnded_ || busy) {
        protocol_->SetTargetVisibility(false);
        return false;
    }
    BoostManager::getInstance()->BlockBoostButton();
    protocol_->BallFired();
    // From here a second release is refused until the flag is cleared, which must not happen
    // before the landing has used the lists of this shot.
    touched_ = true;

    eng::Node* board = protocol_->GetRezedosNode();
    // The path and the flight are in the board node's space, so the world start point is converted
    // before either uses it.
    const eng::Vec2 boardStart = board ? board->convertToNodeSpace(start) : start;
    SharedMembers* m = SharedMembers::getInstance();
    m->pathCounter1 = 0;
    m->pathCounter2 = 0;
    algorithm_.CalculatePath(protocol_, useMode ? ball : nullptr, rotation, boardStart, shotPath_);
    doOnHittedBall(boardStart, ball, std::move(onLand), std::move(onBlast), useMode, shotPath_, false, n);

    // The flag makes this charge happen once: the first accepted shot lowers the count by one, and
    // later shots find the flag set and leave the count alone.
    if (m->gameMode == 2 && !m->questEnergyTaken) {
        m->SetEnergyCountOfRevovoRazuv(m->GetEnergyCountOfRevovoRazuv() - 1);
        m->questEnergyTaken = true;
    }
    return true;
}

// --- Flight ------------------------------------------------------------------------------------------

void BaseRezedosMode::doOnHittedBall(const eng::Vec2& start, Ball* ball, BallCallback onLand,
                                     BallCallback onBlast, bool useMode, const std::vector<eng::Vec2>& path,
                                     bool /*flag*/, int n) {
    SharedMembers* m = SharedMembers::getInstance();
    const int row = static_cast<int>(m->landingRow);
    const int col = static_cast<int>(m->landingCol);
    Ball* landed = protocol_->GetRezedoAtIndex(row, col, true);
    if (!landed)
        return;
    // This has to be read before copyVisualFrom below, because it asks whether the landing cell
    // was empty and the copy gives that cell the shot's look.
    const bool turretShot = m->turretStop && useMode && landed->GetColor() == COLOR_NONE;
    const bool bucketBomb = ball->GetColor() == COLOR_BUCKET_BOMB;

    if (landed->GetColor() != COLOR_NONE)
        protocol_->SetTargetVisibility(false);
    SharedFiles* files = SharedFiles::getInstance();
    playSound(bucketBomb ? files->GetBucketBombShootSound() : files->GetShootingSound());
    // The fired bubble itself does not fly. It is hidden and its actions stopped, while the
    // landing cell's bubble is moved to the start point and plays the flight in its place.
    ball->GetSprite()->setVisible(false);
    ball->GetSprite()->stopAllActions();
    landed->copyVisualFrom(ball, true);
    landed->marked = false;
    protocol_->movedRezedos(landed);
    landed->GetSprite()->setPosition(start);
    m->lastShotColor = landed->GetColor();

    // The flight: one move per path point at D / 0.0288 points per second.
    std::vector<eng::FiniteTimeAction*> flight;
    flight.reserve(path.size());
    float flightTime = 0.f;
    // Starts at 1 because the first point only serves as the origin of the first distance. Each
    // leg's duration is proportional to its length, so the speed stays even across bounces.
    for (size_t i = 1; i < path.size(); ++i) {
        const float duration = secondsPerPoint() * path[i - 1].distance(path[i]);
        flightTime += duration;
        flight.push_back(eng::MoveTo::create(duration, path[i]));
    }
    // Held by the callbacks below, so the mode outlives the actions that will call it.
    eng::RefPtr<BaseRezedosMode> self(this);
    if (useMode) {
        if (eng::MotionStreak* streak = protocol_->GetMotionStreak()) {
            streak->stopAllActions();
            streak->reset();
            streak->runAction(eng::FollowPosition::create(landed->GetSprite()));
        }
    }

    // A shot stopped by a turret gets no match search, and both lists are emptied so that the
    // landing handler finds neither a match nor shields left over from an earlier shot.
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
    // One pass over the six neighbours notes the shields to hit at the landing and looks for a
    // black hole. A black hole whose binary stone state is 2 does not swallow the shot; with
    // several that do, the last one met wins.
    for (const auto& [r, c] : HexGrid::ringOne(row, col)) {
        Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
        if (!neighbour)
            continue;
        if (neighbour->GetShield() >= 1)
            hitShieldList_.push_back(neighbour);
        if (neighbour->GetColor() == COLOR_BLACK_HOLE && neighbour->GetBinaryStone() != 2)
            blackHole = neighbour;
    }
    // The landing cell already has the shot's colour, so the match can be found before the bubble
    // visibly arrives. Beside a black hole the search is skipped and the match list stays empty.
    if (!blackHole)
        RemoveCalc(row, col, landed->GetColor(), true, false, true, false, -1);

    if (blackHole) {
        playSound(files->GetBlackHoleSound());
        blackHoleLanding_ = true;
        const eng::Vec2 hole = blackHole->GetSprite()->getPosition();
        // The shot slides into the hole while it shrinks to nothing. The next step must then
        // restore scale and position, since this sprite belongs to the landing cell and will be
        // used again there.
        flight.push_back(
            eng::Spawn::create({eng::MoveTo::create(0.2f, hole), eng::ScaleTo::create(0.2f, 0.f)}));
        // The shot is gone: its cell is left empty, so nothing of it counts for colours or goals.
        flight.push_back(eng::CallFunc::create([landed, row, col, board = protocol_]() {
            landed->setNone();
            landed->restoreOriginalScale();
            landed->GetSprite()->setPosition(board->GetBallPosAt(row, col));
            landed->updateSprite();
        }));
    }
    // A bucket bomb that met no black hole skips the landing handler; the step after this one
    // hands it to onBlast instead.
    if (!(bucketBomb && !blackHole)) {
        flight.push_back(
            eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); }));
    }
    const bool blastFirst = bucketBomb && !blackHole;
    // Placed last, so onLand comes after the landing handler, or after onBlast for a bucket bomb.
    flight.push_back(eng::CallFunc::create([landed, blastFirst, onLand, onBlast]() {
        if (blastFirst && onBlast)
            onBlast(landed);
        if (onLand)
            onLand(landed);
    }));
    runSequence(landed->GetSprite(), flight);
}

// The beam's own sequence drives the landing here, not the shot's flight. It waits 0.1 of the
// flight time and grows for 0.3 of it, so a flight of 0.5 s shows the beam at 0.05 s and burns at
// 0.2 s. The path must hold at least one point, since its last one is the beam's aim.
void BaseRezedosMode::runTurretShot(Ball* landed, const std::vector<eng::Vec2>& path, float flightTime,
                                    int n) {
    SharedMembers* m = SharedMembers::getInstance();
    Ball* turret =
        protocol_->GetRezedoAtIndex(static_cast<int>(m->turretRow), static_cast<int>(m->turretCol));
    eng::Node* board = protocol_->GetRezedosNode();
    eng::RefPtr<BaseRezedosMode> self(this);
    // With no turret or no board node there is nothing to draw, but the landing handler must still
    // run or the turn would not go on, so it is called after the flight time alone.
    if (!turret || !board) {
        landed->GetSprite()->runAction(eng::Sequence::create(
            {eng::DelayTime::create(flightTime),
             eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); })}));
        return;
    }
    const eng::Vec2 from = turret->GetSprite()->getPosition();
    const eng::Vec2 to = path.back();
    const eng::Vec2 line = to - from;
    eng::Sprite* beam = eng::Sprite::create(kTurretBeamImage);
    if (!beam)
        beam = eng::Sprite::create();
    // Anchored at the middle of its left edge, the beam turns about the turret and grows away from
    // it when scaled.
    beam->setAnchorPoint(eng::Vec2(0.f, 0.5f));
    beam->setPosition(from);
    // Node rotation is clockwise while atan2 is counter-clockwise, hence the minus: a line going
    // up and right at 45 degrees needs -45.
    beam->setRotation(
        static_cast<float>(-eng::radiansToDegrees(static_cast<double>(std::atan2(line.y, line.x)))));
    const float width = landed->GetSprite()->getContentSize().width * landed->GetSprite()->getScaleX();
    const float beamWidth = beam->getContentSize().width;
    // The beam starts half a bubble long: a 48-point bubble and a 96-point image give 0.5 x 48 /
    // 96 = 0.25, or 24 points. It then grows by the turret's radius, so a radius of 4 ends at
    // scale 1 and 96 points. A radius below 1 leaves the size unchanged.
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
         eng::CallFunc::create([self, landed, turret, from, to, files]() {
             playSound(files->GetTurretHitSound());
             // The beam burns the shot where it stopped and every bubble along its line.
             std::vector<Ball*> burnt = self->ballsAlongBeam(turret, from, to);
             // The shot is added by hand so that it burns even if the beam search did not list it.
             burnt.push_back(landed);
             for (Ball* ball : burnt) {
                 ball->setNone();
                 ball->updateSprite();
             }
         }),
         eng::CallFunc::create([self, n]() { self->OnBallPathAnimationFinished(nullptr, n); }),
         eng::CallFunc::create([turret, board = protocol_]() {
             // The turret takes its new random colour only after the landing handler has run, so
             // that handler still sees the old one.
             turret->SetColor(board->GetRandomColor());
             turret->updateSprite();
         }),
         eng::RemoveSelf::create()}));
}

// --- Landing and the turn ----------------------------------------------------------------------------

void BaseRezedosMode::OnBallPathAnimationFinished(Ball* /*ball*/, int n) {
    SharedMembers* m = SharedMembers::getInstance();
    Ball* my = protocol_->GetMyBall();
    // The trail is cleared before it is moved back to the next bubble; otherwise it would draw a
    // streak from the landing point to the cannon.
    if (eng::MotionStreak* streak = protocol_->GetMotionStreak()) {
        streak->stopAllActions();
        streak->reset();
        if (my)
            streak->setPosition(my->GetSprite()->getPosition());
    }
    const int row = static_cast<int>(m->landingRow);
    const int col = static_cast<int>(m->landingCol);
    Ball* landed = protocol_->GetRezedoAtIndex(row, col);
    if (!landed)
        return;

    // Worked through as a copy with the member already emptied, so anything RemoveBall sets off
    // cannot disturb the loop, and a later landing does not hit the same shields again. Shields
    // are hit whether or not the shot makes a match.
    const std::vector<Ball*> shields = hitShieldList_;
    hitShieldList_.clear();
    for (Ball* shielded : shields) RemoveBall(shielded, nullptr, nullptr, nullptr, nullptr, true, n);

    const bool bucketBlast = landed->GetColor() == COLOR_BUCKET_BOMB && !blackHoleLanding_;
    // Three listed bubbles make a pop, and so does belowCannon or a bucket bomb that no black hole
    // took, whatever the list holds. The pop starts from index 0, and the rest of the turn is left
    // to it.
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
    for (const auto& [r, c] : HexGrid::ringOne(row, col)) {
        Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
        if (!neighbour)
            continue;
        // Slime, clouds and armour are noted even on a neighbour without a colour; the recoil
        // needs a colour.
        if (neighbour->GetIsSlime())
            slimeTouched_ = true;
        if (neighbour->GetIsCloud() || armorOf(protocol_, neighbour) != 0)
            cloudOrArmour = true;
        if (neighbour->GetColor() != COLOR_NONE)
            neighbour->runRecoilAnimation(from, dolls ? dolls->GetBaby(neighbour) : nullptr);
    }
    // One sound at most is played, in this order: slime, then nothing for a black hole (its sound
    // played at the release), then water in view, then the plain landing sound, which a cloud or
    // armoured neighbour silences.
    SharedFiles* files = SharedFiles::getInstance();
    if (slimeTouched_) {
        playSound(files->GetSlimeRezedoSound());
        slimeTouched_ = false;
    } else if (blackHoleLanding_) {
        blackHoleLanding_ = false;
    } else {
        bool waterInView = false;
        eng::Node* bubbles = protocol_->GetRezedosNode();
        const double top =
            bubbles ? bubbles->convertToNodeSpace(eng::Vec2(0.f, static_cast<float>(m->boardTopY))).y
                    : m->boardTopY;
        for (const Ball* water : protocol_->GetSpreadingRezedos()) {
            // Water counts as in view up to one and a half bubbles above the board's top: with the
            // top at 800 and D = 40, a centre at 860 or lower.
            if (water->GetSprite()->getPositionY() <= top + 1.5 * diameter())
                waterInView = true;
        }
        if (waterInView) {
            playSound(files->GetWaterFormSound());
        } else if (!cloudOrArmour) {
            playSound(files->GetBallApearSound());
        }
    }
    landed->updateSprite();
    // The same length is used for the pulse and for the wait after it, so the turn goes on as the
    // pulse ends. At D = 48 it is 0.075 s.
    const float pulse = 0.15f / sizeFactor();
    landed->runScaleAnimation(0.7f, pulse);
    eng::RefPtr<BaseRezedosMode> self(this);
    landed->GetSprite()->runAction(eng::Sequence::create(
        {eng::DelayTime::create(pulse),
         eng::CallFunc::create([self, landed]() { self->OnBallPathAnimationFinishedDelayed(landed, -1); })}));
    protocol_->SetTargetVisibility(false);
}

// The special bubbles act first because they can change the board, and the row count given to
// MoveBoard must describe the result. The new turn and the win check wait in the board move's
// callback, whereas TurnEnded is called as soon as MoveBoard returns.
void BaseRezedosMode::OnBallPathAnimationFinishedDelayed(Ball* ball, int n) {
    handleElementsAfterExplodeBalls(true, n);
    if (ball)
        ball->marked = false;
    eng::RefPtr<BaseRezedosMode> self(this);
    protocol_->MoveBoard(
        false, false, 0, CheckIfLowInitRows().second,
        [self, n]() {
            self->NewTurn(false, -1);
            self->CheckGameEnd(true, n);
        },
        false);
    protocol_->TurnEnded(nullptr);
}

// The special bubbles take their steps before the visible colours are gathered, and the cannon is
// refilled after that, so the refill works from the board as the player will see it.
void BaseRezedosMode::NewTurn(bool force, int /*n*/) {
    TurnRezedoStep();
    BinaryStoneStep();
    DiscoStep();
    protocol_->initVisibleColors();
    SetCurrentBall(force);
    BucketManager* bucket = BucketManager::getInstance();
    // A bucket bomb that has just been received while the bucket is active keeps its place: the
    // next bubble is not replaced this turn.
    if (!(bucket->IsBucketActive() && bucket->GetJustReceivedBucketBomb()))
        SetNextBall();
    SharedMembers::getInstance()->newTurn = true;
}

// The number of rows is ignored; the call goes straight to the end-of-move step with n.
void BaseRezedosMode::MoveRowDown(int /*rows*/, int n) {
    OnMoveDownEnded(nullptr, n);
}

// Any n other than 0 forces the refill. When the drop ended the game, touched_ is set after
// NewTurn, so that whatever the refill did to the flag, releases stay refused.
void BaseRezedosMode::OnMoveDownEnded(eng::Node* /*node*/, int n) {
    const bool fell = RemoveAdditional(-1);
    NewTurn(n != 0, -1);
    if (fell)
        touched_ = true;
}

// The level is won when no counted row holds a bubble of a playable colour, so leftover clouds or
// other special bubbles do not hold back the win. An empty grid also counts as won.
bool BaseRezedosMode::CheckGameEnd(bool report, int /*n*/) {
    const bool won = CheckIfLowInitRows().first == 0;
    if (won && report)
        protocol_->OnGameEnd(true, END_REASON_WON);
    return won;
}

int BaseRezedosMode::RemainingColors() {
    int remaining = 0;
    // Relies on the playable colours having consecutive values from COLOR_DARKBLUE to COLOR_RED.
    for (int colour = COLOR_DARKBLUE; colour <= COLOR_RED; ++colour) {
        if (protocol_->GetTotalRezedos(colour) > 0)
            ++remaining;
    }
    return remaining;
}

// Scans from the top and stops at the first row without colour once all listed clouds have been
// met. With red in row 0, a cloud in row 1, row 2 empty and blue in row 5, it stops at row 2 and
// answers (1, 2). Were the cloud in row 5 instead, the empty rows would be passed over and row 5
// counted.
std::pair<int, int> BaseRezedosMode::CheckIfLowInitRows() {
    const BoardProtocol::Grid& grid = protocol_->GetRezedos();
    if (grid.empty())
        return {0, 0};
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
            if (isPlayableColor(colour))
                low = r + 1;
            if (colour == COLOR_CLOUD)
                --clouds;
        }
        if (!coloured && clouds <= 0)
            break;
    }
    return {low, high};
}

// Unlike CheckIfLowInitRows this does not stop at a gap: coloured bubbles in rows 0, 1 and 5 make
// three rows and answer 2. Without gaps the answer is the index of the last coloured row.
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

}  // namespace puzzle
