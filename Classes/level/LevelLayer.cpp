/*
 * Builds and runs the common part of a level scene: the physics world, the layered board, the
 * cannon's balls, the particles and the inactivity offers. The calls have an order: init makes the
 * world, setScene creates bodies in it and leaves the board a window height low, and
 * onEnterTransitionDidFinish scrolls the board in and starts the inactivity timer. From then on
 * step advances the physics, and bodies queued for destruction are flushed after each step. Sizes
 * and board limits pass through SharedMembers, with the ball diameter as the common unit. On
 * destruction whatever owns a body is released before the world.
 */
#include "level/LevelLayer.h"

#include <algorithm>

#include "app/BaseMediaPlayer.h"
#include "app/LogManager.h"
#include "app/WeakRef.h"
#include "app/burn_anim.h"
#include "app/cannon_change.h"
#include "app/circ_stars.h"
#include "app/moving_magic.h"
#include "app/new_star_spark.h"
#include "app/water_splash.h"
#include "board/Ball.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/LevelInitializer.h"
#include "board/RezedosNode.h"
#include "board/SharedConstants.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "economy/InAppPurchases.h"
#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/MotionStreak.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/TextureCache.h"
#include "online/CrossPromotion.h"
#include "popups/ELayersType.h"
#include "popups/PopUpManager.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/BaseRezedosMode.h"
#include "rules/DollsRezedoManager.h"
#include "rules/TurnRezedoManager.h"

