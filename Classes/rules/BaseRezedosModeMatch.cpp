/*
 * Removes a matched group of bubbles from a hex grid and then whatever the removal leaves to fall.
 * The match search fills matchList_; RemoveBalls walks it with popIndex_, and RemoveBall strips
 * one layer or pops the bubble and runs its animation. Callbacks inside that animation start the
 * next pop, so the chain is driven by scheduled actions unless popAllAtOnce_ is set. The last
 * bubble leads to OnExplodeLastBallRemovedEnd, which drops loose bubbles and, unless noMove is
 * set, moves the board and opens the next turn. Blasts feed their own lists through RemoveCombos
 * and leave armour hits in armorHitList_ for a later callback.
 */
#include "rules/BaseRezedosMode.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board/Ball.h"
#include "board/HexGrid.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Ease.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/DollsRezedoManager.h"
#include "rules/FreeFall.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {
namespace {

constexpr const char* kModule = "rules";

}  // namespace

// --- Matching ----------------------------------------------------------------------------------------

bool BaseRezedosMode::RemoveCalc(int row, int col, int colour, bool acceptAny, bool expandFirst, bool mark,
                                 bool single, int /*n*/) {
    // The result is in matchList_; the return value is true whether or not a group was found, so
    // callers have to look at the list.
    matchSearch_.Run(protocol_->GetRezedos(), protocol_->GetArmorRezedoManager(),
                     {row, col, colour, acceptAny, expandFirst, mark, single}, matchList_);
    return true;
}

// Tests a single cell and appends its bubble to matchList_ when it fits. The order of the tests
// matters: the special states are refused before the colour is compared, so acceptAny can't bring
// in a shielded, armoured or turret bubble.
bool BaseRezedosMode::RemoveCalcPrivate(int row, int col, int colour, bool acceptAny, bool stopAtSlime,
                                        bool mark, int /*n*/) {
    if (row < 0 || col < 0)
        return false;
    Ball* ball = protocol_->GetRezedoAtIndex(row, col);
    if (!ball)
        return false;
    const bool listed = contains(matchList_, ball);
    if (listed && !acceptAny)
        return false;
    if (ball->GetIsSlime() && stopAtSlime)
        return false;
    if (ball->GetBinaryStone() == 2)
        return false;
    const int own = ball->GetColor();
    if (ball->GetShield() >= 1 || !isOrdinaryColor(own) || ball->GetIsSlimeBomb() ||
        armorOf(protocol_, ball) != 0 || ball->GetTurretRadius() != 0)
        return false;
    // The secondary colour counts as much as the main one, and a multicolour bubble fits whatever
    // colour is asked for.
    const bool match =
        own == colour || ball->GetSecondaryColor() == colour || acceptAny || own == COLOR_MULTICOLOR;
    if (!match)
        return false;
    // Only a call with acceptAny gets here with a listed bubble. It counts as a match but isn't
    // added again, which keeps matchList_ free of duplicates and so stops a bubble being popped
    // twice.
    if (listed)
        return true;
    matchList_.push_back(ball);
    if (mark)
        ball->marked = true;
    return true;
}

