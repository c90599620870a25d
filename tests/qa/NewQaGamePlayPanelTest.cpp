/*
 * Checks the gameplay tab of the console with a table of press sequences, a test that a destroyed
 * controller stays silent, and tests that put the QA button on a level scene, a map or an event
 * map. Step controls change a row's counter and its label, and a set control then applies the
 * counter to the game's state. Most results are read from shared singletons such as the wallet and
 * the shared members. The console has to be built and the tab opened before a tap can have an
 * effect.
 */
#include "qa/NewQaGamePlayPanel.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "board/FBUserDefault.h"
#include "board/SharedMembers.h"
#include "economy/Wallet.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "level/ArcadeLevelLayer.h"
#include "qa/NewQaPopup.h"
#include "qa/support/QaTabsFixture.h"
#include "rules/ArcadeRezedosMode.h"

namespace {

using Press = std::pair<const char*, const char*>;  // row, control

// One opening of the gameplay tab on the levels map: the presses in order, then what they left.
struct GameplayCase {
    // Also becomes part of the GoogleTest name, so it must be unique in the table and made of
    // letters and digits.
    const char* name;
    std::vector<Press> presses;
    // Runs after the last press; it receives the fixture because a plain lambda has no test object
    // of its own.
    std::function<void(const QaTabsFixture&)> check;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// GameplayCase. Without it a failing case would be printed as raw bytes.
void PrintTo(const GameplayCase& test, std::ostream* out) {
    *out << test.name;
}

// The shared fixture takes no parameter, so the parameter interface is mixed in here.
class GameplayTableTest : public QaTabsFixture, public ::testing::WithParamInterface<GameplayCase> {};

// Takes the level number as a player sees it, from 1, while the store counts from 0: stars(11)
// reads index 10. A level that was not marked reads -1.
int stars(int level) {
    return puzzle::SharedMembers::getInstance()->GetLevelsStars(level - 1);
}

int coins() {
    return Wallet::getInstance()->GetCoinsCount();
}

TEST_P(GameplayTableTest, PressesOnTheLevelsMap) {
    // The set has twelve levels, which is the limit the case with a counter of 100 runs into.
    installLevels(emptyLevels(12));
    buildConsole();
    NewQaGamePlayPanel panel(console());
    panel.Init();
    panel.OpenGamePlayPanel();
    for (const auto& [row, name] : GetParam().presses) tap(row, name);
    GetParam().check(*this);
}

// Each case runs as a test of its own with a new console and controller, so its counters start
// unstepped. A step's name need not match what it adds: "+100" in the moves row carries 50, so
// "+1" after it shows 51. Time is counted in minutes, so "+1_MIN" and "+1_hr" give 1 + 60 = 61.
const GameplayCase kGameplayCases[] = {
    {"LevelsMarkedUpToTheCounterMinusOne",
     {{"level_panel_external", "+1"}, {"level_panel_external", "+10"}, {"level_panel_external", "level_btn"}},
     [](const QaTabsFixture& test) {
         // The label shows the counter, 1 + 10 = 11, but marking stops one level short of it:
         // levels 1 to 10 get one star and level 11 stays unmarked. In the stored text level 10
         // appears under its index, 9.
         EXPECT_EQ(test.text("level_panel", "level_txt"), "11");
         EXPECT_EQ(stars(1), 1);
         EXPECT_EQ(stars(10), 1);
         EXPECT_EQ(stars(11), -1);
         EXPECT_NE(FBUserDefault::getInstance()->getFirstLoadLevelStarsAndScores().find("level_9_1_"),
                   std::string::npos);
     }},
    {"LevelsAtZeroMarkNone",
     {{"level_panel_external", "level_btn"}},
     [](const QaTabsFixture&) { EXPECT_EQ(stars(1), -1); }},
    {"LevelsPastTheSetStopAtTheLastLevel",
     {{"level_panel_external", "+100"}, {"level_panel_external", "level_btn"}},
     [](const QaTabsFixture&) {
         // The counter asks for 99 levels but the set has 12, so marking ends there and the read
         // beyond it still gives -1.
         EXPECT_EQ(stars(12), 1);
         EXPECT_EQ(stars(13), -1);
     }},
    {"CoinsAddedWithTheCheatsReason",
     {{"coins_panel_external", "+10"},
      {"coins_panel_external", "+100"},
      {"coins_panel_external", "coins_btn"}},
     [](const QaTabsFixture& test) {
         EXPECT_EQ(coins(), Wallet::INITIAL_COINS + 110);
         EXPECT_EQ(test.qaLines().back(), "coins +110 (Cheats)");
     }},
    {"CoinsAtZeroAddNothing",
     {{"coins_panel_external", "coins_btn"}},
     [](const QaTabsFixture& test) {
         // Unlike the energy row, where a zero counter is applied, a zero here leaves the balance
         // alone and writes no log line.
         EXPECT_EQ(coins(), Wallet::INITIAL_COINS);
         EXPECT_TRUE(test.qaLines().empty());
     }},
    // The smallest step empties the wallet at once, without the set control.
    {"CoinStepOneZeroesTheWallet",
     {{"coins_panel_external", "+100"}, {"coins_panel_external", "+1"}},
     [](const QaTabsFixture& test) {
         EXPECT_EQ(coins(), 0);
         // The label is back at 0 although "+100" came first, so this step clears the counter as
         // well as the wallet.
         EXPECT_EQ(test.text("coins_panel", "coins_txt"), "0");
     }},
    {"EnergyStopsAtFiveAndItsPlusOneResetsTheSegment",
     {{"energy_panel_external", "+1"},
      {"energy_panel_external", "+1"},
      {"energy_panel_external", "+1"},
      {"energy_panel_external", "+1"},
      {"energy_panel_external", "+1"},
      {"energy_panel_external", "+1"},
      {"energy_panel_external", "energy_btn"}},
     [](const QaTabsFixture& test) {
         // Six presses of "+1" leave the counter at 5, and that is the number of hearts the set
         // control stores.
         EXPECT_EQ(test.text("energy_panel", "energy_txt"), "5");
         EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetEnergyCountOfRevovoRazuv(), 5);
         // The default of -1 tells a stored 0 from a key that was never written.
         EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("seg_type_of_user", -1), 0);
         EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("NeedToCheckCampaign", false));
     }},
    {"EnergyNeverBelowZero",
     {{"energy_panel_external", "-1"},
      {"energy_panel_external", "+1"},
      {"energy_panel_external", "-1"},
      {"energy_panel_external", "-1"}},
     [](const QaTabsFixture& test) { EXPECT_EQ(test.text("energy_panel", "energy_txt"), "0"); }},
    // An unstepped counter is 0: the set control takes every heart.
    {"UnsteppedEnergySetsNoHearts",
     {{"energy_panel_external", "energy_btn"}},
     [](const QaTabsFixture&) {
         EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetEnergyCountOfRevovoRazuv(), 0);
     }},
    {"MovesHundredStepCarriesFifty",
     {{"moves_panel_external", "+100"}, {"moves_panel_external", "+1"}},
     [](const QaTabsFixture& test) { EXPECT_EQ(test.text("moves_panel", "moves_txt"), "51"); }},
    {"TimeInMinutesAsAStreamWritesIt",
     {{"time_panel_external", "+1_MIN"}, {"time_panel_external", "+1_hr"}},
     [](const QaTabsFixture& test) { EXPECT_EQ(test.text("time_change_panel", "time_txt_counter"), "61"); }},
    {"CountingRowsShowTheirSums",
     {{"stars_panel_external", "+75"},
      {"stars_panel_external", "+25"},
      {"gameplay_panel>bomb_panel_external", "+5"},
      {"event_levels_panel_external", "+15"},
      {"skip_level_external", "+500"}},
     [](const QaTabsFixture& test) {
         const QaTabsFixture& self = test;
         // Each row sums its own steps, here 75 + 25 = 100, and no other row's steps leak into it.
         EXPECT_EQ(self.text("stars_change_panel", "stars_txt_counter"), "100");
         EXPECT_EQ(self.text("bomb_change_panel", "bomb_txt_counter"), "5");
         EXPECT_EQ(self.text("event_levels_change_panel", "event_levels_txt_counter"), "15");
         EXPECT_EQ(self.text("skip_level", "skip_txt"), "500");
         // The skip row's own "moves_btn" is not the moves row's.
         EXPECT_EQ(self.text("moves_panel", "moves_txt"), "-");
     }},
};

