#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/RandomLevelInitializer.h"
#include "board/SharedMembers.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "host/substitute/SubstituteHost.h"
#include "rules/EaseLevels.h"
#include "rules/EaseMechanism.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::EaseMechanism;

constexpr const char* kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";
constexpr const char* kCrashLog = "plinvaro/zirir/main/PlinvaroOriginal";

// A level builder that records the easing edits it is given.
class RecordingLevel : public RandomLevelInitializer {
public:
    // The row takes colours 1 to 4 whatever `colours` is; only the colour list follows the
    // argument.
    explicit RecordingLevel(int colours) {
        for (int colour = 1; colour <= colours; ++colour) addColor(colour);
        rowCount = 1;
        for (int col = 0; col < 4; ++col) setColorAt(col + 1, col, 0);
        limitKind = 0;
        moveCount = 10;
    }
    // Nothing is edited, only noted, so an empty list means that SetLevel asked for no edit at
    // all, which differs from an edit of 0.
    void SetEditForEase(int ease) override { edits.push_back(ease); }
    std::vector<int> edits;
};

// The newest level of the normal map is 10 (greatest 9); the remote limit is 5 unless a case says.
class EasingTest : public TestBoardFixture {
protected:
    // The instance goes before the answers are scripted: one left from an earlier test would still
    // hold the answers it had read then.
    void SetUp() override {
        TestBoardFixture::SetUp();
        EaseMechanism::destroyInstance();
        puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
        m->gameMode = 0;
        m->userGreatestLevel = 9;
        m->userCurrentLevel = 10;
        remote("isEaseMechanismActive", true);
        remote("getLoosesBeforeEase", int32_t{5});
        remote("isEaseMechanismColorsDecreasing", false);
    }
    void TearDown() override {
        EaseMechanism::destroyInstance();
        TestBoardFixture::TearDown();
    }
    // Scripting a method again replaces the answer from SetUp, which works as long as the
    // mechanism has not yet asked for it.
    void remote(const char* method, host::HostValue value) {
        host().script(kRemote, method, std::move(value));
    }
    eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
    // Writes past ReportLose, straight to the stored keys. The mechanism reads them at each load,
    // so a test can change them between two builds without a new instance. `lastUpdate` is in
    // seconds on eng::Clock's scale.
    void setCounters(int lost, int step, double lastUpdate) {
        store()->setIntegerForKey("lost_levels_count", lost);
        store()->setIntegerForKey("curr_ease_level", step);
        store()->setDoubleForKey("last_ease_update_time", lastUpdate);
    }
    // SetLevel of a fresh level of `colours` colours; returns it.
    std::unique_ptr<RecordingLevel> build(int colours = 4) {
        // Both the edits and the dropping of colours happen inside SetLevel, so the returned level
        // already shows the outcome.
        scene().BuildBoard({"1"});
        auto level = std::make_unique<RecordingLevel>(colours);
        EaseMechanism::getInstance()->SetLevel(level.get(), &scene());
        return level;
    }
    // The first argument of each logged call, in call order, so that a test can compare the
    // sequence as well as the text.
    std::vector<std::string> crashLines() {
        std::vector<std::string> lines;
        for (const host::HostCall& call : host().callsTo(kCrashLog, "crashlyticsLog"))
            lines.push_back(std::get<std::string>(call.arguments.at(0)));
        return lines;
    }
};

// The check comes before each report, so it sees 0 to 4 losses and stays false; the fifth report
// reaches the limit of 5. Reports for 9 count because that is the greatest level.
TEST_F(EasingTest, TheSixthAttemptAfterFiveLossesIsEasedAndAWinClearsIt) {
    EaseMechanism* ease = EaseMechanism::getInstance();
    for (int loss = 1; loss <= 5; ++loss) {
        EXPECT_FALSE(ease->isEaseMode()) << "before loss " << loss;
        ease->ReportLose(9);
    }
    EXPECT_TRUE(ease->isEaseMode());
    EXPECT_EQ(store()->getIntegerForKey("lost_levels_count"), 5);
    ease->ReportLose(4);  // an older level never counts
    EXPECT_EQ(store()->getIntegerForKey("lost_levels_count"), 5);
    ease->ReportWin(9);
    EXPECT_FALSE(ease->isEaseMode());
    EXPECT_EQ(store()->getIntegerForKey("lost_levels_count"), 0);
    EXPECT_EQ(store()->getIntegerForKey("curr_ease_level"), 0);
}