// Gathers what a blast around a cell reaches. The centre goes in first without any test, so
// callers get the exploding bubble itself in the list. It isn't a pure query: clouds are changed
// on the spot and armoured bubbles may be moved to armorHitList_.
std::vector<Ball*> BaseRezedosMode::InnerRemoveCalc(int row, int col, int radius, bool withArmour,
                                                    int /*n*/) {
    std::vector<Ball*> reached;
    if (Ball* centre = protocol_->GetRezedoAtIndex(row, col))
        reached.push_back(centre);
    for (const auto& [r, c] : GetCloseRezedosIndices(row, col, radius)) {
        Ball* ball = protocol_->GetRezedoAtIndex(r, c);
        if (!ball)
            continue;
        const bool offStone = ball->GetBinaryStone() == 2;
        const bool burns = isOrdinaryColor(ball->GetColor()) || ball->GetIsSlimeBomb() ||
                           ball->GetIsCloud() || (withArmour && offStone);
        // Mini bombs are passed over unless their stone value is 2, and a stone of 2 with no
        // ordinary colour, slime bomb or cloud burns only when withArmour is set.
        if (!burns || (ball->GetIsMiniBomb() && !offStone))
            continue;
        // A cloud becomes a COLOR_CLOUD bubble before it is listed, so the RemoveBall that follows
        // no longer sees it as a cloud. The particles come 0.03 s later, at the place the bubble
        // has by then.
        if (ball->GetIsCloud()) {
            ball->SetIsCloud(false);
            ball->SetColor(COLOR_CLOUD);
            ball->updateSprite();
            BaseRezedosModeProtocol* board = protocol_;
            ball->GetSprite()->runAction(eng::Sequence::create(
                {eng::DelayTime::create(0.03f), eng::CallFunc::create([board, ball]() {
                     const eng::Vec2 at = worldPositionOf(ball);
                     board->RunParticles(SharedFiles::getInstance()->GetBurningParticle(), at, false, 1);
                 })}));
        }
        // An armoured bubble isn't popped by the blast. It waits in armorHitList_ until
        // hitArmorList runs, and the check for duplicates means overlapping blasts cost it one
        // level per batch, not one each.
        if (withArmour && armorOf(protocol_, ball) != 0) {
            if (!contains(armorHitList_, ball))
                armorHitList_.push_back(ball);
        } else {
            reached.push_back(ball);
        }
    }
    return reached;
}

// --- Popping -----------------------------------------------------------------------------------------

void BaseRezedosMode::RemoveBalls(bool fromBoost, int n) {
    // What the pops' sounds add up to: chains heard, a splash heard, else the first sound heard.
    SharedFiles* files = SharedFiles::getInstance();
    bool chains = false;
    bool splash = false;
    const char* first = "";
    // Sounds are compared by text, not by pointer. A silent pop hands over an empty string, which
    // leaves first open for the next bubble.
    auto heard = [&](const char* sound) {
        chains = chains || std::strcmp(sound, files->GetChainsSound()) == 0;
        splash = splash || std::strcmp(sound, files->GetWaterSplashSound()) == 0;
        if (*first == '\0')
            first = sound;
    };
    // In this mode the loop steps popIndex_ itself, and OnExplode1BallRemoved returns at once so
    // that the index isn't stepped twice. Otherwise one bubble is handled per call and its
    // callback asks for the next.
    if (popAllAtOnce_) {
        while (popIndex_ < static_cast<int>(matchList_.size())) {
            heard(RemoveBalls(true, true, fromBoost, n));
            ++popIndex_;
        }
    } else if (popIndex_ < static_cast<int>(matchList_.size())) {
        heard(RemoveBalls(true, true, fromBoost, n));
    } else {
        // With nothing left to pop there is no animation to carry the closing callback, so the
        // closing step is called directly.
        OnExplodeLastBallRemovedEnd(nullptr, fromBoost, n);
    }
    SharedMembers* m = SharedMembers::getInstance();
    if (chains)
        m->popStarted = false;
    // The splash outranks the other sounds and plays even while a randomiser or mini bomb is
    // active; those two flags silence only the first-heard sound below.
    if (splash) {
        playSound(files->GetWaterSplashSound());
        return;
    }
    if (m->randomiserActive || m->miniBombActive)
        return;
    if (*first != '\0')
        playSound(first);
}

