/*
 * Sets up a grid of classic balls and lets the classic arcade mode play on it without a real level
 * screen. init publishes the geometry through a shared singleton and makes the nodes and the two
 * cannon balls; after that the order is EnableWorld (optional), a build call, CreateMode, then
 * ropes and touches. Text boards and seeded boards both go through BuildSeeded, which fills every
 * cell with a colourless ball and lets the level configure them. The mode calls back into the
 * board, which mostly appends what it hears to record_ for tests to compare.
 */
#include "classic/ClassicTestBoard.h"

#include <box2d/box2d.h>

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "board/DeferredBodyDestroyer.h"
#include "board/TrackableSprite.h"
#include "classic/ArcadeRezedosMode.h"
#include "classic/Ball.h"
#include "classic/BallRopeManager.h"
#include "classic/SharedMembers.h"
#include "classic/TurnRezedoManager.h"
#include "engine/base/Log.h"
#include "engine/sprites/MotionStreak.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"

using classic::Ball;

namespace {

constexpr double kPi = 3.141592653589793;

// The frames a classic ball, its overlays and its effects show.
const char* const kFrames[] = {
    "none.png",           "darkblue.png",     "darkblue_half.png", "darkblue_cb.png",
    "green.png",          "green_half.png",   "green_cb.png",      "lightblue.png",
    "lightblue_half.png", "lightblue_cb.png", "pink.png",          "pink_half.png",
    "pink_cb.png",        "red.png",          "red_half.png",      "red_cb.png",
    "yellow.png",         "yellow_half.png",  "yellow_cb.png",     "orange.png",
    "orange_half.png",    "orange_cb.png",    "dark.png",          "transparent.png",
    "transparent1.png",   "transparent2.png", "transparent3.png",  "transparent4.png",
    "transparent5.png",   "transparent6.png", "water.png",         "slime.png",
    "ice_spread.png",     "snow_overlay.png", "ribbon.png",
};

}  // namespace

const eng::Vec2 ClassicTestBoard::kCannon(138.f, 100.f);
const eng::Vec2 ClassicTestBoard::kNextHome(100.f, 80.f);

ClassicTestBoard::ClassicTestBoard(int rows) : rows_(rows) {}

ClassicTestBoard* ClassicTestBoard::create(int rows) {
    return createWith(new ClassicTestBoard(rows));
}

void ClassicTestBoard::CacheMissingFrames() {
    eng::SpriteFrameCache* cache = eng::SpriteFrameCache::getInstance();
    for (const char* name : kFrames) {
        // A frame already in the cache is kept, so running this again adds nothing and loaded
        // sheets win over the blanks.
        if (cache->getSpriteFrameByName(name))
            continue;
        eng::Texture2D* texture = eng::Texture2D::create(32, 32, {}, name);
        cache->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0.f, 0.f, 32.f, 32.f)), name);
    }
}

bool ClassicTestBoard::init() {
    if (!eng::Layer::init())
        return false;
    // These values are global, so the board initialised last sets them for any other board still
    // alive.
    classic::SharedMembers* m = classic::SharedMembers::getInstance();
    m->ballSize = kDiameter;
    m->columnsCount = kColumns;
    m->rowsCount = rows_;
    m->extraRows = 0;
    m->subtractedRows = 0;
    m->leftBound = kLeftX;
    // With 11 columns of 24 this is 12 + 10 * 24 + 12 = 264, half a ball past the centre of column
    // 10.
    m->rightBound = kLeftX + (kColumns - 1) * kDiameter + kDiameter / 2;
    m->top = kTopY;
    m->stoneCount = 0;
    m->shotScoring = true;

    bubbles_ = eng::Node::create();
    addChild(bubbles_);
    falling_ = eng::Node::create();
    addChild(falling_);
    explosions_ = eng::Node::create();
    addChild(explosions_);
    ropeNode_ = eng::Node::create();
    addChild(ropeNode_);
    target_ = eng::Node::create();
    target_->setVisible(false);
    addChild(target_);
    streak_ = eng::MotionStreak::create(0.3f, 1.f, 10.f, eng::Color3B{255, 255, 255},
                                        static_cast<eng::Texture2D*>(nullptr));
    if (streak_)
        addChild(streak_);
    turns_ = std::make_unique<classic::TurnRezedoManager>(bubbles_, this);
    my_ = makeBall(kCannon, -1, -1);
    next_ = makeBall(kNextHome, -1, -1);
    // The cannon balls' sprites hang on the layer itself and the balls are not in balls_, so
    // clearBoard leaves both alone when a board is rebuilt.
    for (classic::Ball* ball : {my_.get(), next_.get()}) addChild(ball->GetSprite());
    scheduleUpdate();
    return true;
}

