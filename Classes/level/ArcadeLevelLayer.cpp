#include "level/ArcadeLevelLayer.h"

#include <cstdlib>

#include "app/BaseMediaPlayer.h"
#include "board/Ball.h"
#include "board/DeferredBodyDestroyer.h"
#include "board/LevelCase.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "boosts/PurchaseBoostPopup.h"
#include "economy/Wallet.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/files/FileUtils.h"
#include "engine/input/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrameCache.h"
#include "online/FireBase.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "qa/NewQaPopup.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/EaseLevels.h"
#include "rules/EaseMechanism.h"
#include "rules/UndoManager.h"

namespace puzzle {

namespace {

SharedMembers* members() {
    return SharedMembers::getInstance();
}

}  // namespace

eng::Scene* ArcadeLevelLayer::createScene(const SExtraArcadePowerups& powerups, eng::Node* parent,
                                          bool flag) {
    eng::Scene* scene = eng::Scene::create();
    auto* layer = new ArcadeLevelLayer();
    if (layer->init(powerups, parent, flag)) {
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
    // A newer level scene set up before this one went stays open.
    if (!m->openLevelScene || m->openLevelScene == this) {
        m->levelSceneClosed = true;
        m->openLevelScene = nullptr;
    }
    Wallet::getInstance()->RemoveDelegate(this);
    ENG_LOGI("level", "destructing ArcadeLevelLayer S");
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_bomb_deactive", false);
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_fireball_deactive", false);
    // The mode's pending steps hold it; the bubbles leave the board while the managers exist.
    mode_ = nullptr;
    arcadeMode_.reset(nullptr);
    UndoManager::getInstance()->ClearRezedosMapCopy();
    releaseBodies();
}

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
    return true;
}

void ArcadeLevelLayer::setScene(eng::Scene* scene) {
    SharedMembers* m = members();
    m->levelSceneClosed = false;
    m->openLevelScene = this;
    PopUpManager* popups = PopUpManager::getInstance();
    popups->SetStartCallbackManager(EArcadeLevel, [this] { paused_ = true; });
    popups->SetEndCallbackManager(EArcadeLevel, [this] {
        if (!PopUpManager::getInstance()->IsTherePopupWaiting() && paused_)
            paused_ = false;
    });
    m->bucketBombLoaded = false;
    m->bucketAim = true;
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_bomb_deactive", false);
    eng::UserDefault::getInstance()->setBoolForKey("arrow_lantern_fireball_deactive", false);
    m->inLevel = true;
    paused_ = false;
    m->replayLevel = false;
    m->nextLevel = false;

    LevelLayer::setScene(scene);

    initLanternMenu();
    repositionLanterns();
    initTopBar();
    // The level's end: menu, end popup, the coins observer and the first try's clock.
    lastLevel_ = getCurrentLevelFromFactory() == LevelCase::getInstance()->GetGreatestLevel();
    CreateInGameMenu();
    CreatePostlevelPopup();
    resendCurrentAchieves();
    Wallet::getInstance()->AddDelegate(this);
    levelStartSeconds_ = eng::Clock::nowSeconds();
    HandlePowerups(powerups_);
    createStartPopup();
    schedule(&ArcadeLevelLayer::updateTargetStep, 0.25f);
    modeReady_ = true;
    createActiveBoostBar();
    ActivateBoostsIfNeeded();
    setUpBoostsAndBucket();
    // Every level starts with super aim on.
    turnOnSuperSwapAndSuperAim();
    BoostManager::getInstance()->BlockBoostButton();
    UndoManager::getInstance()->SetMaxMoves(level_ ? level_->moveCount : 0);
    if (NewQaPopup::getInstance()->getCheatsActive())
        NewQaPopup::getInstance()->createQAButton(this, NewQaPopup::kFromLevel);
    ENG_LOGI("level", "level %d started", getCurrentLevelFromFactory());
}

BaseRezedosMode* ArcadeLevelLayer::GetMode() {
    level_ = LevelsFactory::getInstance()->GetSelectedLevel();
    PresetColors().clear();
    if (level_) {
        if (level_->firstCannonColor != 0)
            PresetColors().push_back(level_->firstCannonColor);
        if (level_->secondCannonColor != 0)
            PresetColors().push_back(level_->secondCannonColor);
    }
    members()->visibleRows = std::max(level_ ? level_->rowCount : 0, kRowsToBoardStart);
    if (!level_) {
        ENG_LOGE("level", "no level to play: the level set holds none");
        return nullptr;
    }
    arcadeMode_.reset(new ArcadeRezedosMode(this, this, level_.get(), true));
    arcadeMode_->release();
    return arcadeMode_.get();
}

void ArcadeLevelLayer::LoadBalls() {
    if (!level_)
        return;
    if (members()->gameMode == 0) {
        EaseMechanism::getInstance()->SetLevel(level_.get(), this);
        EaseLevels::getInstance()->MakeEasier(this, getCurrentLevelFromFactory());
    } else {
        level_->SetLevel(this);
    }
    int coloured = 0;
    for (const auto& [row, cells] : board_)
        for (const auto& [col, ball] : cells)
            if (ball && ball->GetColor() != COLOR_NONE)
                ++coloured;
    ENG_LOGI("level", "total gift bubbles: %d", coloured);
    world_->Step(50.f, 80, 500);
    DeferredBodyDestroyer::Flush(world_.get());
}

void ArcadeLevelLayer::HandlePowerups(const SExtraArcadePowerups& powerups) {
    if (!arcadeMode_)
        return;
    const float width = eng::Director::getInstance()->getWinSize().width;
    const float d = static_cast<float>(members()->ballSize);
    pendingDropIns_ = std::max(0, powerups.mines) + std::max(0, powerups.multicolour);
    if (pendingDropIns_ == 0)
        return;
    setTouchEnabled(false);
    eng::RefPtr<ArcadeLevelLayer> self(this);
    // Touches come back once every drop-in has reported, and at once for one that found no bubble.
    auto reported = [self] {
        if (--self->pendingDropIns_ <= 0)
            self->setTouchEnabled(true);
    };
    auto from = [width, d] {
        return eng::Vec2(static_cast<float>(std::rand() % std::max(1, static_cast<int>(width))), -d);
    };
    for (int i = 0; i < powerups.mines; ++i)
        if (!arcadeMode_->AddRandomMine(reported, from(), i + 1 == powerups.mines, 1.f))
            reported();
    for (int i = 0; i < powerups.multicolour; ++i)
        if (!arcadeMode_->AddRandomColor(8, reported, from(), i + 1 == powerups.multicolour))
            reported();
}

void ArcadeLevelLayer::createStartPopup() {
    if (startPopup_) {
        startPopup_->removeFromParent();
        startPopup_.reset(nullptr);
    }
    // The popup is this layer's child and its steps run on this layer, so they never outlive it;
    // holding the layer from them would keep it alive in a cycle.
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, "pop_minimum.json", "", [this] { paused_ = false; }, nullptr, false, false, false);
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
    startPopupShowing_ = true;
    popup->Open([this] { OpenStartPopup(); });
}