// Handles the bubble at popIndex_ and returns the sound to play instead of playing it, so that the
// caller can merge many pops into one sound. An empty string means silence.
const char* BaseRezedosMode::RemoveBalls(bool /*a*/, bool /*b*/, bool noMove, int n) {
    const int size = static_cast<int>(matchList_.size());
    if (popIndex_ < 0 || popIndex_ >= size)
        return "";
    const int i = popIndex_;
    const bool last = i == size - 1;
    Ball* ball = matchList_[i];
    // A blast earlier in the chain may have emptied this bubble already. RemoveBall would then
    // return without running any callback, so the chain has to be moved on from here or it would
    // stop.
    if (ball->GetColor() == COLOR_NONE) {
        if (last) {
            OnExplodeLastBallRemovedEnd(nullptr, noMove, n);
        } else {
            OnExplode1BallRemoved();
        }
        return "";
    }
    // The first three pops are worth PopScore each, then the factor grows: index 3 gives 2 and
    // index 4 gives 3. Five bubbles add 1 + 1 + 1 + 2 + 3 = 8 times PopScore. Bombs add nothing
    // here, as their blast scores in RemoveCombos.
    if (!ball->GetIsBomb())
        addCappedScore(PopScore() * (i < 3 ? 1 : i - 1));

    SharedFiles* files = SharedFiles::getInstance();
    // A slime bomb runs no pop sequence, so there is no callback to wait for and the chain goes on
    // at once.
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

    // The callbacks run later from the bubble's action, so each holds a counted reference that
    // keeps this mode alive until then.
    eng::RefPtr<BaseRezedosMode> self(this);
    eng::FiniteTimeAction* callbackA = nullptr;
    eng::FiniteTimeAction* callbackB = nullptr;
    // callbackA sits between the two 0.03 s animations, so the next pop starts while this bubble
    // is still finishing. callbackB comes after both and spends the armour hits, unless ice is
    // left. The last bubble has only callbackB, which closes the chain.
    if (!last) {
        callbackA = eng::CallFunc::create([self]() { self->OnExplode1BallRemoved(); });
        callbackB = eng::CallFunc::create([self, ball]() {
            if (ball->GetIceLevel() != 0)
                return;
            self->hitArmorList();
            ball->updateSprite();
        });
    } else {
        callbackB = eng::CallFunc::create([self, ball, noMove, n]() {
            self->OnExplodeLastBallRemovedEnd(ball->GetIceLevel() == 0 ? ball : nullptr, noMove, n);
        });
    }
    // The colour is read now because popBall clears it before the animation starts. A null bubble,
    // passed for the last one, gives the same delay without the pop effect.
    eng::FiniteTimeAction* first = GetFirstExplodeAnim(ball->GetColor(), last ? nullptr : ball);
    eng::FiniteTimeAction* second = GetSecondExplodeAnim();
    // IceCracked is silent here because crackIce plays the chains sound itself. CloudBeside
    // replaces whatever the removal was, so a pop next to a cloud makes no sound from here.
    switch (RemoveBall(ball, first, second, callbackA, callbackB, false, n)) {
        case RemovalKind::Popped:
        case RemovalKind::WaterOff:
            return files->GetWaterSplashSound();
        case RemovalKind::IceMelted:
            return files->GetChainsSound();
        case RemovalKind::SnowOff:
            return files->GetIceFormSound();
        case RemovalKind::IceCracked:
        case RemovalKind::ShieldCracked:
        case RemovalKind::ShieldBroken:
        case RemovalKind::CloudBeside:
            return "";
    }
    return "";
}

// Takes one layer off per call, in the order ice, water, snow, shield, and pops only a bubble with
// none of them. A bubble with ice 2 and shield 1 goes through ice 1, ice 0 and shield 0, and pops
// on the fourth call.
BaseRezedosMode::RemovalKind BaseRezedosMode::RemoveBall(Ball* ball, eng::FiniteTimeAction* first,
                                                         eng::FiniteTimeAction* second,
                                                         eng::FiniteTimeAction* callbackA,
                                                         eng::FiniteTimeAction* callbackB,
                                                         bool noNeighbourEffects, int n) {
    // Neither animation nor callback runs on this path, so a caller that relies on a callback to
    // go on has to check for an empty bubble first.
    if (!ball || ball->GetColor() == COLOR_NONE)
        return RemovalKind::Popped;
    TrackableSprite* sprite = ball->GetSprite();
    RemovalKind kind = RemovalKind::Popped;
    if (ball->GetIceLevel() >= 1) {
        kind = crackIce(ball);
    } else if (ball->GetSpreadingType() == 1) {
        kind = dryWater(ball);
    } else if (ball->GetIsSnow()) {
        kind = meltSnow(ball);
    } else if (ball->GetShield() >= 1) {
        // hitShield and popBall take first by reference and may replace it, which is why the steps
        // are gathered only after this branch.
        kind = hitShield(ball, first);
    } else {
        popBall(ball, first, n);
    }

    // Nothing between here and the run can pop again, so the kept list is free.
    std::vector<eng::FiniteTimeAction*>& steps = popSteps_;
    steps.clear();
    if (first)
        steps.push_back(first);
    if (callbackA)
        steps.push_back(callbackA);
    if (second)
        steps.push_back(second);
    if (callbackB)
        steps.push_back(callbackB);
    runSequence(sprite, steps);
    steps.clear();

    // The recoil comes after the removal, and a neighbouring cloud overrides the kind found above.
    if (!noNeighbourEffects && recoilNeighbours(ball))
        kind = RemovalKind::CloudBeside;
    return kind;
}

