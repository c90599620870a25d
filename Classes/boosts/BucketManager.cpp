/*
 * Runs the bucket booster from level set-up through rewarded videos to the bomb on the cannon. The
 * remote settings feed SwitchIsActive, which decides and stores whether the bucket takes part;
 * InitManagerVariables then reads the stored state back and builds the nodes. Counts arrive
 * through DrawBucketSequence, a full bucket is opened by BucketClickActivate, and a tap passes
 * through BucketClick, ShowVideoClicked and VideoAdCompleted to SetBucketBomb, in V2 with the
 * popup and offerClosed in between. The flags menuEnabled_, clickable_ and built_ gate these
 * steps, and callbacks look the singleton up again and test sceneGone before they touch nodes.
 */
#include "boosts/BucketManager.h"

#include <algorithm>
#include <string>

#include "app/BaseMediaPlayer.h"
#include "app/HostInterface.h"
#include "app/LogManager.h"
#include "app/Settings.h"
#include "board/Ball.h"
#include "board/LevelsFactory.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "board/TrackableSprite.h"
#include "boosts/BoostManager.h"
#include "boosts/SuperBoosterPopup.h"
#include "economy/VideoAds.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/FadeTo.h"
#include "engine/actions/MoveBy.h"
#include "engine/actions/MoveTo.h"
#include "engine/actions/ProgressTo.h"
#include "engine/actions/RepeatForever.h"
#include "engine/actions/ScaleTo.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/armature/Armature.h"
#include "engine/armature/ArmatureAnimation.h"
#include "engine/armature/ArmatureDataManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/sprites/ProgressTimer.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/Menu.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "level/ArcadeLevelLayer.h"
#include "online/ZintrelClient.h"
#include "popups/ErrorPopup.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/UndoManager.h"

namespace {

constexpr const char* kLog = "supper_v2";
constexpr int kDefaultStep = 5;
// The first-time event of a bucket video.
constexpr int kFteBucketVideo = 12;

BucketManager* instance = nullptr;

void log(const std::string& line) {
    LogManager::LogMessage(kLog, line);
}

// A sprite of the frame `name`, else of the image file (null when neither exists).
eng::Sprite* imageSprite(const char* name) {
    return eng::Sprite::createFromFrameOrFile(name);
}

// A null item is ignored, so callers can pass nodes that were not built because their image was
// absent.
void setMenuItem(eng::MenuItemSprite* item, bool enabled, bool visible) {
    if (!item)
        return;
    item->setEnabled(enabled);
    item->setVisible(visible);
}

}  // namespace

BucketManager* BucketManager::getInstance() {
    if (!instance)
        instance = new BucketManager();
    return instance;
}

void BucketManager::destroyInstance() {
    delete instance;
    instance = nullptr;
}

void BucketManager::ResetLevelStartState() {
    BoostManager* boosts = BoostManager::getInstance();
    boosts->UnblockBoostButton();
    boosts->SetBoostWasFiredOnLastShoot(false);
    boosts->InitStateAfterShooter(NAME_NONE);
    BucketManager* bucket = getInstance();
    bucket->SetIsActive(false);
    bucket->SetBucketOnCannon(false);
    bucket->SetJustReceivedBucketBomb(false);
    bucket->collected_ = 0;
}

BucketManager::BucketManager() {
    readPersisted();
}

// Runs in the constructor and again at each InitManagerVariables. It overwrites the values in
// memory, so a change that was not persisted before that call is lost. On a first run the flags
// read as false and the levels as 0.
void BucketManager::readPersisted() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    levelSwitch_ = store->getBoolForKey("_lvlSwitcher", false);
    isActive_ = store->getBoolForKey("_isActive", false);
    lastLevel_ = store->getIntegerForKey("last_lvl", 0);
    pointLevel_ = store->getIntegerForKey("point_lvl", 0);
}

// Stores the four values that readPersisted loads. The click flags, the use counters and the
// collected bombs are not among them and live in memory.
void BucketManager::persist() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey("_lvlSwitcher", levelSwitch_);
    store->setBoolForKey("_isActive", isActive_);
    store->setIntegerForKey("last_lvl", lastLevel_);
    store->setIntegerForKey("point_lvl", pointLevel_);
    store->flush();
}

// Null when there is no level scene, so callers test the result before using it.
puzzle::ArcadeRezedosMode* BucketManager::mode() const {
    return layer_ ? layer_->ArcadeMode() : nullptr;
}

// The two tests cover different moments: layer_ is null before set-up and after DeleteAllInstance,
// while levelSceneClosed catches a late callback that comes when the scene is closed but layer_ is
// still set.
bool BucketManager::sceneGone() const {
    return !layer_ || puzzle::SharedMembers::getInstance()->levelSceneClosed;
}

