/*
 * Scripts the host's remote values, reads them through MonetizingRemoteConfig, then counts how
 * often the host was asked. Each test turns on whether an answer is kept in the shared members
 * slots, asked for on every call, or replaced by a fallback when the host has no such method. The
 * slots are seeded when the instance is first obtained, so a test that writes one by hand obtains
 * the instance first.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/AdsFixture.h"
#include "host/substitute/SubstituteHost.h"

namespace {

class MonetizingRemoteConfigTest : public AdsFixture {
protected:
    MonetizingRemoteConfig* remote() { return MonetizingRemoteConfig::getInstance(); }
};

TEST_F(MonetizingRemoteConfigTest, WithoutTheHostsValuesTheGateFallsBackAndTheRestIsNeutral) {
    EXPECT_EQ(remote()->getInterstitialCoolDown(), 90);
    EXPECT_EQ(remote()->getMinimumLevelToShowInterstitialFrom(), -1);
    EXPECT_FALSE(remote()->natievAdsRemoteConfigValueEnabled());
    // Looked up, never called, so the strict host records no missing method.
    EXPECT_EQ(callsTo(kRemote, "getInterstitialCoolDown"), 0u);
    EXPECT_EQ(callsTo(kRemote, "getMinimumLevelToShowInterstitialFrom"), 0u);
    EXPECT_FALSE(remote()->isRvStoreActiveFromRemoteConfig());
    EXPECT_EQ(remote()->getSegmentToShowRvStore(), "NONE");
    EXPECT_EQ(remote()->getRvStoreShooterVideoNum(), 0);
    EXPECT_FALSE(remote()->isRevovoRazuvActiveInFB());
    EXPECT_EQ(remote()->getShareButtonDailyLimitRC(), 0);

    host().script(kRemote, "getInterstitialCoolDown", int32_t{0});
    // The 90 above came from the fallback; a new instance reads the scripted value, which shows
    // that 0 counts as an answer and not as a missing one.
    MonetizingRemoteConfig::destroyInstance();
    EXPECT_EQ(remote()->getInterstitialCoolDown(), 0);  // a present 0 is no cool-down
}

// Three rounds cost one host call for the kept flag but three for the session limit, so a changed
// limit takes effect while the game runs.
TEST_F(MonetizingRemoteConfigTest, KeptValuesAreAskedOnceAndPerCallValuesEveryTime) {
    host().script(kRemote, "isZavaviRiraActiveInFB", true);
    host().script(kRemote, "getInactiveUserInterSessionLimit", int32_t{2});
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(remote()->isZavaviRiraActiveInFB());
        EXPECT_EQ(remote()->getSessionLimitInterstitialInactiveFireBase(), 2);
    }
    EXPECT_EQ(callsTo(kRemote, "isZavaviRiraActiveInFB"), 1u);
    EXPECT_EQ(callsTo(kRemote, "getInactiveUserInterSessionLimit"), 3u);
}

// An empty answer yields "NONE" without being kept, so the second read asks again and gets "roi".
// The third read is served from the slot, hence two calls for three reads.
TEST_F(MonetizingRemoteConfigTest, TheSegmentIsUpperCasedAndAnEmptyAnswerIsAskedAgain) {
    host().script(kRemote, "getSegmentToShowRvStore", std::string(""));
    EXPECT_EQ(remote()->getSegmentToShowRvStore(), "NONE");
    host().script(kRemote, "getSegmentToShowRvStore", std::string("roi"));
    EXPECT_EQ(remote()->getSegmentToShowRvStore(), "ROI");
    EXPECT_EQ(remote()->getSegmentToShowRvStore(), "ROI");
    EXPECT_EQ(callsTo(kRemote, "getSegmentToShowRvStore"), 2u);
    EXPECT_EQ(members()->rvStoreSegment, "ROI");
}

TEST_F(MonetizingRemoteConfigTest, AValueTheQaConsoleSetIsUsedWithoutAskingTheHost) {
    remote();  // seeds the slots
    members()->rvStoreShooterVideos = 4;
    members()->rvStoreActive = 1;
    EXPECT_EQ(remote()->getRvStoreShooterVideoNum(), 4);
    EXPECT_TRUE(remote()->isRvStoreActiveFromRemoteConfig());
    EXPECT_EQ(callsTo(kRemote, "getRvStoreShooterVideoNum"), 0u);
    EXPECT_EQ(callsTo(kRemote, "isRvStoreActiveFromRemoteConfig"), 0u);
}

TEST_F(MonetizingRemoteConfigTest, TheConsecutiveOffersHoldOnlyInThePuzzleMode) {
    host().script(kRemote, "isConsecutiveOOMActive", true);
    host().script(kRemote, "isConsecutiveOOMForCpiActive", true);
    // Mode 0 comes first to fetch both flags and last to show that the false results in modes 2, 3
    // and 1 did not overwrite them: five reads, one host call each.
    for (const int mode : {0, 2, 3, 1, 0}) {
        SCOPED_TRACE(mode);
        members()->gameMode = mode;
        EXPECT_EQ(remote()->isConsecutiveOutOfMovesActiveFromRemoteConfig(), mode == 0);
        EXPECT_EQ(remote()->isConsecutiveOOMForCpiActive(), mode == 0);
    }
    EXPECT_EQ(callsTo(kRemote, "isConsecutiveOOMActive"), 1u);
    EXPECT_EQ(callsTo(kRemote, "isConsecutiveOOMForCpiActive"), 1u);
}

TEST_F(MonetizingRemoteConfigTest, TheFireballVideoAtStartStopsAtTheRunsLimitAndBelowTheLevel) {
    host().script(kRemote, "isShowRvOnStartGameActiveRM", true);
    host().script(kRemote, "getNoOfTimesToShowRVonStartEachSession", int32_t{2});
    host().script(kRemote, "getMinLevelToShowRVonStartEachSession", int32_t{0});
    VideoAds::getInstance()->SetVideoAvailable(true);
    EXPECT_TRUE(remote()->shouldShowRvOnStartGameActiveRM());
    // Two shown against a limit of 2 already counts as reached.
    Monetizing::getInstance()->setNumberOfTimesShownRvFromStartGamePopUp(2);
    EXPECT_TRUE(remote()->hasReachedLimitInThisSession());
    EXPECT_FALSE(remote()->shouldShowRvOnStartGameActiveRM());

    // With the count back at 0 only the minimum level of 50 can refuse. The new script works on
    // the same instance, so this value is not kept from the earlier call.
    Monetizing::getInstance()->setNumberOfTimesShownRvFromStartGamePopUp(0);
    host().script(kRemote, "getMinLevelToShowRVonStartEachSession", int32_t{50});
    EXPECT_FALSE(remote()->shouldShowRvOnStartGameActiveRM());
}

}  // namespace