BaseRezedosMode::RemovalKind BaseRezedosMode::crackIce(Ball* ball) {
    const int was = ball->GetIceLevel();
    // The overlay has to shatter before the level is lowered, while the ice is still on the
    // bubble.
    if (was == 1)
        shatterOverlay(ball, Ball::OVERLAY_ICE, 2, 2);
    ball->SetIceLevel(was - 1);
    ball->SetIsHint(false);
    ball->scratchIndex = -1;
    ball->marked = false;
    // Only the step from 2 to 1 shows the ribbon and may play its own sound; the other steps end
    // here and leave the sound to the caller.
    if (was != 2)
        return RemovalKind::IceMelted;
    TrackableSprite* sprite = ball->GetSprite();
    if (eng::Node* parent = sprite->getParent()) {
        eng::Sprite* ribbon = eng::Sprite::createWithSpriteFrameName("ribbon.png");
        // If the frame is missing an empty sprite takes its place, so the code below needs no
        // special case. It hangs on the parent, not the bubble, makes five turns in a second (1800
        // degrees) while fading, and then removes itself.
        if (!ribbon)
            ribbon = eng::Sprite::create();
        ribbon->setPosition(sprite->getPosition());
        parent->addChild(ribbon);
        ribbon->runAction(eng::Sequence::create(
            {eng::Spawn::create(
                 {eng::EaseIn::create(eng::RotateBy::create(1.f, 1800.f)), eng::FadeOut::create(1.f)}),
             eng::RemoveSelf::create()}));
    }
    SharedMembers* m = SharedMembers::getInstance();
    // popStarted is spent by the first crack, so several cracks in one shot don't stack the sound.
    if (m->popStarted) {
        playSound(SharedFiles::getInstance()->GetChainsSound());
        m->popStarted = false;
    }
    return RemovalKind::IceCracked;
}

BaseRezedosMode::RemovalKind BaseRezedosMode::dryWater(Ball* ball) {
    ball->SetSpreadingType(0);
    const eng::Vec2 at = worldPositionOf(ball);
    protocol_->RunParticles(SharedFiles::getInstance()->GetWaterSplashParticle(), at, false, 1);
    return RemovalKind::WaterOff;
}

// Clears the snow but passes it on to at most two neighbours of ordinary colour. Bubbles in
// matchList_ are left out, since they are due for removal themselves.
BaseRezedosMode::RemovalKind BaseRezedosMode::meltSnow(Ball* ball) {
    shatterOverlay(ball, Ball::OVERLAY_SNOW, 5, 4);
    ball->SetIsSnow(false);
    std::vector<Ball*> candidates;
    for (const auto& [r, c] : HexGrid::ringOne(ball->row, ball->col)) {
        Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
        if (neighbour && isOrdinaryColor(neighbour->GetColor()) && !neighbour->GetIsSnow() &&
            !contains(matchList_, neighbour))
            candidates.push_back(neighbour);
    }
    // Five candidates give two picks and one gives one. With none the loop is skipped, so the
    // remainder below never divides by zero, and erasing each pick prevents choosing the same
    // bubble twice.
    const size_t spread = std::min<size_t>(candidates.size(), 2);
    for (size_t k = 0; k < spread; ++k) {
        const size_t pick = static_cast<size_t>(std::rand()) % candidates.size();
        candidates[pick]->SetIsSnow(true);
        candidates.erase(candidates.begin() + static_cast<long>(pick));
    }
    return RemovalKind::SnowOff;
}

