/*
 * Follows the bucket beside the cannon through a level: whether it takes part, how it fills, what
 * a click on it does and how watched videos turn into bombs. The remote settings are scripted into
 * the host first, then the level is started and reads them. A full bucket is clicked, which opens
 * an offer or plays a video directly, and each video's end is reported through VideoAds. Video
 * readiness and the network state outlive a single level, so the fixture sets and clears them
 * around each test.
 */
#include <gtest/gtest.h>

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "app/SceneLayer.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/BucketManager.h"
#include "boosts/SuperBoosterPopup.h"
#include "economy/VideoAds.h"
#include "engine/director/Director.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/menu/MenuItemSprite.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "online/ZintrelClient.h"
#include "popups/ErrorPopup.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;

namespace {

constexpr const char* kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

// The defaults describe a level in which the bucket takes part, so a test changes just the setting
// it is about.
struct Remote {
    int minLevel = 1;
    // The number of equal steps that fill the bucket; the bucket may use another value than the
    // one sent here.
    int maxStep = 5;
    // Zero keeps the bucket out of the level altogether.
    int maxUses = 2;
    bool enabled = true;
    // Enough to activate the bucket even when `enabled` is false. It also chooses what a click
    // does: true opens the offer, false plays one video for one bomb.
    bool v2 = true;
    // How many videos must have been watched in total for the first, second and third deal.
    int vid1 = 1, vid2 = 2, vid3 = 3;
};

class BucketManagerTest : public LevelSceneFixture {
protected:
    // The network is reported up after the base set-up, because a click on the bucket does nothing
    // more than disable it while the network is down.
    void SetUp() override {
        LevelSceneFixture::SetUp();
        ZintrelClient::SetHasInternetConnection(true);
    }
    // Both states are shared by the whole process, so they are put back before the base tear-down;
    // otherwise a later test would begin with a video ready and the network up.
    void TearDown() override {
        VideoAds::getInstance()->SetVideoAvailable(false);
        ZintrelClient::SetHasInternetConnection(false);
        LevelSceneFixture::TearDown();
    }
    void script(const Remote& r) {
        host().script(kRemote, "getSuperBoostMinActiveLevel", r.minLevel);
        host().script(kRemote, "getSuperBoostMaxStep", r.maxStep);
        host().script(kRemote, "getSuperBoostMaxTimesUsedPerLevel", r.maxUses);
        host().script(kRemote, "getIsSuperBoosterEnabled", r.enabled);
        host().script(kRemote, "getIsSuperBoosterV2Enabled", r.v2);
        host().script(kRemote, "getBucketVid1", r.vid1);
        host().script(kRemote, "getBucketVid2", r.vid2);
        host().script(kRemote, "getBucketVid3", r.vid3);
    }
    // Level 1 with `r`, a video ready (through the host's report) and the network up.
    ArcadeLevelLayer* level(const Remote& r = Remote()) {
        // A level before goes first: its end marks the level scene closed.
        runScene();
        step();
        // The settings must be in place before startLevel, since the bucket reads them while the
        // level is being set up.
        script(r);
        HostCallbacks::callBackVideoAvailable(true);
        // The host's report is passed on through the executor, so one update is run before the
        // level starts; without it the bucket would find no video and stay out.
        JavaCallbacksExecutor::getInstance()->update(0.f);
        ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 2}}, 10));
        settle();
        return layer;
    }
    static BucketManager* bucket() { return BucketManager::getInstance(); }
    // The bucket is full and the next bubble loaded.
    static void fill() {
        bucket()->DrawBucketSequence(BucketManager::LANTERN_BUCKET_MAX_COUNT, false);
        bucket()->BucketClickActivate();
    }
    // The requested video ends (`skipped` or watched).
    void finishVideo(bool skipped) {
        // Stands in for the end of the ad. The step afterwards lets the bucket act on the result
        // before the test looks at it.
        VideoAds::getInstance()->OnVideoFinished(skipped);
        step();
    }
};

