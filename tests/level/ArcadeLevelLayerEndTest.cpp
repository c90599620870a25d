/*
 * Plays a tiny arcade level to its various ends and checks what is stored, which popup shows and
 * which controls still work. A test gets a settled level from start(), reports the end through
 * OnGameEnd, and lets time pass with settle(), because banners, animations and popups follow one
 * another over seconds. Results, event progress and the mark that an end has been handled live in
 * SharedMembers. That mark lets one end through per level, so it must be opened again before a
 * second end counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/LogManager.h"
#include "app/WelcomeScreen.h"
#include "board/FBUserDefault.h"
#include "board/LevelCase.h"
#include "board/LevelInitializer.h"
#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Text.h"
#include "engine/ui/menu/Menu.h"
#include "host/substitute/SubstituteHost.h"
#include "level/ArcadeLevelLayer.h"
#include "level/support/LevelSceneFixture.h"
#include "map/LevelsMapLayer.h"
#include "popups/BasePopUp.h"
#include "rules/ArcadeRezedosMode.h"

using puzzle::ArcadeLevelLayer;
using TouchType = ArcadeLevelLayer::TouchType;

namespace {

class ArcadeLevelLayerEndTest : public LevelSceneFixture {
protected:
    // A settled level of one bubble pair, star scores 100, 200, 300 (stored x 10).
    ArcadeLevelLayer* start(int star1 = 10, int star2 = 20, int star3 = 30) {
        ArcadeLevelLayer* layer = startLevel(oneLevel({{0, 4, 1}, {0, 5, 1}}, 10, star1, star2, star3));
        // A missing layer is passed on rather than asserted, since an ASSERT cannot stand in a
        // function that returns a value. Each test therefore asserts the layer itself.
        if (layer)
            settle();
        return layer;
    }
    static std::string text(BasePopUp* popup, const char* name) {
        // A child that is missing or is not a text reads as empty, so a wrong layout fails the
        // comparison instead of crashing the test.
        auto* label = dynamic_cast<eng::ui::Text*>(popup->getChildByName(name));
        return label ? label->getString() : "";
    }
    static eng::UserDefault* store() { return eng::UserDefault::getInstance(); }
};

TEST_F(ArcadeLevelLayerEndTest, AWinBelowTheFirstStarStoresAndShowsTheFirstStarScore) {
    ArcadeLevelLayer* layer = start(500, 600, 700);
    ASSERT_NE(layer, nullptr);
    // Nothing was shot, so the win comes in below the first star's 500. The result is lifted to
    // 500 and earns one star.
    layer->OnGameEnd(true, puzzle::END_REASON_WON);
    // The last level of the file: the end popup follows after 3 s.
    settle(4.f);
    // One value: the mode's, the display's, the stored one and the popup's.
    EXPECT_EQ(layer->ArcadeMode()->GetScore(), 500);
    EXPECT_EQ(layer->getTotalScore(), 500);
    // Stored scores and stars are indexed from 0, while the popup counts levels from 1: index 0 is
    // shown as level 1.
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsScores(0), 500);
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsStars(0), 1);
    ASSERT_NE(layer->getEndPopup(), nullptr);
    EXPECT_TRUE(layer->getEndPopup()->isOpen());
    EXPECT_EQ(text(layer->getEndPopup(), "score_font"), "500");
    EXPECT_EQ(text(layer->getEndPopup(), "level_font"), "1");
}

TEST_F(ArcadeLevelLayerEndTest, TheEndIsHandledOnceAndAWorseReplayStoresNothing) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->ArcadeMode()->SetScore(900);
    layer->ScoreAdded(900, 900);
    layer->OnGameEnd(true, puzzle::END_REASON_WON);
    // A second report in the same level is ignored.
    layer->OnGameEnd(false, puzzle::END_REASON_OTHER);
    settle(1.f);
    EXPECT_TRUE(layer->getWon());
    const std::string results = store()->getStringForKey("FirstLoadLevelStarsAndScores", "");
    // An entry holds the level's index, its stars and its score, here level 0 with 3 stars and
    // 900. The whole text is kept, so that any change by the replay would show.
    EXPECT_NE(results.find("level_0_3_900/"), std::string::npos) << results;
    // The replay scores less: the stored result stays as it was.
    layer->newGameButtonClicked(nullptr, 0);
    settle();
    layer->ArcadeMode()->SetScore(150);
    layer->ScoreAdded(150, 150);
    // This is a win too, but 150 is less than the stored 900, so the stored text must come back
    // exactly as it was.
    layer->OnGameEnd(true, puzzle::END_REASON_WON);
    settle(1.f);
    EXPECT_EQ(store()->getStringForKey("FirstLoadLevelStarsAndScores", ""), results);
}

TEST_F(ArcadeLevelLayerEndTest, TheCelebrationContinuesOnEveryLevel) {
    // A level set of one level makes level 1 the last one: the continuation runs, and the key is
    // written for it only.
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    ASSERT_TRUE(layer->isLastLevel());
    bool continued = false;
    // The continuation writes to a local variable, so it has to run before the test returns; the
    // wait below gives the animations time to reach it.
    layer->RunWinAnimations([&continued] { continued = true; });
    settle(4.f);
    EXPECT_TRUE(continued);
    // The key contains the number of the greatest level, so a longer level set has a key of its
    // own.
    const std::string key = "no_more_levels_" + std::to_string(LevelCase::getInstance()->GetGreatestLevel());
    EXPECT_TRUE(store()->getBoolForKey(key.c_str(), false));
}

TEST_F(ArcadeLevelLayerEndTest, AnOutOfMovesOfferIsBoughtBackAndItsPopupReused) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    puzzle::ArcadeRezedosMode* mode = layer->ArcadeMode();
    mode->SetCurrentMoves(0);
    layer->OnGameEnd(false, puzzle::END_REASON_NO_MOVES);
    settle(1.f);
    BasePopUp* popup = layer->getOutOfMovesPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->isOpen());
    // As a paid offer does: the latch opens, then the moves come.
    puzzle::SharedMembers::getInstance()->gameEndHandled = false;
    // Both amounts are passed and the level's kind of limit decides which one counts: 5 moves
    // here, 10 seconds in the timed test below. The count starts from 0, so exactly 5 moves are
    // left.
    layer->AddMovesOrTime(5, 10, false);
    settle(1.f);
    EXPECT_EQ(mode->GetCurrentMoves(), 5);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FALSE(layer->IsPaused());
    // The second offer shows the same, kept popup.
    mode->SetCurrentMoves(0);
    // The mark was opened above and no end has been handled since, so this report gets through.
    // Comparing the pointers then shows that no second popup was built.
    layer->OnGameEnd(false, puzzle::END_REASON_NO_MOVES);
    settle(1.f);
    EXPECT_EQ(layer->getOutOfMovesPopup(), popup);
    EXPECT_TRUE(popup->isOpen());
}

TEST_F(ArcadeLevelLayerEndTest, ATimedLevelBoughtBackHasExactlyTheBoughtSecondsLeft) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    LevelInitializer* level = layer->Level();
    // The level is turned into a timed one by hand, with all of its 60 seconds used up. These
    // writes go to the layer's own level, and the last check shows that they do not reach the
    // level set.
    level->limitKind = 1;
    level->timeLimit = 60;
    layer->ArcadeMode()->SetCurrentTime(60);
    layer->AddMovesOrTime(5, 10, false);
    // Before the purchase 60 - 60 = 0 seconds were left. Checking the difference holds whether the
    // limit is raised or the clock is turned back.
    EXPECT_EQ(level->timeLimit - layer->ArcadeMode()->GetCurrentTime(), 10);
    // The level set's own record is never changed.
    EXPECT_EQ(puzzle::LevelsFactory::getInstance()->GetSelectedLevel()->timeLimit, 0);
}

TEST_F(ArcadeLevelLayerEndTest, TheFailedBannerLeadsToTheEndPopup) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->OnGameEnd(false, puzzle::END_REASON_OTHER);
    settle(2.f);
    ASSERT_NE(layer->getEndPopup(), nullptr);
    // After 2 seconds the popup exists but is still closed, as the banner has its turn first. It
    // opens within the third second.
    EXPECT_FALSE(layer->getEndPopup()->isOpen());
    settle(1.f);
    EXPECT_TRUE(layer->getEndPopup()->isOpen());
    EXPECT_FALSE(layer->getEndPopup()->getChildByName("next_btn")->isVisible());
    EXPECT_TRUE(layer->getEndPopup()->getChildByName("lost_txt")->isVisible());
}

TEST_F(ArcadeLevelLayerEndTest, TheBackKeyClosesTheMenuOpensTheQuitPopupThenWaits) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->OpenInGameMenu(nullptr);
    ASSERT_TRUE(layer->isMenuOpen());
    layer->onKeyReleased(eng::KeyCode::BACK);
    EXPECT_FALSE(layer->isMenuOpen());
    // The first press is used up by closing the menu; it takes a second one to ask about quitting.
    EXPECT_EQ(layer->getQuitPopup(), nullptr);
    layer->onKeyReleased(eng::KeyCode::BACK);
    BasePopUp* quit = layer->getQuitPopup();
    ASSERT_NE(quit, nullptr);
    // The quit popup needs time to open before the next press can test what the key does while it
    // is up.
    settle(1.f);
    layer->onKeyReleased(eng::KeyCode::BACK);
    EXPECT_EQ(layer->getQuitPopup(), quit);
    EXPECT_TRUE(quit->isOpen());
    EXPECT_TRUE(layer->IsPaused());
    // The menu key opens and closes the menu only without the quit popup.
    layer->onKeyReleased(eng::KeyCode::MENU);
    EXPECT_FALSE(layer->isMenuOpen());
}

TEST_F(ArcadeLevelLayerEndTest, TheLanternsAreOffWhileTheMenuOrTheGameFeaturesAreOff) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    eng::Menu* lanterns = layer->getLanternMenu();
    ASSERT_NE(lanterns, nullptr);
    EXPECT_TRUE(lanterns->isEnabled());  // the start popup has closed
    layer->OpenInGameMenu(nullptr);
    EXPECT_FALSE(lanterns->isEnabled());
    layer->CloseInGameMenu();
    EXPECT_TRUE(lanterns->isEnabled());
    // The swap arrow is a child of the lantern menu but is hidden on its own, so disabling the
    // menu is checked apart from the arrow's visibility.
    eng::Node* arrow = lanterns->getChildByTag(puzzle::LevelLayer::SWAP_ARROWS_TAG);
    ASSERT_NE(arrow, nullptr);
    layer->EnableAllGameFeatures(false);
    EXPECT_FALSE(lanterns->isEnabled());
    EXPECT_FALSE(arrow->isVisible());
    layer->EnableAllGameFeatures(true);
    EXPECT_TRUE(lanterns->isEnabled());
    EXPECT_TRUE(arrow->isVisible());
}

TEST_F(ArcadeLevelLayerEndTest, ARestartWhileTheBoardMovesWaitsForTheMotion) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // This counter goes up by one when a level starts, so it tells whether the restart has really
    // taken place or is only waiting.
    const int screens = store()->getIntegerForKey("unique_screen_id", 0);
    // No time passes between this and the click below, so the click arrives while the board is
    // still moving.
    layer->MoveBoard(false, true, 0, 30, nullptr, false);
    layer->newGameButtonClicked(nullptr, 0);
    EXPECT_TRUE(layer->isRestartPending());
    EXPECT_EQ(store()->getIntegerForKey("unique_screen_id", 0), screens);
    settle(8.f);
    EXPECT_FALSE(layer->isRestartPending());
    EXPECT_EQ(store()->getIntegerForKey("unique_screen_id", 0), screens + 1);
    // The default is true, so a missing key would fail here; the restart must have written false.
    EXPECT_FALSE(store()->getBoolForKey("arrow_lantern_bomb_deactive", true));
    ASSERT_NE(layer->getStartPopup(), nullptr);
}

TEST_F(ArcadeLevelLayerEndTest, XAfterAWinLeavesOnce) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    layer->OnGameEnd(true, puzzle::END_REASON_WON);
    settle(5.f);
    ASSERT_TRUE(layer->getEndPopup()->isOpen());
    int leavings = 0;
    // Leaving is counted by the line it logs. The sink writes to a local counter, so it is taken
    // out again before the test returns.
    eng::Log::setSink([&leavings](eng::LogLevel, const std::string&, const std::string& text) {
        if (text.find("the way back shows an empty scene") != std::string::npos)
            ++leavings;
    });
    layer->XButtonClickedPartTwo(nullptr, TouchType::ENDED);
    settle(1.f);
    eng::Log::setSink(nullptr);
    EXPECT_EQ(leavings, 1);
}

TEST_F(ArcadeLevelLayerEndTest, FriendsScoresKeepThePlayersBestOnceAndDropOtherLevels) {
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    FBUserDefault::getInstance()->setUser("me");
    // Index 0 is level 1, which the request below asks for with its number counted from 1.
    puzzle::SharedMembers::getInstance()->setDataForLevel(0, 3, 1200, true);
    layer->setFriendsRequestLevel(1);
    const std::vector<ziSFriendsScoreForLevel> answer{
        {"ann", "Ann", 1000}, {"me", "Me", 900}, {"ben", "Ben", 1100}};
    // The answer is for level 2 while level 1 was asked for, so it is refused and the list stays
    // empty.
    EXPECT_FALSE(layer->setFriendsHighScores(answer, 2));
    EXPECT_TRUE(layer->getFriendsScores().empty());
    ASSERT_TRUE(layer->setFriendsHighScores(answer, 1));
    const auto& scores = layer->getFriendsScores();
    ASSERT_EQ(scores.size(), 3u);
    // The player's listed 900 gives way to the stored 1200 in the same entry, so there are still
    // three. Sorted from the highest, they read 1200, 1100, 1000.
    EXPECT_EQ(scores[0].id, "me");
    EXPECT_EQ(scores[0].score, 1200);
    EXPECT_EQ(scores[1].id, "ben");
    // A lower own score (level 2's) keeps the listed one.
    puzzle::SharedMembers::getInstance()->setDataForLevel(1, 3, 800, true);
    layer->setFriendsRequestLevel(2);
    ASSERT_TRUE(layer->setFriendsHighScores(answer, 2));
    // For level 2 the stored 800 is below the listed 900, so 900 stays and the player comes last
    // behind 1100 and 1000.
    EXPECT_EQ(layer->getFriendsScores()[2].id, "me");
    EXPECT_EQ(layer->getFriendsScores()[2].score, 900);
    // The user is kept in a singleton, so it is emptied again for the tests that follow.
    FBUserDefault::getInstance()->setUser("");
}

}  // namespace

namespace {

// An event level's end popup: which progress moves and the number of the level just played.
struct EventEndCase {
    int mode;  // 2 quest, 3 hero
    int medal;
    int level;  // the quest level or the hero level before the end
    bool won;
    int medalAfter;
    int levelAfter;
    const char* title;
    const char* panel;
    const char* animationKey;  // set true by the win, or null
};

class EventEndPopup : public ArcadeLevelLayerEndTest, public ::testing::WithParamInterface<EventEndCase> {};

TEST_P(EventEndPopup, MovesTheModesOwnProgress) {
    const EventEndCase& c = GetParam();
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    puzzle::SharedMembers* m = puzzle::SharedMembers::getInstance();
    m->questControllerVal = 1;
    m->gameMode = c.mode;
    m->SetEnergyCountOfRevovoRazuv(3);
    m->SetCurMedalOfRevovoRazuv(c.medal);
    // The mode that is not played starts at level 0, so progress credited to the wrong one shows
    // up in the checks below.
    m->SetCurLevelOfRevovoRazuv(c.mode == 2 ? c.level : 0);
    m->SetCurLevelOfZavaviRira(c.mode == 3 ? c.level : 0);
    // Called only once the mode and its progress are set, because start() ran before them.
    layer->CreatePostlevelPopup();
    layer->OnGameEnd(c.won, c.won ? puzzle::END_REASON_WON : puzzle::END_REASON_OTHER);
    settle(4.f);
    BasePopUp* popup = layer->getEndPopup();
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(text(popup, "level_txt"), c.title);
    EXPECT_TRUE(popup->getChildByName(c.panel)->isVisible());
    if (c.mode == 2) {
        EXPECT_EQ(m->GetCurMedalOfRevovoRazuv(), c.medalAfter);
        EXPECT_EQ(m->GetCurLevelOfRevovoRazuv(), c.levelAfter);
        EXPECT_EQ(m->GetCurLevelOfZavaviRira(), 0);
    } else {
        EXPECT_EQ(m->GetCurLevelOfZavaviRira(), c.levelAfter);
        EXPECT_EQ(m->GetCurLevelOfRevovoRazuv(), 0);
    }
    // A win gives a heart back; a loss none.
    EXPECT_EQ(m->GetEnergyCountOfRevovoRazuv(), c.won ? 4 : 3);
    // A null key only skips the check; it does not claim that no key was written.
    if (c.animationKey) {
        EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey(c.animationKey, false));
    }
}

// The title is worked out from the progress before the end. In mode 2 it is medal x 5 + level + 1,
// so medal 1 and level 4 give 10, and medal 2 gives 15; in mode 3 it is level + 1. A win at level
// 4 in mode 2 brings the next medal and sets the level back to 0, except on reaching medal 3,
// where the level stays at 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, EventEndPopup,
    ::testing::Values(EventEndCase{2, 1, 4, true, 2, 0, "LEVEL 10", "win_panel", "challenge_show_animation"},
                      EventEndCase{2, 2, 4, true, 3, 5, "LEVEL 15", "win_panel", "challenge_show_animation"},
                      EventEndCase{2, 1, 2, true, 1, 3, "LEVEL 8", "win_panel", nullptr},
                      EventEndCase{2, 1, 2, false, 1, 2, "LEVEL 8", "failed_panel", nullptr},
                      EventEndCase{3, 1, 4, true, 1, 5, "LEVEL 5", "win_panel", "zavavi_rira_show_animation"},
                      EventEndCase{3, 1, 6, false, 1, 6, "LEVEL 7", "failed_panel", nullptr}));

}  // namespace

// Leaving the level scene puts the kept map's event buttons in order again, once, for the way back.
TEST_F(ArcadeLevelLayerEndTest, LeavingTheLevelOrdersTheKeptMapsButtons) {
    puzzle::LevelsMapLayer* map = puzzle::LevelsMapLayer::create();
    ASSERT_NE(map, nullptr);
    // The map is in no scene here, so this reference is what keeps it alive through the scene
    // change until the release at the end.
    map->retain();
    classic::WelcomeScreen::initial_map_layer = map;
    // The orderings are counted through the log calls that reach the host, so logging has to be on
    // before the level starts.
    LogManager::getInstance()->SetLogActive(true);
    auto orderings = [this]() {
        int count = 0;
        for (const host::HostCall& call : host().callsTo("com/quorvix/global_module/Logger", "logmsgJni"))
            count += std::get<std::string>(call.arguments.at(0)) == "Map Buttons";
        return count;
    };
    ArcadeLevelLayer* layer = start();
    ASSERT_NE(layer, nullptr);
    // Orderings made before or during play are not the point, so their count is taken as the base
    // and only the one made on leaving is added.
    const int whilePlaying = orderings();
    eng::Director::getInstance()->replaceScene(eng::Scene::create());
    settle(1.f);
    EXPECT_EQ(orderings(), whilePlaying + 1);
    // The static pointer is cleared before the release, so that it never points at a map that is
    // gone.
    classic::WelcomeScreen::initial_map_layer = nullptr;
    map->release();
}
