/*
 * Runs one level scene from set-up to teardown. createScene builds the layer and init stores what
 * the level was opened with; setScene then resets the shared level state, hooks the popup queue
 * and the wallet, hands out the power-ups and shows the start popup. buildLevelAndBoard makes the
 * helpers, the mode and the bubbles, in that order, because each step uses the one before. Touches
 * pass through a set of flags before they reach the base layer. The destructor undoes the
 * registrations, and clears the shared state only if no newer level scene has taken over.
 */
#include "level/ArcadeLevelLayer.h"

#include <cstdio>
#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "app/SharedMethods.h"
#include "board/Ball.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/LevelCase.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/BucketManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/Monetizing.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/sprites/SpriteBatchNode.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "online/FireBase.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/DollsRezedoManager.h"
#include "rules/EaseLevels.h"
#include "rules/EaseMechanism.h"
#include "rules/TurnRezedoManager.h"
#include "rules/UndoManager.h"

namespace puzzle {

namespace {

// The first-time flag of a level start.
constexpr int kFteLevelStarted = 31;

SharedMembers* members() {
    return SharedMembers::getInstance();
}

}  // namespace

// A scene is returned in either case; when init refuses, it is simply empty, so a caller cannot
// tell failure from a null result.
eng::Scene* ArcadeLevelLayer::createScene(const SExtraArcadePowerups& powerups, eng::Node* parent,
                                          bool flag) {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new ArcadeLevelLayer();
    if (layer->init(powerups, parent, flag)) {
        // Gives up the creating reference, which leaves the scene as the layer's owner once
        // addChild has taken its own.
        layer->autorelease();
        scene->addChild(layer);
    } else {
        delete layer;
    }
    return scene;
}

ArcadeLevelLayer* ArcadeLevelLayer::create() {
    return createWith(new ArcadeLevelLayer());
}

ArcadeLevelLayer::~ArcadeLevelLayer() {
    // The boosts and the bucket let go of this layer and its mode while both exist.
    tearDownBoostsAndBucket();
    SharedMembers* m = members();
    // A newer level scene set up before this one went stays open, with its undo.
    const bool newest = !m->openLevelScene || m->openLevelScene == this;
    // The null case covers a layer that is destroyed before its setScene ran, when no scene is
    // registered as open.
    if (newest) {
        m->levelSceneClosed = true;
        m->openLevelScene = nullptr;
    }
    // The wallet keeps a plain pointer to this observer, so it has to go before the layer's memory
    // does. Removing an observer that was never added does nothing, which covers a layer that
    // failed in init.
    Wallet::getInstance()->RemoveDelegate(this);
    ENG_LOGI("level", "destructing ArcadeLevelLayer S");
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_bomb_deactive", false);
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_fireball_deactive", false);
    // The mode's pending steps hold it; the bubbles leave the board while the managers exist.
    mode_ = nullptr;
    arcadeMode_.reset(nullptr);
    clearLastRezedosWithBucketAimBorder();
    if (newest) {
        UndoManager::getInstance()->ClearRezedosMapCopy();
        // The manager was given this layer, its world and its mode in setScene. It is removed here
        // unless a newer scene is using it.
        UndoManager::destroyInstance();
    }
    releaseBodies();
}

// Only stores the inputs and fills the gift table; the board and the popups wait for setScene. A
// false result makes createScene delete the layer.
bool ArcadeLevelLayer::init(const SExtraArcadePowerups& powerups, eng::Node* parent, bool /*flag*/) {
    if (!LevelLayer::init())
        return false;
    // The scene is laid out on its frame art: without it there is no level scene to set up.
    eng::FileUtils* files = eng::FileUtils::getInstance();
    if (!files->isFileExist("body.png") || !files->isFileExist("banner.png")) {
        ENG_LOGE("level",
                 "the level scene's frame art (\"body.png\", \"banner.png\") is missing: no level scene");
        return false;
    }
    setKeyboardEnabled(true);
    parent_ = parent;
    powerups_ = powerups;
    char boost[16];
    for (Name name : {NAME_FIREBALL, NAME_BOMB}) {
        // The fixed text and the terminator take 9 of the 16 characters, which leaves room for a
        // number of up to 7 digits; a longer one would be cut, not overrun the buffer.
        std::snprintf(boost, sizeof boost, "Boost %d 1", static_cast<int>(name));
        gifts_.AddGift(1, boost);
    }
    gifts_.AddGift(30, "Points 3000");
    gifts_.AddGift(9, "Points 5000");
    gifts_.AddGift(3, "Points 20000");
    return true;
}

// The order matters: the shared flags are reset first, because later steps and delayed callbacks
// test them, and the power-ups, boosts and undo come after the base set-up, because they work on
// the mode and the world.
void ArcadeLevelLayer::setScene(eng::Scene* scene) {
    BucketManager::ResetLevelStartState();
    SharedMembers* m = members();
    // The start popup's delayed steps give up while this flag is set, so a value left from the
    // last level would stop them.
    m->levelSceneClosed = false;
    m->openLevelScene = this;
    PopUpManager* popups = PopUpManager::getInstance();
    // The pause is taken once, however many popups follow: a second popup finds paused_ set and
    // changes nothing.
    popups->SetStartCallbackManager(EArcadeLevel, [this] {
        CloseInGameMenu();
        if (!paused_) {
            paused_ = true;
            setMenuControlsEnabled(false);
        }
    });
    popups->SetEndCallbackManager(EArcadeLevel, [this] {
        // With two popups queued, closing the first leaves one waiting and the level stays paused;
        // closing the second resumes it.
        if (!PopUpManager::getInstance()->IsTherePopupWaiting() && paused_) {
            paused_ = false;
            setMenuControlsEnabled(true);
        }
    });
    // The analytics record covers this level only: what the level before counted goes.
    FireBase::getInstance()->reset_level_completed_struct();
    m->bucketBombLoaded = false;
    m->bucketAim = true;
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_bomb_deactive", false);
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_fireball_deactive", false);
    m->inLevel = true;
    paused_ = false;
    m->replayLevel = false;
    m->nextLevel = false;
    Monetizing::getInstance()->setPresentGiven(false);

    LevelLayer::setScene(scene);

    initLanternMenu();
    repositionLanterns();
    initTopBar();
    initExtraSoots();
    // The level's end: menu, end popup, the coins observer and the first try's clock.
    lastLevel_ = getCurrentLevelFromFactory() == LevelCase::getInstance()->GetGreatestLevel();
    CreateInGameMenu();
    CreatePostlevelPopup();
    resendCurrentAchieves();
    // Paired with the RemoveDelegate in the destructor.
    Wallet::getInstance()->AddDelegate(this);
    // Uses the power-ups that init stored. It does nothing when no mode was built.
    HandlePowerups(powerups_);
    createStartPopup();
    levelStarted();
    // Runs updateTargetStep every quarter of a second, not every frame.
    schedule(&ArcadeLevelLayer::updateTargetStep, 0.25f);
    // Until this is set, onTouchMoved ignores drags.
    modeReady_ = true;
    createActiveBoostBar();
    ActivateBoostsIfNeeded();
    setUpBoostsAndBucket();
    // Every level starts with super aim on.
    turnOnSuperSwapAndSuperAim();
    BoostManager::getInstance()->BlockBoostButton();
    // Without a level the undo starts with 0 moves.
    UndoManager::getInstance()->SetMaxMoves(level_ ? level_->moveCount : 0);
    UndoManager::getInstance()->Init(this, world_.get(), arcadeMode_.get(), level_ ? level_->moveCount : 0);
    if (NewQaPopup::getInstance()->getCheatsActive())
        NewQaPopup::getInstance()->createQAButton(this, NewQaPopup::kFromLevel);
    ENG_LOGI("level", "level %d started", getCurrentLevelFromFactory());
}

// Picks the selected level and builds the mode for it. level_ is set here, so LoadBalls and the
// other users of the level depend on this having run. It returns null, with no new mode made, when
// there is no level.
BaseRezedosMode* ArcadeLevelLayer::GetMode() {
    level_ = LevelsFactory::getInstance()->GetSelectedLevel();
    // Emptied first, or a rebuild would add the same cannon colours again. A colour of 0 in the
    // level means none is preset, so the list can hold 0, 1 or 2 entries.
    PresetColors().clear();
    if (level_) {
        if (level_->firstCannonColor != 0)
            PresetColors().push_back(level_->firstCannonColor);
        if (level_->secondCannonColor != 0)
            PresetColors().push_back(level_->secondCannonColor);
    }
    // Short levels are raised to the minimum: one with fewer rows than kRowsToBoardStart still
    // counts as having that many.
    members()->visibleRows = std::max(level_ ? level_->rowCount : 0, kRowsToBoardStart);
    if (!level_) {
        ENG_LOGE("level", "no level to play: the level set holds none");
        return nullptr;
    }
    arcadeMode_.reset(new ArcadeRezedosMode(this, this, level_.get(), true));
    // arcadeMode_ took its own reference, so the one from new is dropped here and the pointer is
    // left as the sole owner.
    arcadeMode_->release();
    // The rope manager is made before the mode exists, so it is given the mode here.
    if (ropes_)
        ropes_->SetMode(arcadeMode_.get());
    return arcadeMode_.get();
}

// Fills the board from level_, then lets the physics settle before the mode looks at the result.
// With no level it leaves the board empty.
void ArcadeLevelLayer::LoadBalls() {
    if (!level_)
        return;
    // Only mode 0 goes through the easing classes, which get the chance to adjust the level; the
    // other modes place it exactly as loaded.
    if (members()->gameMode == 0) {
        EaseMechanism::getInstance()->SetLevel(level_.get(), this);
        EaseLevels::getInstance()->MakeEasier(this, getCurrentLevelFromFactory());
    } else {
        level_->SetLevel(this);
    }
    // Counted for the log line only; nothing else reads it.
    int coloured = 0;
    for (const auto& [row, cells] : board_)
        for (const auto& [col, ball] : cells)
            if (ball && ball->GetColor() != COLOR_NONE)
                ++coloured;
    ENG_LOGI("level", "total gift bubbles: %d", coloured);
    // The world is stepped once and the queued bodies are flushed before AfterRezedosLoaded, so
    // the mode works on the settled board.
    world_->Step(50.f, 80, 500);
    DeferredBodyDestroyer::Flush(world_.get());
    // The board is built: the water's groups, and the dolls start their idle blink.
    if (arcadeMode_)
        arcadeMode_->AfterRezedosLoaded();
    if (dolls_)
        dolls_->startBlinking();
}

// Drops the bought mines and multicolour bubbles in from below and blocks touches until the last
// one has landed.
void ArcadeLevelLayer::HandlePowerups(const SExtraArcadePowerups& powerups) {
    if (!arcadeMode_)
        return;
    const float width = eng::Director::getInstance()->getWinSize().width;
    const float d = static_cast<float>(members()->ballSize);
    // The full count is set before the first drop-in starts, so an early report cannot bring it to
    // 0 too soon. With 2 mines and 1 multicolour it starts at 3. Negative amounts count as 0, and
    // the loops below skip them in the same way.
    pendingDropIns_ = std::max(0, powerups.mines) + std::max(0, powerups.multicolour);
    if (pendingDropIns_ == 0)
        return;
    setTouchEnabled(false);
    // The report callbacks hold this reference, so the layer stays alive until they have been
    // released.
    eng::RefPtr<ArcadeLevelLayer> self(this);
    // Touches come back once every drop-in has reported, and at once for one that found no bubble.
    auto reported = [self] {
        if (--self->pendingDropIns_ <= 0)
            self->setTouchEnabled(true);
    };
    auto from = [width, d] {
        // A random x across the screen, one ball size below the bottom edge. The lower limit of 1
        // avoids a modulo by zero on a width under one unit.
        return eng::Vec2(static_cast<float>(std::rand() % std::max(1, static_cast<int>(width))), -d);
    };
    // A mine that found no bubble will not call back, so its report is made here. Without it the
    // count would stay above 0 and touches would stay off. The third argument marks the last of
    // the batch.
    for (int i = 0; i < powerups.mines; ++i)
        if (!arcadeMode_->AddRandomMine(reported, from(), i + 1 == powerups.mines, 1.f))
            reported();
    for (int i = 0; i < powerups.multicolour; ++i)
        if (!arcadeMode_->AddRandomColor(8, reported, from(), i + 1 == powerups.multicolour))
            reported();
}

// Can run again: an earlier start popup is taken off the layer and released before the new one is
// made.
void ArcadeLevelLayer::createStartPopup() {
    if (startPopup_) {
        startPopup_->removeFromParent();
        startPopup_.reset(nullptr);
    }
    // The popup is this layer's child and its steps run on this layer, so they never outlive it;
    // holding the layer from them would keep it alive in a cycle.
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, "pop_minimum.json", "",
        [this] {
            paused_ = false;
            setMenuControlsEnabled(true);
        },
        nullptr, false, false, false);
    if (!popup) {
        ENG_LOGW("level", "no start popup: the level starts at once");
        paused_ = false;
        return;
    }
    startPopup_.reset(popup);
    addChild(popup, 100);
    BasePopUp::setChildrenVisibilityByTag(popup->getChildren(), false, "hard");
    if (eng::Node* firstTry = popup->getChildByName("first_try"))
        firstTry->setVisible(false);
    // Set before Open, so touches are refused while the popup is still opening. OpenStartPopup
    // clears it once the popup has closed.
    startPopupShowing_ = true;
    popup->Open([this] { OpenStartPopup(); });
}