TEST_F(BucketManagerTest, WithTheSwitchesOnLevelOneShowsTheBucketBesideTheCannon) {
    ArcadeLevelLayer* layer = level();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(bucket()->IsBucketActive());
    eng::MenuItemSprite* button = bucket()->GetBucketButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTag(), BucketManager::BUCKET_TAG);
    EXPECT_TRUE(button->isVisible());
    EXPECT_EQ(layer->GetBucketButton(), button);
    const float width = eng::Director::getInstance()->getWinSize().width;
    // The bucket stands at a tenth of the window's width, so the test holds for different window
    // sizes.
    EXPECT_FLOAT_EQ(button->getPosition().x, width * 0.1f);
    EXPECT_LT(button->getPosition().x, layer->GetCannonPosition().x);
    // Nothing has been popped yet, so the bucket shows its locked look and no video tag.
    EXPECT_TRUE(bucket()->GetLockedLantern()->isVisible());
    EXPECT_FALSE(bucket()->GetVideoTag()->isVisible());
    EXPECT_NE(bucket()->GetArmature(), nullptr);
}

// The level scene goes while the bucket still stands on it: the bucket lets go of the scene and
// its mode before either is destroyed.
TEST_F(BucketManagerTest, ALevelSceneThatGoesTakesItsBucketAlong) {
    ASSERT_NE(level(), nullptr);
    ASSERT_NE(bucket()->GetBucketButton(), nullptr);
    runScene();
    // The scene change is carried out by the steps, not by runScene itself, so the bucket is
    // checked after them.
    step(2);
    EXPECT_EQ(bucket()->GetLayerNode(), nullptr);
    EXPECT_EQ(bucket()->GetBucketButton(), nullptr);
    EXPECT_FALSE(bucket()->GetBuilt());
}

TEST_F(BucketManagerTest, WhetherTheBucketTakesPartInALevel) {
    struct Case {
        const char* what;
        bool video, payer;
        Remote remote;
        bool active;
    };
    Remote late;
    // The cases run on level 1, so a first active level of 2 is just too late.
    late.minLevel = 2;
    Remote noUses;
    noUses.maxUses = 0;
    Remote bothOff;
    bothOff.enabled = false;
    bothOff.v2 = false;
    Remote v2Only;
    v2Only.enabled = false;
    // The payer last: the flag is stored for good.
    for (const Case& c :
         {Case{"all on", true, false, Remote(), true}, Case{"no video", false, false, Remote(), false},
          Case{"below the first active level", true, false, late, false},
          Case{"no uses", true, false, noUses, false}, Case{"both switches off", true, false, bothOff, false},
          Case{"the video switch alone", true, false, v2Only, true},
          Case{"a payer", true, true, Remote(), false}}) {
        SCOPED_TRACE(c.what);
        // A new manager for each case, so that no setting read for the one before is carried over.
        BucketManager::destroyInstance();
        script(c.remote);
        if (c.payer)
            puzzle::SharedMembers::getInstance()->SetPayerTrue();
        VideoAds::getInstance()->SetVideoAvailable(c.video);
        // The level number must be set before the variables are loaded, because it is compared
        // with the first active level.
        puzzle::LevelsFactory::getInstance()->SetCurrentLevel(1);
        bucket()->LoadAllVariablesFromFireBase();
        EXPECT_EQ(bucket()->SwitchIsActive(), c.active);
        if (c.video && !c.payer) {
            // The default is the opposite of the expected value, so a key that was never written
            // fails the check too. Cases without a video and the payer's case are left out of this
            // check.
            EXPECT_EQ(eng::UserDefault::getInstance()->getBoolForKey("_isActive", !c.active), c.active);
        }
        // Drops the shared state so that the next case starts with a new one; the stored payer
        // flag survives this.
        puzzle::SharedMembers::destroyInstance();
    }
}

