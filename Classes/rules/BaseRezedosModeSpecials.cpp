/*
 * Applies the effects of special bubbles: those set off by a landing shot, those that advance
 * between turns, and the animations for falling dolls, winged bubbles and a lost level. After a
 * shot, handleElementsAfterExplodeBalls takes the landing cell from SharedMembers, runs the queued
 * randomisers and then lets the neighbours react. Water grows through waterGroups_, which
 * SpreadSeeds brings up to date before it spreads. Bubble state changes at once, while pictures
 * often follow later through sprite actions that hold plain Ball pointers, so the bubbles must
 * outlive those actions.
 */
#include <box2d/box2d.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/BaseMediaPlayer.h"
#include "board/Ball.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/ShatteredSprite.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "engine/actions/Animate.h"
#include "engine/actions/Animation.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeOut.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/RemoveSelf.h"
#include "engine/actions/RotateBy.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/particles/ParticleGalaxy.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrameCache.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BaseRezedosMode.h"
#include "rules/BaseRezedosModeProtocol.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {
namespace {

// The four cell neighbours water spreads to, in the order of preference.
enum Direction { kRight, kLeft, kBelow, kAbove, kDirections };
// Rows count downwards, so below is +1 and above is -1. Both tables are indexed by Direction and
// must keep its order, which is also the order of preference in SpreadSeeds.
constexpr int kDirectionRow[kDirections] = {0, 0, 1, -1};
constexpr int kDirectionCol[kDirections] = {1, -1, 0, 0};

constexpr float kPaintStep = 0.085f;
constexpr float kGalaxySeconds = 0.5f;
constexpr int kSlimeBombFrames = 10;
constexpr float kSlimeBombFrameTime = 0.05f;

}  // namespace

// --- After the shot -----------------------------------------------------------------------------------

void BaseRezedosMode::handleElementsAfterExplodeBalls(bool b, int n) {
    // Randomisers run before the neighbours are looked at, so the loop below sees the board with
    // its new colours and with the used randomisers already emptied.
    runColorRandomizers();
    SharedMembers* m = SharedMembers::getInstance();
    const bool boost = BoostManager::getInstance()->GetBoostWasFiredOnLastShoot();
    const int row = static_cast<int>(m->landingRow);
    const int col = static_cast<int>(m->landingCol);
    const Ball* landed = protocol_->GetRezedoAtIndex(row, col);
    // The landed bubble may be gone by now, cleared by its own match. The remembered colour of the
    // shot then stands in, so a colouring bomb beside the landing cell still has a colour to paint
    // with.
    const int shotColour = landed && landed->GetColor() != COLOR_NONE ? landed->GetColor() : m->lastShotColor;
    ArmorRezedoManager* armor = protocol_->GetArmorRezedoManager();
    bool painted = false;
    bool cloudHit = false;
    bool armourHit = false;
    bool armourBroke = false;
    for (const auto& [r, c] : GetCloseRezedosIndices(row, col, 1)) {
        Ball* ball = protocol_->GetRezedoAtIndex(r, c);
        if (!ball || ball->GetColor() == COLOR_NONE)
            continue;
        // Stone state 2 shields clouds and slime bombs from the hit, but not armour or colouring
        // bombs. A boost shot works the other way: it leaves armour and colouring bombs alone
        // while clouds and slime bombs still react. The checks are not exclusive, so one neighbour
        // can react in several ways.
        const bool offStone = ball->GetBinaryStone() == 2;
        if (!boost && armor && armor->GetArmor(ball) != 0) {
            armor->ReduceArmorTo(ball, armor->GetArmor(ball) - 1);
            armourHit = true;
            armourBroke = armourBroke || armor->GetArmor(ball) == 0;
            ball->updateSprite();
        }
        if (ball->GetIsCloud() && !offStone) {
            ball->SetIsCloud(false);
            ball->SetBinaryStone(0);
            ball->updateSprite();
            const eng::Vec2 at = worldPositionOf(ball);
            protocol_->RunParticles(SharedFiles::getInstance()->GetBurningParticle(), at, false, 1);
            cloudHit = true;
            if (b)
                RemoveAdditional(n);
        }
        if (!boost && ball->GetIsColoringBomb()) {
            paintAround(ball, shotColour);
            painted = true;
        }
        if (ball->GetIsSlimeBomb() && !offStone) {
            detonateSlimeBomb(ball);
            if (b)
                RemoveAdditional(n);
        }
    }
    // Sounds wait until the loop is done, so each kind plays once however many neighbours reacted.
    // A break outranks a hit: if one shield goes from 2 to 1 and another from 1 to 0, only the
    // smash is heard.
    SharedFiles* files = SharedFiles::getInstance();
    if (painted)
        playSound(files->GetPaintBombSound());
    if (cloudHit)
        playSound(files->GetcloudHitSound());
    if (armourBroke) {
        playSound(files->GetShieldSmashSound());
    } else if (armourHit) {
        playSound(files->GetShieldHitSound());
    }
}