int BucketManager::currentLevel() {
    return puzzle::LevelsFactory::getInstance()->GetCurrentLevel();
}

// The network is asked at each call, so the answer can change during a level while isActive_ stays
// the same.
bool BucketManager::IsBucketActive() const {
    return isActive_ && ZintrelClient::ziHasInternetConnection();
}

// --- Settings and the level's activation ------------------------------------------------------------

void BucketManager::LoadAllVariablesFromFireBase() {
    minActiveLevel_ = HostInterface::getSuperBoostMinActiveLevel();
    const int step = HostInterface::getSuperBoostMaxStep();
    maxStep_ = step <= 0 ? kDefaultStep : step;
    enabled_ = HostInterface::getIsSuperBoosterEnabled();
    maxUsesPerLevel_ = HostInterface::getSuperBoostMaxTimesUsedPerLevel();
    v2Enabled_ = HostInterface::getIsSuperBoosterV2Enabled();
    // Each entry is the number of completed videos at which VideoAdCompleted adds one bomb to the
    // current offer.
    videoThresholds_ = {HostInterface::getBucketVid(1), HostInterface::getBucketVid(2),
                        HostInterface::getBucketVid(3)};
}

// Both counters are held against maxUsesPerLevel_ in SwitchIsActive: one counts bombs loaded, the
// other V2 offers that paid at least one bomb.
void BucketManager::ResetUsedSuperBoostTimes() {
    usesThisLevel_ = 0;
    v2OffersThisLevel_ = 0;
}

// Clears flags only: the nodes stay on the scene and nothing is stored, which is left to the
// caller. With mayActivate_ false, BucketClickActivate does nothing until SwitchIsActive permits
// it again.
void BucketManager::setInactive() {
    isActive_ = false;
    built_ = false;
    menuEnabled_ = false;
    mayActivate_ = false;
    justReceivedBomb_ = false;
}

bool BucketManager::SwitchIsActive() {
    // Tested before the level and use limits, because a bucket without a video to offer could not
    // pay out. Here just the active flag drops; the build and menu flags keep their values.
    if (!VideoAds::getInstance()->canShow(kVideoType)) {
        isActive_ = false;
        return false;
    }
    if (puzzle::SharedMembers::getInstance()->GetPayer()) {
        setInactive();
        return false;
    }
    const int level = currentLevel();
    lastLevel_ = level;
    // V2 has a second allowance, counted in offers instead of bombs. With a limit of 2, one offer
    // that loaded three bombs gives usesThisLevel_ 3 and v2OffersThisLevel_ 1; the first test
    // fails, the second holds, and the bucket stays available.
    const bool usesLeft =
        usesThisLevel_ < maxUsesPerLevel_ || (v2Enabled_ && v2OffersThisLevel_ < maxUsesPerLevel_);
    if ((enabled_ || v2Enabled_) && level >= minActiveLevel_ && usesLeft) {
        isActive_ = true;
        mayActivate_ = true;
    } else {
        setInactive();
    }
    pointLevel_ = level;
    persist();
    return isActive_;
}

void BucketManager::InitManagerVariables(eng::Node* layer) {
    node_ = layer;
    // A node of another type leaves layer_ null; the variables are still reset, but no bucket is
    // built.
    layer_ = dynamic_cast<puzzle::ArcadeLevelLayer*>(layer);
    // Takes up the decision SwitchIsActive stored, so that call has to come before this one for
    // the level's result to count.
    readPersisted();
    justReceivedBomb_ = false;
    videosWatched_ = 0;
    // Bombs still counted from an earlier scene are dropped, and the popup is told so that its
    // widgets do not go on showing them.
    if (v2Enabled_ && collected_ > 0) {
        if (popup_)
            popup_->UpdatePopupWidgets(0);
        collected_ = 0;
    }
    puzzle::SharedMembers::getInstance()->bucketBombPending = false;
    if (layer_)
        InitBucket();
}

// --- The nodes --------------------------------------------------------------------------------------

