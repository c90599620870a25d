/*
 * Checks what the shared members persist in the user store and the rules they apply to progress,
 * purchases, played time and remote values. The fixture drops the singletons around every case,
 * and reopen() acts as an app restart, so a value that lived only in memory would come back as its
 * default. Progress tests first call loadLevelSets, since the length of the level file bounds the
 * greatest level. Platform calls go to a substitute host, which answers from scripts and records
 * the calls for counting.
 */
#include "board/SharedMembers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/BaseMediaPlayer.h"
#include "board/LevelCase.h"
#include "economy/MonetizingRemoteConfig.h"
#include "economy/RoiOrOrg.h"
#include "engine/base/Clock.h"
#include "engine/files/FileUtils.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "support/EngineTest.h"

namespace {

using puzzle::SharedMembers;

// Names the platform class for both script() and callsTo(): the tests set its answers and count
// the calls made to it under this one path.
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

// Every singleton the shared members read is made afresh for each case.
class SharedMembersTest : public EngineTest {
protected:
    // The engine is set up first, then singletons left by an earlier test in the same process are
    // dropped.
    void SetUp() override {
        EngineTest::SetUp();
        forgetSingletons();
    }
    void TearDown() override {
        forgetSingletons();
        BaseMediaPlayer::destroyInstance();
        EngineTest::TearDown();
    }
    // Nothing is created again here. Each singleton comes back at its next getInstance(), so a
    // test can write store keys first and have them read on first use, as the ROI segment test
    // does with seg_type_of_user.
    static void forgetSingletons() {
        SharedMembers::destroyInstance();
        RoiOrOrg::destroyInstance();
        MonetizingRemoteConfig::destroyInstance();
        LevelCase::destroyInstance();
    }

    // Asks for the instance on every call, because reopen() destroys the object; a reference kept
    // across it would dangle.
    SharedMembers& members() { return *SharedMembers::getInstance(); }

    // Closes the store and the members, as a restart of the app does, and opens them again.
    SharedMembers& reopen() {
        // The members go before the store they write to. RoiOrOrg, MonetizingRemoteConfig and
        // LevelCase stay alive, so this restarts the members and the store but not the whole app.
        SharedMembers::destroyInstance();
        eng::UserDefault::destroyInstance();
        return members();
    }

