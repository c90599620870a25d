/*
 * Checks the store bundle that is paid for by watching videos. Monetizing counts finished videos
 * in UserDefault until the remote cost is reached, then stores the time of payment, resets the
 * count and holds the bundle back for seven days. Whether the bundle is offered also depends on
 * the remote switch, the player's segment and an available video. The fixture sets all of these in
 * favour of the offer, and each test changes the one it is about.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/AdsFixture.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"

namespace {

class MonetizingBundlesTest : public AdsFixture {
protected:
    void SetUp() override {
        AdsFixture::SetUp();
        // The answers must be scripted before the remote config is created below, as creating it
        // copies them into the shared slots.
        host().script(kRemote, "isRvStoreActiveFromRemoteConfig", true);
        host().script(kRemote, "getSegmentToShowRvStore", std::string("ALL"));
        host().script(kRemote, "getRvStoreShooterVideoNum", int32_t{3});
        VideoAds::getInstance()->SetVideoAvailable(true);
        MonetizingRemoteConfig::getInstance();  // seeds the shared slots the cases set by hand
    }
    Monetizing* money() { return Monetizing::getInstance(); }
    int watched() { return eng::UserDefault::getInstance()->getIntegerForKey("shooter_dundle", 0); }
    // Engine clock seconds of the last payment, or 0 when the bundle was never paid.
    int paidAt() {
        return eng::UserDefault::getInstance()->getIntegerForKey("key_last_rv_zeroshooter_dundle", 0);
    }
    static constexpr const char* kShooter = Monetizing::kShooterBundle;
};

TEST_F(MonetizingBundlesTest, TheThirdVideoPaysAndTheBundleWaitsSevenDays) {
    // Cost 3: the counter reads 3, 2, 1 before each video, and the third one pays.
    for (const int remaining : {3, 2, 1}) {
        EXPECT_EQ(money()->getRvCounterOnBundle(kShooter), remaining);
        EXPECT_TRUE(money()->shouldShowRvBundle(kShooter));
        money()->onRvVideoShownOnStore(kShooter, false);
    }
    EXPECT_EQ(paidAt(), static_cast<int>(eng::Clock::now()));
    EXPECT_EQ(watched(), 0);
    EXPECT_EQ(money()->getRvCounterOnBundle(kShooter), 0);
    EXPECT_FALSE(money()->shouldShowRvBundle(kShooter));

    // 7 * 86400 seconds. The wait ends only once more than that has passed, hence the extra
    // second.
    eng::Clock::advance(604800);
    EXPECT_EQ(money()->getRvCounterOnBundle(kShooter), 0);  // exactly seven days: still waiting
    eng::Clock::advance(1);
    EXPECT_EQ(money()->getRvCounterOnBundle(kShooter), 3);
}

TEST_F(MonetizingBundlesTest, SkippedVideosAndUnknownNamesCountNothing) {
    money()->onRvVideoShownOnStore(kShooter, true);
    // Neither an empty nor an unknown name may fall through to the shooter bundle's count.
    money()->onRvVideoShownOnStore("", false);
    money()->onRvVideoShownOnStore("GOLD BUNDLE", false);
    EXPECT_EQ(watched(), 0);
    EXPECT_EQ(money()->getRvCounterOnBundle(kShooter), 3);
    EXPECT_EQ(money()->getRvCounterOnBundle("GOLD BUNDLE"), 0);
    EXPECT_EQ(Monetizing::getKeyForBundle(""), "unknown");
}

// The remote cost drops below the videos already watched: nothing negative is offered and the
// next video pays; a cost of 0 is no offer and never pays.
TEST_F(MonetizingBundlesTest, ALoweredCostPaysAtTheNextVideoAndACostOfZeroNever) {
    eng::UserDefault::getInstance()->setIntegerForKey("shooter_dundle", 2);
    members()->rvStoreShooterVideos = 1;
    // 1 - 2 would be -1; the counter stops at 0.
    EXPECT_EQ(money()->getRvCounterOnBundle(kShooter), 0);
    money()->onRvVideoShownOnStore(kShooter, false);
    EXPECT_EQ(paidAt(), static_cast<int>(eng::Clock::now()));
    EXPECT_EQ(watched(), 0);

    // Moves past the waiting time, so that only the cost of 0 can be what holds the bundle back.
    eng::Clock::advance(604801);
    members()->rvStoreShooterVideos = 0;
    money()->onRvVideoShownOnStore(kShooter, false);
    money()->onRvVideoShownOnStore(kShooter, false);
    // The videos are still counted, but the payment time stays the old one, more than seven days
    // back.
    EXPECT_EQ(watched(), 2);
    EXPECT_LT(paidAt(), static_cast<int>(eng::Clock::now()) - 604800);
    EXPECT_FALSE(money()->shouldShowRvBundle(kShooter));
}

TEST_F(MonetizingBundlesTest, TheRemoteSegmentChoosesWhoIsOffered) {
    struct Case {
        const char* remote;
        UserStateType user;
        bool offered;
    };
    // The segment is compared without regard to case, and ALL matches every user type tried here.
    // An empty segment matches nobody, not everybody.
    const Case cases[] = {
        {"ALL", ORG_LT, true}, {"all", HYB, true},  {"ROI", ROI, true},
        {"roi", ROI, true},    {"ROI", CPI, false}, {"", ROI, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "remote \"" << c.remote << "\" user " << c.user);
        // The config keeps the segment it has read, so it is dropped for each row to pick up the
        // newly scripted one.
        MonetizingRemoteConfig::destroyInstance();
        host().script(kRemote, "getSegmentToShowRvStore", std::string(c.remote));
        RoiOrOrg::getInstance()->ChangeUserType(c.user);
        EXPECT_EQ(money()->isUserFromFireBaseTheSame(), c.offered);
        EXPECT_EQ(money()->shouldShowRvBundle(kShooter), c.offered);
    }
}

TEST_F(MonetizingBundlesTest, NoBundleIsOfferedWithTheSwitchOffOrWithoutAVideo) {
    VideoAds::getInstance()->SetVideoAvailable(false);
    EXPECT_FALSE(money()->shouldShowRvBundle(kShooter));
    VideoAds::getInstance()->SetVideoAvailable(true);
    // Set in the shared slot directly, since the scripted switch was already read in SetUp.
    members()->rvStoreActive = 0;
    EXPECT_FALSE(money()->shouldShowRvBundle(kShooter));
    EXPECT_TRUE(Monetizing::stringEquals("a", "a"));
    // Two empty strings do not count as equal, so callers cannot use this as a plain comparison.
    EXPECT_FALSE(Monetizing::stringEquals("", ""));
}

}  // namespace