// Breaks the overlay sprite with the given tag into pieces on the board node. The overlay itself
// is only read and stays in place, so hiding it is up to the caller. The pieces remove themselves
// after 0.3 s plus a 0.1 s fade. Nothing happens if the child is missing or is not a sprite.
void BaseRezedosMode::shatterOverlay(Ball* ball, int tag, int piecesX, int piecesY) {
    const auto* overlay = dynamic_cast<const eng::Sprite*>(ball->GetSprite()->getChildByTag(tag));
    eng::Node* board = protocol_->GetRezedosNode();
    if (!overlay || !board)
        return;
    ShatteredSprite* pieces =
        ShatteredSprite::shatterWithSprite(overlay, piecesX, piecesY, 0.5f, 0.05f, false);
    if (!pieces)
        return;
    pieces->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    // The pieces hang on the board and not on the bubble, so they survive the bubble's redraw.
    // Position and scale therefore have to be carried over by hand, the scale as the product of
    // overlay and bubble scale.
    pieces->setPosition(board->convertToNodeSpace(worldPositionOf(ball)));
    pieces->setScale(overlay->getScale() * ball->GetSprite()->getScale() * 1.3f);
    board->addChild(pieces, 20);
    pieces->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.3f), eng::FadeOut::create(0.1f), eng::RemoveSelf::create()}));
}

void BaseRezedosMode::runBombGalaxy(Ball* ball, int colour) {
    eng::Node* board = protocol_->GetRezedosNode();
    if (!board)
        return;
    eng::ParticleGalaxy* galaxy = eng::ParticleGalaxy::create();
    const eng::Color3B tint = Ball::GetColor(colour);
    // Colour bytes become fractions, so 255 gives 1.0 and 51 gives 0.2. Start and end colour are
    // the same, which keeps the tint constant over a particle's life.
    const eng::Color4F shade{tint.r / 255.f, tint.g / 255.f, tint.b / 255.f, 1.f};
    galaxy->setStartColor(shade);
    galaxy->setEndColor(shade);
    galaxy->setStartSize(0.3f);
    galaxy->setStartSizeVar(0.05f);
    galaxy->setDuration(kGalaxySeconds);
    galaxy->setAutoRemoveOnFinish(true);
    galaxy->setScale(static_cast<float>(SharedMembers::getInstance()->ballSize / 30.0));
    galaxy->setPosition(board->convertToNodeSpace(worldPositionOf(ball)));
    board->addChild(galaxy, 20);
}

void BaseRezedosMode::redrawLater(Ball* ball) {
    const float delay = static_cast<float>(std::rand() % 4) * kPaintStep;
    ball->GetSprite()->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create([ball]() { ball->updateSprite(); })}));
}

// Paints the playable bubbles within range 2, then turns the bomb itself into an ordinary bubble
// of that colour. Cells whose colour is not playable keep their state.
void BaseRezedosMode::paintAround(Ball* bomb, int colour) {
    protocol_->runExplodeColorBombAnimation(bomb, colour, false);
    for (const auto& [r, c] : GetCloseRezedosIndices(bomb->row, bomb->col, 2)) {
        Ball* ball = protocol_->GetRezedoAtIndex(r, c);
        if (!ball || !isPlayableColor(ball->GetColor()))
            continue;
        ball->SetColor(colour);
        redrawLater(ball);
    }
    bomb->SetIsColoringBomb(false);
    bomb->SetColor(colour);
    redrawLater(bomb);
}