BaseRezedosMode::RemovalKind BaseRezedosMode::hitShield(Ball* ball, eng::FiniteTimeAction*& first) {
    const int was = ball->GetShield();
    ball->SetShield(was - 1);
    ball->scratchIndex = -1;
    ball->marked = false;
    // A hit shield doesn't pop the bubble, so the pop effect is swapped for a very short delay.
    first = eng::DelayTime::create(0.01f);
    return was == 1 ? RemovalKind::ShieldBroken : RemovalKind::ShieldCracked;
}

// Pops a bubble with no layers left and sets off what depends on it: a baby's fall, candy, mini
// bombs next to it and its own blast. The managers are told first, while the bubble still has its
// colour and flags.
void BaseRezedosMode::popBall(Ball* ball, eng::FiniteTimeAction*& first, int n) {
    // Kept for runBombGalaxy at the end, by which time the bubble's colour may be cleared.
    const int colour = ball->GetColor();
    SharedMembers* m = SharedMembers::getInstance();
    SharedFiles* files = SharedFiles::getInstance();
    if (DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager()) {
        if (dolls->GetBaby(ball))
            AnimateBabyFall(worldPositionOf(ball), ball, dolls->getTeddyFrameName(ball), n);
    }
    protocol_->explodeRezedo(ball);
    if (BallRopeManager* ropes = protocol_->GetRopeManager())
        ropes->BallRemoved(ball);
    // An armoured bubble keeps its state. For the others COLOR_NONE is what makes later RemoveBall
    // calls return early, so overlapping blasts can't pop them again. The candy and bomb flags are
    // left alone because the blocks below still read them.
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
    for (const auto& [r, c] : HexGrid::ringOne(ball->row, ball->col)) {
        Ball* mini = protocol_->GetRezedoAtIndex(r, c);
        if (!mini || !mini->GetIsMiniBomb() || mini->GetBinaryStone() == 2 || contains(matchList_, mini))
            continue;
        m->miniBombActive = true;
        protocol_->runExplodeMiniBombAnimation(mini);
        // Its state goes before its blast, or every bubble the blast pops would set it off again.
        mini->SetIsMiniBomb(false);
        mini->SetColor(COLOR_NONE);
        mini->updateSprite();
        // The mini bomb is in this list as the blast's centre: it counts towards the score, but
        // RemoveBall skips it because its colour is gone. Pops in the blast can reach further mini
        // bombs through popBall, so this may recurse.
        RemoveCombos(InnerRemoveCalc(mini->row, mini->col, 1, true, n), n);
    }
    if (ball->GetIsBomb()) {
        // The flag goes before the blast because the bomb is in its own blast list; an armoured
        // bomb keeps its colour and would otherwise explode again without end.
        ball->SetIsBomb(false);
        RemoveCombos(InnerRemoveCalc(ball->row, ball->col, 1, true, n), n);
        BaseRezedosModeProtocol* board = protocol_;
        const eng::Vec2 at = worldPositionOf(ball);
        first = eng::Sequence::create({eng::CallFunc::create([board, at, files]() {
                                           board->RunParticles(files->GetStarsMagicParticle(), at, false, 1);
                                           board->RunParticles(files->GetBurningParticle(), at, false, 1);
                                       }),
                                       eng::DelayTime::create(0.03f)});
        runBombGalaxy(ball, colour);
    }
}

// Pushes neighbours outside the match away from the popped bubble and reports whether one is a
// cloud. It also collects colour randomisers that touch such a neighbour, so one can be two cells
// away. The list check matters because several neighbours can share a randomiser.
bool BaseRezedosMode::recoilNeighbours(Ball* ball) {
    bool cloud = false;
    const eng::Vec2 from = ball->GetSprite()->getPosition();
    DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager();
    for (const auto& [r, c] : HexGrid::ringOne(ball->row, ball->col)) {
        Ball* neighbour = protocol_->GetRezedoAtIndex(r, c);
        if (!neighbour || neighbour->GetColor() == COLOR_NONE || contains(matchList_, neighbour))
            continue;
        neighbour->runRecoilAnimation(from, dolls ? dolls->GetBaby(neighbour) : nullptr);
        if (neighbour->GetIsCloud())
            cloud = true;
        for (const auto& [rr, cc] : HexGrid::ringOne(r, c)) {
            Ball* randomiser = protocol_->GetRezedoAtIndex(rr, cc);
            if (!randomiser || !randomiser->GetIsColorRandomizer())
                continue;
            if (!contains(colorRandomizerList_, randomiser))
                colorRandomizerList_.push_back(randomiser);
            SharedMembers::getInstance()->randomiserActive = true;
        }
    }
    return cloud;
}