// With 8 losses at step 1 the newest level would get an edit of 10; the current level of 4 is all
// that prevents it here.
TEST_F(EasingTest, ReplayingAnOlderLevelIsNeverEased) {
    setCounters(8, 1, eng::Clock::nowSeconds());
    puzzle::SharedMembers::getInstance()->userCurrentLevel = 4;
    EXPECT_FALSE(EaseMechanism::getInstance()->isEaseMode());
    EXPECT_TRUE(build()->edits.empty());
}

// Against the limit of 5, a level of 4 colours keeps 4 - (lost - 4) of them, but at least one: 6
// losses leave 2, and 9 losses would give -1 yet leave 1. Four losses are below the limit and drop
// nothing.
TEST_F(EasingTest, DecreasingColoursDropsOneColourPerLoss) {
    remote("isEaseMechanismColorsDecreasing", true);
    const std::map<int, size_t> kept{{4, 4}, {5, 3}, {6, 2}, {7, 1}, {9, 1}};
    for (const auto& [lost, colours] : kept) {
        EaseMechanism::destroyInstance();
        setCounters(lost, 0, eng::Clock::nowSeconds());
        auto level = build();
        EXPECT_EQ(level->GetColorList().size(), colours) << lost << " losses";
        EXPECT_TRUE(level->edits.empty());
    }
}

// The edit is 10 * step, less 5 when the loss count is odd: step 2 with 7 losses gives 20 - 5 =
// 15. Step 0 makes no call, even with an odd count.
TEST_F(EasingTest, TheEditGrowsTenPerStepLessFiveOnAnOddCount) {
    struct Case {
        int step, lost;
        std::vector<int> edits;
    } cases[] = {{0, 5, {}}, {1, 6, {10}}, {1, 5, {5}}, {2, 7, {15}}};
    for (const Case& c : cases) {
        setCounters(c.lost, c.step, eng::Clock::nowSeconds());
        EXPECT_EQ(build()->edits, c.edits) << "step " << c.step << ", " << c.lost << " losses";
    }
}

// Ten hours are 36000 s. At 35999 s step 1 still holds and gives 10; two seconds later step 2
// gives 20. The first build must leave the stored update time alone, or the extra two seconds
// would not end the step.
TEST_F(EasingTest, AStepLastsTenHours) {
    setCounters(6, 1, eng::Clock::nowSeconds() - 35999.0);
    EXPECT_EQ(build()->edits, std::vector<int>{10});
    eng::Clock::advance(2.0);
    EXPECT_EQ(build()->edits, std::vector<int>{20});
    EXPECT_EQ(store()->getIntegerForKey("curr_ease_level"), 2);
}

// Asking for 2 puts the next load at step 3, and the odd count of 5 takes 5 off: 30 - 5 = 25. A
// stored step that is already higher stays as it is.
TEST_F(EasingTest, APurchaseEasesTheNextLoadAtStepThree) {
    EaseMechanism::getInstance()->ForceEaseCurrentLevel(2);
    EXPECT_EQ(store()->getIntegerForKey("lost_levels_count"), EaseMechanism::LOOSES_BEFORE_EASE);
    EXPECT_EQ(build()->edits, std::vector<int>{25});
    EXPECT_EQ(store()->getIntegerForKey("curr_ease_level"), 3);
    store()->setIntegerForKey("curr_ease_level", 6);
    EaseMechanism::getInstance()->ForceEaseCurrentLevel(2);
    EXPECT_EQ(store()->getIntegerForKey("curr_ease_level"), 6) << "never lowered";
}

