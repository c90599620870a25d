/*
 * Exercises the static helpers of SharedMethods: name tags, time texts, string conversions, the
 * weekly event clock, heart refills, animation frames, coins and level progress. The helpers work
 * on singletons, so a test sets the clock through setNow(), prepares SharedMembers or the store,
 * calls the helper and reads the singletons back. Times are written as offsets from a fixed
 * anchor, which makes the edges of the event windows visible to the second. The fixture recreates
 * the wallet and the online client for each test, on top of what the level data fixture resets.
 */
#include "app/SharedMethods.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/BaseMediaPlayer.h"
#include "board/FBUserDefault.h"
#include "board/LevelDataFixture.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "online/ZintrelClient.h"

namespace {

// A is the second at which a Revovo Razuv window opens; adding whole multiples of W gives the same
// moment in another week.
constexpr int64_t A = SharedMethods::CHALLENGE_WEEK_ANCHOR;
constexpr int64_t W = SharedMethods::CHALLENGE_WEEK_SECONDS;
// Zavavi Rira's week is counted from four days later: 4 x 86400 = 345600.
constexpr int64_t kZavaviRiraAnchor = A + 345600;

puzzle::SharedMembers* members() {
    return puzzle::SharedMembers::getInstance();
}
eng::UserDefault* store() {
    return eng::UserDefault::getInstance();
}
// The clock is set in milliseconds but read back by now() in seconds, hence the factor on this
// side alone.
void setNow(int64_t seconds) {
    eng::Clock::set(seconds * 1000);
}
int64_t now() {
    return static_cast<int64_t>(eng::Clock::now());
}

class SharedMethodsTest : public LevelDataFixture {
protected:
    void SetUp() override {
        LevelDataFixture::SetUp();
        // The wallet must not exist yet when a test writes its coins to the store, or it would
        // keep the balance it had already loaded.
        Wallet::destroyInstance();
        ZintrelClient::destroyInstance();
    }
    void TearDown() override {
        // The sink goes first: the animation test's sink writes into a vector local to that test,
        // which is gone by now, so a line logged during the rest of the teardown must not reach
        // it.
        eng::Log::setSink({});
        BaseMediaPlayer::destroyInstance();
        Wallet::destroyInstance();
        ZintrelClient::destroyInstance();
        LevelDataFixture::TearDown();
    }
};

// --- Tags, texts, conversions ----------------------------------------------------------------

TEST_F(SharedMethodsTest, TagsFoldTheCharacterCodesOfTheFirst15Characters) {
    struct Case {
        const char* name;
        int tag;
    };
    const Case cases[] = {
        {"abc", 979899},        // 97 98 99: short enough to be the tag itself
        {"play_btn", 6159110},  // 21 digits, folded twice
        {"timers", 254760},     // 18 digits: a whole 9-digit piece is left after the first
        {"x_btn", 168146110},  {"", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(SharedMethods::GenerateTagByName(c.name), c.tag) << c.name;
    // "collect_btn_and" is exactly 15 characters long. Names that differ only after that point
    // therefore share a tag and cannot be told apart by it.
    EXPECT_EQ(SharedMethods::GenerateTagByName("collect_btn_and_more_text"),
              SharedMethods::GenerateTagByName("collect_btn_and"))
        << "characters past the 15th do not count";
}

TEST_F(SharedMethodsTest, TimeTexts) {
    struct Case {
        int seconds;
        bool shortForm;
        const char* text;
    };
    // The short form leaves the hours out altogether, so 3725 s (1 h 2 min 5 s) reads "02:05" and
    // 7199 s reads "59:59". Negative times show as zero, and the hours do not wrap at a day: 90061
    // s is 25 h 1 min 1 s.
    const Case clocks[] = {
        {3725, true, "02:05"},   {3725, false, "01:02:05"}, {0, true, "00:00"},
        {-5, false, "00:00:00"}, {7199, true, "59:59"},     {90061, false, "25:01:01"},
    };
    for (const Case& c : clocks)
        EXPECT_EQ(SharedMethods::ChangeFromTimerToString(c.seconds, c.shortForm), c.text) << c.seconds;

    struct Left {
        int seconds;
        const char* text;
    };
    // Below 86400 s the text is a clock. From there on it is the number of whole days, rounded
    // down, so one second short of two days is still "1 Day".
    const Left lefts[] = {
        {86399, "23:59:59"}, {86400, "1 Day"}, {172799, "1 Day"}, {172800, "2 Days"}, {604799, "6 Days"},
    };
    for (const Left& c : lefts)
        EXPECT_EQ(SharedMethods::UpdateChallengeTimer(c.seconds), c.text) << c.seconds;
}

TEST_F(SharedMethodsTest, ConversionsReadAndWriteAsStreamsDo) {
    // Leading blanks are skipped and reading stops at the first character that is no digit; text
    // without a leading number gives 0.
    EXPECT_EQ(SharedMethods::SToI("  42abc"), 42);
    EXPECT_EQ(SharedMethods::SToI("x1"), 0);
    EXPECT_EQ(SharedMethods::SToULL("18446744073709551615"), 18446744073709551615ULL);
    EXPECT_EQ(SharedMethods::ToString<double>(60.0), "60");
    EXPECT_EQ(SharedMethods::ToString<int>(-7), "-7");
    // Each character of the second argument is a separator of its own, and the empty pieces
    // between neighbouring separators are dropped.
    EXPECT_EQ(SharedMethods::split("//a/b,,c/", "/,"), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_TRUE(SharedMethods::split("//", "/").empty());
}

// --- Weekly event clock ----------------------------------------------------------------------

TEST_F(SharedMethodsTest, EventWindowsOfTheWeek) {
    struct Case {
        int64_t at;
        ChallengeType open;
    };
    // Revovo Razuv is open from second 0 up to and including 216000 (60 hours). Zavavi Rira starts
    // just after 345600 and includes 475200 (36 hours). The gaps between them belong to no event,
    // and the row 400 weeks on shows that the plan does not drift.
    const Case cases[] = {
        {A, CHALLENGE_REVOVO_RAZUV},
        {A + 216000, CHALLENGE_REVOVO_RAZUV},
        {A + 216001, CHALLENGE_NONE},
        {A + 345600, CHALLENGE_NONE},
        {A + 345601, CHALLENGE_ZAVAVI_RIRA},
        {A + 475200, CHALLENGE_ZAVAVI_RIRA},
        {A + 475201, CHALLENGE_NONE},
        {A + W - 1, CHALLENGE_NONE},
        {A + 400 * W + 10, CHALLENGE_REVOVO_RAZUV},
        {A - W + 345601, CHALLENGE_ZAVAVI_RIRA},  // the week before the anchor follows the same plan
    };
    for (const Case& c : cases) {
        setNow(c.at);
        EXPECT_EQ(SharedMethods::getNameOfCurrentChallenge(), c.open) << "at A + " << c.at - A;
    }

    // An open event reports the second its window ends in the present week. A closed one, and
    // CHALLENGE_NONE, report the fixed value 11111, so a caller has to tell that apart from a real
    // time.
    setNow(A + 3 * W + 1000);
    EXPECT_EQ(SharedMethods::getTimeLimitForChallenge(CHALLENGE_REVOVO_RAZUV), A + 3 * W + 216000);
    EXPECT_EQ(SharedMethods::getTimeLimitForChallenge(CHALLENGE_ZAVAVI_RIRA), 11111);
    setNow(A + 3 * W + 345601);
    EXPECT_EQ(SharedMethods::getTimeLimitForChallenge(CHALLENGE_ZAVAVI_RIRA), A + 3 * W + 475200);
    EXPECT_EQ(SharedMethods::getTimeLimitForChallenge(CHALLENGE_REVOVO_RAZUV), 11111);
    EXPECT_EQ(SharedMethods::getTimeLimitForChallenge(CHALLENGE_NONE), 11111);
}

TEST_F(SharedMethodsTest, WeeklyResetIsDueOnceAWeekForPlayersPastLevel4) {
    struct Case {
        int greatest;
        int64_t at;
        int next;  // stored start of the next window, 0 never reset
        bool revovoRazuv, zavaviRira;
    };
    // Week 5 keeps the starts within the int the store takes: A + 5 x 604800 = 1518213600, below
    // 2147483647.
    const int64_t week = A + 5 * W;
    const int nextRevovo = static_cast<int>(week);
    const int nextZavavi = static_cast<int>(week + 345600);
    // A stored 0 makes the reset due whatever the level or window, so Zavavi Rira is due in the
    // first row although its window is closed. Otherwise three things must hold together: a
    // greatest level above 4, an open window, and a stored start that has been reached. The fourth
    // row fails on the last by ten seconds.
    const Case cases[] = {
        {2, week + 10, 0, true, true},             // never reset: due for everybody
        {4, week + 10, nextRevovo, false, false},  // too early a player
        {5, week + 10, nextRevovo, true, false},   // Revovo Razuv's window, its start reached
        {5, week - 10 + 216000, nextRevovo + 216000, false, false},  // inside, before the stored start
        {5, week + 216001, nextRevovo, false, false},                // closed
        {5, week + 345600, nextZavavi, false, true},  // Zavavi Rira's own count opens a second early
        {5, week + 475200, nextZavavi, false, true},
        {5, week + 475201, nextZavavi, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "greatest " << c.greatest << " at A + " << c.at - A);
        members()->userGreatestLevel = c.greatest;
        // Both keys get the same start. Where just one event is due, the other is held back by its
        // closed window, not by its stored start.
        store()->setIntegerForKey("next_time_init_of_challenge", c.next);
        store()->setIntegerForKey("next_time_init_of_zavaviRira", c.next);
        setNow(c.at);
        EXPECT_EQ(SharedMethods::ifInitRevovoRazuvParam(), c.revovoRazuv);
        EXPECT_EQ(SharedMethods::ifInitZavaviRiraParam(), c.zavaviRira);
    }
}

TEST_F(SharedMethodsTest, WeeklyResetClearsTheEventAndStoresNextWeeksStart) {
    setNow(A + 10);
    members()->SetCurMedalOfRevovoRazuv(2);
    members()->SetCurLevelOfRevovoRazuv(3);
    members()->SetSeriesNumberOfRevovoRazuv(4);
    store()->setBoolForKey("surprise_clicked", true);
    store()->setBoolForKey("challenge_show_animation", true);
    store()->setBoolForKey("first_time_christ_mode", false);
    SharedMethods::initializeRevovoRazuvUserDefault();
    // The next start lies on the weekly grid, A + W, and not a week after the reset itself, which
    // came at A + 10. A late reset thus does not push the following ones back.
    EXPECT_EQ(store()->getIntegerForKey("next_time_init_of_challenge"), 1515794400);
    EXPECT_EQ(members()->GetCurMedalOfRevovoRazuv(), 0);
    EXPECT_EQ(members()->GetCurLevelOfRevovoRazuv(), 0);
    EXPECT_EQ(members()->GetSeriesNumberOfRevovoRazuv(), 0);
    // The defaults passed to the getters are the opposite of what is expected, so a key that the
    // reset failed to write would be noticed.
    EXPECT_FALSE(store()->getBoolForKey("surprise_clicked", true));
    EXPECT_FALSE(store()->getBoolForKey("challenge_show_animation", true));
    EXPECT_TRUE(store()->getBoolForKey("first_time_christ_mode", false));

    setNow(kZavaviRiraAnchor + 10);
    members()->SetCurLevelOfZavaviRira(7);
    SharedMethods::initializeZavaviRiraUserDefault();
    EXPECT_EQ(store()->getIntegerForKey("next_time_init_of_zavaviRira"), 1516140000);
    EXPECT_EQ(members()->GetCurLevelOfZavaviRira(), 0);

    // Week 7 with Revovo Razuv's window over and Zavavi Rira's open: both resets still aim at week
    // 8, each counted from its own anchor.
    setNow(A + 7 * W + 400000);
    SharedMethods::initializeRevovoRazuvUserDefault();
    SharedMethods::initializeZavaviRiraUserDefault();
    EXPECT_EQ(store()->getIntegerForKey("next_time_init_of_challenge"), A + 8 * W);
    EXPECT_EQ(store()->getIntegerForKey("next_time_init_of_zavaviRira"), kZavaviRiraAnchor + 8 * W);
}

TEST_F(SharedMethodsTest, NoticesComeWeeklyForPlayersPastLevel4) {
    // The notices go by the current level, whereas the weekly reset above goes by the greatest
    // level.
    members()->userCurrentLevel = 4;
    setNow(A + 2 * W + 100);
    EXPECT_TRUE(SharedMethods::getDateOfNotificationForRevovoRazuv().empty());
    EXPECT_TRUE(SharedMethods::getDateOfNotificationsForZavaviRira().empty());

    members()->userCurrentLevel = 5;
    const std::vector<int64_t> early = SharedMethods::getDateOfNotificationForRevovoRazuv();
    // Eight notices a week apart: the first falls in week 2, the last in week 9. The offset is
    // 216000 - 86400 = 129600.
    ASSERT_EQ(early.size(), 8u);
    EXPECT_EQ(early.front(), A + 2 * W + 129600) << "24 hours before this week's window ends";
    EXPECT_EQ(early.back(), A + 9 * W + 129600);
    // One second after the notice time the whole series moves on a week, so no notice is planned
    // in the past.
    setNow(A + 2 * W + 129601);
    EXPECT_EQ(SharedMethods::getDateOfNotificationForRevovoRazuv().front(), A + 3 * W + 129600);

    // Zavavi Rira's notice comes ten minutes after its window's start, and a notice due this very
    // second still counts.
    setNow(kZavaviRiraAnchor + 2 * W + 600);
    EXPECT_EQ(SharedMethods::getDateOfNotificationsForZavaviRira().front(), kZavaviRiraAnchor + 2 * W + 600);
    setNow(kZavaviRiraAnchor + 2 * W + 601);
    EXPECT_EQ(SharedMethods::getDateOfNotificationsForZavaviRira().front(), kZavaviRiraAnchor + 3 * W + 600);
}

// --- Hearts --------------------------------------------------------------------------------------

TEST_F(SharedMethodsTest, HeartsComeBackOnePerHalfHourAndTheRestIsDropped) {
    struct Case {
        int hearts;
        int minutes;
        int heartsAfter;
        const char* text;
    };
    // Each full 30 minutes gives a heart up to 5. After 95 minutes from 0 hearts, 95 / 30 gives 3
    // and the last 5 minutes are lost, because the refill time moves to now. A call that adds a
    // heart answers "00:00" instead of the time to the next one.
    const Case cases[] = {
        {4, 65, 5, "00:00"},                       // capped at 5
        {3, 65, 5, "00:00"},                       // two whole hearts, 5 minutes dropped
        {0, 95, 3, "00:00"}, {2, 29, 2, "01:00"},  // the first heart is a minute away
        {5, 10, 5, "20:00"},                       // full: the countdown text, and a fresh start below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, " << c.minutes << " minutes");
        // Each row starts at the time the row before ended, so the clock runs forward throughout.
        const int64_t last = now();
        members()->SetEnergyCountOfRevovoRazuv(c.hearts);
        members()->SetLastEnergyTime(last);
        setNow(last + c.minutes * 60);
        EXPECT_EQ(SharedMethods::getChallengeEnergyTimer(), c.text);
        EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), c.heartsAfter);
        // The refill time moves to now when a heart was added or the hearts are full. In the
        // 29-minute row neither holds and the time must stay, or repeated calls would keep putting
        // the heart off.
        const bool restarted = c.heartsAfter != c.hearts || c.hearts == 5;
        EXPECT_EQ(members()->GetLastEnergyTime(), restarted ? now() : last);
    }
}

TEST_F(SharedMethodsTest, TheRefillTimeIsLoadedFromTheStoreOnce) {
    members()->SetEnergyCountOfRevovoRazuv(1);
    // The refill time is not set on the members here, so it has to come from this key. 31 minutes
    // give one heart, and the new time is written back to the same key.
    store()->setIntegerForKey("energy_time_counter", static_cast<int>(now() - 31 * 60));
    EXPECT_EQ(SharedMethods::getChallengeEnergyTimer(), "00:00");
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 2);
    EXPECT_EQ(store()->getIntegerForKey("energy_time_counter"), now());
}

TEST_F(SharedMethodsTest, AClockSetBackRestartsTheCountdownInsteadOfBlockingRefills) {
    members()->SetEnergyCountOfRevovoRazuv(2);
    // The last refill was stamped ten minutes ahead of the clock as it reads now.
    members()->SetLastEnergyTime(now() + 600);
    EXPECT_EQ(SharedMethods::getChallengeEnergyTimer(), "30:00");
    // The corrected time goes to the store as well, or the next run would load the future time
    // again. No heart is given for the correction.
    EXPECT_EQ(members()->GetLastEnergyTime(), now());
    EXPECT_EQ(store()->getIntegerForKey("energy_time_counter"), now());
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 2);