void BucketManager::InitBucket() {
    if (!layer_)
        return;
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Set this early because DrawBucketSequence at the end of this method returns at once when
    // built_ is false. It is taken back below if the button cannot be made.
    built_ = true;
    aimingMethod_ = classic::Settings::getInstance()->GetAimingMethod();

    button_ = eng::MenuItemSprite::create(imageSprite("new/bucket.png"), imageSprite("new/bucket.png"),
                                          [](eng::Ref*) { BucketManager::getInstance()->BucketClick(); });
    if (!button_) {
        log("no bucket image; the bucket is not built");
        built_ = false;
        return;
    }
    // The anchor is the middle of the bottom edge, so x_ and y_ mark where the bucket stands and
    // scaling makes it grow upwards. The lantern and the armature use the same anchor.
    button_->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    button_->setTag(BUCKET_TAG);
    const eng::Size win = eng::Director::getInstance()->getWinSize();
    const eng::Size size = button_->getContentSize();
    const double diameter = members->ballSize;
    // Makes the bucket 1.25 ball diameters wide. With a ball of 40 and an image 100 wide, the
    // scale is 40 * 1.25 / 100 = 0.5. An image without width keeps scale 1 instead of dividing by
    // zero.
    scale_ = size.width > 0.f ? static_cast<float>(diameter * BUCKET_SCALE_MULTIPLIER / size.width) : 1.f;
    x_ = win.width * BUCKET_POSITION_WINDOW_WIDTH_PRECENT;
    const float bodyMaxY = static_cast<float>(layer_->GetBodyMaxY());
    y_ = win.height * BUCKET_POSITION_WINDOW_HEIGHT_PRECENT + bodyMaxY;
    // The top stays below the ninth row of the board; the bucket shrinks when it cannot go lower.
    const float limit = static_cast<float>(members->boardTopY - 9 * 0.85 * diameter);
    const float top = y_ + 0.75f * size.height * scale_;
    // Example with a ball of 40 and a board top of 500: the limit is 500 - 9 * 0.85 * 40 = 194. A
    // bucket at y 140 with a scaled height of 100 has its top at 140 + 75 = 215, so it moves down
    // by 21 to y 119 and its top meets the limit.
    if (top > limit) {
        y_ -= top - limit;
        // The bucket may not sink below three quarters of the body's height. With a body top of
        // 180 that floor is 135, so a y of 119 is raised to 135 and the scale is cut until 0.75 of
        // the height fits the 59 units left under 194. The max with 0 prevents a negative,
        // mirrored scale when the floor lies above the limit.
        if (y_ < 0.75f * bodyMaxY) {
            y_ = 0.75f * bodyMaxY;
            if (size.height > 0.f)
                scale_ = std::max(0.f, (limit - y_) / (0.75f * size.height));
        }
    }
    button_->setScale(scale_);
    button_->setPosition(eng::Vec2(x_, y_));

    eng::Sprite* signOff = imageSprite("new/bucket_sign_off.png");
    eng::Sprite* signOn = imageSprite("new/bucket_sign_on.png");
    // Both signs get the same spot, in the button's own unscaled units. The lit one lies on top
    // and starts transparent, so DrawBucketSequence can flash it over the unlit one by changing
    // its opacity.
    for (eng::Sprite* sign : {signOff, signOn}) {
        if (sign)
            sign->setPosition(
                eng::Vec2(size.width / 2.f, 0.4f * size.height - sign->getContentSize().height / 2.f));
    }
    if (signOff)
        button_->addChild(signOff, 1, BUCKET_SIGN_OFF_TAG);
    if (signOn) {
        signOn->setOpacity(0);
        button_->addChild(signOn, 2, BUCKET_SIGN_ON_TAG);
    }
    if (eng::Sprite* bomb = imageSprite("new/boost_off.png")) {
        bomb->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        bomb->setPosition(eng::Vec2(size.width / 2.f, 0.7f * size.height));
        bomb->setVisible(false);
        bomb->setOpacity(0);
        bomb->setScale(0.f);
        button_->addChild(bomb, 0, BUCKET_BOMB);
        if (eng::Sprite* on = imageSprite("new/boost_on.png")) {
            // The bar is a child of the bomb, so it moves, fades from view and scales together
            // with it; DrawBucketSequence animates its percentage.
            fillBar_ = eng::ProgressTimer::create(on);
            fillBar_->setBarChangeRate(eng::Vec2(0.f, 1.f));
            fillBar_->setMidpoint(eng::Vec2(0.5f, 0.f));
            fillBar_->setPercentage(0.f);
            const eng::Size bombSize = bomb->getContentSize();
            fillBar_->setPosition(eng::Vec2(bombSize.width / 2.f, bombSize.height / 2.f));
            bomb->addChild(fillBar_);
        }
        if (eng::Sprite* glow = imageSprite("boost_glw.png")) {
            glow->setOpacity(0);
            const eng::Size bombSize = bomb->getContentSize();
            glow->setPosition(eng::Vec2(bombSize.width / 2.f, bombSize.height / 2.f));
            bomb->addChild(glow, 1, BUCKET_BOMB_GLOW);
        }
        // The four moves add up to zero (-3, +3, +3, -3), so the bomb is back at its place after
        // each 1.6 second round. A sum other than zero would make it drift away as the action
        // repeats.
        auto* bob = eng::RepeatForever::create(eng::Sequence::create(
            {eng::MoveBy::create(0.4f, eng::Vec2(0.f, -3.f)), eng::MoveBy::create(0.4f, eng::Vec2(0.f, 3.f)),
             eng::MoveBy::create(0.4f, eng::Vec2(0.f, 3.f)),
             eng::MoveBy::create(0.4f, eng::Vec2(0.f, -3.f))}));
        bob->setTag(BUCKET_IDLE_ACTION);
        bomb->runAction(bob);
        bomb->setVisible(true);
        bomb->runAction(
            eng::Spawn::create({eng::FadeTo::create(0.5f, 255), eng::ScaleTo::create(0.5f, 1.f)}));
    }

    // The menu sits at the origin, so the positions of its items are the same numbers as positions
    // on the layer. This lets the lantern, the video tag and the armature share x_ and y_.
    menu_ = eng::Menu::create({button_});
    menu_->setPosition(eng::Vec2());
    layer_->addChild(menu_, 0);

    // The armature data is looked up by name first, so a bucket built for a later scene does not
    // load the file again.
    eng::ArmatureDataManager* armatures = eng::ArmatureDataManager::getInstance();
    if (!armatures->getArmatureData("Bucket_1"))
        armatures->addArmatureFileInfo("Bucket_1.ExportJson");
    armature_ = eng::Armature::create("Bucket_1");
    if (armature_) {
        // The callback holds a plain pointer to the scene, so it has to test levelSceneClosed
        // before using it.
        puzzle::ArcadeLevelLayer* layer = layer_;
        armature_->getAnimation()->setMovementEventCallFunc(
            [layer](eng::Armature* armature, eng::MovementEventType type, const std::string& id) {
                if (!puzzle::SharedMembers::getInstance()->levelSceneClosed)
                    layer->handleBucketAnimationCallback(armature, type, id);
            });
        armature_->setScale(scale_);
        armature_->setVisible(false);
        armature_->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        armature_->setPosition(eng::Vec2(x_, y_ - 42.f * scale_));
        layer_->addChild(armature_, 20);
    }
    // Needs menu_, x_, y_ and scale_, so it comes after the placement and the creation of the
    // menu.
    InittDisabledBucket();
    superAimFromBucket_ = false;
    members->bucketBombInUse = false;
    justReceivedBomb_ = false;
    // The scene receives plain pointers to the bar and the button; clearAllVars replaces them with
    // null when the nodes go.
    layer_->SetBucketNodes(fillBar_, button_);
    if (mode())
        mode()->SetBucketCounter(0);
    // Brings the bar to the empty state. Nothing is drawn if the bucket is inactive in this level.
    DrawBucketSequence(0, false);
    layer_->SetBucketBombRotationAndAim(false);
}