// The generator uses the case name in place of a running number, so a single case can be picked
// with a test filter.
INSTANTIATE_TEST_SUITE_P(Gameplay, GameplayTableTest, ::testing::ValuesIn(kGameplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using GameplayLifetimeTest = QaTabsFixture;

// The console renews its controllers on each opening while the layout stays: a control of a tab
// not opened since reaches nothing of the controller that is gone.
TEST_F(GameplayLifetimeTest, ControlsOfAGoneControllerDoNothing) {
    buildConsole();
    // Held by pointer so that it can be destroyed in the middle of the test while the console and
    // its widgets live on.
    auto first = std::make_unique<NewQaGamePlayPanel>(console());
    first->OpenGamePlayPanel();
    tap("level_panel_external", "+10");
    EXPECT_EQ(text("level_panel", "level_txt"), "10");
    first.reset();
    NewQaGamePlayPanel second(console());
    // Init() alone does not bring the row back to life: the tap that follows leaves the old "10"
    // on the label.
    second.Init();
    tap("level_panel_external", "+10");
    EXPECT_EQ(text("level_panel", "level_txt"), "10");
    second.OpenGamePlayPanel();
    tap("level_panel_external", "+1");
    // The new controller counts from zero, so the label reads 1 and not 11.
    EXPECT_EQ(text("level_panel", "level_txt"), "1");
}

}  // namespace

namespace {

// What a set control does depends on the screen holding the QA button.
class GameplayHostTest : public QaTabsFixture {
protected:
    // Sets the host and its kind before building the console on it, then opens the tab with a new
    // controller. The returned reference is good only until panel_ is replaced or reset.
    NewQaGamePlayPanel& open(eng::Node* host, int kind) {
        hostOn(host, kind);
        buildConsole(host);
        panel_ = std::make_unique<NewQaGamePlayPanel>(console());
        panel_->OpenGamePlayPanel();
        return *panel_;
    }
    // Kept in the fixture because the controller must outlive open() for later taps to reach it.
    std::unique_ptr<NewQaGamePlayPanel> panel_;
};

TEST_F(GameplayHostTest, MovesAndTheWinApplyOnTheLevelScene) {
    puzzle::ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 2}}, 20, 100, 200, 300));
    ASSERT_NE(layer, nullptr);
    settle();
    open(layer, NewQaPopup::kFromLevel);
    tap("moves_panel_external", "+10");
    tap("moves_panel_external", "+1");
    tap("moves_panel_external", "moves_btn");
    // The counter replaces the moves instead of adding to them: 10 + 1 = 11 is what the level now
    // has.
    EXPECT_EQ(layer->ArcadeMode()->GetCurrentMoves(), 11);
    tap("win_level_external", "+3");
    tap("win_level_external", "win_btn");
    EXPECT_EQ(qaLines().back(), "level won with 3 stars");
    // The log line is there at once, but the win needs time to play out before the layer and the
    // stored stars and score show it.
    settle(5.f);
    EXPECT_TRUE(layer->getWon());
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsStars(0), 3);
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsScores(0), 300);
}