    // Both main level sets hold `levels` empty levels: the header, the record offsets, an empty
    // dictionary, then 27-byte records without cells.
    void loadLevelSets(int levels) {
        // The level count is cast to a single byte, so a test can ask for 255 levels at most.
        std::vector<uint8_t> bytes = {'T', 'E', 'S', 'T', 0, 0, static_cast<uint8_t>(levels), 0};
        // 13 is the 8 header bytes plus the 5 bytes pushed after the offsets, and each level adds
        // a 4-byte offset. With 10 levels the first record starts at 13 + 40 = 53 and the second
        // at 80.
        const uint32_t firstRecord = 13 + 4 * static_cast<uint32_t>(levels);
        for (int i = 0; i < levels; ++i) {
            const uint32_t at = firstRecord + 27 * static_cast<uint32_t>(i);
            // Writes the offset low byte first, whatever the byte order of the machine: 53 becomes
            // 53, 0, 0, 0.
            for (int b = 0; b < 4; ++b) bytes.push_back(static_cast<uint8_t>(at >> (8 * b)));
        }
        bytes.insert(bytes.end(), 5, 0);  // reserved byte and a dictionary of 0 words
        bytes.insert(bytes.end(), 27 * static_cast<size_t>(levels), 0);
        const std::string dir = tempDir() + "/levels/";
        std::filesystem::create_directories(dir);
        for (const char* name : {CPI_USERS_LEVELS_BIN, ROI_USERS_LEVELS_BIN}) {
            // The stream is a temporary, so the file is flushed and closed at the end of the
            // statement, before initLevels reads it.
            std::ofstream(dir + name, std::ios::binary)
                .write(reinterpret_cast<const char*>(bytes.data()),
                       static_cast<std::streamsize>(bytes.size()));
        }
        eng::FileUtils::getInstance()->addSearchPath(dir, true);
        LevelCase::getInstance()->initLevels();
        // A failed ASSERT leaves this helper but not the calling test, which would go on without
        // its levels.
        ASSERT_EQ(LevelCase::getInstance()->GetGreatestLevel(), levels);
    }
};

// --- Persisted members: key, type, default, and a value that survives a restart ---------------------

template <class T>
struct PersistedCase {
    const char* key;
    T defaultValue;
    // Has to differ from defaultValue, or a setter that stores nothing would still pass.
    T newValue;
    // The wrappers fit getters and setters of other shapes to one type. Where the setter takes no
    // value, as SetPayerTrue, newValue must be what the call leaves behind.
    std::function<T(SharedMembers&)> get;
    std::function<void(SharedMembers&, T)> set;
};

TEST_F(SharedMembersTest, BoolMembersHaveTheirKeysDefaultsAndSurviveARestart) {
    const std::vector<PersistedCase<bool>> cases = {
        {"isSound", true, false, [](SharedMembers& m) { return m.GetIfSound(); },
         [](SharedMembers& m, bool v) { m.SetIfSound(v); }},
        {"isMusic", true, false, [](SharedMembers& m) { return m.GetIfMusic(); },
         [](SharedMembers& m, bool v) { m.SetIfMusic(v); }},
        {"NeedToCheckCampaign", true, false, [](SharedMembers& m) { return m.GetNeedToCheckCampaign(); },
         [](SharedMembers& m, bool v) { m.SetNeedToCheckCampaign(v); }},
        {"video_paywall_ad_watched", false, true,
         [](SharedMembers& m) { return m.GetVideoPaywallAdWatched(); },
         [](SharedMembers& m, bool v) { m.SetVideoPaywallAdWatched(v); }},
        {"watched_comics", false, true, [](SharedMembers& m) { return m.GetIfWatchedComics(); },
         [](SharedMembers& m, bool v) { m.SetIfWatchedComics(v); }},
        {"did_last_try_win", true, false, [](SharedMembers& m) { return m.GetDidLastWin(); },
         [](SharedMembers& m, bool v) { m.SetDidLastWin(v); }},
    };
    // Each row reads the default from a store without its key, writes, restarts, and then reads
    // the key directly. The direct read falls back to the default, so a value saved under another
    // key fails the row.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.get(members()), c.defaultValue);
        c.set(members(), c.newValue);
        EXPECT_EQ(c.get(reopen()), c.newValue);
        EXPECT_EQ(eng::UserDefault::getInstance()->getBoolForKey(c.key, c.defaultValue), c.newValue);
    }
}

TEST_F(SharedMembersTest, IntMembersHaveTheirKeysDefaultsAndSurviveARestart) {
    // Despite their names, the two checkIfToOpen calls store the value they are given. The video
    // counter row uses 7 because 0 would mean "add one".
    const std::vector<PersistedCase<int>> cases = {
        {"challenge_curr_medal", 0, 2, [](SharedMembers& m) { return m.GetCurMedalOfRevovoRazuv(); },
         [](SharedMembers& m, int v) { m.SetCurMedalOfRevovoRazuv(v); }},
        {"challenge_curr_level", 0, 4, [](SharedMembers& m) { return m.GetCurLevelOfRevovoRazuv(); },
         [](SharedMembers& m, int v) { m.SetCurLevelOfRevovoRazuv(v); }},
        {"series_number", 0, 57, [](SharedMembers& m) { return m.GetSeriesNumberOfRevovoRazuv(); },
         [](SharedMembers& m, int v) { m.SetSeriesNumberOfRevovoRazuv(v); }},
        {"challenge_curr_energy", 5, 2, [](SharedMembers& m) { return m.GetEnergyCountOfRevovoRazuv(); },
         [](SharedMembers& m, int v) { m.SetEnergyCountOfRevovoRazuv(v); }},
        {"zavavi_rira_curr_level", 0, 7, [](SharedMembers& m) { return m.GetCurLevelOfZavaviRira(); },
         [](SharedMembers& m, int v) { m.SetCurLevelOfZavaviRira(v); }},
        {"bin_levels_type", 1, 2, [](SharedMembers& m) { return m.GetBinLevelsType(); },
         [](SharedMembers& m, int v) { m.SetBinLevelsType(v); }},
        {"max_availbale_levels_from_cheats", 0, 120,
         [](SharedMembers& m) { return m.GetMaxAvailbaleLevelsFromCheats(); },
         [](SharedMembers& m, int v) { m.SetMaxAvailbaleLevelsFromCheats(v); }},
        {"is_payer", 0, 1, [](SharedMembers& m) { return m.GetIsPayer() ? 1 : 0; },
         [](SharedMembers& m, int) { m.SetPayerTrue(); }},
        {"watched_video_counter", 0, 7, [](SharedMembers& m) { return m.GetWatchedVideoCounter(); },
         [](SharedMembers& m, int v) { m.SetWatchedVideoCounter(v); }},
        {"daily_day", 1, 4, [](SharedMembers& m) { return m.GetDailyBonusContinuityOfDays(); },
         [](SharedMembers& m, int v) { m.checkIfToOpenDailyBonusContinuityOfDays(v); }},
        {"daily_time", 0, 1767600000,
         [](SharedMembers& m) { return m.GetDailyBonusTimeFromLastCollection(); },
         [](SharedMembers& m, int v) { m.checkIfToOpenDailyBonusTimeFromLastCollection(v); }},
    };
    // The rows share one store, so their order matters: SetPayerTrue also moves the player to the
    // second level set, and the is_payer row must therefore come after bin_levels_type, which
    // expects its default of 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.get(members()), c.defaultValue);
        c.set(members(), c.newValue);
        EXPECT_EQ(c.get(reopen()), c.newValue);
        EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey(c.key, c.defaultValue), c.newValue);
    }
}