void BucketManager::InittDisabledBucket() {
    fill_ = 0;
    if (!menu_)
        return;
    // The locked look lies over the button at a high z order, half transparent and with an empty
    // handler, until BucketClickActivate or a loaded bomb hides it.
    lockedLantern_ = eng::MenuItemSprite::create(imageSprite("locked_bucket_lantern.png"),
                                                 imageSprite("locked_bucket_lantern.png"), [](eng::Ref*) {});
    if (lockedLantern_) {
        lockedLantern_->setPosition(eng::Vec2(x_, y_));
        lockedLantern_->setScale(scale_);
        lockedLantern_->setAnchorPoint(eng::Vec2(0.5f, 0.f));
        lockedLantern_->setOpacity(170);
        lockedLantern_->setVisible(true);
        menu_->addChild(lockedLantern_, 1000);
    }
    videoTag_ = eng::MenuItemSprite::create(imageSprite("video_tag.png"), imageSprite("video_tag.png"),
                                            imageSprite("video_tag.png"),
                                            [](eng::Ref*) { BucketManager::getInstance()->BucketClick(); });
    if (!videoTag_)
        return;
    // The bounding box already includes the lantern's position and scale, so it must be read after
    // both are set. For a box 50 wide centred on x 80, the tag goes to x 80 + 35 = 115, and a tag
    // image 100 wide gets scale 0.5.
    if (lockedLantern_) {
        const eng::Rect box = lockedLantern_->getBoundingBox();
        videoTag_->setPosition(eng::Vec2(box.getMidX() + 0.7f * box.size.width,
                                         box.getMinY() + BUCKET_TAG_POS_Y * box.size.height));
        const float width = videoTag_->getContentSize().width;
        if (width > 0.f)
            videoTag_->setScale(box.size.width / width);
    }
    // ScaleTo works with absolute targets, so the pulse is built from the scale just computed. A
    // bare 0.9 would blow the tag up or shrink it regardless of the lantern's size.
    const float sx = videoTag_->getScaleX();
    const float sy = videoTag_->getScaleY();
    // Hidden and disabled until BucketClickActivate or enableClicks turns it on.
    videoTag_->setVisible(false);
    videoTag_->setEnabled(false);
    videoTag_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        {eng::ScaleTo::create(0.7f, 0.9f * sx, 0.8f * sy), eng::ScaleTo::create(0.7f, sx, sy)})));
    menu_->addChild(videoTag_);
}