void BaseRezedosMode::runColorRandomizers() {
    // The list is copied and emptied first, so each entry is used up by this run, even one skipped
    // below because its bubble is no longer a randomiser.
    const std::vector<Ball*> randomisers = colorRandomizerList_;
    colorRandomizerList_.clear();
    for (Ball* randomiser : randomisers) {
        if (!randomiser->GetIsColorRandomizer())
            continue;
        // Each neighbour draws its own colour, and the set keeps the distinct results: six bubbles
        // that end up red, red, blue, blue, blue and green start three animations, not six.
        std::set<int> colours;
        for (const auto& [r, c] : GetCloseRezedosIndices(randomiser->row, randomiser->col, 2)) {
            Ball* ball = protocol_->GetRezedoAtIndex(r, c);
            if (!ball || !isPlayableColor(ball->GetColor()))
                continue;
            ball->SetColor(protocol_->GetNewColor());
            if (ball->GetSecondaryColor() != COLOR_NONE)
                ball->SetSecondaryColor(protocol_->GetNewColor());
            colours.insert(ball->GetColor());
            redrawLater(ball);
        }
        for (int colour : colours) protocol_->runExplodeColorBombAnimation(randomiser, colour, true);
        randomiser->setNone();
        randomiser->updateSprite();
    }
}

void BaseRezedosMode::detonateSlimeBomb(Ball* bomb) {
    if (!bomb)
        return;
    // The radius is read before setNone resets the bubble. The row and column are still needed
    // afterwards for the neighbour search.
    const int radius = bomb->GetSlimeBombRadius();
    bomb->setNone();
    bomb->marked = true;
    bomb->updateSprite();
    std::vector<Ball*> slimed;
    for (const auto& [r, c] : GetCloseRezedosIndices(bomb->row, bomb->col, radius)) {
        Ball* ball = protocol_->GetRezedoAtIndex(r, c);
        if (!ball || !isPlayableColor(ball->GetColor()))
            continue;
        ball->SetIsSlime(true, false);
        // Slime bombs and clouds in range get the slime flag too, but are left out of the later
        // redraw. A slime bomb caught here is not set off, so there is no chain reaction.
        if (!ball->GetIsSlimeBomb() && !ball->GetIsCloud())
            slimed.push_back(ball);
    }
    playSound(SharedFiles::getInstance()->GetSlimeBombSound());

    // The slime flags are set already; this only shows them. It runs when the blast ends, or at
    // once when there is no layer or no frame to play, so the pictures catch up either way.
    auto redraw = [slimed]() {
        for (Ball* ball : slimed) ball->updateSprite();
    };
    eng::Node* layer = protocol_->GetExplosionsNode();
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    std::vector<eng::SpriteFrame*> frames;
    for (int i = 0; i < kSlimeBombFrames; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "slime_bomb%02d.png", i);
        if (eng::SpriteFrame* frame = cache->getSpriteFrameByName(name))
            frames.push_back(frame);
    }
    if (!layer || frames.empty()) {
        redraw();
        return;
    }
    eng::Sprite* blast = eng::Sprite::createWithSpriteFrame(frames.front());
    TrackableSprite* sprite = bomb->GetSprite();
    blast->setPosition(layer->convertToNodeSpace(worldPositionOf(bomb)));
    // The blast grows with the cells it covers across: radius 1 spans 3 cells and gives factor 1,
    // radius 2 spans 5 and gives about 1.67. With all ten frames found it lasts 0.5 s.
    blast->setScale(sprite->getScale() * static_cast<float>(2 * radius + 1) / 3.f);
    layer->addChild(blast);
    blast->runAction(
        eng::Sequence::create({eng::Animate::create(eng::Animation::create(frames, kSlimeBombFrameTime)),
                               eng::CallFunc::create(redraw), eng::RemoveSelf::create()}));
}

// --- Water -----------------------------------------------------------------------------------------------

bool BaseRezedosMode::CanSpread(int type, int row, int col) {
    // Accepts dry bubbles as well as water of the same type, since the searches have to walk
    // through existing water to reach a dry cell. Other water types, snow and unplayable colours
    // block the way.
    const Ball* ball = protocol_->GetRezedoAtIndex(row, col);
    if (!ball)
        return false;
    const int own = ball->GetSpreadingType();
    return (own == 0 || own == type) && isPlayableColor(ball->GetColor()) && !ball->GetIsSnow();
}