// Off its host a set control only closes: no levels are marked from the level scene, no moves set
// on a map.
TEST_F(GameplayHostTest, SetControlsOffTheirHostDoNothing) {
    installLevels(emptyLevels(5));
    eng::Node* map = runScene();
    open(map, NewQaPopup::kFromMap);
    tap("moves_panel_external", "+10");
    tap("moves_panel_external", "moves_btn");
    tap("win_level_external", "win_btn");
    // The emptiness test must come first, since back() on an empty vector is undefined.
    EXPECT_TRUE(qaLines().empty() || qaLines().back().find("moves") == std::string::npos);
    panel_.reset();
    // The node stays the same and only the host kind changes, so the kind alone decides what the
    // levels control does.
    hostOn(map, NewQaPopup::kFromLevel);
    panel_ = std::make_unique<NewQaGamePlayPanel>(console());
    panel_->OpenGamePlayPanel();
    tap("level_panel_external", "+10");
    tap("level_panel_external", "level_btn");
    // With a counter of 10 on a map, level 1 would have been marked; -1 shows that nothing was.
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsStars(0), -1);
}

// On an event map the levels control moves the open event (Revovo Razuv on the fixture's Monday
// morning) to the counter minus one.
TEST_F(GameplayHostTest, LevelsMoveTheEventOnAnEventMap) {
    eng::Node* eventMap = runScene();
    open(eventMap, NewQaPopup::kFromEventMap);
    tap("level_panel_external", "+1");
    tap("level_panel_external", "+1");
    tap("level_panel_external", "+1");
    tap("level_panel_external", "+1");
    tap("level_panel_external", "level_btn");
    // Four steps put the counter at 4, and the event moves to 4 - 1 = 3.
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetCurLevelOfRevovoRazuv(), 3);
}

// The event map's coin label shows the new balance at once; once its screen has gone the label
// is skipped and the coins still arrive.
TEST_F(GameplayHostTest, CoinsShowOnTheEventMapsLabelWhileItLives) {
    puzzle::SharedMembers::getInstance()->gameMode = 2;
    eng::Node* eventMap = runScene();
    // A node of its own for the label, so the label's screen can go while the event map stays.
    eng::Node* screen = eng::Node::create();
    eventMap->addChild(screen);
    eng::Label* label = eng::Label::createWithSystemFont("0", "Arial", 20.f);
    screen->addChild(label);
    NewQaPopup::getInstance()->setCoinsCountForQA(label);
    open(eventMap, NewQaPopup::kFromEventMap);
    tap("coins_panel_external", "+10");
    tap("coins_panel_external", "coins_btn");
    EXPECT_EQ(label->getString(), std::to_string(Wallet::INITIAL_COINS + 10));
    screen->removeFromParent();
    // Frames must pass after the removal before the weak reference to the label lets go.
    step(2);
    // A new controller starts its counter at zero, so the second set adds 100. Together with the
    // first 10 that makes the 110 expected below; a counter carried over would add 110 by itself.
    panel_ = std::make_unique<NewQaGamePlayPanel>(console());
    panel_->OpenGamePlayPanel();
    tap("coins_panel_external", "+100");
    tap("coins_panel_external", "coins_btn");
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), Wallet::INITIAL_COINS + 110);
}

}  // namespace