void BucketManager::DrawBucketSequence(int count, bool redraw) {
    if (!isActive_)
        return;
    // Once full, the bucket has menuEnabled_ set and the test below ignores further counts. A
    // redraw clears that flag first, so a call with 0 and redraw empties a full bucket, while the
    // same call without redraw leaves it as it is.
    if (menuEnabled_ && redraw) {
        menuEnabled_ = false;
        if (menu_)
            menu_->setEnabled(false);
        setMenuItem(button_, false, button_ && button_->isVisible());
        setMenuItem(videoTag_, false, false);
        clickable_ = false;
    }
    if (!built_ || menuEnabled_)
        return;
    fill_ = count;
    // Full means that the menu and the button are enabled, but a tap still has no effect:
    // BucketClick also asks for clickable_, which BucketClickActivate sets later.
    if (count >= LANTERN_BUCKET_MAX_COUNT) {
        menuEnabled_ = true;
        if (menu_)
            menu_->setEnabled(true);
        if (button_)
            button_->setEnabled(true);
        TutorialStart();
    }
    if (fillBar_) {
        // Ends a fill still in progress, so that two animations do not pull the bar to different
        // values.
        fillBar_->stopAllActions();
        // The cast comes before the division, as whole-number division would give 0 for each count
        // below 15. A count of 5 gives 5 / 15 = 0.333, and the bar runs to 33.3 percent.
        const float fraction =
            LANTERN_BUCKET_MIN_PRECENT + static_cast<float>(count) / LANTERN_BUCKET_MAX_COUNT *
                                             (LANTERN_BUCKET_MAX_PRECENT - LANTERN_BUCKET_MIN_PRECENT);
        fillBar_->runAction(eng::ProgressTo::create(0.2f, fraction * 100.f));
    }
    eng::Node* bomb = button_ ? button_->getChildByTag(BUCKET_BOMB) : nullptr;
    // An empty bucket gets its bar redrawn but no hop and no flash, which mark a gain.
    if (count <= 0 || !bomb)
        return;
    const eng::Size size = button_->getContentSize();
    bomb->pause();
    bomb->runAction(
        eng::Sequence::create({eng::MoveBy::create(0.2f, eng::Vec2(0.f, -10.f)),
                               eng::MoveTo::create(0.3f, eng::Vec2(size.width / 2.f, 0.7f * size.height)),
                               eng::CallFunc::create([bomb] {
                                   if (!puzzle::SharedMembers::getInstance()->levelSceneClosed)
                                       bomb->resume();
                               })}));
    bomb->resume();
    // A function and not a single action, because the glow and the sign each need a sequence of
    // their own to run.
    const auto flash = [] {
        return eng::Sequence::create(
            {eng::FadeTo::create(0.3f, 255), eng::DelayTime::create(0.2f), eng::FadeTo::create(0.3f, 0)});
    };
    if (eng::Node* glow = bomb->getChildByTag(BUCKET_BOMB_GLOW))
        glow->runAction(flash());
    if (eng::Node* sign = button_->getChildByTag(BUCKET_SIGN_ON_TAG))
        sign->runAction(flash());
}

// Does not look at the fill count, so the caller must make this call for a full bucket. Inactive
// levels and levels where SwitchIsActive refused are turned away here.
void BucketManager::BucketClickActivate() {
    if (!isActive_ || !mayActivate_)
        return;
    if (lockedLantern_)
        lockedLantern_->setVisible(false);
    setMenuItem(videoTag_, true, true);
    clickable_ = true;
}