TEST_F(SharedMembersTest, TextAndFloatMembersHaveTheirKeysDefaultsAndSurviveARestart) {
    // The two flag rows turn a flag into text to fit the string table. Flag n is the character at
    // index n, so saving flag 3 leaves "0001" and saving flag 1 leaves "01".
    const std::vector<PersistedCase<std::string>> texts = {
        {"user_country", "NONE", "FR", [](SharedMembers& m) { return m.GetUserCountryFromUserDefault(); },
         [](SharedMembers& m, std::string v) { m.SetUserCountryInUserDefault(v); }},
        {"FTE", "", "0001", [](SharedMembers& m) { return std::string(m.GetFTE(3) ? "0001" : ""); },
         [](SharedMembers& m, std::string) { m.SaveFTE(3); }},
        {"ELEMENTS_TUTORIAL_FTE", "", "01",
         [](SharedMembers& m) { return std::string(m.GetElementsTutorialFTE(1) ? "01" : ""); },
         [](SharedMembers& m, std::string) { m.SaveElementsTutorialFTE(1); }},
    };
    for (const auto& c : texts) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(c.get(members()), c.defaultValue);
        c.set(members(), c.newValue);
        EXPECT_EQ(c.get(reopen()), c.newValue);
        EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey(c.key, c.defaultValue), c.newValue);
    }

    EXPECT_FLOAT_EQ(members().GetSoundVol(), 1.0f);
    members().SetSoundVol(0.25f);
    EXPECT_FLOAT_EQ(reopen().GetSoundVol(), 0.25f);
    EXPECT_FLOAT_EQ(eng::UserDefault::getInstance()->getFloatForKey("SoundVol", 1.0f), 0.25f);
}

// --- Settings side effects -------------------------------------------------------------------------

TEST_F(SharedMembersTest, SoundOffMutesTheAdsAndStopsTheEffectsSoundOnDoesNeither) {
    members().SetIfSound(true);
    EXPECT_TRUE(host().callsTo("com/quorvix/monetization/ads/AdsCppManager", "setMobileAdsMute").empty());
    members().SetIfSound(false);
    auto mutes = host().callsTo("com/quorvix/monetization/ads/AdsCppManager", "setMobileAdsMute");
    ASSERT_EQ(mutes.size(), 1u);
    EXPECT_EQ(std::get<bool>(mutes[0].arguments.at(0)), true);
    EXPECT_EQ(host().callsTo("plinvaro/zirir/tools/NativeSound", "stopAllEffects").size(), 1u);

    // The list still holds the mute from SetIfSound(false), so a size of 2 means that the two
    // volume calls together added exactly one.
    members().SetSoundVol(0.5f);
    members().SetSoundVol(0.0f);
    EXPECT_EQ(host().callsTo("com/quorvix/monetization/ads/AdsCppManager", "setMobileAdsMute").size(), 2u);
}