// Three rounds would show a switch that is asked for again. isEaseMechanismActive is read without
// a log line, which is why four methods leave three lines; their order is checked too.
TEST_F(EasingTest, RemoteSwitchesAreReadOnceEachAfterTheirCrashLogLine) {
    EaseMechanism* ease = EaseMechanism::getInstance();
    for (int i = 0; i < 3; ++i) {
        ease->isEaseMode();
        build();
    }
    for (const char* method : {"isEaseMechanismBestColor", "isEaseMechanismColorsDecreasing",
                               "isEaseMechanismActive", "getLoosesBeforeEase"})
        EXPECT_EQ(host().callsTo(kRemote, method).size(), 1u) << method;
    EXPECT_EQ(crashLines(),
              (std::vector<std::string>{"EaseMechanism::init jni isEaseMechanismBestColor",
                                        "EaseMechanism::init jni isEaseMechanismColorsDecreasing",
                                        "EaseMechanism::getLoosesBeforeEase jni getLoosesBeforeEase"}));
}

// Raised to 0, the limit is already met by a count of zero, so easing applies from the first
// attempt.
TEST_F(EasingTest, ANegativeRemoteLimitCountsAsZero) {
    remote("getLoosesBeforeEase", int32_t{-3});
    EXPECT_EQ(EaseMechanism::getInstance()->getLoosesBeforeEase(), 0);
    EXPECT_TRUE(EaseMechanism::getInstance()->isEaseMode()) << "no loss needed";
}

// Level 3, lost 7 times and last played three hours ago, is marked eased, with scale (7 + 1) mod 2
// = 0; with 6 losses the scale is 1.
TEST_F(EasingTest, MakeEasierRecoloursNeighboursOfAnEasedLevelOnly) {
    // Side by side in a row no two bubbles share a colour, so taking over a neighbour's colour
    // shows up as a change.
    std::vector<std::string> rows;
    for (int r = 0; r < 12; ++r) rows.push_back(r % 2 ? "1 2 3 4 5 6 1 2 3 4" : "4 5 6 1 2 3 4 5 6 1 2");
    // Flattens the grid into one list, with 0 for a missing bubble, so that two states of the
    // board compare with ==.
    auto colours = [this]() {
        std::vector<int> all;
        for (auto& [r, cells] : scene().GetRezedos())
            for (auto& [c, ball] : cells) all.push_back(ball ? ball->GetColor() : 0);
        return all;
    };
    puzzle::EaseLevels* levels = puzzle::EaseLevels::getInstance();
    scene().BuildBoard(rows);
    const std::vector<int> before = colours();
    levels->StoreLevelData(3, 0, 7, eng::Clock::nowSeconds() - 3 * 3600.0);
    std::srand(1);
    levels->MakeEasier(&scene(), 3);
    EXPECT_EQ(store()->getIntegerForKey("ease_lvl_3"), 1) << "marked";
    EXPECT_EQ(levels->GetLevelEaseScale(3), 0) << "an odd count gives scale 0";
    EXPECT_EQ(colours(), before);

    // Same level, now stored as eased with 6 losses: (6 + 1) mod 2 = 1, the scale at which bubbles
    // are recoloured.
    levels->StoreLevelData(3, 1, 6, eng::Clock::nowSeconds());
    std::srand(7);
    levels->MakeEasier(&scene(), 3);
    const std::vector<int> after = colours();
    EXPECT_NE(after, before);
    // Both calls so far log their start and end, including the first one, which changed no bubble.
    EXPECT_EQ(crashLines(), (std::vector<std::string>{"MakeEasier level start", "MakeEasier level end",
                                                      "MakeEasier level start", "MakeEasier level end"}));
    // The recolouring draws on rand(), so a repeat needs both the original board and the same
    // seed.
    scene().BuildBoard(rows);
    std::srand(7);
    levels->MakeEasier(&scene(), 3);
    EXPECT_EQ(colours(), after) << "seeded, the same board is eased the same way";
}

}  // namespace