void BucketManager::TutorialStart() {
    eng::UserDefault* store = eng::UserDefault::getInstance();
    if (!isActive_ || store->getBoolForKey("BucketTutorial", false) || !layer_)
        return;
    eng::Sprite* hand = imageSprite("tournament_tutorial_hand.png");
    if (hand && hand->getContentSize().width > 0.f) {
        const eng::Size win = eng::Director::getInstance()->getWinSize();
        // Sizes the hand to 0.13 * 0.7 = 9.1 percent of the window's width. In a window 1000 wide
        // an image 200 wide gets scale 0.455 and appears 91 wide.
        const float s = win.width * 0.13f / hand->getContentSize().width * 0.7f;
        const eng::Vec2 a(x_ + 10.f, y_);
        const eng::Vec2 b(x_ + 10.f, y_ - 0.3f * hand->getContentSize().height);
        hand->setScale(s);
        hand->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        hand->setPosition(b);
        // One round lasts about 1.33 seconds: the hand moves up at normal size, rests, then moves
        // back down while growing to 1.2 times its size. It ends where it started, apart from the
        // size, so the repeat does not jump.
        hand->runAction(eng::RepeatForever::create(eng::Sequence::create(
            {eng::DelayTime::create(0.13333334f),
             eng::Spawn::create({eng::ScaleTo::create(0.4f, s), eng::MoveTo::create(0.4f, a)}),
             eng::DelayTime::create(0.4f),
             eng::Spawn::create({eng::ScaleTo::create(0.4f, 1.2f * s), eng::MoveTo::create(0.4f, b)})})));
        layer_->addChild(hand, 20);
        hand_ = hand;
    }
    // Stored even when the hand image could not be loaded, so the tutorial is tried a single time
    // and not at each full bucket.
    store->setBoolForKey("BucketTutorial", true);
    store->flush();
}

// Can be called when no hand is shown or a second time, since the pointer is cleared after the
// removal.
void BucketManager::TutorialStop() {
    if (hand_)
        hand_->removeFromParent();
    hand_ = nullptr;
}

// --- Clicks, videos and deals -----------------------------------------------------------------------

void BucketManager::disableClicks() {
    log("Disabling bucket clicks");
    // Clearing menuEnabled_ also lets DrawBucketSequence draw again, which the claim step in
    // SetBucketBomb relies on.
    menuEnabled_ = false;
    if (menu_)
        menu_->setEnabled(false);
    if (button_)
        button_->setEnabled(false);
    setMenuItem(videoTag_, false, false);
    clickable_ = false;
    persist();
}

// Besides undoing disableClicks, this makes the button and the video tag visible, even if they
// were hidden before.
void BucketManager::enableClicks() {
    log("Enabling bucket clicks");
    menuEnabled_ = true;
    if (menu_)
        menu_->setEnabled(true);
    setMenuItem(button_, true, true);
    setMenuItem(videoTag_, true, true);
    clickable_ = true;
    persist();
}

void BucketManager::showError(const char* title, const char* message, std::function<void()> onOk) {
    if (!layer_)
        return;
    // The reference from Create is given up once the popup is open, so the pointer must not be
    // used after this block.
    if (ErrorPopup* popup = ErrorPopup::Create(layer_, title, message, std::move(onOk), false, true)) {
        popup->Open();
        popup->release();
    }
}

void BucketManager::closePopupIfOpen() {
    if (v2Enabled_ && popup_ && popup_->isOpen())
        popup_->CloseWithPresetCallback();
}

void BucketManager::BucketClick() {
    log("Bucket clicked");
    if (sceneGone() || !clickable_)
        return;
    // Clicks go off before anything else happens, so a second tap cannot start another video or
    // popup. They come back when the error popup is confirmed, when the video is skipped, or in
    // offerClosed.
    disableClicks();
    VideoAds* videos = VideoAds::getInstance();
    if (!ZintrelClient::ziHasInternetConnection()) {
        log("ZintrelClient says that internet is down");
        return;
    }
    if (!videos->canShow(kVideoType)) {
        log("Video ads  says that no video is available");
        closePopupIfOpen();
        showError("Failed to open popup", "No video available", [] {
            BucketManager* bucket = BucketManager::getInstance();
            if (bucket->sceneGone())
                return;
            bucket->enableClicks();
            log("Pop up of no VIDEO AD was closed");
        });
        return;
    }
    if (!v2Enabled_) {
        // One video, one bomb: the click plays the video at once.
        ShowVideoClicked();
        return;
    }
    if (!popup_) {
        // Kept in a member because VideoAdCompleted hands the same callback to the popup again
        // when the last bomb is earned. The popup itself is made on the first click and reused
        // until DeleteAllInstance.
        offerClosed_ = [] {
            if (!BucketManager::getInstance()->sceneGone())
                BucketManager::getInstance()->offerClosed();
        };
        popup_.reset(SuperBoosterPopup::Create(layer_, offerClosed_, nullptr));
    }
    if (!popup_ || !ZintrelClient::ziHasInternetConnection() || !videos->canShow(kVideoType))
        return;
    popup_->Open();
    popup_->BindWatchBtns([] {
        BucketManager* bucket = BucketManager::getInstance();
        // With three bombs collected the offer is full, so a further tap on a watch button plays
        // nothing.
        if (bucket->collected_ <= 2)
            bucket->ShowVideoClicked();
    });
}

