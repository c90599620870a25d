/*
 * Tests how the consent code decides whether the user is in a consent zone, and how its popups
 * record an answer. The zone tests feed in a country, a state or a host report and read back the
 * static zone and the stored keys. The popup tests make a layer current, queue a popup through the
 * singleton, call frame to open it and invoke the click handlers directly; further steps let the
 * closing finish. Results are read from the user defaults, the callback counters and the calls the
 * substitute host recorded.
 */
#include "popups/GDPRPopup.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "board/SharedMembers.h"
#include "engine/director/Application.h"
#include "engine/scene/Layer.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

// The class names under which the substitute host records calls and scripts answers. They have to
// match what the code under test calls, or a script has no effect and the recorded list stays
// empty.
const char* const kAds = "com/quorvix/monetization/ads/AdsCppManager";
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

class GDPRPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        gdpr_ = GDPRPopup::getInstance();
    }
    eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    // The flags the host was told, in order.
    std::vector<bool> nonPersonalisedCalls() {
        std::vector<bool> flags;
        for (const host::HostCall& call : host().callsTo(kAds, "setUseNonPersonalizedAds"))
            flags.push_back(std::get<bool>(call.arguments.at(0)));
        return flags;
    }
    // The layer hosts the popups as the screen of `type`.
    void hostAs(ELayersType type) { PopUpManager::getInstance()->SetCurrentLayer(layer(), type); }
    // Creating a popup only queues it: the check opens it, and the second of steps lets the
    // opening finish.
    void frame() {
        PopUpManager::getInstance()->CheckPopups();
        stepSeconds(1.f);
    }

    // A singleton whose flags last from one case to the next, which is why the loops over
    // countries and zones call resetForTests.
    GDPRPopup* gdpr_ = nullptr;
};

// The zone starts at -2, unknown, and the first report of true turns it into 1.
TEST_F(GDPRPopupTest, TheHostDecidesTheZoneOnlyWhileItIsUnknown) {
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), -2);
    GDPRPopup::setUserInEea(true);
    EXPECT_TRUE(GDPRPopup::isUserFromEurope.load());
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), 1);

    // A later report changes the flag, not the zone already decided.
    GDPRPopup::setUserInEea(false);
    EXPECT_FALSE(GDPRPopup::isUserFromEurope.load());
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), 1);

    // Zero is a decision as much as 1 is, so a report of true must not replace it.
    GDPRPopup::userLocatedInGdprZone = 0;
    GDPRPopup::setUserInEea(true);
    EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), 0);
}

TEST_F(GDPRPopupTest, CountryCodesSetTheirFlagsAndTheZone) {
    struct Case {
        const char* country;
        bool canada, brazil;
        // Not used for the Canadian rows, where the check expects -2 instead.
        int zone;
    };
    // "" first: it stores nothing.
    for (const Case& c :
         {Case{"", false, false, -2}, Case{"CA", true, false, 0}, Case{"ca", true, false, 0},
          Case{"Br", false, true, 1}, Case{"br", false, true, 1}, Case{"DE", false, false, 0}}) {
        SCOPED_TRACE(c.country);
        GDPRPopup::resetForTests();
        gdpr_->checkAndSetGdprCountry(c.country);
        EXPECT_EQ(gdpr_->isUserFromCanada, c.canada);
        EXPECT_EQ(gdpr_->isUserFromBrazil, c.brazil);
        // Canada leaves the zone for the host to decide.
        EXPECT_EQ(GDPRPopup::userLocatedInGdprZone.load(), c.canada ? -2 : c.zone);
        // With no country stored the getter answers "error". A stored code keeps its case: "ca"
        // matches Canada but comes back as "ca".
        EXPECT_EQ(gdpr_->getCountry(), *c.country ? std::string(c.country) : std::string("error"));
    }
}