TEST_F(BucketManagerTest, AStepOfZeroOrLessCountsAsFiveAndAboveFifteenNeverFills) {
    for (const auto& [remote, step] :
         {std::pair{5, 5}, std::pair{0, 5}, std::pair{-1, 5}, std::pair{16, 16}}) {
        SCOPED_TRACE(remote);
        // The step count is read again by a new manager, so each pair starts from an empty bucket.
        BucketManager::destroyInstance();
        Remote r;
        r.maxStep = remote;
        ArcadeLevelLayer* layer = level(r);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(bucket()->GetBucketMaxStep(), step);
        puzzle::ArcadeRezedosMode* mode = layer->ArcadeMode();
        // Each shot adds one step's share of the full count. With a step count of 5, five shots
        // add five fifths and the bucket can be clicked; a remote 0 or -1 behaves the same, as
        // both turn into 5.
        for (int shot = 0; shot < 5; ++shot)
            mode->incBucketCounter(BucketManager::LANTERN_BUCKET_MAX_COUNT / bucket()->GetBucketMaxStep());
        EXPECT_EQ(bucket()->GetMenuEnabled(), step <= 15);
    }
}

TEST_F(BucketManagerTest, VideoThresholdsPayTheDealsAndTheThirdClosesTheOffer) {
    struct Case {
        int vid1, vid2, vid3;
        int videos;  // watched
        int collected;
    };
    // A deal is paid once the total of watched videos reaches its threshold. With 1, 3, 5 the
    // second video pays nothing new (still 1 deal), the third pays the second deal and the fifth
    // the last. With 1, 1, 1 a single video pays all three.
    for (const Case& c : {Case{1, 2, 3, 1, 1}, Case{1, 2, 3, 2, 2}, Case{1, 3, 5, 2, 1}, Case{1, 3, 5, 3, 2},
                          Case{1, 3, 5, 5, 3}, Case{1, 1, 1, 1, 3}}) {
        SCOPED_TRACE(::testing::Message()
                     << c.vid1 << "," << c.vid2 << "," << c.vid3 << " after " << c.videos);
        BucketManager::destroyInstance();
        Remote r;
        r.vid1 = c.vid1;
        r.vid2 = c.vid2;
        r.vid3 = c.vid3;
        ASSERT_NE(level(r), nullptr);
        fill();
        ASSERT_TRUE(bucket()->GetBucketClickable());
        bucket()->BucketClick();
        SuperBoosterPopup* offer = bucket()->GetPopup();
        ASSERT_NE(offer, nullptr);
        EXPECT_TRUE(offer->isOpen());
        // Each video is finished before the next is asked for, as a player would watch them one
        // after another.
        for (int i = 0; i < c.videos; ++i) {
            bucket()->ShowVideoClicked();
            finishVideo(false);
        }
        EXPECT_EQ(bucket()->GetCollected(), c.collected);
        // The third deal closes the offer 1.5 s later, never sooner.
        settle(1.4f);
        // 1.4 s is just short of the delay, so the offer must be neither closed nor on its way
        // out.
        EXPECT_TRUE(offer->isOpen() && !offer->isClosing());
        settle(0.5f);
        // Now 1.9 s have passed in all. With fewer than three deals the offer is still there for
        // the next video.
        EXPECT_EQ(offer->isOpen(), c.collected < 3);
        if (c.collected == 3) {
            // Its first bomb is on the way to the cannon.
            EXPECT_EQ(bucket()->GetUsesThisLevel(), 1);
            EXPECT_TRUE(bucket()->IsBucketOnCannon());
        }
    }
}

TEST_F(BucketManagerTest, ASkippedVideoLeavesTheBucketClickable) {
    ASSERT_NE(level(), nullptr);
    fill();
    bucket()->BucketClick();
    bucket()->ShowVideoClicked();
    finishVideo(true);
    // A skipped video is no step towards the thresholds: even the first, which needs a single
    // video, stays unpaid.
    EXPECT_EQ(bucket()->GetCollected(), 0);
    EXPECT_TRUE(bucket()->GetBucketClickable());
    // The offer stays open; closing it pays nothing and leaves the bucket clickable.
    SuperBoosterPopup* offer = bucket()->GetPopup();
    ASSERT_NE(offer, nullptr);
    EXPECT_TRUE(offer->isOpen());
    offer->CloseWithPresetCallback();
    settle(1.f);
    // Closing the offer without a deal is not a use, so the level's allowance stays whole.
    EXPECT_EQ(bucket()->GetUsesThisLevel(), 0);
    EXPECT_TRUE(bucket()->GetBucketClickable());
}