namespace puzzle {

namespace {

// The tag of the inactivity offers' log lines.
constexpr const char* kInactiveTag = "quorvix_user_inactive_inter";
constexpr float kFrameInterval = 1.f / 60.f;
// A longer frame is simulated as if it took 1/30 s, so after a stall the balls fall behind real
// time instead of making one large jump.
constexpr float kMaxStep = 1.f / 30.f;
constexpr float kStepScale = 6.f;
// In ball diameters, like the two POTS values below. The cannon and next ball distances are
// instead fractions of the body sprite's size on screen.
constexpr float TOPBAR_HEIGHT = 1.5f;
constexpr float BODY_SCALE_MODIFIER = 1.f;
constexpr int BODY_Z_ORDER = 2;
constexpr float CANNON_AND_NEXTBALL_DISTANCE = 0.115f;
constexpr float NEXTBALL_POS = 0.183f;
constexpr float NEXTBALL_SCALE = 0.7f;
constexpr float POTS_HEIGHT = 0.5f;
constexpr float POTS_REZEDOS_DISAPEAR_Y_POS = 0.f;
// Box2D compares this bit with the other fixture's mask, so a ball whose mask lacks it would pass
// through the walls.
constexpr uint16_t kWallCategory = 0x0010;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

}  // namespace

LevelLayer::LevelLayer() = default;

// The observer goes first, so no purchase event can reach a layer that is half torn down. The
// world goes last, after the bodies are released and the deferred destroyer has dropped its
// entries for it. The world is null if init failed early, hence the check.
LevelLayer::~LevelLayer() {
    ENG_LOGI("level", "destructing LevelLayer S");
    InAppPurchases::getInstance()->RemoveObserver(this);
    releaseBodies();
    if (world_)
        DeferredBodyDestroyer::Forget(world_.get());
    world_.reset();
}

void LevelLayer::releaseBodies() {
    // Everything that owns a body goes while the world still exists.
    clearBoard();
    myBall_.reset(nullptr);
    nextBall_.reset(nullptr);
    boostBall_.reset(nullptr);
    afterNextBall_.reset(nullptr);
    // poolBalls_ holds the references and pool_ only plain pointers to the same balls, so the two
    // lists are always cleared together.
    for (auto& ball : poolBalls_) ball->GetSprite()->removeFromParent();
    poolBalls_.clear();
    pool_.clear();
    // The managers come after the balls but still before the world, whose plain pointer the rope
    // manager was given.
    ropes_.reset();
    turns_.reset();
    armor_.reset();
    dolls_.reset();
}

// Each ball loses its link to the board and its sprite leaves the scene before the list drops its
// reference, so a ball held elsewhere does not keep pointing at an emptied board.
void LevelLayer::clearBoard() {
    for (auto& ball : boardBalls_) {
        ball->SetBoard(nullptr);
        ball->GetSprite()->removeFromParent();
    }
    boardBalls_.clear();
    board_.clear();
}

// Must succeed before setScene, which creates bodies in this world. If the base class fails, the
// world stays null, and step and the destructor both allow for that.
bool LevelLayer::init() {
    if (!eng::Layer::init())
        return false;
    winArmatureFinished_ = false;
    world_ = std::make_unique<b2World>(b2Vec2(0.f, -10.f));
    world_->SetContactListener(this);
    // Continuous collision keeps fast balls from tunnelling through the thin edge walls. With
    // sleeping off, balls at rest are still simulated.
    world_->SetContinuousPhysics(true);
    world_->SetAllowSleeping(false);
    schedule(&LevelLayer::step, kFrameInterval);
    BaseMediaPlayer* player = BaseMediaPlayer::getInstance();
    // Switches to the level's track only when some music is already playing. With silence before
    // the level, nothing is started here.
    if (members()->GetIfMusic() && player->isBackgroundMusicPlaying())
        player->playMusic(SharedFiles::getInstance()->GetInGameBackgroundMusic(), true);
    return true;
}

void LevelLayer::step(float dt) {
    PopUpManager::getInstance()->CheckPopups();
    if (!world_)
        return;
    // A frame of 1/60 s becomes 0.1 s of world time and the longest possible step is 0.2 s. The
    // last two arguments are Box2D's velocity and position iterations.
    world_->Step(std::min(dt, kMaxStep) * kStepScale, 8, 1);
    // Box2D locks the world during a step, so a body cannot be destroyed from a contact callback.
    // Queued bodies are destroyed here, once the step is over.
    DeferredBodyDestroyer::Flush(world_.get());
}

// A new ball starts with one reference and the smart pointer adds another, so release leaves the
// pointer as the only owner. The list then keeps the ball alive, and the returned plain pointer is
// valid only until releaseBodies clears that list.
Ball* LevelLayer::newBall(float x, float y, float size, int colour) {
    eng::RefPtr<Ball> ball(new Ball(world_.get(), x, y, size, size, colour));
    ball->release();
    Ball* raw = ball.get();
    poolBalls_.push_back(ball);
    return raw;
}

void LevelLayer::setScene(eng::Scene* /*scene*/) {
    SharedMembers* m = members();
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    dragStart_ = eng::Vec2();
    Append_magictime2_ExportJson();
    InAppPurchases::getInstance()->AddObserver(this);
    setTouchEnabled(true);
    dragging_ = false;
    // Set before the margins are worked out, as they depend on the number of columns.
    m->columnsCount = 11;

    // The particle registry: one warm-up system per effect loads its texture ahead of play.
    const std::vector<std::pair<std::string, std::function<eng::ParticleSystem*()>>> effects = {
        {SharedFiles::getInstance()->GetBombShootParticle(), [] { return burn_anim::createGenerated(); }},
        {"burn_anim.plist", [] { return burn_anim::createGenerated(); }},
        {"cannon_change.plist", [] { return cannon_change::createGenerated(); }},
        {"circ_stars.plist", [] { return circ_stars::createGenerated(); }},
        {"moving_magic.plist", [] { return moving_magic::createGenerated(); }},
        {"new_star_spark.plist", [] { return new_star_spark::createGenerated(); }},
        {"water_splash.plist", [] { return water_splash::createGenerated(); }},
        {"blue_particle.plist", [] { return eng::ParticleSystem::create("blue_particle.plist"); }},
    };
    for (const auto& [name, factory] : effects) {
        if (eng::ParticleSystem* warm = factory())
            warm->unscheduleUpdate();
        // Each effect has its own holder, so RunParticles can change the drawing order of one
        // effect without touching the others.
        eng::Node* holder = eng::Node::create();
        particles_[name] = ParticleEntry{holder, factory};
    }

    rezedosNode_ = RezedosNode::create();
    upperNode_ = RezedosNode::create();
    bubbleBatch_ = eng::SpriteBatchNode::create(SharedFiles::getInstance()->GetRezedosImage(), 29);
    dollsNode_ = eng::Node::create();
    spareNode_ = eng::Node::create();
    // Each manager draws into a node passed to its constructor, so the nodes have to be created
    // first.
    dolls_ = std::make_unique<DollsRezedoManager>(dollsNode_, this, nullptr);
    ropeBatch_ = eng::SpriteBatchNode::create("rope_texture.png", 29);
    tieBatch_ = eng::SpriteBatchNode::create("tie_texture.png", 29);
    ropes_ = std::make_unique<BallRopeManager>(world_.get(), ropeBatch_, tieBatch_);
    turnNode_ = eng::Node::create();
    turns_ = std::make_unique<TurnRezedoManager>(turnNode_, this);
    armorNode_ = eng::Node::create();
    armor_ = std::make_unique<ArmorRezedoManager>(armorNode_, this);
    explosionsNode_ = spareNode_;

    bannerHeight_ = static_cast<float>(MediationManager::getInstance()->getBannerHeight(false));
    body_ = eng::Sprite::create("body.png");
    // The body fills the window's width and, anchored at its lower left corner, stands directly on
    // top of the banner strip.
    body_->setScale(window.width * BODY_SCALE_MODIFIER / body_->getContentSize().width);
    body_->setAnchorPoint(eng::Vec2(0.f, 0.f));
    body_->setPosition(eng::Vec2(0.f, bannerHeight_));
    addChild(body_, BODY_Z_ORDER);
    eng::Sprite* banner = eng::Sprite::create("banner.png");
    banner->setScaleX(window.width / body_->getContentSize().width);
    banner->setScaleY(bannerHeight_ / std::max(1.f, banner->getContentSize().height));
    banner->setAnchorPoint(eng::Vec2(0.f, 0.f));
    addChild(banner, 3);

    initBoosts();
    setCannonAndWoodenPart();
    const double d = m->ballSize;
    // The board is 11.5 balls wide: 11 columns and half a ball over. With a window 480 wide and a
    // ball of 40 it takes 460, so the margin is 10, and the outermost ball centres are at 30 and
    // 450.
    const double margin = (window.width - d * (m->columnsCount + 0.5)) / 2.0;
    m->boardLeftX = static_cast<float>(margin + d / 2.0);
    m->boardRightX = static_cast<float>(window.width - margin - d / 2.0);
    // The centre of the top row, below a bar of 1.5 balls: with a window 800 high and a ball of 40
    // it is 800 - 60 - 20 = 720.
    m->boardTopY = window.height - d * TOPBAR_HEIGHT - d / 2.0;

    eng::Sprite* background = eng::Sprite::create("bg.jpg");
    const eng::Size bgSize = background->getContentSize();
    const float byWidth = window.width / std::max(1.f, bgSize.width);
    const float byHeight = (window.height - bannerHeight_) / std::max(1.f, bgSize.height);
    // The larger scale covers the whole area above the banner and lets the picture run over in the
    // other direction. With factors 0.8 by width and 0.75 by height, 0.8 is used; the smaller one
    // would leave a gap.
    background->setScale(std::max(byWidth, byHeight));
    background->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    background->setPosition(eng::Vec2(window.width / 2.f, bannerHeight_));
    addChild(background, -2);

    streak_ = eng::MotionStreak::create(0.2f, 3.f, static_cast<float>(d / 2.0), eng::Color3B{255, 255, 255},
                                        eng::TextureCache::getInstance()->addImage("texture.png"));
    rezedosNode_->addChild(streak_, 1);
    for (auto& [name, entry] : particles_) addChild(entry.holder, 2);
    initWitchDots();

    // All of these share z-order 1, so the order of adding decides what is drawn on top: armour
    // last, above the ropes and the balls.
    for (eng::Node* node : std::vector<eng::Node*>{spareNode_, bubbleBatch_, rezedosNode_, upperNode_,
                                                   turnNode_, dollsNode_, tieBatch_, ropeBatch_, armorNode_})
        addChild(node, 1);
    // These nodes are siblings of the board node, not its children, so they do not move with it
    // and have to be given its height separately.
    boardFollowers_ = {dollsNode_, tieBatch_, ropeBatch_, turnNode_, bubbleBatch_, upperNode_};

    dropSprite_ = eng::Sprite::create("rezedo_drop.png");
    dropSprite_->setVisible(false);
    dropSprite_->setPosition(eng::Vec2(window.width / 2.f, window.height / 2.f));
    createMagicTimeArmature();

    // Side shades and the walls at their inner edges.
    const float leftEdge = static_cast<float>(m->boardLeftX - d / 2.0);
    // Half a ball outside the outermost centre, where that ball's side touches the wall. In the
    // example above the edges are at 10 and 470, so each shade is 10 wide.
    const float rightEdge = static_cast<float>(m->boardRightX + d / 2.0);
    eng::LayerColor* leftShade = eng::LayerColor::create(eng::Color4B{0, 0, 0, 40}, leftEdge, window.height);
    eng::LayerColor* rightShade =
        eng::LayerColor::create(eng::Color4B{0, 0, 0, 40}, window.width - rightEdge, window.height);
    rightShade->setPosition(eng::Vec2(rightEdge, 0.f));
    addChild(leftShade, 2);
    addChild(rightShade, 2);
    // Box2D works in its own units, so every screen length is divided by this ratio before it goes
    // into the world.
    const float ptm = static_cast<float>(SharedConstants::getInstance()->GetPTRatio());
    for (float x : {leftEdge, rightEdge}) {
        b2BodyDef def;
        def.position.Set(x / ptm, 0.f);
        b2Body* wall = world_->CreateBody(&def);
        b2EdgeShape edge;
        // The edge is relative to the body, which stands at the wall's foot, so it runs straight
        // up for one window height. Being two-sided, it stops balls coming from either side.
        edge.SetTwoSided(b2Vec2(0.f, 0.f), b2Vec2(0.f, window.height / ptm));
        b2FixtureDef fixture;
        fixture.shape = &edge;
        fixture.friction = 0.5f;
        // Box2D takes the larger restitution of the two fixtures, so a shot leaves the wall with
        // its full sideways speed, however little the ball itself bounces.
        fixture.restitution = 1.f;
        fixture.density = 0.5f;
        fixture.filter.categoryBits = kWallCategory;
        fixture.filter.maskBits = 0xFFFF;
        // The fixture keeps its own copy of the shape, so the local edge may go out of scope.
        wall->CreateFixture(&fixture);
    }
    leftWallX_ = leftEdge;

    ceiling_ = eng::Sprite::create("weight.png");
    ceiling_->setScale(window.width / std::max(1.f, ceiling_->getContentSize().width));
    ceiling_->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    // The lower edge lies 0.53 of a ball above the top row's centres, just clear of the balls:
    // with a ball of 40 that is 21.2, or 1.2 above their tops. As a child of the board node it
    // scrolls with the rows.
    ceiling_->setPosition(eng::Vec2(window.width / 2.f, static_cast<float>(m->boardTopY + 0.53 * d)));
    rezedosNode_->addChild(ceiling_);

    mode_ = GetMode();
    if (mode_)
        mode_->SetIfTouched(true);
    // The cannon's balls have no colour yet. Their colours are dealt after LoadBalls, because the
    // deal depends on which rows the board has.
    createCannonBalls();
    LoadBalls();

    // Two and a half balls above the banner: with a ball of 40 and a banner of 50 the line is at
    // 80 + 0 + 50 + 20 = 150.
    m->fallingLineY =
        static_cast<int>(2 * d + POTS_REZEDOS_DISAPEAR_Y_POS * d + bannerHeight_ + POTS_HEIGHT * d);
    dealStartingColors();
    cannonBallsNode_ = RezedosNode::create();
    for (Ball* ball : {nextBall_.get(), myBall_.get(), boostBall_.get()}) cannonBallsNode_->addRezedo(ball);
    addChild(cannonBallsNode_, 4);
    preallocateFallingBalls();

    target_ = eng::Sprite::create(SharedFiles::getInstance()->GetTargetImage());
    target_->setScale(static_cast<float>(2.3 * d / std::max(1.f, target_->getContentSize().width)));
    target_->setVisible(false);
    addChild(target_, 2);
    addChild(dropSprite_, 2);

    cannonOrigRotation_ = cannon_->getRotation();
    // Has to follow the deal, since the dots take the colour of the ball on the cannon.
    tintDots(Ball::GetColor(myBall_.get()));

    // The board starts a window height low and scrolls in when the scene shows.
    rezedosNode_->setPositionY(rezedosNode_->getPositionY() - window.height);
    // Copies the height instead of subtracting the window again, so the followers line up with the
    // board whatever height they had before.
    for (eng::Node* node : boardFollowers_) node->setPositionY(rezedosNode_->getPositionY());
}

// Needs body_ in place and already scaled, because the next ball is placed by the body's size on
// screen. With a window 480 wide, a body 480 by 200 and a banner of 50, it lands at 240 + 55.2 =
// 295.2 across and 50 + 36.6 = 86.6 up.
void LevelLayer::createCannonBalls() {
    const SharedMembers* m = members();
    const eng::Size window = eng::Director::getInstance()->getWinSize();
    const float d = static_cast<float>(m->ballSize);
    const eng::Size bodySize = body_->getBoundingBox().size;
    myBallOrigPos_ = cannonOrigPos_;
    nextBallOrigPos_ = eng::Vec2(window.width / 2.f + bodySize.width * CANNON_AND_NEXTBALL_DISTANCE,
                                 bannerHeight_ + bodySize.height * NEXTBALL_POS);
    // Handles references as newBall does, but these balls belong to the layer's members and not to
    // the pool, so releaseBodies resets them one by one.
    auto make = [this](const eng::Vec2& at, float size, int colour) {
        eng::RefPtr<Ball> ball(new Ball(world_.get(), at.x, at.y, size, size, colour));
        ball->release();
        ball->GetSprite()->setPosition(at);
        return ball;
    };
    myBall_ = make(myBallOrigPos_, d, COLOR_NONE);
    nextBall_ = make(nextBallOrigPos_, d * NEXTBALL_SCALE, COLOR_NONE);
    // Shares the cannon's position with myBall_, so it starts hidden.
    boostBall_ = make(myBallOrigPos_, d, -1);
    boostBall_->GetSprite()->setVisible(false);
    // Without this frame in the cache the shared scale keeps its earlier value. With a ball of 40
    // and a frame 80 wide it becomes 0.5.
    if (eng::SpriteFrame* none = eng::SpriteFrameCache::getInstance()->getSpriteFrameByName("none.png"))
        members()->ballFrameScale = d / none->getOriginalSize().width;
}

// Balls and their bodies are created here, before play, and wait with hidden sprites. Each one is
// owned by poolBalls_ through newBall and has an entry in pool_.
void LevelLayer::preallocateFallingBalls() {
    for (int i = 0; i < MAX_PRE_ALLOCATE_BALLS; ++i) {
        Ball* ball = newBall(0.f, 0.f, static_cast<float>(members()->ballSize), COLOR_NONE);
        pool_[ball] = false;
        addBallChild(ball, true);
        ball->GetSprite()->setVisible(false);
    }
}

// With 7 as the lowest coloured row the stored value is 8; without a mode it is 0.
void LevelLayer::storeGreatestRow() {
    // One past the lowest coloured row, as the board's moves store it, so the bottom row's
    // colours count among the visible ones.
    members()->greatestRow = mode_ ? mode_->GetMaxRow() + 1 : 0;
}

// The order matters: the greatest row decides which rows count as visible, the visible colours are
// collected from them, and only then are new colours drawn. A colour set on a ball needs
// updateSprite to show.
void LevelLayer::dealStartingColors() {
    storeGreatestRow();
    initVisibleColors();
    myBall_->SetColor(GetNewColor());
    myBall_->updateSprite();
    nextBall_->SetColor(GetNewColor());
    nextBall_->updateSprite();
}

void LevelLayer::onEnterTransitionDidFinish() {
    eng::Layer::onEnterTransitionDidFinish();
    setTouchEnabled(true);
    shotsFired_ = dropShots_ = swaps_ = drops_ = 0;
    if (rezedosNode_ && !rezedosNode_->getChildren().empty() && mode_) {
        mode_->UpdateAllColorBombs(myBall_->GetColor());
        // The callback holds a counted reference, so the layer cannot be destroyed while the board
        // is still scrolling.
        eng::RefPtr<LevelLayer> self(this);
        MoveBoard(
            false, true, 0, members()->visibleRows,
            [self]() {
                self->onBoardScrollFinished();
                self->inactiveSeconds_ = 0;
                ENG_LOGI("level", "Setting App is running to true in onEnterTransitionDidFinish");
                // Set only when the scroll has ended. testInactive ignores its ticks until then,
                // and it is scheduled here too, so the time spent scrolling in is not counted as
                // inactivity.
                members()->appRunning = true;
                self->schedule(&LevelLayer::testInactive, 1.f);
            },
            false);
    }
}

// Stops its own timer once the scene is closed. The latch is only ever set here, so it stays true
// even if the mode later reports the game as running.
void LevelLayer::updateTarget(float /*dt*/) {
    if (members()->levelSceneClosed) {
        unschedule(&LevelLayer::updateTarget);
        return;
    }
    if (mode_ && mode_->GetIsGameEnded())
        gameEndLatch_ = true;
}

// Runs once a second and counts only while the app is running.
void LevelLayer::testInactive(float /*dt*/) {
    if (!members()->appRunning)
        return;
    // A negative value means the limit has not been fetched yet. Once a real value is stored, it
    // is not asked for again.
    if (inactiveThreshold_ < 0)
        inactiveThreshold_ = CrossPromotion::getInstance()->getCpCarouseleInActive();
    // The old count is compared and then raised, so with a limit of 30 the first 30 ticks return
    // and the 31st goes on. Code elsewhere in the layer restarts the wait by setting the count to
    // 0.
    if (inactiveSeconds_++ < inactiveThreshold_)
        return;
    inactiveSeconds_ = 0;
    LogManager::LogMessage(kInactiveTag, "Inactive time has passed");
    Monetizing* monetizing = Monetizing::getInstance();
    if (monetizing->shouldShowInterstitialWhenUseInActive()) {
        LogManager::LogMessage(kInactiveTag, "Showing inter!!!");
        // The interstitial may close after the level has gone.
        WeakRef weakLayer(this);
        MediationManager::getInstance()->showFullScreenAdPopup(
            [weakLayer] {
                // Closing the ad restarts the count, so the time spent watching it is not held
                // against the player. The shown ads are counted even when the layer no longer
                // exists.
                if (auto* layer = weakLayer.get<LevelLayer>())
                    layer->inactiveSeconds_ = 0;
                Monetizing::getInstance()->increaseNumOfUserInActiveInter();
            },
            false, ELevelsMap, false);
        // One period of inactivity gives either the interstitial or the carousel, not both.
        return;
    }
    CrossPromotion* promotion = CrossPromotion::getInstance();
    // The list is filled on the first offer and kept for later ones; with three ads the units are
    // Carousel0 to Carousel2. An empty result is asked for again next time.
    if (promotionalAds_.empty()) {
        const int count = promotion->getNumberOfPromotionalAds();
        for (int i = 0; i < count; ++i) {
            SPromotionalAd ad;
            promotion->adForUnit(("Carousel" + std::to_string(i)).c_str(), false, ad);
            promotionalAds_.push_back(ad);
        }
    }
    promotion->startCpCarousel();
}

// Returns null for an unregistered name or a failed factory, so callers must check. The system
// removes itself when it finishes, so the returned pointer should not be kept for longer than
// that.
eng::ParticleSystem* LevelLayer::RunParticles(const std::string& name, const eng::Vec2& point, bool convert,
                                              int z) {
    auto found = particles_.find(name);
    if (found == particles_.end()) {
        ENG_LOGW("level", "no particle effect registered as %s", name.c_str());
        return nullptr;
    }
    eng::ParticleSystem* system = found->second.factory();
    if (!system)
        return nullptr;
    system->setAutoRemoveOnFinish(true);
    // With convert set, the point is in the board's coordinates and is turned into world space,
    // because the holders do not scroll with the board.
    system->setPosition(convert ? GetRezedosNode()->convertToWorldSpace(point) : point);
    // The order belongs to the holder, so systems of the same effect that are still running move
    // to the new z as well.
    found->second.holder->setLocalZOrder(z);
    found->second.holder->addChild(system);
    return system;
}

// Looks up only the holder by name and loads the system from the plist itself, not from the
// registered factory. The point is always in board coordinates, and the unnamed int has no effect.
eng::ParticleSystem* LevelLayer::RunExplosionParticles(const std::string& plist, const eng::Vec2& point, int,
                                                       const eng::Color3B& colour) {
    auto found = particles_.find(plist);
    if (found == particles_.end()) {
        ENG_LOGW("level", "no particle holder registered as %s", plist.c_str());
        return nullptr;
    }
    eng::ParticleSystem* system = eng::ParticleSystem::create(plist);
    if (!system)
        return nullptr;
    const float d = static_cast<float>(members()->ballSize);
    system->setAutoRemoveOnFinish(true);
    system->setPosition(GetRezedosNode()->convertToWorldSpace(point));
    // The end radius is a setting of radius mode, so the mode is chosen first.
    system->setEmitterMode(eng::ParticleSystem::EmitterMode::Radius);
    system->setEndRadius(0.9f * d);
    // Halves whatever life the plist gives. The sizes around it follow the ball: with a ball of 40
    // the particles spread to a radius of 36 and grow from almost nothing to 12.
    system->setLife(system->getLife() / 2.f);
    system->setStartSize(0.f);
    system->setStartSizeVar(0.01f * d);
    system->setEndSize(0.3f * d);
    // Brings the channels from 0-255 to 0-1, so 51 becomes 0.2. Start and end share the tint, so
    // the burst keeps the ball's colour throughout.
    const eng::Color4F tint{colour.r / 255.f, colour.g / 255.f, colour.b / 255.f, 1.f};
    system->setStartColor(tint);
    system->setEndColor(tint);
    found->second.holder->addChild(system);
    return system;
}

void LevelLayer::PreloadCaching() {
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    frames->addSpriteFramesWithFile("eyesight_sprite.plist");
    for (const char* file : {"aura.png", "hint_a.png", "tie_texture.png", "rope_texture.png"}) {
        eng::Texture2D* texture = eng::TextureCache::getInstance()->addImage(file);
        if (!texture)
            continue;
        const eng::Size size = texture->getContentSize();
        // Registers the whole picture as one frame under its file name, so a single image can be
        // looked up in the frame cache just like one from a sheet.
        frames->addSpriteFrame(eng::SpriteFrame::create(texture, eng::Rect(0, 0, size.width, size.height)),
                               file);
    }
    frames->addSpriteFramesWithFile(SharedFiles::getInstance()->GetRezedosPlist());
    for (const char* file :
         {"fireball_explosion.plist", "bomb_explosion.plist", "rezedo_explosion.plist", "bomb_idle.plist",
          "fireball_to_shine.plist", "fire_ball_shine.plist", "bomb_to_shine.plist", "bomb_shine.plist"})
        frames->addSpriteFramesWithFile(file);
}

void LevelLayer::BallFired() {
    ++shotsFired_;
}

void LevelLayer::ScoreAdded(int /*added*/, int /*total*/) {
    // Both amounts are ignored; the mode is only told that the score has changed, with 0 as the
    // argument.
    if (mode_)
        mode_->LastScoreUpdate(0);
}

void LevelLayer::OnGameEnd(bool /*won*/, EOnGameEndReason /*reason*/) {}

bool LevelLayer::GetSuperSwapIsActive() {
    return members()->superSwapActive;
}

eng::Node* LevelLayer::GetRezedosNode() {
    return rezedosNode_;
}
eng::Node* LevelLayer::GetRezedosUpperNode() {
    return upperNode_;
}

// The top edge of the body as scaled on screen, cut to a whole number. It is 0 until setScene has
// created the body.
int LevelLayer::GetBodyMaxY() {
    return body_ ? static_cast<int>(body_->getBoundingBox().getMaxY()) : 0;
}

}  // namespace puzzle