TEST_F(GDPRPopupTest, CaliforniaAllowsPersonalisedAdsUntilTheConsentWasChanged) {
    // None of these three is California: another state, CA in another country, and no state.
    gdpr_->checkAndSetGdprState("US", "TX");
    gdpr_->checkAndSetGdprState("MX", "CA");
    gdpr_->checkAndSetGdprState("US", "");
    EXPECT_FALSE(gdpr_->isUserFromCalifornia);
    // The state is stored even for a country other than US, and the empty one did not overwrite
    // it.
    EXPECT_EQ(gdpr_->getState(), "CA");

    gdpr_->checkAndSetGdprState("US", "ca");
    EXPECT_TRUE(gdpr_->isUserFromCalifornia);
    EXPECT_EQ(store()->getIntegerForKey("isUserLocatedInGdprZone", -1), 1);
    EXPECT_TRUE(store()->getBoolForKey("isTargetedAds", false));

    store()->setBoolForKey("isTargetedAds", false);
    // Without this mark the same call would set isTargetedAds to true, as it did above, and undo
    // the user's choice.
    store()->setBoolForKey("isGDPRStatusWasChanged", true);
    gdpr_->checkAndSetGdprState("US", "CA");
    EXPECT_FALSE(store()->getBoolForKey("isTargetedAds", false));
}

TEST_F(GDPRPopupTest, TheZoneDecision) {
    struct Case {
        const char* what;
        bool europe;
        const char* country;
        int zone;  // the host's zone state before the question; -3 keeps what the country set
        bool inZone;
        // -1 is the default of the read below, so it stands for a key that was not written.
        int stored;
    };
    // The Europe flag and the unknown zone -2 both answer yes but store nothing. Brazil, 0 and 1
    // count as decisions, so they are written to the store.
    const Case cases[] = {
        {"the host says EEA", true, "", -3, true, -1},
        {"Brazil before the host answers", false, "BR", -3, true, 1},
        {"no answer and no region flag", false, "", -2, true, -1},
        {"outside every zone", false, "", 0, false, 0},
        {"inside, decided by the host", false, "", 1, true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GDPRPopup::resetForTests();
        // The Brazil row stores 1 and the row after it expects nothing stored, so the key has to
        // go between rows.
        store()->deleteValueForKey("isUserLocatedInGdprZone");
        GDPRPopup::isUserFromEurope = c.europe;
        gdpr_->checkAndSetGdprCountry(c.country);
        // Has to follow the country call, because that call can set the zone itself, to 1 for BR.
        if (c.zone != -3)
            GDPRPopup::userLocatedInGdprZone = c.zone;
        EXPECT_EQ(gdpr_->getIsUserLocatedInGdprZone(), c.inZone);
        EXPECT_EQ(store()->getIntegerForKey("isUserLocatedInGdprZone", -1), c.stored);
        // Asked again, the stored decision answers the same.
        EXPECT_EQ(gdpr_->getIsUserLocatedInGdprZone(), c.inZone);
    }
}

TEST_F(GDPRPopupTest, TheInnerQuestionComesBackEveryFewVideos) {
    struct Case {
        // The question returns every remote + 1 videos: 2 gives 3, so it shows at 0 and at 3
        // videos. For INT_MAX that sum does not fit an int, and the row expects the question at 0
        // only.
        int remote;
        bool byVideos[5];  // 0 to 4 videos watched
    };
    const Case cases[] = {
        {-2, {true, true, true, true, true}},           // every = -1: always
        {-1, {true, false, false, false, false}},       // every = 0: before the first video only
        {0, {true, true, true, true, true}},            // every video
        {2, {true, false, false, true, false}},         // every third
        {INT_MAX, {true, false, false, false, false}},  // no overflow
    };
    for (const Case& c : cases) {
        host().script(kRemote, "getVideoQuantityBeforeRepeatingGdprPopup", int32_t{c.remote});
        for (int videos = 0; videos < 5; ++videos) {
            SCOPED_TRACE("remote " + std::to_string(c.remote) + ", videos " + std::to_string(videos));
            puzzle::SharedMembers::getInstance()->watchedVideosThisRun = videos;
            EXPECT_EQ(gdpr_->shouldShowInnerTargetedGDPRPopup(), c.byVideos[videos]);
        }
    }
    // Every row above asks at 0 videos, so the stored permission alone turns the answer to false
    // here.
    store()->setBoolForKey("isTargetedAds", true);
    puzzle::SharedMembers::getInstance()->watchedVideosThisRun = 0;
    EXPECT_FALSE(gdpr_->shouldShowInnerTargetedGDPRPopup());
}

TEST_F(GDPRPopupTest, TheFirstStartPopupRecordsYes) {
    useBuiltAssets();
    hostAs(EWelcomeScreen);
    int afters = 0;
    gdpr_->createTargetedGDPRPopup(layer(), [&] { ++afters; });
    BasePopUp* popup = gdpr_->getConsentPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getTag(), GDPRPopup::kConsentPopupTag);
    frame();
    ASSERT_TRUE(popup->isOpen());
    gdpr_->OKClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(afters, 1);
    EXPECT_TRUE(store()->getBoolForKey("if_watched_gdpr", false));
    EXPECT_TRUE(store()->getBoolForKey("if_watched_gdpr_new", false));
    EXPECT_TRUE(store()->getBoolForKey("isTargetedAds", false));
    EXPECT_TRUE(store()->getBoolForKey("isGDPRStatusWasChanged", false));
    EXPECT_EQ(store()->getIntegerForKey("timesGDPRWatched", 0), 1);
    // The host's flag is the opposite of the stored one: yes stores isTargetedAds as true and
    // sends false.
    EXPECT_EQ(nonPersonalisedCalls(), std::vector<bool>{false});
}

