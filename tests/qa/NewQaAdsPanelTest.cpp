/*
 * Taps the controls of the QA console's ads tab and checks their effect on the connection flag,
 * the stored consent region, the host's calls and the texts shown. The fixture builds a console,
 * creates the panel controller on it, and then initialises and opens the tab, in that order. Loops
 * over several cases keep one open panel, so they also show that a control reads the current state
 * when it is tapped. Host calls add up during a test, so such loops compare counts with those
 * taken just before the tap.
 */
#include "qa/NewQaAdsPanel.h"

#include <optional>
#include <string>

#include "board/SharedMembers.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Text.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"
#include "qa/NewQaFitchersPanel.h"
#include "qa/NewQaGamePlayPanel.h"
#include "qa/support/QaTabsFixture.h"

namespace {

constexpr const char* kAds = "com/quorvix/monetization/ads/AdsCppManager";
constexpr const char* kSound = "plinvaro/zirir/tools/NativeSound";

class AdsPanelTest : public QaTabsFixture {
protected:
    // The console must exist before the controller, which is built on it. Passing false leaves the
    // optional controls out of the layout.
    NewQaAdsPanel& open(bool optional = true) {
        buildConsole(nullptr, optional);
        panel_.emplace(console());
        panel_->Init();
        panel_->OpenAdsPanel();
        return *panel_;
    }
    std::string networkText() const { return text("ad_mob_placement7", "txt"); }
    std::string gdprText() const { return text("ad_mob_placement1", "txt"); }

    // Empty until open() runs, which lets the loops below open the tab once and then reuse it.
    std::optional<NewQaAdsPanel> panel_;
};

TEST_F(AdsPanelTest, NetworkControlFlipsTheOnlineClientsFlag) {
    ZintrelClient::SetHasInternetConnection(true);
    open();
    EXPECT_EQ(networkText(), "Internet is ON");
    tap("ads_panel", "ad_mob_placement7");
    EXPECT_EQ(networkText(), "Internet is OFF");
    EXPECT_FALSE(ZintrelClient::ziHasInternetConnection());
    tap("ads_panel", "ad_mob_placement7");
    EXPECT_EQ(networkText(), "Internet is ON");
    EXPECT_TRUE(ZintrelClient::ziHasInternetConnection());
    EXPECT_EQ(qaLines().back(), "network on");
}

// The first press turns the network off whatever the host reported.
TEST_F(AdsPanelTest, FirstNetworkPressIsOffEvenWhenTheHostReportedNone) {
    // The flag is already false, so a press that merely inverted it would show ON here.
    ZintrelClient::SetHasInternetConnection(false);
    open();
    tap("ads_panel", "ad_mob_placement7");
    EXPECT_EQ(networkText(), "Internet is OFF");
}

TEST_F(AdsPanelTest, ConsentRegionFlipsOnlyAStoredOneToZero) {
    // Nothing stored, 0 and -1 all lead to 1; just a stored 1 leads to 0. A plain two-way flip
    // would not cover the first and third rows.
    const struct {
        std::optional<int> stored;
        int expected;
        const char* text;
    } cases[] = {
        {std::nullopt, 1, "User is from GDPR Zone"},
        {0, 1, "User is from GDPR Zone"},
        {-1, 1, "User is from GDPR Zone"},
        {1, 0, "User is not from GDPR Zone"},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.stored ? std::to_string(*each.stored) : "none");
        eng::UserDefault* store = eng::UserDefault::getInstance();
        // The tap in the previous case stored a region, so it is removed before this case sets its
        // own or leaves the key absent.
        store->deleteValueForKey("isUserLocatedInGdprZone");
        if (each.stored)
            store->setIntegerForKey("isUserLocatedInGdprZone", *each.stored);
        const size_t before = hostCalls(kAds, "setLocationToEEA");
        if (!panel_)
            open();
        tap(control("ads_panel>holder_panel", "ad_mob_placement1"));
        // The fallback 7 is neither of the expected values, so a key that was not written fails
        // the check.
        EXPECT_EQ(store->getIntegerForKey("isUserLocatedInGdprZone", 7), each.expected);
        EXPECT_EQ(GDPRPopup::isUserFromEurope.load(), each.expected == 1);
        const auto calls = host().callsTo(kAds, "setLocationToEEA");
        ASSERT_EQ(calls.size(), before + 1);
        EXPECT_EQ(std::get<bool>(calls.back().arguments.at(0)), each.expected == 1);
        EXPECT_EQ(gdprText(), each.text);
    }
}

TEST_F(AdsPanelTest, NoStoredRegionReadsAsAnError) {
    // Nothing is stored for the region, and the text must say so instead of naming a zone.
    open();
    EXPECT_EQ(gdprText(), "Location GDPR - error");
}

TEST_F(AdsPanelTest, InterstitialResumesWhatTheSettingsHaveOn) {
    // The panel opened with sound on is reused with sound off, so the setting has to be read when
    // the ad ends and not when the tab opens.
    for (const bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        puzzle::SharedMembers::getInstance()->SetIfSound(sound);
        if (!panel_)
            open();
        // Counted after the tab is open, so calls made while opening do not disturb the
        // differences below.
        const size_t paused = hostCalls(kSound, "pauseAllEffects");
        const size_t resumed = hostCalls(kSound, "resumeAllEffects");
        // Offline, the ad service declines at once and runs the callback.
        tap("ads_panel", "run_interstitial");
        EXPECT_EQ(hostCalls(kSound, "pauseAllEffects"), paused + 1);
        // Effects are paused in both cases but resumed only when sound is on; otherwise an ad
        // would bring back sound that the player had turned off.
        EXPECT_EQ(hostCalls(kSound, "resumeAllEffects"), resumed + (sound ? 1 : 0));
    }
}

// The rewarded control asks the soft-currency check for a kind it never allows: it only closes.
TEST_F(AdsPanelTest, RewardedControlCarriesItsTagAndStartsNoVideo) {
    open();
    EXPECT_EQ(control("ads_panel", "run_rewarded")->getTag(), NewQaAdsPanel::kRewardedTag);
    tap("ads_panel", "run_rewarded");
    EXPECT_EQ(hostCalls("com/quorvix/monetization/ads/VideoAds", "Show"), 0u);
}

TEST_F(AdsPanelTest, TokenIsAskedOfTheHost) {
    open();
    tap("ads_panel", "firebase_token");
    EXPECT_EQ(hostCalls("plinvaro/zirir/analytics/FireBaseAnalytics", "getFirebaseToken"), 1u);
}

// Without the optional controls, and without the features tab, the tabs open and reset as before.
TEST_F(AdsPanelTest, LayoutWithoutTheOptionalControlsOpens) {
    // The mediation button is not one of the optional controls, so it must still reach the host in
    // this layout.
    open(false);
    tap("ads_panel", "ad_mob_panel");
    EXPECT_EQ(hostCalls(kAds, "startAdmobMediationTestMenu"), 1u);
    NewQaGamePlayPanel gameplay(console());
    gameplay.Init();
    NewQaFitchersPanel features(console());
    features.Init();
    features.OpenFichersPanel();
    // With the features tab opened last, the gameplay tab's holder must not be showing.
    EXPECT_FALSE(control("gameplay_panel", "holder_panel")->isVisible());
}

}  // namespace