void BucketManager::ShowVideoClicked() {
    if (!ZintrelClient::ziHasInternetConnection()) {
        closePopupIfOpen();
        showError("Failed to show video", "No internet connection", nullptr);
        return;
    }
    TutorialStop();
    // In V2 the watch buttons call this method directly for each further video, without passing
    // the test in BucketClick, so availability is asked again here.
    if (v2Enabled_ && popup_ && !VideoAds::getInstance()->canShow(kVideoType)) {
        closePopupIfOpen();
        showError("Failed to show video", "No video available", nullptr);
        return;
    }
    VideoAds::getInstance()->Show(
        kVideoZone, kVideoType,
        [] {
            BucketManager* bucket = BucketManager::getInstance();
            if (!bucket->sceneGone())
                bucket->VideoAdCompleted();
        },
        3);
    // The first-time event is saved once, when the video is requested and not when it has been
    // watched to the end.
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    if (!shared->GetFTE(kFteBucketVideo))
        shared->SaveFTE(kFteBucketVideo);
}

void BucketManager::VideoAdCompleted() {
    // A skipped video pays nothing and adds nothing to the counters; the bucket just becomes
    // clickable again. In V2 the popup closes if bombs were already earned, and stays as it is if
    // none were.
    if (VideoAds::getInstance()->getSkiped()) {
        if (v2Enabled_ && popup_ && collected_ > 0)
            popup_->CloseWithPresetCallback();
        menuEnabled_ = true;
        if (menu_)
            menu_->setEnabled(true);
        if (button_)
            button_->setEnabled(true);
        setMenuItem(videoTag_, true, true);
        clickable_ = true;
        persist();
        return;
    }
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    ++members->watchedVideosThisRun;
    LogManager::LogMessage("new_gdpr",
                           "watchedVideoCountPerSession++ " + std::to_string(members->watchedVideosThisRun));
    if (!v2Enabled_) {
        BucketActivateAfterAdvertase();
        return;
    }
    ++videosWatched_;
    // With thresholds 1, 3 and 5, the first, third and fifth video each add a bomb, and the second
    // and fourth add none. There is no early exit, so two equal thresholds add two bombs for one
    // video, up to the cap of three.
    for (int threshold : videoThresholds_) {
        if (threshold == videosWatched_ && collected_ + 1 <= kMaxCollected) {
            ++collected_;
            if (popup_)
                popup_->UpdatePopupWidgets(collected_);
        }
    }
    // The last bomb leaves the popup open for another 1.5 seconds, so that the updated widgets can
    // be seen before offerClosed runs.
    if (popup_ && collected_ == kMaxCollected)
        popup_->CloseWithDelay(offerClosed_, 1.5f);
}

void BucketManager::offerClosed() {
    // The thresholds count from zero in each offer, so videos watched in an earlier one do not
    // carry over.
    videosWatched_ = 0;
    // The offer counts once, however many bombs it paid, and one bomb is loaded now. collected_ is
    // not reduced here; that is done through ChangeCollectedBoostersBy.
    if (collected_ > 0) {
        ++v2OffersThisLevel_;
        BucketActivateAfterAdvertase();
    }
    // Must come after the loading above, because SetBucketBomb sets bucketBombInUse. With a bomb
    // in play the bucket stays closed; an offer closed without a bomb opens it again.
    if (puzzle::SharedMembers::getInstance()->bucketBombInUse)
        disableClicks();
    else
        enableClicks();
}

int BucketManager::ChangeCollectedBoostersBy(int n) {
    if (!v2Enabled_)
        return 0;
    // A change that would leave the range is refused whole and not cut to fit: with 2 collected,
    // +2 leaves 2, while -1 gives 1. Passing 0 just reads the count.
    if (n != 0 && collected_ + n >= 0 && collected_ + n <= kMaxCollected) {
        collected_ += n;
        if (popup_)
            popup_->UpdatePopupWidgets(collected_);
    }
    return collected_;
}

// --- The bucket bomb --------------------------------------------------------------------------------

void BucketManager::BucketActivateAfterAdvertase() {
    if (!layer_) {
        node_ = nullptr;
        return;
    }
    if (lockedLantern_)
        lockedLantern_->setVisible(false);
    if (!button_)
        InitBucket();
    if (button_)
        button_->setVisible(true);
    BoostManager* boosts = BoostManager::getInstance();
    // A boost already loaded has to go back before SetBucketBomb changes the ball on the cannon.
    if (boosts->GetIsActivateBoost())
        boosts->RevertBoostWhenBucketLoad();
    SetBucketBomb();
}