// Runs when the start popup has opened: it plays the sound, shows the popup's second part, and
// closes it 1.4 seconds later. The level counts as started only in the close callback, not when
// the popup appears.
void ArcadeLevelLayer::OpenStartPopup() {
    SharedMembers* m = members();
    if (m->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetInGameStartSound(),
                                                        false);
    ENG_LOGI("level", "Level : %d Score : %d  GameMode = Puzzle", getCurrentLevelFromFactory(), totalScore_);
    runAction(eng::Sequence::create({eng::CallFunc::create([this] {
                                         // Checked in both steps, because in the 1.4 seconds
                                         // between them the level can be closed or the popup
                                         // dropped.
                                         if (members()->levelSceneClosed || !startPopup_)
                                             return;
                                         if (eng::Node* firstTry = startPopup_->getChildByName("first_try"))
                                             firstTry->setVisible(false);
                                         startPopup_->OpenSecondary();
                                     }),
                                     eng::DelayTime::create(1.4f), eng::CallFunc::create([this] {
                                         if (members()->levelSceneClosed || !startPopup_)
                                             return;
                                         startPopup_->Close(nullptr, [this] {
                                             members()->levelStarted = true;
                                             startPopupShowing_ = false;
                                         });
                                     })}));
}

// Rebuilds everything that belongs to one board. The helpers come first because GetMode connects
// the ropes to the new mode and LoadBalls wakes the dolls; the mode comes before the bubbles
// because GetMode also chooses the level they are read from. Without a level it stops with an
// empty board.
void ArcadeLevelLayer::buildLevelAndBoard() {
    clearBoard();
    // The old board's ropes, countdown labels, armour and dolls go with it.
    ropes_ = std::make_unique<BallRopeManager>(world_.get(), ropeBatch_, tieBatch_);
    turns_ = std::make_unique<TurnRezedoManager>(turnNode_, this);
    armor_ = std::make_unique<ArmorRezedoManager>(armorNode_, this);
    dolls_ = std::make_unique<DollsRezedoManager>(dollsNode_, this, nullptr);
    mode_ = GetMode();
    if (!mode_)
        return;
    mode_->SetIfTouched(true);
    // An undo's build puts the cannon's colours of before the shot back: they stay.
    const bool fromUndo = UndoManager::getInstance()->GetUndoBool();
    LoadBalls();
    // After an undo only the greatest row and the visible colours are worked out again; a fresh
    // deal would overwrite the restored cannon colours.
    if (fromUndo) {
        storeGreatestRow();
        initVisibleColors();
    } else {
        dealStartingColors();
    }
}