// Scores and pops a blast's bubbles together. With popIndex_ at 2 and four bubbles the gain is (1
// + 2) * 4 = 12 times PopScore. No callbackA is passed, so a blast doesn't advance the chain;
// matched bubbles it empties are skipped when popIndex_ reaches them.
int BaseRezedosMode::RemoveCombos(const std::vector<Ball*>& list, int /*n*/) {
    if (list.empty())
        return 0;
    const int gain = (PopScore() + PopScore() * popIndex_) * static_cast<int>(list.size());
    score_ += gain;
    protocol_->ScoreAdded(gain, score_);
    eng::RefPtr<BaseRezedosMode> self(this);
    for (Ball* ball : list) {
        RemoveBall(ball, GetBurningExplodeAnimation(ball), eng::DelayTime::create(0.03f), nullptr,
                   eng::CallFunc::create([self, ball]() {
                       if (ball->GetIceLevel() != 0)
                           return;
                       self->hitArmorList();
                       ball->updateSprite();
                   }),
                   false, -1);
    }
    return gain;
}

void BaseRezedosMode::OnExplode1BallRemoved() {
    if (popAllAtOnce_)
        return;
    ++popIndex_;
    RemoveBalls(true, -1);
}

void BaseRezedosMode::OnExplodeLastBallRemovedEnd(Ball* ball, bool noMove, int n) {
    if (ball)
        ball->updateSprite();
    // Special elements are handled before the drop search, so the search sees the grid as they
    // leave it.
    handleElementsAfterExplodeBalls(false, n);
    const bool over = RemoveAdditional(n);
    if (noMove)
        return;
    eng::RefPtr<BaseRezedosMode> self(this);
    protocol_->MoveBoard(
        false, false, 0, CheckIfLowInitRows().second,
        [self, over]() {
            // Runs once the board has moved. A level scene closed in the meantime gets no new
            // turn, except in game modes 1 and 4.
            const SharedMembers* m = SharedMembers::getInstance();
            if (m->levelSceneClosed && m->gameMode != 1 && m->gameMode != 4)
                return;
            self->NewTurn(false, -1);
            self->winStarted_ = false;
            if (over) {
                // The drop ended the level: the refill that NewTurn started leaves touched set too.
                self->touched_ = true;
                self->turnOpen_ = true;
            } else {
                self->protocol_->TurnEnded(self->protocol_->GetMyBall());
            }
        },
        false);
}

void BaseRezedosMode::addCappedScore(int gain) {
    // The sum is made in long long so it can't overflow before it is capped. With a cap of 1000, a
    // score of 990 and a gain of 30, the score becomes 1000 while the board is still told of a
    // gain of 30. A score already at or above the cap stays as it is.
    const long long raised = std::min<long long>(static_cast<long long>(score_) + gain, scoreCap_);
    if (raised <= score_)
        return;
    score_ = static_cast<int>(raised);
    protocol_->ScoreAdded(gain, score_);
}

void BaseRezedosMode::hitArmorList() {
    ArmorRezedoManager* armor = protocol_->GetArmorRezedoManager();
    // The list is copied and emptied first, so hits added during the loop wait for the next batch.
    // Many callbacks call this method; the first spends the hits and the others find nothing.
    const std::vector<Ball*> hit = armorHitList_;
    armorHitList_.clear();
    if (!armor)
        return;
    for (Ball* ball : hit) {
        armor->ReduceArmorTo(ball, armor->GetArmor(ball) - 1);
        ball->updateSprite();
    }
}