TEST_F(SharedMembersTest, LevelSetTypeIsStoredOnlyWhenItChanges) {
    members().SetBinLevelsType(1);
    // 1 is the default, so the getter could not tell a skipped write from a stored 1; hasKey can.
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey("bin_levels_type"));
    members().SetBinLevelsType(2);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("bin_levels_type", 0), 2);
}

// --- First-time flags and counters -------------------------------------------------------------------

TEST_F(SharedMembersTest, FirstTimeFlagsExtendTheTextWithZeros) {
    // Flag 5 needs six characters, so the empty text is filled with zeros up to index 4.
    members().SaveFTE(5);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("FTE", ""), "000001");
    EXPECT_TRUE(members().GetFTE(5));
    EXPECT_FALSE(members().GetFTE(4));
    // An index past the end of the text, or below zero, reads as not set.
    EXPECT_FALSE(members().GetFTE(9));
    EXPECT_FALSE(members().GetFTE(-1));
    // Saving a lower flag changes its character in place and keeps the length, so flag 5 stays
    // set.
    members().SaveFTE(2);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("FTE", ""), "001001");
    members().SaveFTE(-3);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("FTE", ""), "001001");
}

TEST_F(SharedMembersTest, WatchedVideoCounterAddsOneForZeroAndTakesAnyOtherCount) {
    // Because 0 means "add one", this setter cannot bring the counter back to 0.
    members().SetWatchedVideoCounter(0);
    members().SetWatchedVideoCounter(0);
    EXPECT_EQ(members().GetWatchedVideoCounter(), 2);
    members().SetWatchedVideoCounter(7);
    EXPECT_EQ(members().GetWatchedVideoCounter(), 7);
}

TEST_F(SharedMembersTest, HeartRefillTimeIsStoredOnEveryThirtiethCall) {
    // The first 29 calls change the value in memory alone, so an app that ends before the
    // thirtieth call loses them.
    for (int i = 1; i <= 29; ++i) members().SetLastEnergyTime(1000 + i);
    EXPECT_EQ(members().GetLastEnergyTime(), 1029);
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey("energy_time_counter"));
    members().SetLastEnergyTime(2000);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("energy_time_counter", 0), 2000);
}

TEST_F(SharedMembersTest, PayerRecordsTheFirstPurchaseOnceAndBecomesHybrid) {
    // Set through the field, because SetUserGreatestLevel checks against the level file and no
    // levels are loaded here.
    members().userGreatestLevel = 40;
    members().SetPayerTrue();
    EXPECT_TRUE(members().GetPayer());
    EXPECT_EQ(RoiOrOrg::getInstance()->GetTypeOfUser(), HYB);
    EXPECT_EQ(RoiOrOrg::getInstance()->GetCurrentLevelWhenUserBecamePremium(), 40);
    // The set in use is recorded before the switch to the second one. If the order were reversed,
    // this would read 2 and the set of the purchase would be lost.
    EXPECT_EQ(members().binLevelsTypeAtFirstPurchase, 1);
    EXPECT_EQ(members().GetBinLevelsType(), 2);  // a hybrid player plays the second set

    // A later purchase at level 55 must not move the recorded level. LevelsFactory compares the
    // current level with it when it chooses the set.
    members().userGreatestLevel = 55;
    members().SetPayerTrue();
    EXPECT_EQ(RoiOrOrg::getInstance()->GetCurrentLevelWhenUserBecamePremium(), 40);
}

TEST_F(SharedMembersTest, PayerInTheRoiSegmentKeepsItsSegment) {
    // Written before anything asks for RoiOrOrg, which then starts out in this segment. Such a
    // payer is stored as a payer, but the purchase level stays 0.
    eng::UserDefault::getInstance()->setIntegerForKey("seg_type_of_user", ROI);
    members().SetPayerTrue();
    EXPECT_EQ(RoiOrOrg::getInstance()->GetTypeOfUser(), ROI);
    EXPECT_EQ(RoiOrOrg::getInstance()->GetCurrentLevelWhenUserBecamePremium(), 0);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("is_payer", 0), 1);
}

// --- Progress rules --------------------------------------------------------------------------------

