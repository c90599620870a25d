/*
 * Pins the classic game's fixed values and small calculations: colour codes, asset names, speeds,
 * screen type, row counts, cell geometry and neighbour order, several of them next to the
 * puzzle's. Many of these depend on shared state, namely the ball size, the game mode, the screen
 * density and the test switches. A test therefore sets that state first and then asks, and the
 * fixture resets what would leak into the next test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "board/Ball.h"
#include "board/CellGeometry.h"
#include "board/SharedConstants.h"
#include "board/SharedMembers.h"
#include "classic/ABTests.h"
#include "classic/Ball.h"
#include "classic/BaseRezedosMode.h"
#include "classic/SharedConstants.h"
#include "classic/SharedFiles.h"
#include "classic/SharedMembers.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/store/UserDefault.h"
#include "rules/BaseRezedosMode.h"
#include "support/EngineTest.h"

namespace {

class ClassicValuesTest : public EngineTest {
protected:
    // The puzzle's shared members are dropped so that a ball size or game mode from an earlier
    // test does not carry over. The switches start at 0, which the first speeds and the bang sound
    // rely on.
    void SetUp() override {
        EngineTest::SetUp();
        puzzle::SharedMembers::destroyInstance();
        classic::ABTests::getInstance()->SetForTesting(0, 0, 0);
    }
    // The density is process-wide and the screen size test leaves it at 0, so it goes back to 160
    // for the tests that follow.
    void TearDown() override {
        classic::ABTests::getInstance()->SetForTesting(0, 0, 0);
        eng::PlatformView::setScreenDpi(160.f);
        EngineTest::TearDown();
    }
    classic::SharedMembers* shared() { return classic::SharedMembers::getInstance(); }
};

// The classic colour codes differ from the puzzle's: the same tint sits under another code.
TEST_F(ClassicValuesTest, ColourCodesBesidePuzzle) {
    struct Case {
        int classicCode;
        int puzzleCode;
        const char* frame;
    } cases[] = {
        {classic::CLASSIC_DARKBLUE, puzzle::COLOR_DARKBLUE, "darkblue.png"},
        {classic::CLASSIC_GREEN, puzzle::COLOR_GREEN, "green.png"},
        {classic::CLASSIC_LIGHTBLUE, puzzle::COLOR_LIGHTBLUE, "lightblue.png"},
        {classic::CLASSIC_PINK, puzzle::COLOR_PINK, "pink.png"},
        {classic::CLASSIC_RED, puzzle::COLOR_RED, "red.png"},
        {classic::CLASSIC_YELLOW, puzzle::COLOR_YELLOW, "yellow.png"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(classic::Ball::GetColor(c.classicCode), puzzle::Ball::GetColor(c.puzzleCode)) << c.frame;
        EXPECT_EQ(classic::Ball::GetAnimationAtlasName(c.classicCode, ""), c.frame);
        EXPECT_EQ(puzzle::Ball::GetAnimationAtlasName(c.puzzleCode, 0), c.frame);
    }
    EXPECT_EQ(classic::Ball::GetColor(classic::CLASSIC_ORANGE), (eng::Color3B{224, 105, 0}));
    for (int grey : {0, 10, 12})
        EXPECT_EQ(classic::Ball::GetColor(grey), (eng::Color3B{220, 220, 220})) << grey;
    // The suffix goes between the colour name and .png, so 3 with _half gives lightblue_half.png,
    // while codes 7, 11 and 0 give a fixed name and ignore it.
    EXPECT_EQ(classic::Ball::GetAnimationAtlasName(3, "_half"), "lightblue_half.png");
    EXPECT_EQ(classic::Ball::GetAnimationAtlasName(7, "_half"), "dark.png");
    EXPECT_EQ(classic::Ball::GetAnimationAtlasName(9, "_cb"), "orange_cb.png");
    EXPECT_EQ(classic::Ball::GetAnimationAtlasName(11, "_cb"), "transparent.png");
    EXPECT_EQ(classic::Ball::GetAnimationAtlasName(0, "_cbl"), "none.png");
}

// Physics ratio, path speed and pop speed beside the puzzle's, and their switches.
TEST_F(ClassicValuesTest, RatiosAndSpeedsFollowTheDiameterAndSwitches) {
    // The two games keep separate ball sizes, so both are set. For 40 the classic ratio is 40 *
    // 1.2 = 48 and the puzzle's is 40 / 1.5 = 26.667.
    shared()->ballSize = 40.f;
    puzzle::SharedMembers::getInstance()->ballSize = 40.0;
    EXPECT_FLOAT_EQ(classic::SharedConstants::getInstance()->GetPTRatio(), 48.f);
    EXPECT_NEAR(puzzle::SharedConstants::getInstance()->GetPTRatio(), 26.667, 1e-3);

    shared()->ballSize = 48.f;
    classic::SharedConstants* constants = classic::SharedConstants::getInstance();
    EXPECT_FLOAT_EQ(constants->GetBallPathSpeed(), 0.0006f);
    EXPECT_FLOAT_EQ(constants->GetBallExplodeSpeed(), 0.105f);
    EXPECT_STREQ(classic::SharedFiles::getInstance()->GetExplodeSound(3), "sounds_ogg/bang.ogg");
    // The constants object was fetched before the switches change, so the new values show that
    // speeds are worked out at the call. The path speed goes from 0.0006 to 0.000825 and the pop
    // speed from 0.105 to 0.005.
    classic::ABTests::getInstance()->SetForTesting(2, 1, 1);
    EXPECT_FLOAT_EQ(constants->GetBallPathSpeed(), 0.00165f / 2.f);
    EXPECT_FLOAT_EQ(constants->GetBallExplodeSpeed(), 0.005f);
    const std::pair<int, const char*> sounds[] = {{0, "sounds_ogg/pop1.ogg"},
                                                  {1, "sounds_ogg/pop1.ogg"},
                                                  {5, "sounds_ogg/pop5.ogg"},
                                                  {6, "sounds_ogg/pop6.ogg"},
                                                  {-1, "sounds_ogg/pop6.ogg"}};
    for (const auto& [n, sound] : sounds)
        EXPECT_STREQ(classic::SharedFiles::getInstance()->GetExplodeSound(n), sound) << n;
}

TEST_F(ClassicValuesTest, ScreenSizeTypeFromTheScreenDensity) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const float diagonal = std::sqrt(visible.width * visible.width + visible.height * visible.height);
    // Pixels divided by density give inches, so the density is worked backwards from the size
    // wanted. 7 inches already counts as type 1, while 6.9 does not.
    eng::PlatformView::setScreenDpi(diagonal / 7.f);  // exactly 7 inches
    EXPECT_EQ(classic::SharedConstants::getInstance()->getScreenSizeType(), 1);
    eng::PlatformView::setScreenDpi(diagonal / 6.9f);
    EXPECT_EQ(classic::SharedConstants::getInstance()->getScreenSizeType(), 0);
    eng::PlatformView::setScreenDpi(0.f);  // unknown: the small type
    EXPECT_EQ(classic::SharedConstants::getInstance()->getScreenSizeType(), 0);
}

TEST_F(ClassicValuesTest, RowsInPlayAndPersistedValues) {
    shared()->rowsCount = 8;
    shared()->extraRows = 2;
    shared()->subtractedRows = 3;
    puzzle::SharedMembers* puzzleShared = puzzle::SharedMembers::getInstance();
    // Mode 0 counts 8 + 2 - 3 = 7 rows, mode 1 takes the 8 as it stands, and modes 2 to 4 give 0.
    const std::pair<int, int> cases[] = {{0, 7}, {1, 8}, {2, 0}, {3, 0}, {4, 0}};
    for (const auto& [mode, rows] : cases) {
        puzzleShared->gameMode = mode;
        EXPECT_EQ(shared()->GetRows(), rows) << "game mode " << mode;
    }
    puzzleShared->gameMode = 0;

    // With nothing stored yet both values read as 1. The later read through UserDefault, whose
    // fallback is 0, shows that the setter wrote the 3 to the store.
    EXPECT_EQ(shared()->GetCurrGameType(), 1);
    EXPECT_EQ(shared()->GetCurrentOpenLevel(), 1);
    shared()->SetCurrGameType(3);
    shared()->SetCurrentOpenLevel(2);
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("currGameType", 0), 3);
    EXPECT_EQ(shared()->GetCurrentOpenLevel(), 2);
}

TEST_F(ClassicValuesTest, AssetNamesAndScreenValues) {
    const classic::SharedFiles* files = classic::SharedFiles::getInstance();
    EXPECT_STREQ(files->GetRezedosImage(), "rezedo_animations_l320_480.png");
    EXPECT_STREQ(files->GetSnowRezedosImage(), "rezedo_iceswampplanet.png");
    EXPECT_STREQ(files->GetPaperSound(), "sounds_ogg/Paper.ogg");
    EXPECT_STREQ(files->GetShootingSound(), "sounds_ogg/start.ogg");
    EXPECT_STREQ(files->GetWaterSplashParticle(), "water_splash.plist");
    const classic::SharedConstants* constants = classic::SharedConstants::getInstance();
    EXPECT_EQ(constants->GetMinMovigPixels(),
              static_cast<int>(eng::Director::getInstance()->getWinSize().width * 0.01));
    EXPECT_EQ(constants->GetModifiedWinSize().width, eng::Director::getInstance()->getWinSize().width);
}

// The cell centre and the shot step are shared with the puzzle board.
TEST_F(ClassicValuesTest, CellCentreAndShotStep) {
    EXPECT_EQ(CellCentre(1, 0, 80.0, 40.0, 900.0), eng::Vec2(80.f, 832.f));
    // The larger part of a step is 6 and the other follows from the angle to the vertical: at 30
    // degrees dx is 6 * tan 30 = 3.4641, at 60 degrees dy is -6 / tan 60 = -3.4641. A negative
    // angle flips dx alone.
    const struct {
        double angle, dx, dy;
    } steps[] = {{30, 3.4641, -6}, {60, 6, -3.4641}, {0, 0, -6}, {-30, -3.4641, -6}, {-60, -6, -3.4641}};
    for (const auto& s : steps) {
        const ShotStep step = StepForAngle(s.angle);
        EXPECT_NEAR(step.dx, s.dx, 1e-4) << s.angle;
        EXPECT_NEAR(step.dy, s.dy, 1e-4) << s.angle;
    }
}

// The close order of the classic blast differs from the puzzle's ring walk; the flood order is the
// same.
TEST_F(ClassicValuesTest, CloseOrderBesidePuzzle) {
    using Cells = std::vector<std::pair<int, int>>;
    // The ball's own row comes first, then the row before and the row after, left cell first. Odd
    // row 3 touches its own column and the next one there; even row 2 touches the one before and
    // its own.
    EXPECT_EQ(classic::BaseRezedosMode::GetCloseRezedosIndices(3, 4, 1),
              (Cells{{3, 3}, {3, 5}, {2, 4}, {2, 5}, {4, 4}, {4, 5}}));
    // Column -1 lies off the board but is listed all the same, so a user of the list has to check
    // the bounds.
    EXPECT_EQ(classic::BaseRezedosMode::GetCloseRezedosIndices(2, 0, 1),
              (Cells{{2, -1}, {2, 1}, {1, -1}, {1, 0}, {3, -1}, {3, 0}}));
    EXPECT_TRUE(classic::BaseRezedosMode::GetCloseRezedosIndices(2, 2, 2).empty());
    EXPECT_EQ(puzzle::BaseRezedosMode::GetCloseRezedosIndices(3, 4, 1),
              (Cells{{2, 4}, {2, 5}, {3, 5}, {4, 5}, {4, 4}, {3, 3}}));
}

}  // namespace
