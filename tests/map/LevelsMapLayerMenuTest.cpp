/*
 * Tests what surrounds the levels on the map: the sliding menu, the freeze under popups, the share
 * and daily buttons, the connection sign, the coin label and the exit popup. Each test sets host
 * replies or shared state, builds a map, then runs frames or moves the clock before reading the
 * result. Timed behaviour is checked on both sides of its limit where the limit matters.
 */
#include <gtest/gtest.h>

#include "board/LevelsFactory.h"
#include "board/SharedMembers.h"
#include "engine/base/Clock.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/extension/ScrollView.h"
#include "engine/ui/menu/Menu.h"
#include "host/substitute/SubstituteHost.h"
#include "map/LevelsMapLayer.h"
#include "map/support/MapFixture.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"
#include "popups/PopUpManager.h"

namespace {

using puzzle::LevelsMapLayer;
using Touch = eng::ui::Widget::TouchEventType;

// The scripted replies are filed under this class name together with a method name, so both must
// match what the game asks for.
const char* const kRemote = "com/quorvix/global_module/remoteconfig/RemoteConfigPlatformBridge";

class LevelsMapLayerMenuTest : public MapFixture {
protected:
    // Reads the menu of band 0 only, as a sample for the bands. The cast is unchecked, so the tag
    // has to belong to a Menu.
    bool bandMenusEnabled() {
        auto* menu =
            static_cast<eng::Menu*>(map_->getBandNode(0)->getChildByTag(LevelsMapLayer::kBandMenuTag));
        return menu->isEnabled();
    }
    // Returns a popup the caller does not own. The frames stepped here let it finish opening, so
    // the checks that follow see the map already frozen.
    ErrorPopup* pushPopup() {
        ErrorPopup* popup = ErrorPopup::Create(map_, "t", "m", nullptr, false, true);
        PopUpManager::getInstance()->PushImmediately(ELevelsMap, popup);
        popup->release();  // the map holds it
        step(30);
        return popup;
    }
};

TEST_F(LevelsMapLayerMenuTest, ScrollingKeepsTheMenuAwayUntilASecondWithoutScrolling) {
    buildMap(3070, 3);
    settle(1.5f);  // placing the marker scrolled the view
    ASSERT_FALSE(map_->isMenuHidden());
    const float start = map_->getContainer()->getPositionY();
    // 120 frames make two seconds, twice the quiet time the menu waits for. A wait that was not
    // restarted by each scroll would bring the menu back midway and fail the loop.
    for (int frame = 0; frame < 120; ++frame) {  // two seconds of dragging
        // The target moves 5 further every frame, from start - 5 to start - 600, so no frame
        // passes without real scrolling.
        scrollTo(start - 5.f * static_cast<float>(frame + 1));
        step();
        ASSERT_TRUE(map_->isMenuHidden()) << "frame " << frame;
    }
    // 0.9 seconds is still inside the quiet second, and the next 0.2 brings the total to 1.1, just
    // past it.
    settle(0.9f);
    EXPECT_TRUE(map_->isMenuHidden());
    settle(0.2f);
    EXPECT_FALSE(map_->isMenuHidden());
}

TEST_F(LevelsMapLayerMenuTest, AMapPopupFreezesTheMapUntilTheLastOneCloses) {
    buildMap(22);
    settle(1.5f);
    ASSERT_TRUE(map_->getScrollView()->isTouchEnabled());
    ErrorPopup* first = pushPopup();
    EXPECT_FALSE(map_->getScrollView()->isTouchEnabled());
    EXPECT_FALSE(bandMenusEnabled());
    EXPECT_FALSE(map_->getCoinMenu()->isEnabled());
    EXPECT_TRUE(map_->isMenuHidden());
    ErrorPopup* second = pushPopup();
    // The older popup closes first while the newer one stays open. A map that thawed on any close,
    // without looking for remaining popups, would fail the next check.
    first->Close(nullptr, nullptr);
    step(30);
    EXPECT_FALSE(map_->getScrollView()->isTouchEnabled()) << "one popup is still open";
    second->Close(nullptr, nullptr);
    step(30);
    EXPECT_TRUE(map_->getScrollView()->isTouchEnabled());
    EXPECT_TRUE(bandMenusEnabled());
    EXPECT_TRUE(map_->getCoinMenu()->isEnabled());
    EXPECT_FALSE(map_->isMenuHidden());
}

TEST_F(LevelsMapLayerMenuTest, TheShareButtonGoesAfterTheDailyLimitAndComesBackADayLater) {
    // Both replies are in place before the map is built, so the button is already switched on,
    // with a limit of 2, when the map first needs it.
    host().script(kRemote, "isShareButtonActiveRC", true);
    host().script(kRemote, "getShareButtonDailyLimitRC", int32_t{2});
    buildMap(22);
    ASSERT_NE(map_->getShareButton(), nullptr);
    map_->shareButtonClicked(nullptr);
    EXPECT_TRUE(map_->getShareButton()->isVisible());
    // The foreground counts each completed share.
    eng::UserDefault::getInstance()->setIntegerForKey("num_share_clicks", 1);
    // The stored count is 1 here, yet the button goes at once: the click under way is reckoned as
    // the second, and 1 + 1 reaches the limit of 2. The first click, with nothing stored, made
    // only 1 and left it visible.
    map_->shareButtonClicked(nullptr);
    EXPECT_FALSE(map_->getShareButton()->isVisible());
    eng::UserDefault::getInstance()->setIntegerForKey("num_share_clicks", 2);
    EXPECT_FALSE(map_->shoudShowShareButton());
    settle(0.2f);
    // A day is 86400 seconds, and the extra half second carries the clock clearly past its end.
    eng::Clock::advance(86400.5);
    EXPECT_TRUE(map_->shoudShowShareButton());
    // The fallback of -1 would show up if the key were missing, so 0 means the count was really
    // set back.
    EXPECT_EQ(eng::UserDefault::getInstance()->getIntegerForKey("num_share_clicks", -1), 0);
}

// With the daily bonus switched on, the top menu has its button: the lock's texts below level 6,
// then the time to the next prize or READY; it leaves and comes back with the menu.
TEST_F(LevelsMapLayerMenuTest, TheDailyButtonCountsDownAndSlidesWithTheMenu) {
    host().script(kRemote, "getDailyBonusActiveController", std::string("1"));
    puzzle::LevelsFactory::getInstance()->SetCurrentLevel(2);
    buildMap(22, 3);
    eng::Node* button = map_->getDailyButton();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(map_->getDailyButtonLine(1)->getString(), "WIN LEVEL 5");
    EXPECT_EQ(map_->getDailyButtonLine(2)->getString(), "TO UNLOCK");
    settle(1.f);
    // The label is refreshed as time passes, so this makes sure a refresh does not replace the
    // lock's text with a countdown.
    EXPECT_EQ(map_->getDailyButtonLine(1)->getString(), "WIN LEVEL 5") << "kept below level 5";

    puzzle::LevelsFactory::getInstance()->SetCurrentLevel(8);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const int now = static_cast<int>(eng::Clock::now());
    // Collected an hour ago, the prize is 86400 - 3600 = 82800 seconds away, or 23:00:00. The
    // second that settles next leaves 22:59:59.
    members->checkIfToOpenDailyBonusTimeFromLastCollection(now - 3600);
    settle(1.f);
    EXPECT_EQ(map_->getDailyButtonLine(1)->getString(), "22:59:59");
    // 90000 seconds is an hour more than a day, so the wait is over and the second line is
    // emptied.
    members->checkIfToOpenDailyBonusTimeFromLastCollection(now - 90000);
    settle(1.f);
    EXPECT_EQ(map_->getDailyButtonLine(1)->getString(), "READY");
    EXPECT_EQ(map_->getDailyButtonLine(2)->getString(), "");

    // The resting position is taken before hiding, so the return can be compared with the exact
    // spot. Half a second is enough for either slide.
    const float shown = button->getPositionX();
    map_->HideMenu();
    settle(0.5f);
    EXPECT_LT(button->getPositionX(), shown);
    map_->ShowMenu();
    settle(0.5f);
    EXPECT_FLOAT_EQ(button->getPositionX(), shown);
}

TEST_F(LevelsMapLayerMenuTest, TheNoConnectionSignShowsWithinFiveSeconds) {
    ZintrelClient::SetHasInternetConnection(true);
    buildMap(22);
    ASSERT_NE(map_->getNoConnectionSprite(), nullptr);
    EXPECT_FALSE(map_->getNoConnectionSprite()->isVisible());
    ZintrelClient::SetHasInternetConnection(false);
    // The map is built while connected, so the sign starts hidden. 5.1 seconds just covers the
    // five within which the loss must be noticed.
    settle(5.1f);
    EXPECT_TRUE(map_->getNoConnectionSprite()->isVisible());
}

TEST_F(LevelsMapLayerMenuTest, CoinLabelFollowsTheWallet) {
    buildMap(5);
    // The wallet itself is not changed here: the label takes its number from the call.
    map_->OnCoinsCountChanged(nullptr, 123);
    EXPECT_EQ(map_->getCoinLabel()->getString(), "123");
}

// The back key asks about leaving only with no popup open; the rating panel shows after a win.
TEST_F(LevelsMapLayerMenuTest, TheBackKeyOpensTheExitPopup) {
    struct Case {
        const char* name;
        bool otherPopup;
        bool lastWon;
        bool exitOpens;
    };
    const Case cases[] = {
        {"after a win", false, true, true},
        {"after a loss", false, false, true},
        {"over another popup", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case needs a fresh map, so the fixture is torn down and set up by hand. The calls
        // stay paired, because the framework runs SetUp before the loop and TearDown after it.
        TearDown();
        SetUp();
        puzzle::SharedMembers::getInstance()->SetDidLastWin(c.lastWon);
        buildMap(22);
        step(30);
        ErrorPopup* other = c.otherPopup ? pushPopup() : nullptr;
        map_->onKeyReleased(6);
        step(30);
        BasePopUp* exit = map_->getExitPopup();
        // The exit popup may never have been built when another popup is open, so null counts as
        // not open.
        EXPECT_EQ(exit && exit->isOpen(), c.exitOpens);
        if (other) {
            other->Close(nullptr, nullptr);
            step(30);
            // The remaining checks use the exit popup, which did not open in this case, so they
            // are skipped.
            continue;
        }
        // The panel and the button are checked separately: after a loss the panel must be hidden
        // and the button must also refuse presses.
        EXPECT_EQ(exit->getChildByName("rate_panel")->isVisible(), c.lastWon);
        EXPECT_EQ(exit->getChildByName("rateus_btn")->isEnabled(), c.lastWon);
        map_->noButtonClicked(nullptr, Touch::ENDED);
        step(30);
        EXPECT_FALSE(exit->isOpen());
    }
}

TEST_F(LevelsMapLayerMenuTest, ExitEndsTheGame) {
    buildMap(5);
    map_->onKeyReleased(6);
    step(30);
    map_->yesButtonClicked(nullptr, Touch::ENDED);
    // The end of the game is read after a few frames, giving the director time to carry out the
    // request.
    step(5);
    EXPECT_TRUE(eng::Director::getInstance()->isEnded());
}

}  // namespace
