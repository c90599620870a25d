/*
 * Checks the analytics events that puzzle::FireBase sends, as the substitute host receives them: a
 * name and a JSON text, which is read back into a dictionary and compared key by key. Tests set up
 * the shared game state, wallet, store or level record, call a sender, and then take the recorded
 * events, which also clears the host's record. The last FireBaseTest case goes the opposite way,
 * from host notices through the callback executor to the game's state. A second fixture runs a
 * real level scene for the counts that come from the level layer.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/HostCallbacks.h"
#include "app/JavaCallbacksExecutor.h"
#include "app/JsonConverter.h"
#include "app/JsonNumber.h"
#include "board/LevelDataFixture.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "boosts/OutOfMovesManager.h"
#include "economy/InAppPurchases.h"
#include "economy/StorePopupManager.h"
#include "economy/Wallet.h"
#include "engine/director/Director.h"
#include "engine/scheduler/Scheduler.h"
#include "engine/store/UserDefault.h"
#include "engine/values/Bool.h"
#include "engine/values/Dictionary.h"
#include "engine/values/String.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "map/RandomMechanism.h"
#include "online/FireBase.h"
#include "popups/GDPRPopup.h"
#include "qa/NewQaPopup.h"

namespace {

const char* const kAnalytics = "plinvaro/zirir/analytics/FireBaseAnalytics";

// One event as the host received it, its JSON read back.
struct SentEvent {
    std::string name;
    // A plain pointer that owns nothing. The readers below use it without a null check, so whoever
    // builds a SentEvent has to rule out null first, as takeEvents does by dropping events whose
    // JSON does not read.
    eng::Dictionary* parameters = nullptr;

    bool has(const std::string& key) const { return parameters->objectForKey(key) != nullptr; }
    // A missing or wrongly typed key fails here with the event's name. The odd number returned
    // then makes the caller's comparison fail too, where -1 would not do because events really
    // report it.
    double number(const std::string& key) const {
        auto* value = dynamic_cast<JsonNumber*>(parameters->objectForKey(key));
        EXPECT_NE(value, nullptr) << name << " has no number " << key;
        return value ? value->doubleValue() : -12345.0;
    }
    std::string text(const std::string& key) const {
        auto* value = dynamic_cast<eng::String*>(parameters->objectForKey(key));
        EXPECT_NE(value, nullptr) << name << " has no text " << key;
        return value ? value->getString() : "<absent>";
    }
    // An absent flag reads as false, but the check above it still fails the test, so EXPECT_FALSE
    // on a flag also proves that the key is there.
    bool flag(const std::string& key) const {
        auto* value = dynamic_cast<eng::Bool*>(parameters->objectForKey(key));
        EXPECT_NE(value, nullptr) << name << " has no boolean " << key;
        return value && value->getValue();
    }
};

class FireBaseTest : public LevelDataFixture {
protected:
    // The greatest level 6 and the current level 4 differ on purpose: i_max_level then reads 7 and
    // i_level 4, and neither can pass for the other.
    void SetUp() override {
        LevelDataFixture::SetUp();
        analytics()->reset_level_completed_struct();
        members()->userGreatestLevel = 6;
        members()->SetUserCurrentLevel(4);
    }
    // The level record and the game mode live in singletons, so they are put back by hand. The
    // wallet and store instances are destroyed before the base fixture takes down what lies
    // beneath them.
    void TearDown() override {
        analytics()->reset_level_completed_struct();
        members()->gameMode = 0;
        Wallet::destroyInstance();
        StorePopupManager::destroyInstance();
        InAppPurchases::destroyInstance();
        LevelDataFixture::TearDown();
    }

    static puzzle::FireBase* analytics() { return puzzle::FireBase::getInstance(); }
    static puzzle::SharedMembers* members() { return puzzle::SharedMembers::getInstance(); }

    // The events sent so far, in order, forgetting them.
    std::vector<SentEvent> takeEvents() {
        // Reads just the analytics class's events but clears the host's whole record. Calls to
        // other host classes have to be counted before this runs.
        std::vector<SentEvent> events;
        for (const host::HostCall& call : host().callsTo(kAnalytics, "firebaseEvent")) {
            SentEvent event{std::get<std::string>(call.arguments.at(0)),
                            JsonConverter::dictionaryFrom(std::get<std::string>(call.arguments.at(1)))};
            EXPECT_NE(event.parameters, nullptr) << "not a JSON object: " << event.name;
            if (event.parameters)
                events.push_back(event);
        }
        host().clearCalls();
        return events;
    }
    // Returns an empty dictionary when nothing was sent, so the caller's readers report missing
    // keys instead of following a null pointer.
    SentEvent onlyEvent() {
        std::vector<SentEvent> events = takeEvents();
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? SentEvent{"", eng::Dictionary::create()} : events[0];
    }
};

TEST_F(FireBaseTest, EveryEventCarriesTheCommonParameters) {
    host().script("plinvaro/zirir/tools/Infoblock", "getCurrentAppVersionName", std::string("0.1.0"));
    eng::Dictionary* own = eng::Dictionary::create();
    // Two of the sender's keys clash with common parameters and one does not. The common values
    // win, so 999 becomes 7 and "mine" is replaced, while "item" passes through.
    own->setObject(JsonNumber::create(999), "i_max_level");
    own->setObject(eng::String::create("mine"), "total_time");
    own->setObject(eng::String::create("kept"), "item");
    analytics()->FirebaseEvent("Custom", own, -1);
    // The version is asked once per event, from the version-information class.
    EXPECT_EQ(host().callsTo("plinvaro/zirir/tools/Infoblock", "getCurrentAppVersionName").size(), 1u);

    const SentEvent event = onlyEvent();
    EXPECT_EQ(event.name, "Custom");
    EXPECT_EQ(event.text("item"), "kept");
    EXPECT_EQ(event.number("i_max_level"), 7);  // greatest + 1, never the sender's
    EXPECT_NE(event.text("total_time"), "mine");
    EXPECT_EQ(event.number("i_level"), 4);  // worked out: the current level in the puzzle mode
    EXPECT_TRUE(event.has("i_level_set"));
    EXPECT_EQ(event.text("game_mode"), "Puzzle");
    EXPECT_FALSE(event.flag("i_tester"));
    EXPECT_EQ(event.text("app_info_version"), "0.1.0");
}

TEST_F(FireBaseTest, TheTesterFlagFollowsTheQaConsole) {
    analytics()->FirebaseEvent("Custom", eng::Dictionary::create(), -1);
    EXPECT_FALSE(onlyEvent().flag("i_tester"));
    NewQaPopup::getInstance()->setCheatsActive(true);
    analytics()->FirebaseEvent("Custom", eng::Dictionary::create(), -1);
    // The cheats go off before the event is read. The flag was fixed in the JSON when the event
    // was sent, so the order does no harm, and the singleton is not left switched on for later
    // tests.
    NewQaPopup::getInstance()->setCheatsActive(false);
    EXPECT_TRUE(onlyEvent().flag("i_tester"));
}

TEST_F(FireBaseTest, TheGameModeNamesTheEventAndDecidesTheWorkedOutLevel) {
    // A level of -1 asks the sender to work the level out. Mode 0 gives the current level 4, while
    // the other listed modes report -1 unchanged. Mode 9 has no name of its own and falls to the
    // undefined one.
    const struct {
        int mode;
        const char* name;
        int level;  // reported for -1
    } cases[] = {{0, "Puzzle", 4}, {1, "Arcade", -1}, {4, "Classic", -1}, {9, "UndefinedGameMode", -1}};
    for (const auto& c : cases) {
        members()->gameMode = c.mode;
        analytics()->send_empty_event("probe");
        const SentEvent event = onlyEvent();
        EXPECT_EQ(event.text("game_mode"), c.name) << c.mode;
        EXPECT_EQ(event.number("i_level"), c.level) << c.mode;
    }
}

TEST_F(FireBaseTest, TheWeeklyEventModesSendNothingButAStoreBundleIsStillGranted) {
    const StoreItem bundle = StorePopupManager::getInstance()->getItemByProductNumber(50);
    // In modes 2 and 3 a level start, a level end and a purchase leave no analytics event at all.
    for (int mode : {2, 3}) {
        members()->gameMode = mode;
        analytics()->send_Level_Started(3);
        analytics()->send_Level_Finished("Level_Completed", 3, true, 100, 0, 20, 5, 30);
        analytics()->send_On_coin_purchase(0, "$1", 50, false, false);
        EXPECT_TRUE(takeEvents().empty()) << mode;
    }
    // Repeats the same purchase in mode 0, which shows that the silence above came from the mode
    // and not from the arguments.
    members()->gameMode = 0;
    analytics()->send_On_coin_purchase(0, "$1", 50, false, false);
    const SentEvent event = onlyEvent();
    EXPECT_EQ(event.name, "On_coin_purchase");
    // The expected product name and amounts are read from the store itself, so a change of the
    // bundle's contents does not break this test.
    EXPECT_EQ(event.text("item_id"), InAppPurchases::getProductByProductType(50));
    EXPECT_EQ(event.number("v_coins_amount"), bundle.coins);
    EXPECT_EQ(event.number("Bombs_purchased"), bundle.bombs);
    EXPECT_EQ(event.number("Fire_ball_purchased"), bundle.fireballs);
    EXPECT_EQ(event.text("dialog_triggered"), "PuzzleMap");
    EXPECT_EQ(event.number("i_balance"), Wallet::getInstance()->GetCoinsCountBeforePurchase());
}

TEST_F(FireBaseTest, ARepeatedOrderSendsAndGrantsNothingMore) {
    const StoreItem bundle = StorePopupManager::getInstance()->getItemByProductNumber(50);
    // Starting from zero makes the final count exact: one grant leaves bundle.coins, and a second
    // would leave twice that.
    Wallet::getInstance()->SetCoinsCount(0);
    // Both answers carry the same order text, which is what marks the second as a repeat.
    for (int answer = 0; answer < 2; ++answer)
        InAppPurchases::getInstance()->OnPurchaseAnswer(50, TRANSACTION_PURCHASED, "GPA.1234-5678", "token");
    std::vector<SentEvent> purchases;
    // Other events may accompany a purchase, so the purchase events are picked out by name before
    // they are counted.
    for (const SentEvent& event : takeEvents()) {
        if (event.name == "On_coin_purchase")
            purchases.push_back(event);
    }
    ASSERT_EQ(purchases.size(), 1u);
    EXPECT_EQ(purchases[0].number("Bombs_purchased"), bundle.bombs);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), bundle.coins);  // credited once, by the store
}

TEST_F(FireBaseTest, StarterPacksAndOtherProductsCarryOnlyTheirName) {
    // Products 16 and 17 report a fixed name and product 3 none. None of the three carries a coin
    // amount, unlike the bundle 50.
    const struct {
        int product;
        const char* itemId;  // null: none
    } cases[] = {{16, "STARTER_PACK_SALE"}, {17, "STARTER_PACK_DISCOUNT"}, {3, nullptr}};
    for (const auto& c : cases) {
        analytics()->send_On_coin_purchase(1, "$1", c.product, false, false);
        const SentEvent event = onlyEvent();
        if (c.itemId)
            EXPECT_EQ(event.text("item_id"), c.itemId);
        else
            EXPECT_FALSE(event.has("item_id"));
        EXPECT_FALSE(event.has("v_coins_amount")) << c.product;
    }
}

TEST_F(FireBaseTest, OnlyTheExactEndOfLevelNamesGoWithoutTotalTime) {
    // The first call sends one event under the bare name and the second sends two, with _1 and _2
    // added, which makes three. The bare "Level_Failed" goes without total_time, and the suffixed
    // names no longer match that exception.
    analytics()->send_Level_Failed(3, 41);
    analytics()->send_Level_Finished("Level_Failed", 3, false, 10, 0, 20, 0, 41);
    const std::vector<SentEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].name, "Level_Failed");
    EXPECT_FALSE(events[0].has("total_time"));
    EXPECT_EQ(events[0].number("Level_Number"), 3);
    EXPECT_EQ(events[0].number("time_spent_in_level"), 41);
    EXPECT_EQ(events[1].name, "Level_Failed_1");
    EXPECT_TRUE(events[1].has("total_time"));
    EXPECT_EQ(events[2].name, "Level_Failed_2");
    EXPECT_TRUE(events[2].has("total_time"));
}

TEST_F(FireBaseTest, TheEndOfALevelReportsItsResultsAndCounters) {
    // Fills the live record that the sender reads. The two events divide it: coins spent and boost
    // counts go in the first, the extra shots in the second.
    puzzle::level_completed_struct* record = analytics()->get_level_completed_struct();
    record->coinsSpent = 70;
    record->bombsUsed = 2;
    record->fireballsPurchased = 1;
    record->extraShotMoves = 10;
    record->tenShotBought = true;
    // The star list is indexed from zero, so index 2 holds level 3, the level reported below, with
    // three stars.
    members()->SetLevelsStars(2, 3);
    // Shots used is the distance between granted and left, whichever is larger: 10 and 7 give 3,
    // and so do 7 and 10. The second pass also shows that sending does not empty the record, as 70
    // coins spent are reported again.
    for (const auto& [granted, left] : {std::pair{10, 7}, std::pair{7, 10}}) {
        analytics()->send_Level_Finished("Level_Completed", 3, true, 900, 0, granted, left, 55);
        const std::vector<SentEvent> events = takeEvents();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].number("Shot_used"), 3) << granted << "/" << left;
        EXPECT_EQ(events[0].number("i_level"), 3);
        EXPECT_EQ(events[0].number("i_level_score"), 900);
        EXPECT_EQ(events[0].number("i_stars"), 3);
        EXPECT_EQ(events[0].number("i_coins_spent"), 70);
        EXPECT_EQ(events[0].number("Bombs_uses"), 2);
        EXPECT_EQ(events[0].number("Fire_ball_purchased"), 1);
        EXPECT_EQ(events[1].number("extra_Shot_moves"), 10);
        EXPECT_TRUE(events[1].flag("Extra_10_Shot_purchased"));
        EXPECT_FALSE(events[1].flag("Extra_5_shot_purchased"));
        // Off the level scene: no counts of the level layer.
        EXPECT_FALSE(events[1].has("swap_count"));
        EXPECT_FALSE(events[1].has("i_drop_shots"));
        EXPECT_FALSE(events[1].has("i_drop_bubbles"));
    }
}

TEST_F(FireBaseTest, TheBoostUseNamesBothSwitches) {
    // The four rows cover both switches in every combination. The resulting text is carried by the
    // second of the two events.
    const struct {
        bool swap;
        bool aim;
        const char* uses;
    } cases[] = {{false, false, "none"},
                 {false, true, "super_aim_only"},
                 {true, false, "super_swap_only"},
                 {true, true, "both"}};
    for (const auto& c : cases) {
        members()->superSwapActive = c.swap;
        members()->SetIsSuperAimActive(c.aim);
        analytics()->send_Level_Finished("Level_Exit", 3, false, 0, 0, 20, 20, 5);
        const std::vector<SentEvent> events = takeEvents();
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[1].text("super_swap_and_super_aim_uses"), c.uses);
    }
}

TEST_F(FireBaseTest, ALevelStartReportsTheStoredResultsAndScreenId) {
    eng::UserDefault::getInstance()->setIntegerForKey("unique_screen_id", 1);
    analytics()->send_Level_Started(2);
    const SentEvent event = onlyEvent();
    EXPECT_EQ(event.name, "Level_Started");
    EXPECT_EQ(event.number("unique_screen_id"), 1);
    // Level 2 has no stored result in this fixture, and -1 reports that for the score and the
    // stars alike, so 0 is not confused with a level never finished.
    EXPECT_EQ(event.number("i_highScore"), -1);  // never finished
    EXPECT_EQ(event.number("i_stars"), -1);
    EXPECT_EQ(event.number("i_level"), 2);
    // The text reader fails on an absent key, so this asks for the key to be present with an empty
    // value.
    EXPECT_EQ(event.text("level_set"), "");
}

TEST_F(FireBaseTest, ACoinPurchaseNamesTheOutOfMovesOfferOnlyForOutOfMoves) {
    Wallet::getInstance()->SetCoinsCount(500);
    analytics()->send_On_purchase("out_of_moves", 120);
    analytics()->send_On_purchase("bomb", 40);
    const std::vector<SentEvent> events = takeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].number("Oom_num"), OutOfMovesManager::getInstance()->getOOMType() - 1);
    // The reported balance has the price taken off: 500 - 120 = 380.
    EXPECT_EQ(events[0].number("i_balance"), 380);
    EXPECT_EQ(events[0].number("level"), 0);  // not in a level
    EXPECT_FALSE(events[1].has("Oom_num"));
    EXPECT_EQ(events[1].text("item_id"), "bomb");
}

TEST_F(FireBaseTest, TheConsentEventNamesTheFirstRegionFlagInItsOrder) {
    GDPRPopup* consent = GDPRPopup::getInstance();
    // Each row drops the leading flag of the one before, so the next region in the order takes
    // over. With none set, the fallback text is sent.
    const struct {
        bool canada, california, brazil, europe;
        const char* region;
    } cases[] = {{true, true, true, true, "Canada"},
                 {false, true, true, true, "California"},
                 {false, false, true, true, "Brazil"},
                 {false, false, false, true, "Europe"},
                 {false, false, false, false, "non-gdpr area"}};
    for (const auto& c : cases) {
        consent->isUserFromCanada = c.canada;
        consent->isUserFromCalifornia = c.california;
        consent->isUserFromBrazil = c.brazil;
        GDPRPopup::isUserFromEurope = c.europe;
        analytics()->send_gdpr_status_changed_event();
        const SentEvent event = onlyEvent();
        EXPECT_EQ(event.text("region"), c.region);
        EXPECT_TRUE(event.flag("isTargetedAds"));  // the default
        EXPECT_EQ(event.number("gdprPopupWatchedTimes"), 0);
    }
    // These flags belong to the popup and not to this fixture, whose teardown leaves them alone,
    // so they are cleared here for the tests that follow.
    consent->isUserFromCanada = consent->isUserFromCalifornia = consent->isUserFromBrazil = false;
    GDPRPopup::isUserFromEurope = false;
}

TEST_F(FireBaseTest, TheQuestLetterIsTheLastDrawOfTheSeededSeries) {
    const int series = 7;
    members()->SetSeriesNumberOfRevovoRazuv(series);
    members()->eventLevelPath = "levels/quest_3.bin";
    for (const auto& [level, medal] : {std::pair{0, 0}, std::pair{3, 2}, std::pair{4, 2}}) {
        members()->SetCurLevelOfRevovoRazuv(level);
        members()->SetCurMedalOfRevovoRazuv(medal);
        // The rows give n = 0, 3 + 5 * 2 = 13 and 4 + 5 * 2 = 14, which are the first position and
        // the two at the top of the range.
        const int n = level + 5 * medal;
        RandomMechanism::getInstance()->setSeed(series);
        int last = 0;
        // Draws n + 1 numbers, held at 15: n = 0 draws once, n = 13 draws 14 times and n = 14
        // reaches 15. Just the last draw counts.
        for (int i = 0; i < (n >= 14 ? 15 : n + 1); ++i) last = RandomMechanism::getInstance()->getRandom();
        eng::Dictionary* parameters = eng::Dictionary::create();
        // Fills the given dictionary and sends nothing, so the result is wrapped in a SentEvent to
        // use its readers. The loop above has moved the shared generator on, so the sender has to
        // seed it again to arrive at the same draw.
        analytics()->send_rezedo_quest_values(parameters);
        const SentEvent event{"quest", parameters};
        // '@' comes just before 'A' in ASCII, so a draw of 1 becomes "A" and 2 becomes "B".
        EXPECT_EQ(event.text("BIN_index_number"), std::string(1, static_cast<char>('@' + last))) << n;
        EXPECT_EQ(event.number("level_set_number"), series);
        EXPECT_EQ(event.text("full_path"), "levels/quest_3.bin");
    }
}

TEST_F(FireBaseTest, ModeNamesOfTheUncalledHelpers) {
    // These names are not the ones events carry: mode 0 is "PuzzleMode" here and "Puzzle" in
    // game_mode. Modes 3 and -1 share the undefined name.
    const struct {
        int mode;
        const char* name;
    } cases[] = {{0, "PuzzleMode"},        {1, "ArcadeMode"},  {2, "Challenge"},
                 {3, "UndefinedGameMode"}, {4, "ClassicMode"}, {-1, "UndefinedGameMode"}};
    for (const auto& c : cases) EXPECT_EQ(puzzle::FireBase::getGameModeName(c.mode), c.name) << c.mode;
    members()->SetEnergyCountOfRevovoRazuv(3);
    members()->gameMode = 2;
    EXPECT_EQ(analytics()->getHeartsCount(), 3);
    // The stored energy is still 3, but outside mode 2 the count is answered as 0.
    members()->gameMode = 0;
    EXPECT_EQ(analytics()->getHeartsCount(), 0);
}

TEST_F(FireBaseTest, HostNoticesRunOnTheGameThread) {
    runScene();
    // Registering ties the callback names to the game, and the scheduled executor then runs them
    // during frames. Both have to be in place before the host sends anything.
    registerHostCallbacks(host());
    JavaCallbacksExecutor::getInstance()->scheduleUpdates();
    host().sendCallback("Java_plinvaro_zirir_analytics_IdentifyAppsEvent_callBackIdentifyAppsEvent",
                        {std::string("a.b.c"), std::string("d.e")});
    host().sendCallback("Java_plinvaro_zirir_main_PlinvaroOriginal_callBackReturnedDayEvent", {int32_t{3}});
    host().sendCallback(
        "Java_plinvaro_zirir_outsource_notifications_FireBaseUpdateMessagesHandler_showUpdatePopUp", {});
    // Delivery just queues the notices. The game's state has to stay unchanged until the step
    // below, which is what keeps the work on the game thread.
    host().deliverCallbacks();
    EXPECT_TRUE(analytics()->identifiedApps().empty());  // not before the game thread runs them
    EXPECT_FALSE(members()->updatePopupPending);
    step();
    EXPECT_EQ(analytics()->identifiedApps(), (std::vector<std::string>{"a.b.c", "d.e"}));
    EXPECT_TRUE(analytics()->identifiedAppsFound());
    EXPECT_TRUE(members()->updatePopupPending);
    eng::Scheduler* scheduler = eng::Director::getInstance()->getScheduler();
    EXPECT_TRUE(scheduler->isScheduled("IdentifyAppsSchedualer", analytics()));
    EXPECT_EQ(analytics()->pendingReturnedDays(), std::vector<int>{3});
    step(61);  // over a second: the returned-day list is emptied
    EXPECT_TRUE(analytics()->pendingReturnedDays().empty());
    // Ten more seconds at 60 frames each, after which the identify timer has ended by itself.
    step(60 * 10);
    EXPECT_FALSE(scheduler->isScheduled("IdentifyAppsSchedualer", analytics()));
    // The analytics singleton outlives the test, so timers still aimed at it are removed before
    // the executor is pulled.
    scheduler->unscheduleAllForTarget(analytics());
    JavaCallbacksExecutor::getInstance()->pullCallbacks();
}

}  // namespace

namespace {

// Uses the level scene fixture because swap and drop counts are reported only while a level layer
// is running.
class FireBaseOnTheLevelSceneTest : public LevelSceneFixture {};

TEST_F(FireBaseOnTheLevelSceneTest, TheSecondEventCountsTheLevelLayersSwapsAndDrops) {
    puzzle::ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 1}}, 10));
    ASSERT_NE(layer, nullptr);
    layer->OnSwap();
    layer->OnSwap();
    layer->OnDropShot();
    // Forgets what starting the level sent; otherwise the count of two below would include it.
    host().clearCalls();
    puzzle::FireBase::getInstance()->send_Level_Finished("Level_Exit", 1, false, 0, 0, 10, 10, 3);
    const auto calls = host().callsTo(kAnalytics, "firebaseEvent");
    ASSERT_EQ(calls.size(), 2u);
    const SentEvent second{std::get<std::string>(calls[1].arguments.at(0)),
                           JsonConverter::dictionaryFrom(std::get<std::string>(calls[1].arguments.at(1)))};
    ASSERT_NE(second.parameters, nullptr);
    EXPECT_EQ(second.name, "Level_Exit_2");
    // Two swaps and one drop shot were signalled above. The dropped bubbles stay at 0, because a
    // drop shot on its own does not add to them.
    EXPECT_EQ(second.number("swap_count"), 2);
    EXPECT_EQ(second.number("i_drop_shots"), 1);
    EXPECT_EQ(second.number("i_drop_bubbles"), 0);
}

}  // namespace