void ArcadeLevelLayer::OpenStartPopup() {
    SharedMembers* m = members();
    if (m->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(SharedFiles::getInstance()->GetInGameStartSound(),
                                                        false);
    ENG_LOGI("level", "Level : %d Score : %d  GameMode = Puzzle", getCurrentLevelFromFactory(), totalScore_);
    runAction(eng::Sequence::create({eng::CallFunc::create([this] {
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

void ArcadeLevelLayer::buildLevelAndBoard() {
    clearBoard();
    mode_ = GetMode();
    if (!mode_)
        return;
    mode_->SetIfTouched(true);
    LoadBalls();
    dealStartingColors();
}

void ArcadeLevelLayer::SetMoves(int moves) {
    if (arcadeMode_)
        arcadeMode_->SetCurrentMoves(moves);
}

void ArcadeLevelLayer::onEnterTransitionDidFinish() {
    FireBase* firebase = FireBase::getInstance();
    firebase->crashlyticsLog("ArcadeLevelLayer::onEnterTransitionDidFinish start");
    SharedMembers* m = members();
    m->currentScreenName = m->gameMode == 2 ? "ChallengeInGame" : "PuzzleInGame";
    PopUpManager::getInstance()->SetCurrentLayer(this, EArcadeLevel);
    m->gameEndHandled = false;
    LevelLayer::onEnterTransitionDidFinish();
    setTouchEnabled(true);
    firebase->crashlyticsLog("ArcadeLevelLayer::onEnterTransitionDidFinish end");
}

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

bool ArcadeLevelLayer::onTouchBegan(eng::Touch* touch) {
    touchRefused_ = false;
    if (!dragging_)
        dragThresholdPassed(touch->getLocation());
    if (menuOpen_ || paused_ || startPopupShowing_ || boostAnimationRunning_ || bucketAnimationRunning_ ||
        tutorialRunning_ || !arcadeMode_ || arcadeMode_->GetIsGameEnded()) {
        touchRefused_ = true;
        return true;
    }
    return LevelLayer::onTouchBegan(touch);
}

void ArcadeLevelLayer::onTouchMoved(eng::Touch* touch) {
    if (paused_ || !modeReady_ || touchRefused_)
        return;
    if (!dragging_ && !dragThresholdPassed(touch->getLocation()))
        return;
    if (arcadeMode_->GetIsGameEnded()) {
        SetTargetVisibility(false);
        return;
    }
    LevelLayer::onTouchMoved(touch);
}

void ArcadeLevelLayer::onTouchEnded(eng::Touch* touch) {
    if (winSequenceRunning_)
        return;
    if (!isMyBallOnCannon())
        touchRefused_ = true;
    if (touchRefused_) {
        menuOpen_ = false;
        SetTargetVisibility(false);
        dragStart_ = eng::Vec2();
        return;
    }
    if (!paused_)
        LevelLayer::onTouchEnded(touch);
}

void ArcadeLevelLayer::PreloadCaching() {
    LevelLayer::PreloadCaching();
    eng::SpriteFrameCache* frames = eng::SpriteFrameCache::getInstance();
    for (const char* file : {"rezedo_blast_particle.plist", "color_bomb_explosion.plist",
                             "fireball_idle.plist", "fireball_trail.plist", "bucket_bomb_hit_particle.plist",
                             "Bucket_10.plist", "slime_bomb_anim.plist"})
        frames->addSpriteFramesWithFile(file);
}

}  // namespace puzzle