eng::FiniteTimeAction* BaseRezedosMode::GetFirstExplodeAnim(int colour, Ball* ball) {
    eng::RefPtr<BaseRezedosMode> self(this);
    return eng::Sequence::create({eng::CallFunc::create([self, ball, colour]() {
                                      if (ball)
                                          self->runPopEffect(ball, colour);
                                  }),
                                  eng::DelayTime::create(0.03f)});
}

eng::FiniteTimeAction* BaseRezedosMode::GetBurningExplodeAnimation(Ball* ball) {
    BaseRezedosModeProtocol* board = protocol_;
    return eng::Sequence::create({eng::CallFunc::create([board, ball]() {
                                      const eng::Vec2 at = worldPositionOf(ball);
                                      board->RunParticles(SharedFiles::getInstance()->GetBurningParticle(),
                                                          at, false, 1);
                                  }),
                                  eng::DelayTime::create(0.03f)});
}

eng::FiniteTimeAction* BaseRezedosMode::GetSecondExplodeAnim() {
    return eng::DelayTime::create(0.03f);
}

// Plays the tinted pop frames over the bubble. The effect is a child of the board node, so it goes
// on after the bubble's own sprite is cleared.
void BaseRezedosMode::runPopEffect(Ball* ball, int colour) {
    if (!popFramesBuilt_) {
        // Set before the search, so a missing set of frames isn't looked up again at each pop.
        popFramesBuilt_ = true;
        eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
        // Loads pt_00.png, pt_01.png and so on, up to the first missing number. Twelve frames,
        // ending at pt_11.png, would play for 12 * 0.018 = 0.216 s.
        for (int i = 0;; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, i < 10 ? "pt_0%d.png" : "pt_%d.png", i);
            eng::SpriteFrame* frame = cache->getSpriteFrameByName(name);
            if (!frame)
                break;
            popFrames_.push_back(frame);
        }
    }
    eng::Node* board = protocol_->GetRezedosNode();
    if (popFrames_.empty() || !board)
        return;
    eng::Sprite* effect = eng::Sprite::createWithSpriteFrame(popFrames_.front());
    if (!effect)
        return;
    effect->setPosition(board->convertToNodeSpace(worldPositionOf(ball)));
    effect->setColor(Ball::GetColor(colour));
    effect->setScale(ball->GetSprite()->getScale());
    board->addChild(effect);
    effect->runAction(eng::Sequence::create(
        {eng::Animate::create(eng::Animation::create(popFrames_, 0.018f)), eng::RemoveSelf::create()}));
}

// --- The drop ----------------------------------------------------------------------------------------

bool BaseRezedosMode::RemoveAdditionalCalc(int row, int col) {
    return dropSearch_.MarkFrom(protocol_->GetRezedos(), row, col);
}