// Returns 0 for a bubble in no group. Groups are named after the UID of the water bubble their
// search started from.
int BaseRezedosMode::WaterGroupOf(const Ball* ball) const {
    if (!ball)
        return 0;
    auto found = waterGroups_.find(ball->GetUID());
    return found == waterGroups_.end() ? 0 : found->second;
}

void BaseRezedosMode::AfterRezedosLoaded() {
    // The level's board is in: the searches, the match list and the drop's free bubbles are
    // sized to it now, not on the first shot.
    const BoardGrid& grid = protocol_->GetRezedos();
    matchSearch_.prepare(grid);
    dropSearch_.prepare(grid);
    matchList_.reserve(static_cast<size_t>(grid.cellCount()));
    fallCopies_.reserve(static_cast<size_t>(grid.cellCount()));
    // Flood fill that gives connected water of one type a common group. Bubbles already in a group
    // are not used as a start, so calling this again only adds what is new.
    for (Ball* start : protocol_->GetSpreadingRezedos()) {
        if (WaterGroupOf(start) != 0)
            continue;
        const int group = start->GetUID();
        const int type = start->GetSpreadingType();
        std::vector<Ball*> stack{start};
        std::set<const Ball*> seen{start};
        while (!stack.empty()) {
            Ball* ball = stack.back();
            stack.pop_back();
            // CanSpread lets dry bubbles onto the stack, but they end the walk here and join no
            // group. Two waters separated by a dry bubble thus stay in separate groups.
            if (ball->GetSpreadingType() == 0)
                continue;
            waterGroups_[ball->GetUID()] = group;
            for (int d = 0; d < kDirections; ++d) {
                const int r = ball->row + kDirectionRow[d];
                const int c = ball->col + kDirectionCol[d];
                if (!CanSpread(type, r, c))
                    continue;
                Ball* next = protocol_->GetRezedoAtIndex(r, c);
                if (seen.insert(next).second)
                    stack.push_back(next);
            }
        }
    }
}

void BaseRezedosMode::SpreadSeeds() {
    // Water that has no group yet is given one first, because the spread below is counted per
    // group.
    AfterRezedosLoaded();
    const SharedMembers* m = SharedMembers::getInstance();
    eng::Node* bubbles = protocol_->GetRezedosNode();
    const double top = bubbles
                           ? bubbles->convertToNodeSpace(eng::Vec2(0.f, static_cast<float>(m->boardTopY))).y
                           : m->boardTopY;
    const double d = m->ballSize;
    std::set<int> spread;
    // The board's list grows while water spreads: walk the bubbles it held at the start.
    const std::vector<Ball*> waters = protocol_->GetSpreadingRezedos();
    for (Ball* water : waters) {
        const int group = WaterGroupOf(water);
        // Each group gains at most one bubble per call, however many water bubbles it has. Water
        // more than one and a half bubble sizes above the top edge of the board does not start a
        // spread.
        if (spread.count(group) || water->GetSprite()->getPositionY() > top + 1.5 * d)
            continue;
        const int type = water->GetSpreadingType();
        // One stack per direction. The search takes from the first stack that is not empty, so
        // right wins over left, left over below and below over above: a water bubble with dry
        // neighbours to the right and below wets the right one.
        std::vector<Ball*> pending[kDirections];
        std::set<const Ball*> visited;
        Ball* ball = water;
        while (ball) {
            // Skips bubbles already searched and water whose group has had its turn. Without the
            // visited check two neighbouring waters would push each other back and forth for ever.
            const bool pass = visited.count(ball) || spread.count(WaterGroupOf(ball));
            if (!pass) {
                visited.insert(ball);
                // The first dry bubble reached becomes water and ends the search. Joining the
                // group now lets the next call continue from it.
                if (ball->GetSpreadingType() == 0) {
                    ball->SetSpreadingType(type);
                    waterGroups_[ball->GetUID()] = group;
                    spread.insert(group);
                    const eng::Vec2 at = worldPositionOf(ball);
                    protocol_->RunParticles(SharedFiles::getInstance()->GetWaterSplashParticle(), at, false,
                                            1);
                    break;
                }
                for (int dir = 0; dir < kDirections; ++dir) {
                    const int r = ball->row + kDirectionRow[dir];
                    const int c = ball->col + kDirectionCol[dir];
                    if (CanSpread(type, r, c))
                        pending[dir].push_back(protocol_->GetRezedoAtIndex(r, c));
                }
            }
            ball = nullptr;
            for (auto& list : pending) {
                if (list.empty())
                    continue;
                ball = list.back();
                list.pop_back();
                break;
            }
        }
    }
}