TEST_F(SharedMembersTest, BestScoreAndStarsAreKept) {
    loadLevelSets(10);
    members().SetLevelsScores(4, 1200);
    members().SetLevelsScores(4, 900);
    EXPECT_EQ(members().GetLevelsScores(4), 1200);

    // -1 stands for "no result", so any real score beats it and 900 replaces it.
    members().SetLevelsScores(5, -1);
    EXPECT_EQ(members().GetLevelsScores(5), -1);
    members().SetLevelsScores(5, 900);
    EXPECT_EQ(members().GetLevelsScores(5), 900);

    members().SetLevelsStars(4, 3);
    members().SetLevelsStars(4, 1);
    EXPECT_EQ(members().GetLevelsStars(4), 3);
    EXPECT_EQ(members().GetLevelsStars(8), -1);  // never played
}

TEST_F(SharedMembersTest, OlderPerLevelKeysFeedTheBestValues) {
    loadLevelSets(10);
    // These keys must be in the store before the calls below: without a value argument, the
    // setters take the result from the older key of that level.
    eng::UserDefault::getInstance()->setIntegerForKey("score_level_2", 700);
    eng::UserDefault::getInstance()->setIntegerForKey("stars_level_2", 2);
    members().SetLevelsScores(2);
    members().SetLevelsStars(2);
    EXPECT_EQ(members().GetLevelsScores(2), 700);
    EXPECT_EQ(members().GetLevelsStars(2), 2);
    members().SetLevelsScores(3);  // no older key: stored as none
    EXPECT_EQ(members().GetLevelsScores(3), -1);
}

TEST_F(SharedMembersTest, AWinOnTheNewestLevelRaisesTheGreatestLevel) {
    loadLevelSets(10);
    members().userGreatestLevel = 3;
    // Scores are indexed from 0 while the greatest level is a count, so a win at index n can raise
    // it to n + 1: here 3 becomes 4.
    members().SetLevelsScores(3, 500);  // index 3 is level 4, the newest
    EXPECT_EQ(members().GetUserGreatestLevel(), 4);
    members().SetLevelsScores(1, 800);  // an earlier level
    EXPECT_EQ(members().GetUserGreatestLevel(), 4);
    // Index 4 would be the next level to win, so it is the score of 0 alone that holds the count
    // at 4.
    members().SetLevelsScores(4, 0);  // no score, no win
    EXPECT_EQ(members().GetUserGreatestLevel(), 4);
    // The level need not be the next one: index 9 takes the count from 4 straight to 10.
    members().SetLevelsScores(9, 100);  // the last level of the file
    EXPECT_EQ(members().GetUserGreatestLevel(), 10);
    // Ten levels have indexes 0 to 9. Index 10 would make the count 11, more than the file holds.
    members().SetLevelsScores(10, 100);  // beyond the file
    EXPECT_EQ(members().GetUserGreatestLevel(), 10);
}

TEST_F(SharedMembersTest, GreatestLevelIsNotRaisedInTheArcadeMode) {
    loadLevelSets(10);
    members().gameMode = 1;
    members().SetLevelsScores(0, 500);
    members().SetUserGreatestLevel(5);
    // The mode goes back to 0 before reading, since the getter depends on it too. In mode 0 the
    // calls above would have left 5.
    members().gameMode = 0;
    EXPECT_EQ(members().GetUserGreatestLevel(), 0);
}

TEST_F(SharedMembersTest, EventModesCountTheirOwnProgress) {
    loadLevelSets(10);
    members().userGreatestLevel = 6;
    members().userCurrentLevel = 7;
    members().questControllerVal = 1;
    // An event counts as on when the mode is an event mode and questControllerVal is not 0. The
    // greatest level then reads as 0 instead of 6, and writes to the current level leave the map's
    // 7 alone.
    members().gameMode = 2;
    EXPECT_EQ(members().GetUserGreatestLevel(), 0);
    members().SetUserCurrentLevel(2);
    EXPECT_EQ(members().GetUserCurrentLevel(), 7);

    members().questControllerVal = 0;  // events off: the puzzle progress shows through
    EXPECT_EQ(members().GetUserGreatestLevel(), 6);
    // The mode is still 2, so the zero in questControllerVal is enough to send the write to the
    // map's level.
    members().SetUserCurrentLevel(2);
    EXPECT_EQ(members().GetUserCurrentLevel(), 2);
}

