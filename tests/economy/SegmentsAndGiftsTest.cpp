/*
 * Checks how a player's segment is chosen and how gifts are drawn. RoiOrOrg weighs the stored
 * segment, the country, the days since install, a campaign answer and whether the player has paid,
 * and the segment in turn picks the level set. The segment tests move a fake clock and restart the
 * run, so what carries over has to come from the stored settings. The GiftsManager tests need no
 * fixture and work on plain objects.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "board/SharedMembers.h"
#include "economy/GiftsManager.h"
#include "economy/RoiOrOrg.h"
#include "economy/StoreTest.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"

namespace {

constexpr long long kDay = 86400;

eng::UserDefault* settings() {
    return eng::UserDefault::getInstance();
}

class SegmentsTest : public StoreTest {
protected:
    // A new run on the set clock: the segment is loaded and the start-of-run rules applied.
    static RoiOrOrg* startRun() {
        // Both singletons go, so nothing held in memory can answer for the new run; Start must run
        // before the segment is read because it applies the rules.
        RoiOrOrg::destroyInstance();
        puzzle::SharedMembers::destroyInstance();
        RoiOrOrg::getInstance()->Start();
        return RoiOrOrg::getInstance();
    }
    // Written to the settings, so the country survives startRun destroying SharedMembers.
    static void country(const std::string& code) {
        puzzle::SharedMembers::getInstance()->SetUserCountryInUserDefault(code);
    }
    static int levelSet() { return puzzle::SharedMembers::getInstance()->GetBinLevelsType(); }
};

}  // namespace

TEST_F(SegmentsTest, AListedCountryGetsTwentyOneDaysOfGraceThenTurnsCpi) {
    country("FR");
    const long long installed = static_cast<long long>(eng::Clock::now());
    EXPECT_EQ(startRun()->GetTypeOfUser(), ORG_HT);
    EXPECT_EQ(levelSet(), 2);
    EXPECT_EQ(settings()->getIntegerForKey("roi_user_install_time", 0), installed);

    // 21.5 days count as 21 whole days, still within the grace. One more day makes 22.5, counted
    // as 22, which is more than 21.
    eng::Clock::advance(21 * kDay + kDay / 2);  // 21 whole days: not more than 21
    EXPECT_EQ(startRun()->GetTypeOfUser(), ORG_HT);
    eng::Clock::advance(kDay);  // day 22
    EXPECT_EQ(startRun()->GetTypeOfUser(), CPI);
    EXPECT_EQ(levelSet(), 1);
    EXPECT_EQ(settings()->getIntegerForKey("seg_type_of_user", 0), CPI);
}

TEST_F(SegmentsTest, CountriesOutsideTheListAreLowTier) {
    const std::vector<std::pair<std::string, int>> cases = {{"UK", ORG_LT}, {"IN", ORG_LT}, {"MY", ORG_LT},
                                                            {"US", ORG_HT}, {"AU", ORG_HT}, {"", ORG_LT}};
    for (const auto& [code, segment] : cases) {
        SCOPED_TRACE(code);
        // The segment stored for the previous country is cleared first; otherwise it could decide
        // in place of the country under test.
        settings()->setIntegerForKey("seg_type_of_user", NO_STATE);
        puzzle::SharedMembers::destroyInstance();
        country(code);
        EXPECT_EQ(startRun()->GetTypeOfUser(), segment);
    }
    // The QA console's country test: a given unlisted country makes the player low tier.
    EXPECT_FALSE(RoiOrOrg::getInstance()->ChangedTypeOfUserPerState(true, "UK"));
    // Returns true for a listed country and moves the player up to ORG_HT at once, without a new
    // run.
    EXPECT_TRUE(RoiOrOrg::getInstance()->ChangedTypeOfUserPerState(true, "FR"));
    EXPECT_EQ(RoiOrOrg::getInstance()->GetTypeOfUser(), ORG_HT);
}

TEST_F(SegmentsTest, TheCampaignDecidesOnceItHasCome) {
    country("FR");
    RoiOrOrg* segments = startRun();
    EXPECT_EQ(segments->GetTypeOfUser(), ORG_HT);  // no answer yet: the country decides

    host().sendCallback("Java_plinvaro_zirir_analytics_AppsFlyerAnalytics_callBackWithCampaignName",
                        {std::string("ROI")});
    deliverHostCallbacks();
    // Delivery only stores the text; the segment changes when UpdateStateFromCampaign reads it.
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->campaignAnswer, "ROI");
    eng::Clock::advance(3 * kDay);
    segments->UpdateStateFromCampaign();
    EXPECT_EQ(segments->GetTypeOfUser(), ROI);
    EXPECT_FALSE(puzzle::SharedMembers::getInstance()->GetNeedToCheckCampaign());
    const int firstReset = settings()->getIntegerForKey("roi_user_install_time", 0);

    // Already ROI: the install time is set again all the same.
    eng::Clock::advance(kDay);
    segments->UpdateStateFromCampaign();
    // Exactly one day later than the first reset, so the second call wrote the time again although
    // the segment did not change.
    EXPECT_EQ(settings()->getIntegerForKey("roi_user_install_time", 0), firstReset + kDay);

    // A campaign text is stored as it came, never read as a format.
    puzzle::SharedMembers::getInstance()->campaignAnswer = "%s%n%d";
    segments->UpdateStateFromCampaign();
    // A campaign text that is not "ROI" turns even a ROI player into CPI, and the level set drops
    // to 1 with it.
    EXPECT_EQ(segments->GetTypeOfUser(), CPI);
    EXPECT_EQ(levelSet(), 1);
}

TEST_F(SegmentsTest, PayersAndTheLegacyText) {
    // The steps store what an earlier run would have left behind; the segment and level set are
    // those expected after the next start.
    struct Case {
        const char* name;
        std::function<void()> arrange;
        int segment;
        int set;
    };
    const std::vector<Case> cases = {
        {"a paying ORG_LT becomes HYB",
         [] {
             settings()->setIntegerForKey("seg_type_of_user", ORG_LT);
             settings()->setIntegerForKey("is_payer", 1);
         },
         HYB, 2},
        {"a paying ROI stays ROI",
         [] {
             settings()->setIntegerForKey("seg_type_of_user", ROI);
             settings()->setIntegerForKey("is_payer", 1);
         },
         ROI, 2},
        {"legacy \"ROI\" loads as ORG_HT", [] { settings()->setStringForKey("type_of_user", "ROI"); }, ORG_HT,
         2},
        {"legacy \"ORG\" loads as ORG_LT", [] { settings()->setStringForKey("type_of_user", "ORG"); }, ORG_LT,
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture is rebuilt for each row, so a payer mark or legacy text from one row cannot
        // reach the next.
        TearDown();
        SetUp();
        c.arrange();
        settings()->flush();
        EXPECT_EQ(startRun()->GetTypeOfUser(), c.segment);
        EXPECT_EQ(levelSet(), c.set);
    }
}

TEST(GiftsManagerTest, TicketsFollowTheWeights) {
    GiftsManager gifts;
    gifts.AddGift(1, "Boost 2 1");
    gifts.AddGift(1, "Boost 1 1");
    gifts.AddGift(30, "Points 3000");
    gifts.AddGift(9, "Points 5000");
    gifts.AddGift(3, "Points 20000");
    gifts.AddGift(0, "one ticket");
    gifts.AddGift(-1, "never drawn");
    std::vector<int> perGift(gifts.GetGifts().size(), 0);
    for (int ticket : gifts.GetTickets()) ++perGift[static_cast<size_t>(ticket)];
    // A weight of w puts w + 1 tickets in the pool: 30 gives 31, 0 still gives one, and -1 gives
    // none, so that gift is listed but cannot be drawn. The pool here holds 50 tickets.
    EXPECT_EQ(perGift, (std::vector<int>{2, 2, 31, 10, 4, 1, 0}));

    // A fixed seed makes the sequence of std::rand the same on each run.
    std::srand(7);
    for (int i = 0; i < 500; ++i) EXPECT_NE(gifts.GetRandomGift(), "never drawn");
}

TEST(GiftsManagerTest, DrawsOutsideTheirRangeAreSafe) {
    GiftsManager empty;
    // With no gifts there is no ticket to pick, and the draw yields an empty text.
    EXPECT_EQ(empty.GetRandomGift(), "");
    EXPECT_FALSE(empty.IsRandomGift(0));
    EXPECT_FALSE(empty.IsRandomGift(801));
    EXPECT_FALSE(empty.IsRandomGift(-801));
    // 800 is the top of the range and succeeds on every draw, while 0 and values beyond 800 on
    // either side are refused.
    for (int i = 0; i < 50; ++i) EXPECT_TRUE(empty.IsRandomGift(800));
}