ClassicTestBoard::~ClassicTestBoard() {
    // Pending steps hold the mode: they go first, then the ropes, the countdowns and the balls
    // (their bodies while the world still exists).
    cleanup();
    mode_.reset(nullptr);
    ropes_.reset();
    clearBoard();
    turns_.reset();
    my_.reset(nullptr);
    next_.reset(nullptr);
    spares_.clear();
    // Forget gets the pointer while the world still exists: world_ is a member and is freed only
    // after this body ends.
    if (world_)
        puzzle::DeferredBodyDestroyer::Forget(world_.get());
}

eng::RefPtr<Ball> ClassicTestBoard::makeBall(const eng::Vec2& at, int column, int row) {
    eng::RefPtr<Ball> ball(
        new Ball(world_.get(), at.x, at.y, kDiameter, kDiameter, classic::CLASSIC_NONE, column, row));
    // The new ball starts with one reference and the RefPtr adds a second. Dropping the first
    // leaves the RefPtr as the owner; without this the ball would never be freed.
    ball->release();
    return ball;
}

// Must run before the board is built, because makeBall hands world_ to each ball's constructor,
// and before CreateMode, which gives the mode to the rope manager only if there is one. A second
// call does nothing.
void ClassicTestBoard::EnableWorld() {
    if (world_)
        return;
    world_ = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    ropes_ = std::make_unique<classic::BallRopeManager>(world_.get(), ropeNode_, ropeNode_);
}

void ClassicTestBoard::update(float dt) {
    if (!world_)
        return;
    // The step is capped at 1/30 s, so a 0.1 s frame advances the physics by only about 0.033 s: a
    // slow frame slows the simulation instead of making it unstable.
    world_->Step(std::min(dt, 1.f / 30.f), 8, 1);
    // Box2D does not allow bodies to be destroyed while it is stepping, so the deferred ones go
    // once Step has returned.
    puzzle::DeferredBodyDestroyer::Flush(world_.get());
}

// balls_ owns the balls while grid_ holds bare pointers to them, so the two are always emptied
// together. Each ball is detached first, as something else may still hold it, and its sprite is
// taken out of the scene, which would otherwise go on holding it. Spares are not touched.
void ClassicTestBoard::clearBoard() {
    for (auto& ball : balls_) {
        ball->SetBoard(nullptr);
        ball->GetSprite()->removeFromParent();
    }
    balls_.clear();
    grid_.clear();
}

// Returns the new total and keeps none itself: 30 points on a score of 100 records (30, 100) and
// returns 130.
int ClassicTestBoard::ScoreAdded(int points, int score) {
    record_.scores.emplace_back(points, score);
    return score + points;
}

void ClassicTestBoard::SetCannonRotation(float degrees) {
    rotation_ = degrees;
    record_.rotations.push_back(degrees);
}

void ClassicTestBoard::TurnEnded() {
    ++record_.turnEnded;
    turns_->nextTurn();
}

void ClassicTestBoard::SetTargetVisibility(const bool& visible) {
    target_->setVisible(visible);
}

bool ClassicTestBoard::GetTargetVisibility() {
    return target_->isVisible();
}

// Replaces the contents of `out` with bare pointers; spares_ keeps the balls alive until the board
// is destroyed, even across rebuilds. They are made with a null world and start hidden.
void ClassicTestBoard::AllocBallsToFall(int count, std::vector<Ball*>& out) {
    out.clear();
    for (int i = 0; i < count; ++i) {
        eng::RefPtr<Ball> spare(new Ball(nullptr, 0.f, 0.f, kDiameter, kDiameter, classic::CLASSIC_NONE));
        spare->release();
        spare->GetSprite()->setVisible(false);
        falling_->addChild(spare->GetSprite());
        out.push_back(spare.get());
        spares_.push_back(spare);
    }
    record_.spares += count;
}

// --- Boards --------------------------------------------------------------------------------------

void ClassicTestBoard::BuildBoard(const std::vector<std::string>& rows, int goal) {
    // Starting from a fresh level drops whatever an earlier build or Level() had configured.
    level_ = ClassicRandomLevelInitializer();
    level_.levelKind = 0;
    level_.goal = goal;
    // Marks that are set on the balls themselves. They wait here because BuildSeeded replaces all
    // the balls, so setting them during parsing would be lost.
    struct After {
        int row, column, second;
        bool slime, bomb;
    };
    std::vector<After> after;
    // Rows beyond rows_ and tokens beyond the eleventh are ignored; cells the text does not reach
    // keep the level's defaults.
    for (int r = 0; r < static_cast<int>(rows.size()) && r < rows_; ++r) {
        std::istringstream tokens(rows[static_cast<size_t>(r)]);
        std::string token;
        for (int c = 0; c < kColumns && tokens >> token; ++c) {
            if (token == ".")
                continue;
            size_t at = 0;
            const int colour = std::atoi(token.c_str());
            while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) ++at;
            After extra{r, c, 0, false, false};
            int ice = 0;
            // For example "3ii/5t4" gives colour 3, ice level 2, second colour 5 and a countdown
            // of 4. Letters that are not known marks are skipped.
            for (; at < token.size(); ++at) {
                const char mark = token[at];
                if (mark == 'i') {
                    ++ice;
                } else if (mark == 'w') {
                    level_.setSpreadingSeed(1, c, r);
                } else if (mark == 's') {
                    extra.slime = true;
                } else if (mark == 'b') {
                    extra.bomb = true;
                } else if (mark == '/' || mark == 't') {
                    const int value = std::atoi(token.c_str() + at + 1);
                    if (mark == '/')
                        extra.second = value;
                    else
                        level_.setTurnBaseAt(value, c, r);
                    // Stops on the number's last digit, since the outer loop's own increment then
                    // moves past it: in "/12s" this ends on the 2 and the next mark read is the s.
                    while (at + 1 < token.size() && std::isdigit(static_cast<unsigned char>(token[at + 1])))
                        ++at;
                }
            }
            level_.setColorAt(colour, c, r);
            if (ice > 0)
                level_.setIceLevelAt(ice, c, r);
            after.push_back(extra);
        }
    }
    BuildSeeded(0);
    for (const After& extra : after) {
        Ball* ball = BallAt(extra.row, extra.column);
        ball->SetIsSlime(extra.slime);
        ball->SetIsBomb(extra.bomb);
        // Zero means no second colour, so "/0" acts like leaving the mark out.
        if (extra.second != 0) {
            ball->SetSecondaryColor(extra.second);
            ball->updateSprite();
        }
    }
}