// Sends each bubble the search finds one of four ways: it flies off, hangs from a rope, falls as a
// copy, or just leaves the grid if no copy is free. The first two skip the fall score. Returns
// whether the game has ended.
bool BaseRezedosMode::RemoveAdditional(int n) {
    // Top rows first: the search lists them in row-major order.
    const std::vector<Ball*>& falling =
        dropSearch_.Run(protocol_->GetRezedos(), protocol_->GetCloudRezedos());
    const int count = static_cast<int>(falling.size());
    fallingCount_ = count;
    SharedFiles* files = SharedFiles::getInstance();
    if (count > 0)
        protocol_->OnDropShot();
    if (count >= 3) {
        playSound(files->GetComboSound());
        protocol_->DrawCombo(count);
    }
    std::vector<Ball*>& free = fallCopies_;
    free.clear();
    if (count > 0) {
        free.reserve(static_cast<size_t>(count));
        protocol_->AllocBallsToFall(count, free);
    }
    // The particle's name made once for the whole drop, not at every seventh bubble.
    const std::string stars = count > 0 ? files->GetStarsMagicParticle() : "";

    BallRopeManager* ropes = protocol_->GetRopeManager();
    DollsRezedoManager* dolls = protocol_->GetDollsRezedoManager();
    TurnRezedoManager* turns = protocol_->GetTurnRezedoManager();
    for (int k = 1; k <= count; ++k) {
        Ball* ball = falling[static_cast<size_t>(k - 1)];
        // Fewer copies than asked for may come back, so the index is checked and copy may be null.
        Ball* copy = static_cast<size_t>(k - 1) < free.size() ? free[static_cast<size_t>(k - 1)] : nullptr;
        ball->SetIsHint(false);
        if (FlyWingedBall(ball, falling))
            continue;
        if (ropes && ropes->HangFromRope(ball, copy)) {
            // The rope keeps it hanging (its copy on the tie); it leaves the grid and scores nothing.
            if (turns)
                turns->RemoveCounterLabel(ball);
            ball->setNone();
            ball->marked = true;
            continue;
        }
        score_ += FallScore();
        protocol_->ScoreAdded(FallScore(), score_);
        const eng::Vec2 at = worldPositionOf(ball);
        // Limits particles to every seventh bubble and the last: 16 falling bubbles show them at
        // 7, 14 and 16, unless that bubble flew off or was caught by a rope.
        if (k % 7 == 0 || k == count)
            protocol_->RunParticles(stars, at, false, 1);
        if (dolls && dolls->GetBaby(ball)) {
            // The frame name is fetched before the manager hears that the bubble is gone.
            const std::string frame = dolls->getTeddyFrameName(ball);
            dolls->BallRemoved(ball);
            AnimateBabyFall(at, ball, frame, n);
        }
        // Only the label goes: a falling countdown bubble keeps its colour.
        if (turns)
            turns->RemoveCounterLabel(ball);
        if (copy) {
            AnimateFallingBall(copy, ball);
            protocol_->movedRezedos(copy);
        } else {
            ENG_LOGW(kModule, "no free bubble to show a fall; the bubble just leaves the board");
            ball->setNone(true, true);
            ball->marked = true;
        }
    }

    // The first call gives the answer now; the call with true follows half a second later. That
    // delay needs a node to run on, the cannon or else the board node, and without either it isn't
    // scheduled.
    const bool over = CheckGameEnd(false, n);
    if (!over) {
        if (count >= 1)
            protocol_->DrawCombo(count);
    } else {
        eng::Node* cannon = protocol_->GetCannon();
        if (!cannon)
            cannon = protocol_->GetRezedosNode();
        eng::RefPtr<BaseRezedosMode> self(this);
        if (cannon) {
            cannon->runAction(
                eng::Sequence::create({eng::DelayTime::create(0.5f),
                                       eng::CallFunc::create([self, n]() { self->CheckGameEnd(true, n); })}));
        }
    }
    return over;
}

// Moves the bubble's look to a free one that falls, and empties the grid cell. The look, position
// and colour are all read from the grid bubble, so setNone has to come last.
void BaseRezedosMode::AnimateFallingBall(Ball* falling, Ball* ball) {
    protocol_->OnDrop();
    falling->copyVisualFrom(ball, true);
    falling->SetShield(0);
    TrackableSprite* sprite = falling->GetSprite();
    const eng::Vec2 at = worldPositionOf(ball);
    // The grid bubble and its copy may have different parents, so the place is carried over in
    // world coordinates.
    sprite->setPosition(sprite->getParent() ? sprite->getParent()->convertToNodeSpace(at) : at);
    sprite->setVisible(true);
    sprite->setRotation(0.f);
    // Box2D doesn't simulate a sleeping body, so it has to be woken to fall.
    if (b2Body* body = falling->GetBody())
        body->SetAwake(true);
    const bool avatar = ball->GetColor() == COLOR_TRANSPARENT || ball->GetColor() == COLOR_TRANSPARENT_GIFT;
    if (avatar)
        HandleAvatarFalling(falling);
    sprite->runAction(FreeFall::create(falling, avatar));
    ball->setNone(true, true);
    ball->marked = true;
}

void BaseRezedosMode::HandleAvatarFalling(Ball* ball) {
    if (ball->GetColor() == COLOR_TRANSPARENT_GIFT)
        protocol_->FoundGift();
}

}  // namespace puzzle
