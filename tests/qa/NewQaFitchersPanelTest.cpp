/*
 * Taps the controls of the console's features tab and reads back what changed: boost counts, label
 * texts, QA log lines, a stored setting and calls to the host. The fixture builds the console
 * first, then a panel is made over it and opened, and the taps come after that. Step controls feed
 * a row's counter, and a set control applies that counter to the owned boosts.
 */
#include "qa/NewQaFitchersPanel.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "board/SharedMembers.h"
#include "boosts/BoostManager.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/store/UserDefault.h"
#include "qa/support/QaTabsFixture.h"

namespace {

class FeaturesPanelTest : public QaTabsFixture {
protected:
    void SetUp() override {
        QaTabsFixture::SetUp();
        buildConsole();
        panel_ = std::make_unique<NewQaFitchersPanel>(console());
        panel_->Init();
        panel_->OpenFichersPanel();
    }
    // Asks for the instance on each call instead of keeping a pointer, so it still works after the
    // table test has destroyed the manager.
    static int owned(Name name) {
        return BoostManager::getInstance()->GetBoost(name)->GetCountOfRevertBoost();
    }
    static void own(Name name, int count) {
        BoostManager::getInstance()->SetBoost(name, TYPE_OWNED, count, false);
    }
    // Counts whole-line matches, not substrings; the cast turns the signed result of std::count
    // into the unsigned type the expectations compare with.
    size_t lines(const std::string& text) const {
        return static_cast<size_t>(std::count(qaLines().begin(), qaLines().end(), text));
    }

    std::unique_ptr<NewQaFitchersPanel> panel_;
};

TEST_F(FeaturesPanelTest, BoostRowsSetTheOwnedBoosts) {
    const struct {
        const char* name;
        const char* row;
        std::vector<const char*> steps;
        const char* set;
        Name kind;
        int before;
        int after;
    } cases[] = {
        {"zero leaves none",
         "features_panel>fireball_panel_external",
         {"+10", "0"},
         "fireball_btn",
         NAME_FIREBALL,
         5,
         0},
        {"ten twice adds twenty",
         "features_panel>fireball_panel_external",
         {"+10", "+10"},
         "fireball_btn",
         NAME_FIREBALL,
         3,
         23},
        {"an unstepped bomb row zeroes the bombs",
         "features_panel>bomb_panel_external",
         {},
         "bomb_btn",
         NAME_BOMB,
         4,
         0},
        {"one bomb more", "features_panel>bomb_panel_external", {"+1"}, "bomb_btn", NAME_BOMB, 4, 5},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(each.name);
        panel_ = std::make_unique<NewQaFitchersPanel>(console());
        panel_->OpenFichersPanel();
        // SetBoost() adds to the count, so only the difference is passed. After the first case
        // leaves 0 fireballs, the second passes 3 - 0 = 3, and its two "+10" steps bring the count
        // to 23.
        own(each.kind, each.before - owned(each.kind));
        for (const char* stepName : each.steps) tap(each.row, stepName);
        // A counter above zero is added to what is owned (4 bombs and 1 give 5), while a counter
        // at zero wipes the count.
        tap(each.row, each.set);
        EXPECT_EQ(owned(each.kind), each.after);
        // Stored: a boost manager made afresh reads the same count.
        BoostManager::destroyInstance();
        EXPECT_EQ(owned(each.kind), each.after);
    }
}

TEST_F(FeaturesPanelTest, FireballAmountShowsItsCount) {
    tap("features_panel>fireball_panel_external", "+10");
    tap("features_panel>fireball_panel_external", "+1");
    EXPECT_EQ(text("fireball_panel", "fireball_amount_txt"), "11");
    tap("features_panel>fireball_panel_external", "0");
    EXPECT_EQ(text("fireball_panel", "fireball_amount_txt"), "0");
}

// Holding a mission control logs its start for each touch event and its end once.
TEST_F(FeaturesPanelTest, MissionRowLogsEveryTouchEventAndCountsOnEnd) {
    eng::ui::Widget* plus = control("features_panel>easy_mission_panel_external", "+15");
    const eng::Vec2 at = plus->convertToWorldSpace(eng::Vec2(10.f, 10.f));
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    // Stepping a frame after each event delivers the four phases one by one.
    for (const eng::TouchPhase phase :
         {eng::TouchPhase::Began, eng::TouchPhase::Moved, eng::TouchPhase::Moved, eng::TouchPhase::Ended}) {
        events->queueTouch(phase, at);
        step();
    }
    // Four events give four start lines, but only the Ended phase logs the end and counts, so the
    // amount is 15 and not 4 * 15 = 60.
    EXPECT_EQ(lines("Quelm QaPopup::Add_easy start"), 4u);
    EXPECT_EQ(lines("Quelm QaPopup::Add_easy end"), 1u);
    EXPECT_EQ(text("easy_mission_panel", "e_missions_amount_txt_counter"), "15");
    tap("features_panel>hard_mission_panel_external", "+2000");
    EXPECT_EQ(text("hard_mission_panel", "h_missions_amount_txt_counter"), "2000");
    EXPECT_EQ(lines("Quelm QaPopup::Add_hard end"), 1u);
}

TEST_F(FeaturesPanelTest, ResetLocationStoresNoneAndSegmentsByTheHostsCountry) {
    puzzle::SharedMembers::getInstance()->SetUserCountryInUserDefault("FR");
    tap(find("reset_geo_location"));
    EXPECT_EQ(eng::UserDefault::getInstance()->getStringForKey("user_country", ""), "NONE");
    // A lower bound, so further reads of the country don't break the test.
    EXPECT_GE(hostCalls("plinvaro/zirir/main/PlinvaroOriginal", "getUserCountry"), 1u);
}

TEST_F(FeaturesPanelTest, ClearCacheAsksTheHost) {
    tap(find("clear_cache"));
    EXPECT_EQ(hostCalls("plinvaro/zirir/main/PlinvaroOriginal", "clearCache"), 1u);
}

}  // namespace