TEST_F(GDPRPopupTest, TheFirstStartPopupRecordsNoAndOpensTheLinks) {
    useBuiltAssets();
    hostAs(EWelcomeScreen);
    gdpr_->createTargetedGDPRPopup(layer(), [] {});
    frame();
    gdpr_->termsClicked(nullptr, Touch::ENDED);
    gdpr_->privacyClicked(nullptr, Touch::BEGAN);
    gdpr_->privacyClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(eng::Application::recordedUrls(),
              (std::vector<std::string>{"https://bubbles.example/terms", "https://bubbles.example/privacy"}));
    gdpr_->proceedButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_FALSE(gdpr_->getConsentPopup()->isOpen());
    // The default is true, so reading false proves that the key was written.
    EXPECT_FALSE(store()->getBoolForKey("isTargetedAds", true));
    // Yes and no both count one showing in timesGDPRWatched, but no leaves this key unset.
    EXPECT_FALSE(store()->getBoolForKey("if_watched_gdpr", false));
    EXPECT_EQ(store()->getIntegerForKey("timesGDPRWatched", 0), 1);
    EXPECT_EQ(nonPersonalisedCalls(), std::vector<bool>{true});
}

TEST_F(GDPRPopupTest, AgreeingToTheInnerQuestionLetsTheVideoGoAhead) {
    useBuiltAssets();
    hostAs(ELevelsMap);
    int agreed = 0, closed = 0;
    gdpr_->createInnerTargetedGDPRPopup(
        layer(), false, ELevelsMap, [&] { ++closed; }, [&] { ++agreed; });
    BasePopUp* inner = gdpr_->getInnerPopup();
    ASSERT_NE(inner, nullptr);
    frame();
    ASSERT_TRUE(inner->isOpen());
    // One layout serves both asking and revoking, and visibility tells them apart: the second
    // argument false shows agree_btn, while true shows revoke_btn in its place.
    EXPECT_FALSE(inner->getChildByName("later_btn")->isVisible());
    EXPECT_FALSE(inner->getChildByName("keep btn")->isVisible());
    EXPECT_TRUE(inner->getChildByName("agree_btn")->isVisible());
    // A second ask while it shows changes nothing.
    gdpr_->createInnerTargetedGDPRPopup(layer(), false, ELevelsMap, nullptr, nullptr);
    // The second ask passed null callbacks, so the counters reaching 1 below also show that the
    // first pair was kept.
    EXPECT_EQ(gdpr_->getInnerPopup(), inner);

    gdpr_->agreeButtonClicked(nullptr, Touch::ENDED);
    // Agreeing runs its callback within the click, before any frame has passed; the close callback
    // is checked once the closing has had time to finish.
    EXPECT_EQ(agreed, 1);
    stepSeconds(0.5f);
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(gdpr_->getInnerPopup(), nullptr);
    EXPECT_TRUE(store()->getBoolForKey("isTargetedAds", false));
    EXPECT_EQ(nonPersonalisedCalls(), std::vector<bool>{false});
}