    // Half an hour later the heart comes, not twenty minutes after that.
    setNow(now() + 30 * 60);
    // With the old stamp kept, just 20 of the 30 minutes would have passed by now and no heart
    // would come.
    EXPECT_EQ(SharedMethods::getChallengeEnergyTimer(), "00:00");
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 3);
}

// --- Assets, coins, progress -------------------------------------------------------------------

TEST_F(SharedMethodsTest, AnimationFramesStopAtTheFirstFrameTheCacheLacks) {
    std::vector<std::string> warnings;
    eng::Log::setSink([&](eng::LogLevel level, const std::string&, const std::string& text) {
        if (level >= eng::LogLevel::Warning)
            warnings.push_back(text);
    });
    eng::Texture2D* texture = eng::Texture2D::create(8, 8, {}, "frames");
    // pop_02 is left out on purpose while pop_03 exists: the list must end at the gap instead of
    // skipping it or holding a null frame.
    for (const char* name : {"pop_00.png", "pop_01.png", "pop_03.png"})
        eng::SpriteFrameCache::getInstance()->addSpriteFrame(
            eng::SpriteFrame::create(texture, eng::Rect(0, 0, 8, 8)), name);
    const std::vector<eng::SpriteFrame*> frames = SharedMethods::getAnimationFrames("pop_", 4);
    ASSERT_EQ(frames.size(), 2u);
    for (eng::SpriteFrame* frame : frames) EXPECT_NE(frame, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("pop_02.png"), std::string::npos) << warnings[0];
    // Asking for two frames never reaches the missing one.
    EXPECT_EQ(SharedMethods::getAnimationFrames("pop_", 2).size(), 2u);
}