// --- Turrets --------------------------------------------------------------------------------------------

std::vector<Ball*> BaseRezedosMode::ballsAlongBeam(const Ball* turret, const eng::Vec2& from,
                                                   const eng::Vec2& to) {
    // Finds the bubbles whose centre lies closer than half a bubble to the segment between the two
    // points. Cell positions are used, not sprite positions, so both points must be in the space
    // of GetBallPosAt, and a bubble still in motion counts at its home cell.
    std::vector<Ball*> hit;
    const eng::Vec2 line = to - from;
    const float length2 = line.x * line.x + line.y * line.y;
    const float reach = static_cast<float>(SharedMembers::getInstance()->ballSize) / 2.f;
    for (auto& [r, cells] : protocol_->GetRezedos()) {
        for (auto& [c, ball] : cells) {
            if (!ball || ball == turret || ball->GetColor() == COLOR_NONE)
                continue;
            const eng::Vec2 at = protocol_->GetBallPosAt(r, c);
            const eng::Vec2 offset = at - from;
            // Clamping keeps the nearest point on the segment. For a beam from (0,0) to (100,0)
            // and a bubble size of 40, a bubble at (130,0) gives t = 1 and distance 30, which is
            // not under 20, so it is missed. A beam of no length uses its start point.
            const float t =
                length2 > 0.f ? std::clamp((offset.x * line.x + offset.y * line.y) / length2, 0.f, 1.f) : 0.f;
            const eng::Vec2 nearest(from.x + t * line.x, from.y + t * line.y);
            if ((at - nearest).length() < reach)
                hit.push_back(ball);
        }
    }
    return hit;
}

// --- New turn --------------------------------------------------------------------------------------------

void BaseRezedosMode::TurnRezedoStep() {
    TurnRezedoManager* turns = protocol_->GetTurnRezedoManager();
    if (!turns)
        return;
    // A countdown that ends leaves the list: walk a copy.
    const std::vector<Ball*> counters = protocol_->GetTurnRezedos();
    for (Ball* ball : counters) {
        // An earlier countdown in this loop may have changed the board, so a counter ticks only if
        // it still sits in its own cell and has a colour.
        if (protocol_->GetRezedoAtIndex(ball->row, ball->col) == ball && ball->GetColor() != COLOR_NONE)
            turns->nextTurn(ball);
    }
}

// Flips each stone between states 1 and 2 and leaves other values alone. One sound plays for the
// whole step, chosen by the last stone that changed.
void BaseRezedosMode::BinaryStoneStep() {
    SharedFiles* files = SharedFiles::getInstance();
    const char* sound = nullptr;
    for (Ball* stone : std::vector<Ball*>(protocol_->GetBinaryStoneRezedos())) {
        if (stone->GetBinaryStone() == 2) {
            stone->SetBinaryStone(1);
            sound = files->GetBinaryStoneCloseSound();
        } else if (stone->GetBinaryStone() == 1) {
            stone->SetBinaryStone(2);
            sound = files->GetBinaryStoneOpenSound();
        }
    }
    if (sound)
        playSound(sound);
}

void BaseRezedosMode::DiscoStep() {
    bool first = true;
    for (Ball* disco : std::vector<Ball*>(protocol_->GetDiscoRezedos())) {
        // The disco colour shown until now becomes the bubble's real colour, and the fresh one
        // becomes the colour for the next turn. Reading the old value first matters, as
        // SetDiscoColor replaces it.
        const int current = disco->GetDiscoColor();
        const int fresh = protocol_->GetRandomColorForDisco(current);
        if (first) {
            playSound(SharedFiles::getInstance()->GetDiscoSound().c_str());
            first = false;
        }
        if (current >= -1 && current <= 13)
            disco->SetColor(current);
        if (fresh <= 13)
            disco->SetDiscoColor(fresh, false);
        // The swap of the two looks: small pulses over about 0.24 s, then the new look.
        TrackableSprite* sprite = disco->GetSprite();
        // The redraw sits in the middle, 0.12 s in, and the last step returns to the scale read
        // here.
        const float scale = sprite->getScale();
        sprite->runAction(eng::Sequence::create(
            {eng::ScaleTo::create(0.06f, scale * 1.1f), eng::ScaleTo::create(0.06f, scale * 0.9f),
             eng::CallFunc::create([disco]() { disco->updateSprite(); }),
             eng::ScaleTo::create(0.06f, scale * 1.05f), eng::ScaleTo::create(0.06f, scale)}));
    }
}