// Records the start in the settings and the analytics. The part after the mode check applies to
// mode 0 only.
void ArcadeLevelLayer::levelStarted() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // This time is kept in milliseconds, while levelStartSeconds_ below is in seconds; the two
    // must not be mixed.
    store->setLargeIntegerForKey("last_full_add_time", eng::Clock::nowMillis());
    levelStartSeconds_ = eng::Clock::nowSeconds();
    // Goes up by one at each level start, so the first start stores 1.
    store->setIntegerForKey("unique_screen_id", store->getIntegerForKey("unique_screen_id", 0) + 1);
    const int level = getCurrentLevelFromFactory();
    FireBase::getInstance()->send_Level_Started(level);
    SharedMembers* m = members();
    if (m->gameMode != 0)
        return;
    // The first starts of the first levels.
    if (level == 1 && m->GetLevelsStars(0) <= 0 && !store->getBoolForKey("Tutorial_begin_sended", false))
        store->setBoolForKey("Tutorial_begin_sended", true);
    // The level number doubles as the flag's number for levels 1 to 5. The first start of level 3
    // saves flag 3, and flag 31 if no level was started before; level 8 can save only flag 31.
    if (level >= 1 && level <= 5 && !m->GetFTE(level))
        m->SaveFTE(level);
    if (!m->GetFTE(kFteLevelStarted))
        m->SaveFTE(kFteLevelStarted);
}