TEST_F(SharedMethodsTest, CoinsAreCreditedButNeverTakenAway) {
    // Stored before the first Wallet::getInstance(), so that the wallet starts from 150.
    store()->setIntegerForKey("coins", 150);
    Wallet* wallet = Wallet::getInstance();
    // With the first flag the amount is a target that can raise the balance but not lower it, so
    // 100 leaves 150 and 200 is taken. With the second it is added, and a negative amount is
    // ignored.
    SharedMethods::SetOrAddCoins(100, true, false);
    EXPECT_EQ(wallet->GetCoinsCount(), 150);
    SharedMethods::SetOrAddCoins(-20, false, true);
    EXPECT_EQ(wallet->GetCoinsCount(), 150);
    SharedMethods::SetOrAddCoins(200, true, false);
    EXPECT_EQ(wallet->GetCoinsCount(), 200);
    SharedMethods::SetOrAddCoins(5, false, true);
    EXPECT_EQ(wallet->GetCoinsCount(), 205);
}

TEST_F(SharedMethodsTest, PuzzleLevelsAreMarkedPassedWithTheirStarScore) {
    std::vector<level_class> levels = emptyLevels(3);
    for (size_t i = 0; i < levels.size(); ++i) {
        levels[i].header.star1 = 10 + static_cast<uint32_t>(i);
        levels[i].header.star2 = 20 + static_cast<uint32_t>(i);
        levels[i].header.star3 = 30 + static_cast<uint32_t>(i);
    }
    installLevels(levels);
    members()->SetLevelsStars(1, 3);

    SharedMethods::UpdateLevelsInPuzzleMode(10, 2, false);
    // The score is the reached star threshold times ten: star2 of 20 gives 200, and 22 gives 220.
    // Asking for 10 levels ends at the last of the three.
    EXPECT_EQ(FBUserDefault::getInstance()->getFirstLoadLevelStarsAndScores(), "level_0_2_200/level_2_2_220/")
        << "level index 1 had stars already, and there are only 3 levels";
    EXPECT_EQ(members()->GetLevelsStars(0), 2);
    EXPECT_EQ(members()->GetLevelsScores(2), 220);
    EXPECT_TRUE(ZintrelClient::getInstance()->GetFullComparisonPending());

    // With true as the last argument, levels that already have stars are written too. The new
    // entries are appended behind the old ones, so one level can appear twice in the text.
    SharedMethods::UpdateLevelsInPuzzleMode(2, 7, true);
    EXPECT_EQ(FBUserDefault::getInstance()->getFirstLoadLevelStarsAndScores(),
              "level_0_2_200/level_2_2_220/level_0_7_300/level_1_7_310/")
        << "any other star count takes the three-star score";
}

