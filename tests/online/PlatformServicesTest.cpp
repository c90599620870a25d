/*
 * Runs the game's platform wrappers against a substitute host that returns scripted answers and
 * records calls by class and method name. A typical test scripts an answer, calls a wrapper, then
 * inspects the recorded calls and the order of their arguments. Some wrappers also read levels and
 * the game mode from SharedMembers, so those fields are set before the call. Singletons and the
 * static network flag outlive a single test, which is why the fixture clears them.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/JsonNumber.h"
#include "board/SharedMembers.h"
#include "classic/GameCenter.h"
#include "engine/store/UserDefault.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"
#include "host/substitute/SubstituteHost.h"
#include "online/AchievementsClient.h"
#include "online/AppsFlyerAnalytics.h"
#include "online/CrossPromotion.h"
#include "online/FireBase.h"
#include "online/GameCenter.h"
#include "online/GooglePlayServices.h"
#include "online/ZintrelClient.h"
#include "online/sendEmail.h"
#include "support/EngineTest.h"

namespace {

const char* const kMain = "plinvaro/zirir/main/PlinvaroOriginal";
const char* const kGameServices = "plinvaro/zirir/outsource/gamecenter/GameCenter";
const char* const kCrossPromotion = "com/quorvix/crosspromotion/CrossPromotionBridge";

class PlatformServicesTest : public EngineTest {
protected:
    // The network flag is set through a static function and would carry over to the next test; the
    // login test depends on starting without a network. The instances are destroyed before the
    // engine fixture shuts down.
    void TearDown() override {
        puzzle::SharedMembers::destroyInstance();
        ZintrelClient::destroyInstance();
        ZintrelClient::SetHasInternetConnection(false);
        EngineTest::TearDown();
    }
};

TEST_F(PlatformServicesTest, HostQuestionsAskTheirMethods) {
    host().script(kMain, "getIfNewUser", true);
    host().script("plinvaro/zirir/outsource/notifications/Notifications", "getIfFromNotificationOnce", true);
    host().script(kMain, "getCurrentAppVersionName", std::string("2.4"));
    host().script(kMain, "getPriceMultiplier", 1.5);
    EXPECT_TRUE(puzzle::GameCenter::getIfNewUser());
    EXPECT_TRUE(puzzle::GameCenter::getIfFromNotificationOnce());
    EXPECT_EQ(puzzle::GameCenter::getCurrentAppVersionName(), "2.4");
    EXPECT_DOUBLE_EQ(puzzle::GameCenter::getPriceMultiplier(), 1.5);

    // The two getters below answer without asking the host. Dropping the calls recorded so far is
    // what lets the empty list prove it.
    host().clearCalls();
    EXPECT_EQ(puzzle::GameCenter::getAppsflyerId(), "none");
    EXPECT_EQ(puzzle::GameCenter::getRemoteConfig5rodEzer(), "");
    EXPECT_TRUE(host().calls().empty());
}

TEST_F(PlatformServicesTest, BreadcrumbsReachTheCrashReporterUnchanged) {
    puzzle::FireBase::getInstance()->crashlyticsLog("GameApplication::applicationDidFinishLaunching start");
    auto calls = host().callsTo(kMain, "crashlyticsLog");
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(std::get<std::string>(calls[0].arguments.at(0)),
              "GameApplication::applicationDidFinishLaunching start");
}

TEST_F(PlatformServicesTest, LevelCountersAreZeroedOnReset) {
    puzzle::FireBase* analytics = puzzle::FireBase::getInstance();
    // The counters are written and read through separate calls, so the getter has to hand out the
    // same object until it is reset.
    analytics->get_level_completed_struct()->bombsUsed += 2;
    analytics->get_level_completed_struct()->tenShotBought = true;
    analytics->reset_level_completed_struct();
    EXPECT_EQ(analytics->get_level_completed_struct()->bombsUsed, 0);
    EXPECT_FALSE(analytics->get_level_completed_struct()->tenShotBought);
}

TEST_F(PlatformServicesTest, AchievementsReachTheHostOnlyWithGameServicesInstalled) {
    // With no answer scripted, game services count as not installed and the achievement is
    // dropped, not queued: once they are present, exactly one submitAchievement is recorded, which
    // belongs to the later call.
    classic::AchievementsClient::getInstance()->PublishAchievement(5);
    EXPECT_TRUE(host().callsTo(kGameServices, "submitAchievement").empty());

    host().script(kGameServices, "isGooglePlayGamesInstalled", true);
    classic::AchievementsClient::getInstance()->PublishAchievement(5);
    classic::AchievementsClient::getInstance()->IncreamentAchievement(18);
    auto published = host().callsTo(kGameServices, "submitAchievement");
    auto increased = host().callsTo(kGameServices, "increaseAchieve");
    ASSERT_EQ(published.size(), 1u);
    ASSERT_EQ(increased.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(published[0].arguments.at(0)), 5);
    EXPECT_EQ(std::get<int32_t>(increased[0].arguments.at(0)), 18);
}

TEST_F(PlatformServicesTest, LeaderboardsGoToTheHostWithoutThePresenceTest) {
    // Two routes are compared here. AchievementsClient first asks whether game services are
    // installed and sends nothing if they are not; the classic::GameCenter calls go to the host
    // without that question.
    classic::AchievementsClient::getInstance()->SubmitScoreForAchievePuzzle(12);
    classic::AchievementsClient::getInstance()->SubmitScoreForAchieve(12);
    classic::GameCenter::reportScorePuzzle(12);
    classic::GameCenter::ShowPuzzleLeaderBoards();
    EXPECT_TRUE(host().callsTo(kGameServices, "submitScoreForAchievePuzzle").empty());
    EXPECT_TRUE(host().callsTo(kGameServices, "SubmitScoreForAchieve").empty());
    auto scores = host().callsTo(kGameServices, "submitScorePuzzle");
    ASSERT_EQ(scores.size(), 1u);
    EXPECT_EQ(std::get<int32_t>(scores[0].arguments.at(0)), 12);
    EXPECT_EQ(host().callsTo(kGameServices, "showPuzzleLeaderBoard").size(), 1u);

    // Repeating the call with the presence answer scripted shows that this answer alone held the
    // score back above.
    host().script(kGameServices, "isGooglePlayGamesInstalled", true);
    classic::AchievementsClient::getInstance()->SubmitScoreForAchievePuzzle(12);
    EXPECT_EQ(host().callsTo(kGameServices, "submitScoreForAchievePuzzle").size(), 1u);
}

TEST_F(PlatformServicesTest, AttributionEventsPassTheirArgumentsInOrder) {
    const char* const attribution = "plinvaro/zirir/analytics/AppsFlyerAnalytics";
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    shared->userGreatestLevel = 8;
    shared->userCurrentLevel = 6;
    shared->mapCloseCounter = 2;
    AppsFlyerAnalytics::getInstance()->trackEventAppsFlyerLevelUp(11, 12, "up");
    AppsFlyerAnalytics::getInstance()->trackEventAppsFlyerDailyBonusPopup("daily", 21, 22, 23);
    AppsFlyerAnalytics::getInstance()->trackEventAppsFlyerStarterPack();
    sendEmail::getInstance()->SendSimpleEmail("to", "subject", "body");
    // The played time is cut to whole seconds because the host receives it as an integer.
    const int seconds = static_cast<int>(shared->GetTotalPlayedTime());
    const auto levelUp = host().callsTo(attribution, "trackEventAppsFlyerLevelUp");
    const auto daily = host().callsTo(attribution, "trackEventAppsFlyerDailyBonusPopup");
    const auto starter = host().callsTo(attribution, "trackEventAppsFlyerStarterPack");
    const auto email = host().callsTo("plinvaro/zirir/outsource/SendEmail", "sendSimpleEmail");
    ASSERT_EQ(levelUp.size(), 1u);
    ASSERT_EQ(daily.size(), 1u);
    ASSERT_EQ(starter.size(), 1u);
    ASSERT_EQ(email.size(), 1u);
    using Args = std::vector<host::HostValue>;
    // Game state comes first and the caller's arguments follow. The current level 6 is passed as
    // stored, the greatest level is raised by one (8 becomes 9), then come the played seconds and
    // 11, 12, "up".
    EXPECT_EQ(levelUp[0].arguments, (Args{6, 9, seconds, 11, 12, std::string("up")}));
    // The attribution id is "none", passed as an empty text.
    EXPECT_EQ(daily[0].arguments, (Args{9, seconds, 2, 21, 22, 23, std::string(), std::string("daily")}));
    // The wrapper takes no argument, yet the host method gets one, the integer 0. The braces build
    // a list holding that one value, not a vector of size zero.
    EXPECT_EQ(starter[0].arguments, Args{0});
    EXPECT_EQ(email[0].arguments, (Args{std::string("to"), std::string("subject"), std::string("body")}));
}

TEST_F(PlatformServicesTest, TheAttributionGameModeByMode) {
    puzzle::SharedMembers* shared = puzzle::SharedMembers::getInstance();
    shared->userGreatestLevel = 8;
    shared->userCurrentLevel = 6;
    shared->SetCurLevelOfZavaviRira(4);
    // Mode 0 reports the current level and the greatest level plus one, so 6 and 8 give 6 and 9.
    // Mode 3 has its own level counter, set to 4 above, and a maximum of 0. Modes 1 and 4 report
    // zero for both, and 7 shows the name and zeros given to a mode without a name of its own.
    const struct {
        int mode;
        const char* name;
        int level;
        int maxLevel;
    } cases[] = {{0, "Normal Map", 6, 9},
                 {1, "Arcade", 0, 0},
                 {3, "ZavaviRira", 4, 0},
                 {4, "Perpetual", 0, 0},
                 {7, "UndefinedGameMode", 0, 0}};
    for (const auto& c : cases) {
        shared->gameMode = c.mode;
        eng::Dictionary* mode = AppsFlyerAnalytics::getInstance()->getGameMode();
        // The casts are unchecked, so the dictionary must hold a String under the name key and
        // JsonNumber objects under both level keys.
        EXPECT_EQ(static_cast<eng::String*>(mode->objectForKey("i_game_mode"))->getString(), c.name);
        EXPECT_EQ(static_cast<JsonNumber*>(mode->objectForKey("i_level"))->intValue(), c.level) << c.mode;
        EXPECT_EQ(static_cast<JsonNumber*>(mode->objectForKey("i_max_level"))->intValue(), c.maxLevel)
            << c.mode;
    }
    shared->gameMode = 0;
}

TEST_F(PlatformServicesTest, GameServicesConnectOncePerInstallation) {
    const char* const playServices = "plinvaro/zirir/outsource/gamecenter/GooglePlayServices";
    // Three attempts must add up to one host call. The third comes after the UserDefault instance
    // is dropped, so the limit has to hold beyond one run of the game.
    GooglePlayServices::getInstance()->connnect();
    GooglePlayServices::getInstance()->connnect();
    eng::UserDefault::destroyInstance();  // a restart
    GooglePlayServices::getInstance()->connnect();
    EXPECT_EQ(host().callsTo(playServices, "connect").size(), 1u);
}

TEST_F(PlatformServicesTest, CarouselStartsFromLevelEleven) {
    SPromotionalAd ad;
    // A marker value: if adForUnit wrote to the record, the text would no longer be "kept".
    ad.unit = "kept";
    // Level 10 is the last one below the threshold. adForUnit still returns true there, but no
    // carousel start reaches the host and the caller's record stays untouched.
    puzzle::SharedMembers::getInstance()->userCurrentLevel = 10;
    EXPECT_TRUE(CrossPromotion::getInstance()->adForUnit("moregames", true, ad));
    EXPECT_TRUE(host().callsTo(kCrossPromotion, "startCpCarousel").empty());
    EXPECT_EQ(ad.unit, "kept");

    // An empty unit, a null unit and a false second argument are each enough for a false result,
    // so callers may pass a null name.
    EXPECT_FALSE(CrossPromotion::getInstance()->adForUnit("", true, ad));
    EXPECT_FALSE(CrossPromotion::getInstance()->adForUnit(nullptr, true, ad));
    EXPECT_FALSE(CrossPromotion::getInstance()->adForUnit("moregames", false, ad));

    puzzle::SharedMembers::getInstance()->userCurrentLevel = 11;
    CrossPromotion::getInstance()->startCpCarousel();
    EXPECT_EQ(host().callsTo(kCrossPromotion, "startCpCarousel").size(), 1u);
}

TEST_F(PlatformServicesTest, ResumeWithoutAnOfferPausesTheRecord) {
    // The record is both input and output. Even when gameResumed returns false it overwrites the
    // unit, from "starter" to "paused", and leaves the picture null, so a caller must not expect
    // its old content back. The host is told about the resume in this case too.
    SPromotionalAd ad;
    ad.unit = "starter";
    EXPECT_FALSE(CrossPromotion::getInstance()->gameResumed(false, ad));
    EXPECT_EQ(ad.unit, "paused");
    EXPECT_EQ(ad.picture, nullptr);
    EXPECT_EQ(host().callsTo(kCrossPromotion, "gameResumed").size(), 1u);
}

TEST_F(PlatformServicesTest, LoginStateIsAskedOnlyWithANetwork) {
    const char* const facebook = "plinvaro/zirir/outsource/Facebook";
    host().script(facebook, "IsLoggedIn", true);
    int status = -1;
    // Without a network the callback still runs, with FB_NOT_LOGGED_IN, although the host would
    // have said yes. A caller waiting for the answer is therefore not left hanging.
    ZintrelClient::getInstance()->fbIsLoggedIn([&](const fbELoginStatus& s) { status = s; });
    EXPECT_EQ(status, FB_NOT_LOGGED_IN);
    EXPECT_TRUE(host().callsTo(facebook, "IsLoggedIn").empty());

    ZintrelClient::SetHasInternetConnection(true);
    // The status is checked right after this call with no engine step between, so the callback has
    // to run before fbIsLoggedIn returns.
    ZintrelClient::getInstance()->fbIsLoggedIn([&](const fbELoginStatus& s) { status = s; });
    EXPECT_EQ(status, FB_LOGGED_IN);
}

TEST_F(PlatformServicesTest, LastLoggedUserIsReadFromTheStore) {
    // The user id is stored as text under this key; renaming the key would lose the id saved by
    // existing installations.
    eng::UserDefault::getInstance()->setStringForKey("last_logged_user", "10203");
    EXPECT_EQ(ZintrelClient::getInstance()->GetLastLoggedUser(), "10203");
}

}  // namespace