void ClassicTestBoard::BuildSeeded(unsigned seed) {
    clearBoard();
    grid_.assign(static_cast<size_t>(rows_), std::vector<Ball*>(kColumns, nullptr));
    for (int r = 0; r < rows_; ++r) {
        for (int c = 0; c < kColumns; ++c) {
            // Mind the argument order: GetBallPosAt takes row then column, makeBall takes column
            // then row.
            eng::RefPtr<Ball> ball = makeBall(GetBallPosAt(r, c), c, r);
            bubbles_->addChild(ball->GetSprite());
            ball->SetBoard(this);
            grid_[static_cast<size_t>(r)][static_cast<size_t>(c)] = ball.get();
            balls_.push_back(ball);
        }
    }
    // Seeded after the balls are made, so that any random number drawn while making them cannot
    // shift the sequence SetLevel sees.
    std::srand(seed);
    level_.SetLevel(this);
}

// Needs a built board. The mode keeps working with level_ by address, which stays valid because
// BuildBoard assigns into the same object.
classic::ArcadeRezedosMode* ClassicTestBoard::CreateMode(int moves) {
    mode_.reset(new classic::ArcadeRezedosMode(this, this, this, &level_, false));
    mode_->release();
    if (ropes_)
        ropes_->SetMode(mode_.get());
    mode_->AfterRezedosLoaded();
    mode_->SetCurrentMoves(moves);
    // SetNextBall runs on both sides of SetCurrentBall: first so that a next ball exists when the
    // current one is set, then to choose its successor.
    mode_->SetNextBall();
    mode_->SetCurrentBall();
    mode_->SetNextBall();
    return mode_.get();
}

void ClassicTestBoard::AddRope(int rowA, int columnA, int rowB, int columnB) {
    // The rope manager comes from EnableWorld and the mode from CreateMode; if either is absent
    // the call is logged and changes nothing.
    if (!ropes_ || !mode_) {
        ENG_LOGW("classic", "a rope needs the world and the mode");
        return;
    }
    ropes_->addRope(BallAt(rowA, columnA), BallAt(rowB, columnB));
}

void ClassicTestBoard::SetCannonColours(int my, int next) {
    my_->SetColor(my);
    my_->updateSprite();
    next_->SetColor(next);
    next_->updateSprite();
}

// --- Play ----------------------------------------------------------------------------------------

void ClassicTestBoard::Touch(float x, float y) {
    if (!mode_) {
        ENG_LOGW("classic", "a touch before the mode is made is ignored");
        return;
    }
    // The finger handlers take no coordinates, so the position has to be in the shared members
    // before the first of them runs. All three see the same point: a press without a drag.
    classic::SharedMembers* m = classic::SharedMembers::getInstance();
    m->touchX = x;
    m->touchY = y;
    mode_->OnFingerDown();
    mode_->OnFingerMove();
    mode_->OnFingerUp(my_.get(), 0);
}

// The touch lies 200 points from the cannon. The angle is measured from straight up, so sine gives
// x and cosine y: 0 touches (138, 300) and 90 touches (338, 100). Only a BallFired that arrives
// during the touch counts; one reported in a later frame would return false.
bool ClassicTestBoard::Shoot(float rotation) {
    const double radians = rotation * kPi / 180.0;
    const int before = record_.ballFired;
    Touch(kCannon.x + static_cast<float>(std::sin(radians) * 200.0),
          kCannon.y + static_cast<float>(std::cos(radians) * 200.0));
    return record_.ballFired > before;
}

int ClassicTestBoard::ColourAt(int row, int column) {
    const Ball* ball = BallAt(row, column);
    return ball ? ball->GetColor() : 0;
}