TEST_F(SharedMethodsTest, EventProgressMovesOnlyForward) {
    setNow(A + 10 * W + 100);  // Revovo Razuv
    // Five steps make a medal: 7 = 1 x 5 + 2 is medal 1, step 2, and 10 = 2 x 5 + 0 is medal 2,
    // step 0. Negative progress is ignored.
    SharedMethods::UpdateLevelsInChallengeMode(7);
    EXPECT_EQ(members()->GetCurMedalOfRevovoRazuv(), 1);
    EXPECT_EQ(members()->GetCurLevelOfRevovoRazuv(), 2);
    SharedMethods::UpdateLevelsInChallengeMode(6);
    EXPECT_EQ(members()->GetCurLevelOfRevovoRazuv(), 2) << "behind within the medal";
    SharedMethods::UpdateLevelsInChallengeMode(10);
    EXPECT_EQ(members()->GetCurMedalOfRevovoRazuv(), 2);
    EXPECT_EQ(members()->GetCurLevelOfRevovoRazuv(), 0) << "a new medal starts at its first step";
    SharedMethods::UpdateLevelsInChallengeMode(-1);
    EXPECT_EQ(members()->GetCurMedalOfRevovoRazuv(), 2);

    // This event has no medals, so the number is the level itself. The lower 3 is ignored, and so
    // is 12, although it is higher.
    setNow(A + 10 * W + 400000);  // Zavavi Rira
    SharedMethods::UpdateLevelsInChallengeMode(4);
    SharedMethods::UpdateLevelsInChallengeMode(3);
    SharedMethods::UpdateLevelsInChallengeMode(12);
    EXPECT_EQ(members()->GetCurLevelOfZavaviRira(), 4);
}

}  // namespace