TEST_F(SharedMembersTest, SetUserGreatestLevelStaysWithinTheLevelFile) {
    loadLevelSets(10);
    // The setter accepts at most one less than the number of levels: 10 is refused for ten levels
    // and 9 is taken. A win recorded by SetLevelsScores can still reach 10.
    for (int level : {-1, 10, 11}) {
        members().SetUserGreatestLevel(level);
        EXPECT_EQ(members().GetUserGreatestLevel(), 0) << level;
    }
    members().SetUserGreatestLevel(9);
    EXPECT_EQ(members().GetUserGreatestLevel(), 9);
    // Raising the greatest level moves the current level along with it.
    EXPECT_EQ(members().GetUserCurrentLevel(), 9);
}

TEST_F(SharedMembersTest, GreatestLevelBeforeTheResultsAreReadClearsThePaywallFlag) {
    loadLevelSets(10);
    members().SetVideoPaywallAdWatched(true);
    members().levelsDataLoaded = true;
    members().SetUserGreatestLevel(2);
    EXPECT_TRUE(members().GetVideoPaywallAdWatched());
    members().levelsDataLoaded = false;
    members().SetUserGreatestLevel(3);
    EXPECT_FALSE(members().GetVideoPaywallAdWatched());
    // The fallback is true, so a false result proves that the cleared flag was written to the
    // store.
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("video_paywall_ad_watched", true));
}

// --- Played time -------------------------------------------------------------------------------------

TEST_F(SharedMembersTest, PlayedTimeAddsTheSessionsAndKeepsMarks) {
    // Marks the start of the session; without it AddToTotalPlayedTime has nothing to count from.
    // The tests move the engine clock instead of waiting.
    members().SaveCurrentTimestamp();
    eng::Clock::advance(90);
    members().AddToTotalPlayedTime();
    EXPECT_EQ(members().GetTotalPlayedTime(), 90u);

    members().ResetTimeSpentInLevel();
    eng::Clock::advance(30);
    EXPECT_EQ(members().GetTimeSpentInLevel(), 30);
    eng::Clock::advance(15);
    // Reading the time does not move the mark: 30 + 15 = 45 seconds since the reset.
    EXPECT_EQ(members().GetTimeSpentInLevel(), 45);
    // AddToTotalPlayedTime is not called a second time, yet the total is 90 + 45 = 135, so the
    // time spent in the level reaches the stored total as well.
    EXPECT_EQ(reopen().GetTotalPlayedTime(), 135u);
}

TEST_F(SharedMembersTest, PlayedTimeIsTakenOnceFromTheOlderIntKeys) {
    eng::UserDefault::getInstance()->setIntegerForKey("total_played_time", 500);
    // The session began 20 seconds ago, so the total is 500 + 20 = 520. It is then kept as text
    // under the newer key.
    eng::UserDefault::getInstance()->setIntegerForKey("current_session_timestamp",
                                                      static_cast<int>(eng::Clock::now()) - 20);
    members().AddToTotalPlayedTime();
    EXPECT_EQ(members().GetTotalPlayedTime(), 520u);
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("total_played_time_str", ""), "520");
}

TEST_F(SharedMembersTest, PlayedTimeWithoutASessionStartOrWithJunkAddsNothing) {
    members().AddToTotalPlayedTime();  // no session was ever started
    EXPECT_EQ(members().GetTotalPlayedTime(), 0u);

    // The whole text has to be a number: "12x" counts as 0 and not as 12, and a negative session
    // start counts as no start.
    eng::UserDefault::getInstance()->setStringForKey("total_played_time_str", "12x");
    eng::UserDefault::getInstance()->setStringForKey("current_session_timestamp_str", "-5");
    members().AddToTotalPlayedTime();
    EXPECT_EQ(members().GetTotalPlayedTime(), 0u);
}

// --- Version, rating ------------------------------------------------------------------------------------