TEST_F(BucketManagerTest, NoVideoAtAClickShowsAnErrorWhoseClosingBringsTheBucketBack) {
    ArcadeLevelLayer* layer = level();
    ASSERT_NE(layer, nullptr);
    fill();
    // The video goes away after the bucket was filled: without one at the start the bucket would
    // not have taken part in the level.
    VideoAds::getInstance()->SetVideoAvailable(false);
    bucket()->BucketClick();
    // The bucket is blocked while the error is shown, so a second click cannot open another one on
    // top.
    EXPECT_FALSE(bucket()->GetBucketClickable());
    settle(1.f);
    ErrorPopup* error = nullptr;
    // The level layer gives no access to the error popup, so it is looked up among the children by
    // its type; with several, the last one is taken.
    for (eng::Node* child : layer->getChildren())
        if (auto* popup = dynamic_cast<ErrorPopup*>(child))
            error = popup;
    ASSERT_NE(error, nullptr);
    error->okButtonClicked(nullptr, eng::ui::Widget::TouchEventType::ENDED);
    settle(1.f);
    EXPECT_TRUE(bucket()->GetBucketClickable());
}

TEST_F(BucketManagerTest, TheNetworkDownAtAClickOnlyDisablesTheBucket) {
    ASSERT_NE(level(), nullptr);
    fill();
    ZintrelClient::SetHasInternetConnection(false);
    bucket()->BucketClick();
    EXPECT_FALSE(bucket()->GetBucketClickable());
    EXPECT_FALSE(bucket()->GetMenuEnabled());
    // Unlike the missing video, the lost network brings up no offer, and the bucket is not given
    // back by closing something.
    EXPECT_EQ(bucket()->GetPopup(), nullptr);
}

TEST_F(BucketManagerTest, WithoutTheVideoSwitchAClickPlaysOneVideoForOneBomb) {
    Remote r;
    r.v2 = false;
    ASSERT_NE(level(r), nullptr);
    fill();
    bucket()->BucketClick();
    EXPECT_EQ(bucket()->GetPopup(), nullptr);
    // The click itself has asked for the video, so the test does not call ShowVideoClicked here.
    EXPECT_TRUE(VideoAds::getInstance()->isVideoLoadingInProgress());
    finishVideo(false);
    // One watched video is enough: the bomb goes to the cannon and the use is counted without the
    // delay of the offer.
    EXPECT_TRUE(bucket()->IsBucketOnCannon());
    EXPECT_EQ(bucket()->GetUsesThisLevel(), 1);
}

TEST_F(BucketManagerTest, TheTutorialHandShowsTheFirstTimeEver) {
    ASSERT_NE(level(), nullptr);
    bucket()->DrawBucketSequence(BucketManager::LANTERN_BUCKET_MAX_COUNT, false);
    EXPECT_NE(bucket()->GetTutorialHand(), nullptr);
    // The flag is stored as soon as the hand is shown, not when the bucket is clicked.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("BucketTutorial", false));

    // A new manager has no memory of the hand, so its absence the second time must come from the
    // stored flag.
    BucketManager::destroyInstance();
    ASSERT_NE(level(), nullptr);
    bucket()->DrawBucketSequence(BucketManager::LANTERN_BUCKET_MAX_COUNT, false);
    // The bucket is full and enabled again, so the hand is missing because of the flag and not
    // because the bucket failed to fill.
    EXPECT_TRUE(bucket()->GetMenuEnabled());
    EXPECT_EQ(bucket()->GetTutorialHand(), nullptr);
}

}  // namespace
