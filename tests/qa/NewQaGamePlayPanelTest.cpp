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
#include "engine/store/UserDefault.h"
#include "qa/support/QaTabsFixture.h"

namespace {

using Press = std::pair<const char*, const char*>;  // row, control

// One opening of the gameplay tab on the levels map: the presses in order, then what they left.
struct GameplayCase {
    const char* name;
    std::vector<Press> presses;
    std::function<void(const QaTabsFixture&)> check;
};

void PrintTo(const GameplayCase& test, std::ostream* out) {
    *out << test.name;
}

class GameplayTableTest : public QaTabsFixture, public ::testing::WithParamInterface<GameplayCase> {};

int stars(int level) {
    return puzzle::SharedMembers::getInstance()->GetLevelsStars(level - 1);
}

int coins() {
    return Wallet::getInstance()->GetCoinsCount();
}

TEST_P(GameplayTableTest, PressesOnTheLevelsMap) {
    installLevels(emptyLevels(12));
    buildConsole();
    NewQaGamePlayPanel panel(console());
    panel.Init();
    panel.OpenGamePlayPanel();
    for (const auto& [row, name] : GetParam().presses) tap(row, name);
    GetParam().check(*this);
}

const GameplayCase kGameplayCases[] = {
    {"LevelsMarkedUpToTheCounterMinusOne",
     {{"level_panel_external", "+1"}, {"level_panel_external", "+10"}, {"level_panel_external", "level_btn"}},
     [](const QaTabsFixture& test) {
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
         EXPECT_EQ(coins(), Wallet::INITIAL_COINS);
         EXPECT_TRUE(test.qaLines().empty());
     }},
    // The smallest step empties the wallet at once, without the set control.
    {"CoinStepOneZeroesTheWallet",
     {{"coins_panel_external", "+100"}, {"coins_panel_external", "+1"}},
     [](const QaTabsFixture& test) {
         EXPECT_EQ(coins(), 0);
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
         EXPECT_EQ(test.text("energy_panel", "energy_txt"), "5");
         EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetEnergyCountOfRevovoRazuv(), 5);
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
         EXPECT_EQ(self.text("stars_change_panel", "stars_txt_counter"), "100");
         EXPECT_EQ(self.text("bomb_change_panel", "bomb_txt_counter"), "5");
         EXPECT_EQ(self.text("event_levels_change_panel", "event_levels_txt_counter"), "15");
         EXPECT_EQ(self.text("skip_level", "skip_txt"), "500");
         // The skip row's own "moves_btn" is not the moves row's.
         EXPECT_EQ(self.text("moves_panel", "moves_txt"), "-");
     }},
};

INSTANTIATE_TEST_SUITE_P(Gameplay, GameplayTableTest, ::testing::ValuesIn(kGameplayCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace

namespace {

using GameplayLifetimeTest = QaTabsFixture;

// The console renews its controllers on each opening while the layout stays: a control of a tab
// not opened since reaches nothing of the controller that is gone.
TEST_F(GameplayLifetimeTest, ControlsOfAGoneControllerDoNothing) {
    buildConsole();
    auto first = std::make_unique<NewQaGamePlayPanel>(console());
    first->OpenGamePlayPanel();
    tap("level_panel_external", "+10");
    EXPECT_EQ(text("level_panel", "level_txt"), "10");
    first.reset();
    NewQaGamePlayPanel second(console());
    second.Init();
    tap("level_panel_external", "+10");
    EXPECT_EQ(text("level_panel", "level_txt"), "10");
    second.OpenGamePlayPanel();
    tap("level_panel_external", "+1");
    EXPECT_EQ(text("level_panel", "level_txt"), "1");
}

}  // namespace