TEST_F(SharedMembersTest, AnUpdateIsReportedOnlyWhenAnEarlierVersionWasStored) {
    // The first call has no stored version to compare with. It returns false but stores 7, which
    // lets the later call with 8 report an update.
    EXPECT_FALSE(members().HandleLastUpdate(7));  // first run
    EXPECT_FALSE(members().HandleLastUpdate(7));
    EXPECT_TRUE(members().HandleLastUpdate(8));
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("last_version_code", 0), 8);
}

TEST_F(SharedMembersTest, RateOfferWaitsThreeHoursAndAsksTheRemoteSwitchInTheFirstCountry) {
    members().SetUserCountryInUserDefault("FR");
    members().SetLastShowRateToNow();
    // Three hours are 10800 seconds. The offer is refused at 10799 and made at exactly 10800, so
    // the limit itself counts as waited.
    eng::Clock::advance(10799);
    EXPECT_FALSE(members().NeedToShowRate());
    eng::Clock::advance(1);
    EXPECT_TRUE(members().NeedToShowRate());
    EXPECT_TRUE(host().callsTo(kRemote, "getRateUsPopupFromRemoteConfig").empty());

    // The three hours have already passed, so here the remote switch alone decides, and it reads
    // as false until scripted.
    members().SetUserCountryInUserDefault("IN");
    EXPECT_FALSE(members().NeedToShowRate());
    host().script(kRemote, "getRateUsPopupFromRemoteConfig", true);
    EXPECT_TRUE(members().NeedToShowRate());
    // Two checks make two calls: the switch is asked for again each time and not remembered.
    EXPECT_EQ(host().callsTo(kRemote, "getRateUsPopupFromRemoteConfig").size(), 2u);
}

TEST_F(SharedMembersTest, LastWinIsWrittenOnlyWhenItChanges) {
    members().SetDidLastWin(true);
    // true is the default, so setting it again writes nothing and the key stays absent.
    EXPECT_FALSE(eng::UserDefault::getInstance()->hasKey("did_last_try_win"));
    members().SetDidLastWin(false);
    EXPECT_FALSE(members().GetDidLastWin());
}

// --- Remote values
// ------------------------------------------------------------------------------------------

// Garbage, negatives and numbers an int cannot hold switch the events off (0), never throw.
TEST_F(SharedMembersTest, QuestControllerReadsTheRemoteTextAsAnInt) {
    const char* const texts[] = {"3", "", "abc", "-2", "99999999999", " 7x"};
    // In " 7x" the leading space is skipped and reading stops at the x, which gives 7. The stored
    // played time is stricter and refuses trailing text.
    const int expected[] = {3, 0, 0, 0, 0, 7};
    for (int i = 0; i < 6; ++i) {
        host().script(kRemote, "getQuestActiveController", std::string(texts[i]));
        // Scripting an answer changes nothing by itself; questControllerVal takes the new value
        // when this call fetches it.
        members().setQuestControllerVal();
        EXPECT_EQ(members().questControllerVal, expected[i]) << texts[i];
    }
}

TEST_F(SharedMembersTest, AdsExperimentsWithoutRemoteTextUseTheirDefaults) {
    // The interstitial value falls back to this remote number, while cross promotion has no such
    // source here and gives 0.
    host().script(kRemote, "getInterstitialCoolDown", int32_t{120});
    EXPECT_TRUE(members().Get5rodEzerBoolValues(puzzle::ADS_TYPE_BANNER));
    EXPECT_EQ(members().Get5rodEzerIntValues(puzzle::ADS_TYPE_INTERSTITIAL), 120);
    EXPECT_EQ(members().Get5rodEzerIntValues(puzzle::ADS_TYPE_CROSS_PROMOTION), 0);
    EXPECT_TRUE(members().CanShowBanner());
}

TEST(SharedMembersCountryCodes, FortyFiveCodesWithTheFirstOneIndia) {
    // Pins positions as well as the count: a code inserted or removed before index 44 shifts the
    // last entry and fails the test.
    EXPECT_EQ(puzzle::CODE_OF_STATE_COUNT, 45);
    EXPECT_STREQ(puzzle::_CODE_OF_STATE[0], "IN");
    EXPECT_STREQ(puzzle::_CODE_OF_STATE[14], "AU");
    EXPECT_STREQ(puzzle::_CODE_OF_STATE[40], "UK");
    EXPECT_STREQ(puzzle::_CODE_OF_STATE[44], "VI");
}

}  // namespace