// When no popup can be made, nothing is queued and the level goes on without a message.
void ArcadeLevelLayer::openErrorPopup(const std::string& title, const std::string& message,
                                      std::function<void()> onOk) {
    ErrorPopup* popup = ErrorPopup::Create(this, title, message, std::move(onOk), false, true);
    if (!popup)
        return;
    PopUpManager::getInstance()->PushImmediately(EArcadeLevel, popup);
    // Held by this layer until it closes and destroys itself.
    popup->release();
}

void ArcadeLevelLayer::SetMoves(int moves) {
    if (arcadeMode_)
        arcadeMode_->SetCurrentMoves(moves);
}

// Makes this layer the popup queue's current one once the transition is over, and only then turns
// touches on.
void ArcadeLevelLayer::onEnterTransitionDidFinish() {
    FireBase* firebase = FireBase::getInstance();
    firebase->crashlyticsLog("ArcadeLevelLayer::onEnterTransitionDidFinish start");
    SharedMembers* m = members();
    m->currentScreenName = m->gameMode == 2 ? "ChallengeInGame" : "PuzzleInGame";
    PopUpManager::getInstance()->SetCurrentLayer(this, EArcadeLevel);
    // Cleared on each entry, so that this level's end can be handled again after the last one's.
    m->gameEndHandled = false;
    LevelLayer::onEnterTransitionDidFinish();
    setTouchEnabled(true);
    firebase->crashlyticsLog("ArcadeLevelLayer::onEnterTransitionDidFinish end");
}

