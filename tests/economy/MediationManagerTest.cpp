/*
 * Checks when an interstitial is asked of the host and what becomes of the step waiting behind it.
 * A caller hands MediationManager a continuation: if the rules refuse the ad it runs at once,
 * otherwise it is parked until the host reports the ad closed and CheckAdStatusFinished runs it.
 * The tests step the engine clock by hand to cross the cool-down and count the calls the
 * substitute host recorded. Banner placement and the exports called from the host's side are
 * covered at the end.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "app/HostCallbacks.h"
#include "economy/AdsFixture.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"

namespace {

class MediationManagerTest : public AdsFixture {
protected:
    // Interstitials leave through two host methods, the usual one and the exit one, so both are
    // added up.
    size_t interstitialsAsked() {
        return callsTo(kAds, "showFullScreenAdPopup") + callsTo(kAds, "showExitFullScreenAdPopup");
    }
};

// The gate over a run: first request, then two more after `secondAfter` and `thirdAfter`
// seconds, the cool-down, the connection of each and the minimum level.
TEST_F(MediationManagerTest, TheGateAsksForAnInterstitialOnlyWhenTheRulesAllow) {
    struct Case {
        const char* what;
        int coolDown;
        int minimumLevel;  // -1: the host has no minimum
        bool online[3];
        int after[2];
        bool force;
        int asked;  // interstitials asked of the host
    };
    // In the first row the requests fall at 0, 10 and 110 s: the first is free, the second is
    // within 90 s and the third is past it, which makes 2. A gap of exactly 90 s is enough for the
    // gate. In the offline row the request at 0 s asks nothing, and just one of those at 10 and 20
    // s does.
    const Case cases[] = {
        {"first free, then cool-down", 90, -1, {true, true, true}, {10, 100}, false, 2},
        {"force changes nothing", 90, -1, {true, true, true}, {10, 10}, true, 1},
        {"cool-down reached exactly", 90, -1, {true, true, true}, {90, 1}, false, 2},
        {"offline first still counts as first", 90, -1, {false, true, true}, {10, 10}, false, 1},
        {"no connection ever", 90, -1, {false, false, false}, {100, 100}, false, 0},
        {"below the minimum level", 90, 3, {true, true, true}, {100, 100}, false, 0},
        {"cool-down 0", 0, -1, {true, true, true}, {0, 0}, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each row gets a fresh host, so calls and scripted answers do not carry over and a row
        // with -1 really has no minimum level.
        installHost(false);
        host().script(kRemote, "getInterstitialCoolDown", int32_t{c.coolDown});
        if (c.minimumLevel >= 0)
            host().script(kRemote, "getMinimumLevelToShowInterstitialFrom", int32_t{c.minimumLevel});
        // Both singletons are dropped after the scripting and before the first request, so that
        // the gate starts without a previous request and the cool-down is read from this row's
        // host.
        MediationManager::destroyInstance();
        MonetizingRemoteConfig::destroyInstance();
        MediationManager* gate = MediationManager::getInstance();
        int ranAtOnce = 0;
        for (int i = 0; i < 3; ++i) {
            // The two gaps lie between three requests, so the first has none and request i uses
            // entry i - 1.
            if (i > 0)
                eng::Clock::advance(c.after[i - 1]);
            ZintrelClient::SetHasInternetConnection(c.online[i]);
            const size_t before = interstitialsAsked();
            bool ran = false;
            gate->showFullScreenAdPopup([&] { ran = true; }, c.force, 0, false);
            // A request either reaches the host or continues at once, never both.
            EXPECT_NE(ran, interstitialsAsked() > before) << "request " << i;
            ranAtOnce += ran ? 1 : 0;
        }
        EXPECT_EQ(interstitialsAsked(), static_cast<size_t>(c.asked));
        // What was not asked of the host must have continued at once, so the two counts add up to
        // 3.
        EXPECT_EQ(ranAtOnce, 3 - c.asked);
    }
}

// The host answers each interstitial with its two reports, delivered on the stepped director.
TEST_F(MediationManagerTest, EachContinuationRunsOnceAfterTheHostClosesTheAd) {
    // Comes first because it installs a new host; a cool-down scripted earlier would be lost with
    // the old one.
    useHostCallbacks(true);
    host().script(kRemote, "getInterstitialCoolDown", int32_t{90});
    MediationManager* gate = MediationManager::getInstance();
    int runs[3] = {0, 0, 0};
    const int offsets[3] = {0, 10, 90};  // at 0, +10 and +100 s
    for (int i = 0; i < 3; ++i) {
        eng::Clock::advance(offsets[i]);
        gate->showFullScreenAdPopup([&runs, i] { ++runs[i]; }, false, 3, false);
        deliverHostCallbacks();
        deliverHostCallbacks();
    }
    // The requests at 0 and 100 s show an ad and the one at 10 s is cooled down, yet all three
    // continuations run exactly once.
    EXPECT_EQ(interstitialsAsked(), 2u);
    EXPECT_EQ(runs[0], 1);
    EXPECT_EQ(runs[1], 1);
    EXPECT_EQ(runs[2], 1);
    EXPECT_NEAR(eng::UserDefault::getInstance()->getIntegerForKey("last_interstitial_show_time", 0),
                static_cast<double>(eng::Clock::now()), 1.0);
}

TEST_F(MediationManagerTest, AParkedContinuationIsDroppedWhenItsLevelWentAndAThrowIsCaught) {
    MediationManager* gate = MediationManager::getInstance();
    bool ran = false;
    gate->showFullScreenAdPopup([&] { ran = true; }, false, 3, false);
    EXPECT_FALSE(ran);
    // The level closes while the ad is open, so its continuation must not run on return.
    members()->levelSceneClosed = true;
    gate->CheckAdStatusFinished();
    EXPECT_FALSE(ran);

    members()->levelSceneClosed = false;
    // A true second argument sends the request through the exit method, as the call count below
    // shows. The exception thrown by the continuation must stay inside CheckAdStatusFinished.
    gate->showInterstitial([] { throw std::runtime_error("late step"); }, true);
    EXPECT_NO_THROW(gate->CheckAdStatusFinished());
    EXPECT_EQ(callsTo(kAds, "showExitFullScreenAdPopup"), 1u);
    gate->CheckAdStatusFinished();  // nothing parked any more
}

TEST_F(MediationManagerTest, TheStoredInterstitialTimeCoolsDownStrictly) {
    host().script(kRemote, "getInterstitialCoolDown", int32_t{90});
    MediationManager* gate = MediationManager::getInstance();
    EXPECT_TRUE(gate->hasCoolDownTimeFromLastInterstitialPassed());  // no stored time
    gate->updateLastInterstitialTime();
    eng::Clock::advance(90);
    // Strict, unlike the gate above: at exactly 90 s the stored time still blocks, and 91 s
    // passes.
    EXPECT_FALSE(gate->hasCoolDownTimeFromLastInterstitialPassed());
    eng::Clock::advance(1);
    EXPECT_TRUE(gate->hasCoolDownTimeFromLastInterstitialPassed());
}

TEST_F(MediationManagerTest, LocationAdsNameTheirLocationAndBanner) {
    MediationManager* ads = MediationManager::getInstance();
    ads->changeVisibiltyToAllSpecialLocationAds(false);
    ads->createSpecificAd(2, 10, 20, 300, 50, true);
    ads->changeVisibilityToSpecificAd(4, true);  // no such location: nothing asked
    const auto changes = host().callsTo(kAds, "changeVisibilityToSpecificAd");
    // Hiding all locations makes four calls in index order, and creating the ad at index 2 adds a
    // fifth that shows LEVEL_START. Index 4 is past the last location and adds none.
    ASSERT_EQ(changes.size(), 5u);
    const char* expected[] = {"MAP", "LEVEL_CLEAR", "LEVEL_START", "LEVEL_FAIL", "LEVEL_START"};
    for (size_t i = 0; i < changes.size(); ++i) {
        EXPECT_EQ(std::get<std::string>(changes[i].arguments.at(0)), "banner");
        EXPECT_EQ(std::get<std::string>(changes[i].arguments.at(1)), expected[i]);
    }
    EXPECT_TRUE(std::get<bool>(changes[4].arguments.at(2)));
    const auto created = host().callsTo(kAds, "createSpecificAd");
    ASSERT_EQ(created.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(created[0].arguments.at(5)), 50);
}

TEST_F(MediationManagerTest, HostThreadExportsAnswerAtOnce) {
    HostCallbacks::notifyVideoWidgetIsShowing(true);
    // No callbacks are delivered in between, so the export has to take effect directly and not at
    // the next frame.
    EXPECT_TRUE(MediationManager::getInstance()->isShowingVideoWidget());
    EXPECT_TRUE(HostCallbacks::canShowInactiveInter());
}

}  // namespace