TEST_F(GDPRPopupTest, DecliningWithoutNonPersonalisedAdsShowsTheRefusalAfterTheQuestionHasClosed) {
    useBuiltAssets();
    hostAs(ELevelsMap);
    int agreed = 0;
    gdpr_->createInnerTargetedGDPRPopup(layer(), false, ELevelsMap, nullptr, [&] { ++agreed; });
    frame();
    gdpr_->laterButtonClicked(nullptr, Touch::ENDED);
    PopUpManager* queue = PopUpManager::getInstance();
    // The queue is locked from the click until the refusal exists. Otherwise a check during the
    // closing could open some other waiting popup between the question and its refusal.
    EXPECT_TRUE(queue->isItLocked());
    EXPECT_EQ(gdpr_->getRefusalPopup(), nullptr);
    step(5);  // the question is still closing
    EXPECT_TRUE(queue->isItLocked());
    EXPECT_EQ(gdpr_->getRefusalPopup(), nullptr);
    stepSeconds(0.5f);
    ASSERT_NE(gdpr_->getRefusalPopup(), nullptr);
    // The lock has to be off again by now, since the refusal itself is opened by the next check.
    EXPECT_FALSE(queue->isItLocked());
    frame();
    BasePopUp* refusal = gdpr_->getRefusalPopup();
    EXPECT_TRUE(refusal->isOpen());
    refusal->CancelLevelClicked(refusal->getCancelButton(), Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(gdpr_->getRefusalPopup(), nullptr);
    EXPECT_EQ(agreed, 0);
    EXPECT_TRUE(nonPersonalisedCalls().empty());
}

TEST_F(GDPRPopupTest, DecliningWhileNonPersonalisedAdsAreAllowedGoesOnToTheVideo) {
    useBuiltAssets();
    hostAs(ELevelsMap);
    // This remote setting turns a decline into a way forward: the video callback runs and no
    // refusal is made.
    host().script(kRemote, "getCanShowNonTargetedAds", true);
    int agreed = 0;
    gdpr_->createInnerTargetedGDPRPopup(layer(), false, ELevelsMap, nullptr, [&] { ++agreed; });
    frame();
    gdpr_->laterButtonClicked(nullptr, Touch::ENDED);
    // A second click while the popup is closing must not run the callback again; agreed stays at
    // 1.
    gdpr_->laterButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(agreed, 1);
    EXPECT_EQ(gdpr_->getRefusalPopup(), nullptr);
    EXPECT_TRUE(nonPersonalisedCalls().empty());
}

TEST_F(GDPRPopupTest, RevokingTakesThePermissionBack) {
    useBuiltAssets();
    hostAs(ELevelsMap);
    store()->setBoolForKey("isTargetedAds", true);
    gdpr_->createInnerTargetedGDPRPopup(layer(), true, ELevelsMap, nullptr, nullptr);
    frame();
    BasePopUp* inner = gdpr_->getInnerPopup();
    EXPECT_TRUE(inner->getChildByName("revoke_btn")->isVisible());
    EXPECT_FALSE(inner->getChildByName("agree_btn")->isVisible());
    gdpr_->revokeButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(gdpr_->getInnerPopup(), nullptr);
    EXPECT_FALSE(store()->getBoolForKey("isTargetedAds", true));
    // Revoking tells the host to stop personalising, whereas declining the question sends it
    // nothing.
    EXPECT_EQ(nonPersonalisedCalls(), std::vector<bool>{true});
}

}  // namespace