// --- Dolls, colouring bombs, the lost level's end --------------------------------------------------------

void BaseRezedosMode::AnimateBabyFall(const eng::Vec2& position, Ball* /*ball*/, const std::string& frame,
                                      int /*n*/) {
    // The goal display is refreshed when the fall ends, or at once if the doll cannot be shown, so
    // a missing picture never holds up the goal.
    BaseRezedosModeProtocol* board = protocol_;
    auto done = [board]() {
        board->updateTargetInner(0);
        playSound(SharedFiles::getInstance()->GetMineApearSound());
    };
    eng::Node* layer = protocol_->getDollsNode();
    eng::Sprite* doll = frame.empty() ? nullptr : eng::Sprite::createWithSpriteFrameName(frame);
    if (!layer || !doll) {
        done();
        return;
    }
    // The doll is scaled to 0.8 of a bubble's width. From height 300 with a bubble size of 40, it
    // hops to 340 and then drops by 380 to -40, one bubble below zero.
    const float d = static_cast<float>(SharedMembers::getInstance()->ballSize);
    if (doll->getContentSize().width > 0.f)
        doll->setScale(0.8f * d / doll->getContentSize().width);
    doll->setPosition(layer->convertToNodeSpace(position));
    layer->addChild(doll, 10);
    // A small hop, then a turning fall off the bottom of the board.
    doll->runAction(eng::Sequence::create(
        {eng::MoveBy::create(0.15f, eng::Vec2(0.f, d)),
         eng::Spawn::create({eng::MoveBy::create(0.85f, eng::Vec2(0.f, -position.y - 2.f * d)),
                             eng::RotateBy::create(0.85f, 360.f)}),
         eng::CallFunc::create(done), eng::RemoveSelf::create()}));
}

void BaseRezedosMode::UpdateAllColorBombs(int colour) {
    for (Ball* bomb : protocol_->GetColorBombRezedos()) bomb->updateColorBombSprite(colour);
}

// Shakes the remaining bubbles and then lets them fall. The bubbles are gathered up front so that
// the shake and the later fall work on the same list.
void BaseRezedosMode::GameIsOver() {
    std::vector<Ball*> board;
    for (auto& [r, cells] : protocol_->GetRezedos()) {
        for (auto& [c, ball] : cells) {
            if (!ball || ball->GetColor() == COLOR_NONE)
                continue;
            if (ball->GetTurretRadius() != 0)
                ball->stopEyeAnimation();
            board.push_back(ball);
        }
    }
    constexpr float kShake = 0.04f;
    constexpr int kShakes = 8;
    const float step = static_cast<float>(SharedMembers::getInstance()->ballSize) * 0.08f;
    for (Ball* ball : board) {
        std::vector<eng::FiniteTimeAction*> shake;
        // Each move is followed by its opposite, so a bubble ends where it began. Eight rounds of
        // two 0.04 s moves take 0.64 s, the same as the delay before the fall; change both
        // together.
        for (int i = 0; i < kShakes; ++i) {
            const float side = i % 2 == 0 ? step : -step;
            shake.push_back(eng::MoveBy::create(kShake, eng::Vec2(side, 0.f)));
            shake.push_back(eng::MoveBy::create(kShake, eng::Vec2(-side, 0.f)));
        }
        runSequence(ball->GetSprite(), shake);
    }
    // The wait needs a node to run on: the cannon, or else the board. With neither, the bubbles
    // shake but do not fall.
    eng::Node* clock = protocol_->GetCannon() ? protocol_->GetCannon() : protocol_->GetRezedosNode();
    if (!clock)
        return;
    eng::RefPtr<BaseRezedosMode> self(this);
    clock->runAction(eng::Sequence::create(
        {eng::DelayTime::create(2.f * kShake * kShakes), eng::CallFunc::create([self, board]() {
             std::vector<Ball*> falling;
             for (Ball* ball : board) {
                 // Checked again after the shake, because a bubble may have lost its colour in the
                 // meantime. If fewer free bubbles are handed out than asked for, the rest get no
                 // fall.
                 if (ball->GetColor() != COLOR_NONE)
                     falling.push_back(ball);
             }
             std::vector<Ball*> free;
             self->protocol_->AllocBallsToFall(static_cast<int>(falling.size()), free);
             for (size_t i = 0; i < falling.size() && i < free.size(); ++i)
                 self->AnimateFallingBall(free[i], falling[i]);
         })}));
}

