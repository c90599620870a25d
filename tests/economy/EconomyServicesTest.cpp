/*
 * Checks the smaller economy services one by one against a scripted substitute host: player
 * segments, country, rewarded videos, purchase observers, remote switches and interstitials. A
 * test scripts the host's answers, drives a service through its singleton, then looks at the
 * stored values and at the calls the host recorded. The services keep state between calls, so
 * several tests repeat a call to see that the second one does nothing more.
 */
#include <gtest/gtest.h>

#include <string>

#include "board/SharedMembers.h"
#include "economy/ITransactionObserver.h"
#include "economy/InAppPurchases.h"
#include "economy/MediationManager.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "economy/VideoAds.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

class EconomyServicesTest : public EngineTest {
protected:
    // The singletons outlive a test object, so the segment, the cached remote answers and the
    // shared members are dropped here, before the engine fixture is taken down.
    void TearDown() override {
        RoiOrOrg::destroyInstance();
        MonetizingRemoteConfig::destroyInstance();
        puzzle::SharedMembers::destroyInstance();
        EngineTest::TearDown();
    }
};

TEST_F(EconomyServicesTest, SegmentChangeIsStoredReportedAndPicksTheLevelSet) {
    RoiOrOrg* segments = RoiOrOrg::getInstance();
    segments->Start();  // a new player's first decision: no campaign, no listed country
    EXPECT_EQ(segments->GetTypeOfUser(), ORG_LT);
    // Forgets whatever Start sent, so that the count below covers only the changes made by hand.
    host().clearCalls();
    segments->ChangeUserType(ORG_HT);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("seg_type_of_user", 0), ORG_HT);
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetBinLevelsType(), 2);
    // Three changes are requested but two reports are expected: ORG_HT, then CPI. The repeated
    // ORG_HT must not add a third.
    segments->ChangeUserType(ORG_HT);  // unchanged: nothing more
    segments->ChangeUserType(CPI);
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetBinLevelsType(), 1);

    auto reports = host().callsTo("plinvaro/zirir/analytics/FireBaseAnalytics", "setSegmentationType");
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(std::get<std::string>(reports[0].arguments.at(0)), "ORG_HT");
    EXPECT_EQ(std::get<std::string>(reports[1].arguments.at(0)), "CPI");
    // A number outside the known segments gives a fixed text.
    EXPECT_STREQ(RoiOrOrg::GetStateOfUser(7), "BUG");
}

TEST_F(EconomyServicesTest, CountryComesFromTheHostOnlyWhenNoneIsStored) {
    host().script("plinvaro/zirir/main/PlinvaroOriginal", "getUserCountry", std::string("DE"));
    EXPECT_EQ(RoiOrOrg::getInstance()->getUserCountry(), "DE");
    puzzle::SharedMembers::getInstance()->SetUserCountryInUserDefault("FR");
    EXPECT_EQ(RoiOrOrg::getInstance()->getUserCountry(), "FR");
    // Only the first question reached the host; once FR was stored, the second was answered from
    // the store.
    EXPECT_EQ(host().callsTo("plinvaro/zirir/main/PlinvaroOriginal", "getUserCountry").size(), 1u);
}

TEST_F(EconomyServicesTest, OneVideoAtATimeAndItsCompletionSeesTheSkip) {
    VideoAds* videos = VideoAds::getInstance();
    int finished = 0;
    bool skippedSeen = false;
    std::string zoneSeen;
    // The callback reads the skip flag and the zone itself, because the skip flag is cleared again
    // by the time OnVideoFinished returns.
    videos->Show(
        "undo_shoot_btn", 26,
        [&] {
            ++finished;
            skippedSeen = videos->getSkiped();
            zoneSeen = videos->getZone();
        },
        3);
    videos->Show(
        "daily_map", 5, [&] { finished += 100; }, 0);  // refused while loading
    EXPECT_TRUE(videos->isVideoLoadingInProgress());

    auto shows = host().callsTo("com/quorvix/monetization/ads/VideoAds", "Show");
    ASSERT_EQ(shows.size(), 1u);
    EXPECT_EQ(std::get<std::string>(shows[0].arguments.at(0)), "undo_shoot_btn");

    videos->OnVideoFinished(true);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(skippedSeen);
    EXPECT_EQ(zoneSeen, "undo_shoot_btn");
    EXPECT_FALSE(videos->isVideoLoadingInProgress());
    EXPECT_FALSE(videos->getSkiped());
    // The first finish used up the callback, so a second report must not run it again.
    videos->OnVideoFinished(false);  // nothing pending
    EXPECT_EQ(finished, 1);
}

struct Observer : ITransactionObserver {
    void TransactionStatusChanged(const int&, const ETransactionStatus&) override {}
};

TEST_F(EconomyServicesTest, PurchaseObserversAreKeptOnce) {
    Observer a, b;
    InAppPurchases* purchases = InAppPurchases::getInstance();
    purchases->AddObserver(&a);
    // Adding the same pointer twice keeps one entry, which is why two observers are counted after
    // three calls. Removing it twice is equally harmless.
    purchases->AddObserver(&a);
    purchases->AddObserver(&b);
    EXPECT_EQ(purchases->GetObservers().size(), 2u);
    purchases->RemoveObserver(&a);
    purchases->RemoveObserver(&a);
    purchases->RemoveObserver(&b);
    EXPECT_TRUE(purchases->GetObservers().empty());
}

TEST_F(EconomyServicesTest, RemoteSwitchesAreAskedOnceExceptTheExitInterstitial) {
    MonetizingRemoteConfig* remote = MonetizingRemoteConfig::getInstance();
    host().script(kRemote, "isShareButtonActiveRC", true);
    host().script(kRemote, "getNumberOfCoinsToRewardShareRC", int32_t{25});
    // The second round shows which answers are cached. The share switch and the coin count reach
    // the host once for two reads, while the exit switch is asked afresh and reaches it twice.
    for (int i = 0; i < 2; ++i) {
        EXPECT_TRUE(remote->isShareButtonActiveRC());
        EXPECT_EQ(remote->getNumberOfCoinsToRewardShareRC(), 25);
        EXPECT_FALSE(remote->shouldShowInterstitialOnExit());
    }
    EXPECT_EQ(host().callsTo(kRemote, "isShareButtonActiveRC").size(), 1u);
    EXPECT_EQ(host().callsTo(kRemote, "getNumberOfCoinsToRewardShareRC").size(), 1u);
    EXPECT_EQ(host().callsTo(kRemote, "shouldShowInterstitialOnExit").size(), 2u);
}

TEST_F(EconomyServicesTest, NoInterstitialRunsTheCallbackAtOnce) {
    host().script("com/quorvix/monetization/ads/AdsCppManager", "getBannerHeight", int32_t{90});
    bool ran = false;
    MediationManager::getInstance()->showFullScreenAdPopup([&] { ran = true; }, false, 1, true);
    // Read straight after the call with no frame stepped, so the callback must have run inside
    // showFullScreenAdPopup.
    EXPECT_TRUE(ran);
    EXPECT_EQ(MediationManager::getInstance()->getBannerHeight(false), 90);
}

}  // namespace
