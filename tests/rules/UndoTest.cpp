/*
 * Checks the undo from the copy taken at a shot to the board rebuilt from it. Init sets the number
 * of undos and the move limit, SaveRezedosMapCopy stores the board, and a press of the button
 * either asks for a video or, with cheats on, undoes at once. A granted undo uses up the copy,
 * lowers the count and raises a flag; the next BuildBoard sees the flag, restores from the copy
 * and clears it. The platform side is a scripted host, so the tests report the outcome of a video
 * themselves.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/Ball.h"
#include "board/BallRope.h"
#include "economy/VideoAds.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "qa/NewQaPopup.h"
#include "rules/ArcadeRezedosMode.h"
#include "rules/ArmorRezedoManager.h"
#include "rules/BallRopeManager.h"
#include "rules/DollsRezedoManager.h"
#include "rules/UndoManager.h"
#include "rules/support/TestBoardFixture.h"
#include "rules/support/TestLevelScene.h"

namespace {

using puzzle::Ball;
using puzzle::UndoManager;

// The host class whose getUndoFeatureAmount the tests script; the answer must be in place before
// Init reads it.
constexpr const char* kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

// The undo on the test board, without a level scene: no button, and no restart (the test rebuilds
// the board with the undo pending, as the restart's level builder does).
class UndoTest : public TestBoardFixture {
protected:
    // The manager is a singleton, so it is destroyed to keep counts and copies from one test out
    // of the next. The scripted 2 gives each level two undos unless a test scripts another amount.
    void SetUp() override {
        TestBoardFixture::SetUp();
        UndoManager::destroyInstance();
        host().script(kRemote, "getUndoFeatureAmount", int32_t{2});
    }
    // The undo goes first, while the scene and the mode that Init was given still exist.
    void TearDown() override {
        UndoManager::destroyInstance();
        TestBoardFixture::TearDown();
    }
    UndoManager* undo() { return UndoManager::getInstance(); }
    std::vector<int> rowColours(int row) {
        std::vector<int> colours;
        for (int col = 0; col < 5; ++col) colours.push_back(scene().ColourAt(row, col));
        return colours;
    }
    // A level of 10 moves started, then one shot's copy taken with 9 moves left.
    void startAndShoot() {
        // Needs a mode already created on the scene. The limit of 10 comes first, because
        // SetMovesLeft compares against it.
        undo()->Init(nullptr, nullptr, scene().Mode(), 10);
        undo()->SaveRezedosMapCopy(nullptr, scene().Mode());
        undo()->SetMovesLeft(9);
    }
};

TEST_F(UndoTest, TheAmountIsRemoteOrOnePerTenRows) {
    // A remote amount of 0 or more is used as it is; -1 means that it is derived from the mode's
    // rows, which gives 0 when there is no mode.
    EXPECT_EQ(UndoManager::UndoAmountFor(0, nullptr), 0);
    EXPECT_EQ(UndoManager::UndoAmountFor(2, nullptr), 2);
    EXPECT_EQ(UndoManager::UndoAmountFor(-1, nullptr), 0) << "derived without a mode";
    struct Case {
        // Tens of rows are rounded up: 25 and 30 rows both give 3, and 31 begins a fourth.
        int rows, amount;
    } cases[] = {{25, 3}, {30, 3}, {31, 4}};
    for (const Case& c : cases) {
        // GetNumbersOfRows counts coloured rows less one.
        scene().BuildBoard(std::vector<std::string>(static_cast<size_t>(c.rows + 1), "1 2"));
        ASSERT_EQ(scene().CreateMode()->GetNumbersOfRows(), c.rows);
        EXPECT_EQ(UndoManager::UndoAmountFor(-1, scene().Mode()), c.amount) << c.rows << " rows";
    }
    scene().BuildBoard({"1 2"});
    // Replaces the 2 scripted in SetUp. It must come before Init, which fixes the count for the
    // level.
    host().script(kRemote, "getUndoFeatureAmount", int32_t{0});
    undo()->Init(nullptr, nullptr, scene().CreateMode(), 10);
    EXPECT_EQ(undo()->GetUndosLeft(), 0) << "no undo in this level";
}

TEST_F(UndoTest, TheRestoreBringsBackLooksArmourCountdownsDollsRopesAndTheCannon) {
    scene().EnableWorld();
    // The top row is empty on purpose: it must be saved as a row of null cells and come back
    // empty, so that the rows below keep their indices.
    scene().BuildBoard({". . .", "1 2 3 4 5", "2 3 4 5 6"});
    scene().SetCannonColours(4, 5);
    scene().CreateMode();
    scene().GetArmorRezedoManager()->addArmorRezedo(scene().GetRezedoAtIndex(1, 1), 2);
    scene().GetRezedoAtIndex(1, 1)->SetArmorLevel(2);
    scene().GetRezedoAtIndex(2, 2)->SetTurnRezedoCounter(3);
    scene().GetDollsRezedoManager()->addDollbuble(scene().GetRezedoAtIndex(2, 4), 1);
    ASSERT_NE(scene().AddRope(1, 0, 2, 3), nullptr);
    // Taken after the armour, countdown, doll, rope and cannon are in place, since the restore can
    // only bring back what the board had at this moment.
    startAndShoot();
    EXPECT_TRUE(undo()->GetSaved());
    EXPECT_EQ(undo()->GetRezedoAtIndex(0, 0), nullptr) << "an empty top row is saved, empty";
    EXPECT_EQ(undo()->GetRezedoAtIndex(7, 0), nullptr) << "a row never saved answers null";

    // The restart: fresh managers, the builder restores from the copy.
    scene().GetDollsRezedoManager()->clear();
    // Differs from the saved 4 and 5, so the cannon check at the end proves a restore and not
    // leftover colours.
    scene().SetCannonColours(1, 1);
    undo()->SetUndoBool(true);
    // With the flag raised the given row of 6s is ignored and the copy is used instead. The flag
    // drops afterwards, so a later build reads its own rows again.
    scene().BuildBoard({"6 6 6 6 6"});
    EXPECT_FALSE(undo()->GetUndoBool());
    EXPECT_EQ(rowColours(0), (std::vector<int>{0, 0, 0, 0, 0}));
    EXPECT_EQ(rowColours(1), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(rowColours(2), (std::vector<int>{2, 3, 4, 5, 6}));
    EXPECT_EQ(scene().GetArmorRezedoManager()->GetArmor(scene().GetRezedoAtIndex(1, 1)), 2);
    EXPECT_EQ(scene().GetRezedoAtIndex(2, 2)->GetTurnRezedoCounter(), 3);
    EXPECT_EQ(scene().GetDollsRezedoManager()->getAllDolls(), 1);
    EXPECT_EQ(scene().GetDollsRezedoManager()->getTeddyFrameName(scene().GetRezedoAtIndex(2, 4)), "key.png");
    ASSERT_EQ(scene().GetRopeManager()->GetRopeCount(), 1u);
    // Looks the rope up by the UID of the rebuilt bubble at its far end, (2, 3): the rope has to
    // be tied to the new bubble, not merely counted.
    EXPECT_EQ(scene().GetRopeManager()->GetRopesOf(scene().GetRezedoAtIndex(2, 3)->GetUID()).size(), 1u);
    EXPECT_EQ(scene().GetMyBall()->GetColor(), 4);
    EXPECT_EQ(scene().GetNextBall()->GetColor(), 5);
}

TEST_F(UndoTest, MovesFollowTheSceneButNotAboveTheMaxNorDuringAnUndo) {
    scene().BuildBoard({"1 2"});
    scene().CreateMode();
    startAndShoot();
    EXPECT_EQ(undo()->GetMaxMoves(), 10);
    EXPECT_EQ(undo()->GetMovesLeft(), 9);
    // 12 is above the limit of 10, so the call is ignored and not cut down to 10; the value stays
    // at 9.
    undo()->SetMovesLeft(12);
    EXPECT_EQ(undo()->GetMovesLeft(), 9);
    undo()->SetUndoBool(true);
    // While an undo is pending, even a valid 5 is ignored, so the moves to be restored are not
    // overwritten.
    undo()->SetMovesLeft(5);
    EXPECT_EQ(undo()->GetMovesLeft(), 9);
}

TEST_F(UndoTest, NothingToTakeBackBeforeTheFirstShot) {
    scene().BuildBoard({"1 2"});
    scene().CreateMode();
    undo()->Init(nullptr, nullptr, scene().Mode(), 10);
    // Online, so that the missing copy is the only reason for the press to be refused.
    ZintrelClient::SetHasInternetConnection(true);
    undo()->UndoBtnClicked();
    EXPECT_TRUE(host().callsTo("com/quorvix/monetization/ads/VideoAds", "Show").empty());
    EXPECT_FALSE(undo()->GetUndoInProgress()) << "the press can be repeated";
}

TEST_F(UndoTest, ASkippedVideoKeepsTheCopyAndTheNextPressAsksAgain) {
    scene().BuildBoard({"1 2"});
    scene().CreateMode();
    startAndShoot();
    ZintrelClient::SetHasInternetConnection(true);
    VideoAds* videos = VideoAds::getInstance();
    undo()->UndoBtnClicked();
    EXPECT_TRUE(undo()->GetSaved()) << "saved until a video completes";
    // true reports a skipped video: nothing is spent, both undos remain and the button can be
    // pressed again.
    videos->OnVideoFinished(true);
    EXPECT_FALSE(undo()->GetUndoBool());
    EXPECT_EQ(undo()->GetUndosLeft(), 2);
    undo()->UndoBtnClicked();
    EXPECT_EQ(host().callsTo("com/quorvix/monetization/ads/VideoAds", "Show").size(), 2u);
    // false reports a completed video. Only now is the copy used up, the count lowered from 2 to 1
    // and the rebuild requested.
    videos->OnVideoFinished(false);
    EXPECT_TRUE(undo()->GetUndoBool()) << "the restart rebuilds from the copy";
    EXPECT_FALSE(undo()->GetSaved());
    EXPECT_EQ(undo()->GetUndosLeft(), 1);
    EXPECT_EQ(undo()->GetBadgeText(), "X1");
}

TEST_F(UndoTest, OfflineOrWhileAShotFliesThePressIsRefused) {
    scene().BuildBoard({"1 2"});
    scene().SetCannonColours(1, 2);
    scene().CreateMode();
    startAndShoot();
    ZintrelClient::SetHasInternetConnection(false);
    undo()->UndoBtnClicked();
    EXPECT_TRUE(host().callsTo("com/quorvix/monetization/ads/VideoAds", "Show").empty());
    EXPECT_FALSE(undo()->GetUndoInProgress());
    ZintrelClient::SetHasInternetConnection(true);
    // The touched flag stands for a shot in flight. The connection is back, so this flag alone has
    // to block the press.
    scene().Mode()->SetIfTouched(true);
    undo()->UndoBtnClicked();
    EXPECT_TRUE(host().callsTo("com/quorvix/monetization/ads/VideoAds", "Show").empty());
    EXPECT_TRUE(undo()->GetSaved());
}

TEST_F(UndoTest, WithCheatsOnTheUndoNeedsNoVideoAndTheLastOneEndsTheUndos) {
    scene().BuildBoard({"1 2"});
    scene().CreateMode();
    ZintrelClient::SetHasInternetConnection(true);
    NewQaPopup::getInstance()->setCheatsActive(true);
    startAndShoot();
    undo()->UndoBtnClicked();
    EXPECT_EQ(undo()->GetUndosLeft(), 1);
    EXPECT_TRUE(undo()->GetUndoBool());
    // The restart rebuilt the board; the next shot takes its copy.
    undo()->SetUndoBool(false);
    undo()->SaveRezedosMapCopy(nullptr, scene().Mode());
    undo()->UndoBtnClicked();
    // The cheat switch lives in a singleton that this fixture doesn't reset, so it is turned off
    // before the test ends.
    NewQaPopup::getInstance()->setCheatsActive(false);
    EXPECT_TRUE(host().callsTo("com/quorvix/monetization/ads/VideoAds", "Show").empty());
    EXPECT_EQ(undo()->GetUndosLeft(), 0);
    EXPECT_EQ(undo()->GetBadgeText(), "X0");
    // Another copy is requested, so that the used-up count is what refuses the next press.
    undo()->SaveRezedosMapCopy(nullptr, scene().Mode());
    undo()->UndoBtnClicked();
    EXPECT_FALSE(undo()->GetUndoInProgress()) << "no undo left: ignored";
}

}  // namespace