// Moves a winged bubble that would fall to an empty cell higher up and returns true. On false
// nothing has been changed, and the caller still has to deal with the bubble.
bool BaseRezedosMode::FlyWingedBall(Ball* ball, const std::vector<Ball*>& falling) {
    if (!ball || !ball->GetIsGravity() || ball->GetColor() == COLOR_TRANSPARENT ||
        protocol_->GetGravityRezedos().empty())
        return false;
    const int columns = SharedMembers::getInstance()->columnsCount;
    int chosen = 0;
    int toRow = -1;
    int toCol = -1;
    // Only rows above the bubble are searched, so the flight leads upwards. A cell qualifies if it
    // is empty and touches a bubble that is not itself in the falling list; otherwise the new
    // place would have nothing to hold on to.
    for (int r = 0; r < ball->row; ++r) {
        for (int c = 0; c < columns; ++c) {
            const Ball* cell = protocol_->GetRezedoAtIndex(r, c);
            if (cell && cell->GetColor() != COLOR_NONE)
                continue;
            if (chosen > 0 && std::rand() % chosen != 0)
                continue;
            for (const auto& [nr, nc] : GetCloseRezedosIndices(r, c, 1)) {
                const Ball* neighbour = protocol_->GetRezedoAtIndex(nr, nc);
                if (neighbour && neighbour->GetColor() != COLOR_NONE && !contains(falling, neighbour)) {
                    ++chosen;
                    toRow = r;
                    toCol = c;
                    break;
                }
            }
        }
    }
    if (chosen == 0)
        return false;
    Ball* target = protocol_->GetRezedoAtIndex(toRow, toCol, true);
    if (!target)
        return false;
    const eng::Vec2 home = protocol_->GetBallPosAt(toRow, toCol);
    TrackableSprite* sprite = target->GetSprite();
    eng::Node* parent = sprite->getParent();
    // The start point is taken before the look is copied and the old cell is emptied. The target's
    // own sprite then flies from there, so the board already holds the bubble in its new cell
    // during the flight.
    const eng::Vec2 from = worldPositionOf(ball);
    target->copyVisualFrom(ball, true);
    protocol_->movedRezedos(target);
    // Counts flights under way; the landing step below takes it back. Stopping the sprite's
    // actions in mid-flight would leave the count too high.
    ++activeGravityCount_;
    sprite->setPosition(parent ? parent->convertToNodeSpace(from) : from);
    SharedFiles* files = SharedFiles::getInstance();
    playSound(files->GetWingFlySound());
    target->startActiveGravityAnimation();
    const float d = static_cast<float>(SharedMembers::getInstance()->ballSize);
    const float distance = (sprite->getPosition() - home).length();
    // Flight time grows with distance at 0.25 s per bubble size, so a target four bubbles away
    // takes one second.
    const float flight = d > 0.f ? 0.25f * distance / d : 0.25f;
    eng::RefPtr<BaseRezedosMode> self(this);
    sprite->runAction(eng::Sequence::create(
        {eng::MoveTo::create(flight, home), eng::CallFunc::create([self, target, files]() {
             BaseMediaPlayer::getInstance()->stopSoundEffect(files->GetWingFlySound());
             playSound(files->GetWingLandSound());
             target->stopActiveGravityAnimation();
             target->SetIsGravity(false);
             target->marked = false;
             --self->activeGravityCount_;
         }),
         eng::DelayTime::create(0.5f),
         eng::CallFunc::create([sprite, home]() { sprite->setPosition(home); })}));
    // The old cell is cleared last, since the copy above still needed its look.
    ball->setNone(true, true);
    ball->marked = true;
    return true;
}

}  // namespace puzzle