void BucketManager::SetBucketBomb() {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    puzzle::UndoManager* undo = puzzle::UndoManager::getInstance();
    undo->SetUndoButtonVisiblity(false);
    clickable_ = false;
    fill_ = 0;
    pointLevel_ = lastLevel_;
    members->bucketBombPending = true;
    puzzle::Ball* cannonBall = layer_ ? layer_->GetMyBall() : nullptr;
    if (cannonBall) {
        cannonBall->SetColor(0);
        cannonBall->updateSprite();
    }
    // A bomb that comes back through an undo was counted when it was first loaded, so it does not
    // use up the level's allowance again.
    if (!undo->GetUndoBool())
        ++usesThisLevel_;
    if (mode()) {
        mode()->SetBucketCounter(0);
        mode()->SetIfTouched(true);
    }
    justReceivedBomb_ = true;
    members->bucketBombInUse = true;
    bombOnCannon_ = true;
    // Made once per scene and kept for later bombs. It starts invisible at opacity 130, the lowest
    // point of its pulse, so the repeated fade has no jump.
    if (!locator_ && layer_) {
        locator_ = imageSprite("bucket_locator.png");
        if (locator_) {
            locator_->setVisible(false);
            locator_->setOpacity(130);
            locator_->runAction(eng::RepeatForever::create(
                eng::Sequence::create({eng::FadeTo::create(0.8f, 230), eng::DelayTime::create(0.3f),
                                       eng::FadeTo::create(0.8f, 130), eng::DelayTime::create(0.3f)})));
            if (cannonBall && cannonBall->GetSprite())
                locator_->setScale(cannonBall->GetSprite()->getScaleX());
            layer_->addChild(locator_);
            members->bucketLocatorShown = true;
        }
    }
    if (armature_) {
        eng::Armature* armature = armature_;
        // The claim starts 0.3 seconds later, by which time the scene may have closed, hence the
        // test before the nodes are used.
        armature_->runAction(eng::Sequence::create(
            {eng::DelayTime::create(0.3f), eng::CallFunc::create([armature] {
                 BucketManager* bucket = BucketManager::getInstance();
                 if (bucket->sceneGone())
                     return;
                 // Empties the bar for the claimed bomb. DrawBucketSequence skips this while
                 // menuEnabled_ is set, so clicks must have been disabled before.
                 bucket->DrawBucketSequence(0, false);
                 if (eng::Node* bomb =
                         bucket->button_ ? bucket->button_->getChildByTag(BUCKET_BOMB) : nullptr) {
                     // The bomb picture returns to the hidden state it had at the start of
                     // InitBucket, since the bomb has now left the bucket.
                     bomb->setVisible(false);
                     bomb->setOpacity(0);
                     bomb->setScale(0.f);
                 }
                 BaseMediaPlayer::getInstance()->playSoundEffect(
                     puzzle::SharedFiles::getInstance()->GetBucketClaimSound(), false);
                 armature->getAnimation()->play("claim", -1, 0);
             })}));
    }
    if (layer_)
        layer_->SetBucketNodes(fillBar_, button_);
    persist();
}

void BucketManager::BucketDisable() {
    if (lockedLantern_)
        lockedLantern_->setVisible(true);
    setMenuItem(videoTag_, false, false);
    if (mode())
        mode()->SetBucketCounter(0);
    clickable_ = false;
    // Lets DrawBucketSequence accept counts again, so that the locked bucket can refill.
    built_ = true;
    fill_ = 0;
}

// --- Tear-down --------------------------------------------------------------------------------------

void BucketManager::DeleteAllInstance() {
    fill_ = 0;
    // Detaches the nodes but leaves the pointers set, because clearAllVars uses button_ to tell
    // whether there is a bucket to clean up.
    if (button_) {
        button_->removeAllChildren();
        button_->removeFromParent();
    }
    if (menu_) {
        menu_->removeAllChildren();
        menu_->removeFromParent();
    }
    if (popup_) {
        popup_->removeAllChildren();
        popup_->removeFromParent();
        popup_.reset(nullptr);
    }
    // Has to run before layer_ is cleared: it resets the mode's counter and takes the node
    // pointers back from the scene through it.
    clearAllVars();
    layer_ = nullptr;
    node_ = nullptr;
}

void BucketManager::clearAllVars() {
    if (button_) {
        TutorialStop();
        clickable_ = false;
        built_ = false;
        menuEnabled_ = false;
        justReceivedBomb_ = false;
        if (mode())
            mode()->SetBucketCounter(0);
        if (armature_)
            armature_->removeFromParent();
    }
    // Stands outside the block above because the locator hangs on the layer and not on the button,
    // and is made separately in SetBucketBomb.
    if (locator_)
        locator_->removeFromParent();
    button_ = nullptr;
    videoTag_ = nullptr;
    lockedLantern_ = nullptr;
    fillBar_ = nullptr;
    locator_ = nullptr;
    hand_ = nullptr;
    menu_ = nullptr;
    armature_ = nullptr;
    // The scene was given plain pointers in InitBucket; without this they would point at removed
    // nodes.
    if (layer_)
        layer_->SetBucketNodes(nullptr, nullptr);
}
