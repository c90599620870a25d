#include <gtest/gtest.h>

#include <string>

#include "board/SharedMembers.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "online/AchievementsClient.h"
#include "online/CrossPromotion.h"
#include "online/FireBase.h"
#include "online/GameCenter.h"
#include "online/GooglePlayServices.h"
#include "online/ZintrelClient.h"
#include "support/EngineTest.h"

namespace {

const char* const kMain = "plinvaro/zirir/main/PlinvaroOriginal";
const char* const kGameServices = "plinvaro/zirir/outsource/gamecenter/GameCenter";
const char* const kCrossPromotion = "com/quorvix/crosspromotion/CrossPromotionBridge";

class PlatformServicesTest : public EngineTest {
protected:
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
    analytics->get_level_completed_struct()->bombsUsed += 2;
    analytics->get_level_completed_struct()->tenShotBought = true;
    analytics->reset_level_completed_struct();
    EXPECT_EQ(analytics->get_level_completed_struct()->bombsUsed, 0);
    EXPECT_FALSE(analytics->get_level_completed_struct()->tenShotBought);
}

TEST_F(PlatformServicesTest, AchievementsReachTheHostOnlyWithGameServicesInstalled) {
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

TEST_F(PlatformServicesTest, GameServicesConnectOncePerInstallation) {
    const char* const playServices = "plinvaro/zirir/outsource/gamecenter/GooglePlayServices";
    GooglePlayServices::getInstance()->connnect();
    GooglePlayServices::getInstance()->connnect();
    eng::UserDefault::destroyInstance();  // a restart
    GooglePlayServices::getInstance()->connnect();
    EXPECT_EQ(host().callsTo(playServices, "connect").size(), 1u);
}

TEST_F(PlatformServicesTest, CarouselStartsFromLevelEleven) {
    SPromotionalAd ad;
    ad.unit = "kept";
    puzzle::SharedMembers::getInstance()->userCurrentLevel = 10;
    EXPECT_TRUE(CrossPromotion::getInstance()->adForUnit("moregames", true, ad));
    EXPECT_TRUE(host().callsTo(kCrossPromotion, "startCpCarousel").empty());
    EXPECT_EQ(ad.unit, "kept");

    EXPECT_FALSE(CrossPromotion::getInstance()->adForUnit("", true, ad));
    EXPECT_FALSE(CrossPromotion::getInstance()->adForUnit(nullptr, true, ad));
    EXPECT_FALSE(CrossPromotion::getInstance()->adForUnit("moregames", false, ad));

    puzzle::SharedMembers::getInstance()->userCurrentLevel = 11;
    CrossPromotion::getInstance()->startCpCarousel();
    EXPECT_EQ(host().callsTo(kCrossPromotion, "startCpCarousel").size(), 1u);
}

TEST_F(PlatformServicesTest, ResumeWithoutAnOfferPausesTheRecord) {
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
    ZintrelClient::getInstance()->fbIsLoggedIn([&](const fbELoginStatus& s) { status = s; });
    EXPECT_EQ(status, FB_NOT_LOGGED_IN);
    EXPECT_TRUE(host().callsTo(facebook, "IsLoggedIn").empty());

    ZintrelClient::SetHasInternetConnection(true);
    ZintrelClient::getInstance()->fbIsLoggedIn([&](const fbELoginStatus& s) { status = s; });
    EXPECT_EQ(status, FB_LOGGED_IN);
}

TEST_F(PlatformServicesTest, LastLoggedUserIsReadFromTheStore) {
    eng::UserDefault::getInstance()->setStringForKey("last_logged_user", "10203");
    EXPECT_EQ(ZintrelClient::getInstance()->GetLastLoggedUser(), "10203");
}

}  // namespace