void ArcadeLevelLayer::onExit() {
    FireBase* firebase = FireBase::getInstance();
    firebase->crashlyticsLog("ArcadeLevelLayer::onExit start");
    SharedMethods::OrderButtonsOnMapByPriority();
    LevelLayer::onExit();
    firebase->crashlyticsLog("ArcadeLevelLayer::onExit end");
}

// This and the bucket and move accessors below tolerate a missing level or mode: reads give 0 and
// writes are ignored.
int ArcadeLevelLayer::GravityPercent() {
    return level_ ? level_->GetGravityPercent() : 0;
}

int ArcadeLevelLayer::getCurrentLevelFromFactory() const {
    return LevelsFactory::getInstance()->GetCurrentLevel();
}

int ArcadeLevelLayer::getBucketCounter() const {
    return arcadeMode_ ? arcadeMode_->GetBucketCounter() : 0;
}

void ArcadeLevelLayer::setBucketCounter(int counter) {
    if (arcadeMode_)
        arcadeMode_->SetBucketCounter(counter);
}

// Decides once, at the start, whether a touch may act; the move and end handlers then follow
// touchRefused_.
bool ArcadeLevelLayer::onTouchBegan(eng::Touch* touch) {
    touchRefused_ = false;
    if (!dragging_)
        dragThresholdPassed(touch->getLocation());
    if (menuOpen_ || paused_ || startPopupShowing_ || boostAnimationRunning_ || bucketAnimationRunning_ ||
        tutorialRunning_ || !arcadeMode_ || arcadeMode_->GetIsGameEnded()) {
        touchRefused_ = true;
        // A refused touch is still accepted, so that its end arrives and onTouchEnded can clear
        // the menu flag and hide the aim.
        return true;
    }
    return LevelLayer::onTouchBegan(touch);
}

void ArcadeLevelLayer::onTouchMoved(eng::Touch* touch) {
    if (paused_ || !modeReady_ || touchRefused_)
        return;
    if (!dragging_ && !dragThresholdPassed(touch->getLocation()))
        return;
    // arcadeMode_ is read without a null check: onTouchBegan refuses the touch when there is no
    // mode, so this line is not reached then. A game that ended in mid-drag hides the aim and
    // stops following the finger.
    if (arcadeMode_->GetIsGameEnded()) {
        SetTargetVisibility(false);
        return;
    }
    LevelLayer::onTouchMoved(touch);
}

// Fires only for a touch that was accepted and has a ball ready on the cannon. During the win
// sequence it returns at once and leaves all the flags as they are.
void ArcadeLevelLayer::onTouchEnded(eng::Touch* touch) {
    if (winSequenceRunning_)
        return;
    // A touch that began normally is turned into a refused one when the cannon is empty, so
    // lifting the finger only hides the aim.
    if (!isMyBallOnCannon())
        touchRefused_ = true;
    if (touchRefused_) {
        menuOpen_ = false;
        SetTargetVisibility(false);
        dragStart_ = eng::Vec2();
        return;
    }
    // A popup can pause the level while the finger is down; the release then does not reach the
    // base layer.
    if (!paused_)
        LevelLayer::onTouchEnded(touch);
}

// Loads the arcade effects and bucket animations on top of what the base layer preloads.
void ArcadeLevelLayer::PreloadCaching() {
    LevelLayer::PreloadCaching();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* file : {"rezedo_blast_particle.plist", "color_bomb_explosion.plist",
                             "fireball_idle.plist", "fireball_trail.plist", "bucket_bomb_hit_particle.plist",
                             "Bucket_10.plist", "slime_bomb_anim.plist"})
        frames->addSpriteFramesWithFile(file);
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    for (const char* file : {"Bucket_1.ExportJson", ArcadeRezedosMode::kBucketBombArmatureFile})
        armatures->addArmatureFileInfo(file);
}

}  // namespace puzzle
