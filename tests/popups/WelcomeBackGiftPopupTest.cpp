/*
 * Checks which gift a returning player gets for the day count reported by the host, and that it is
 * paid once however the popup is closed. The count is scripted on the substitute host and read
 * when the gift singleton is asked whether to open. That question comes first, then the popup is
 * shown and the singleton updated, and the wallet is compared with the balance taken before.
 */
#include "popups/WelcomeBackGiftPopup.h"

#include <gtest/gtest.h>

#include "economy/Wallet.h"
#include "host/substitute/SubstituteHost.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

class WelcomeBackGiftPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        WelcomeBackGiftPopup::destroyInstance();
    }
    void TearDown() override {
        WelcomeBackGiftPopup::destroyInstance();
        PopupTest::TearDown();
    }
    void notificationDays(int days) {
        // The answer is typed as int32_t explicitly, so the host returns a 32-bit integer whatever
        // the width of int.
        host().script("plinvaro/zirir/outsource/notifications/Notifications",
                      "getIsFromWelcomeBackNotification", int32_t{days});
    }
    // Opens the gift of a `days` notification on the map; coins_ is the balance before.
    BasePopUp* showGift(int days) {
        useBuiltAssets();
        PopUpManager::getInstance()->SetCurrentLayer(layer(), ELevelsMap);
        notificationDays(days);
        WelcomeBackGiftPopup* welcome = WelcomeBackGiftPopup::getInstance();
        // Asked before showing, as this call also settles the gift; a refusal gives null, which
        // the tests check for.
        if (!welcome->shouldOpenWelcomeBackNotification(nullptr))
            return nullptr;
        coins_ = Wallet::getInstance()->GetCoinsCount();
        welcome->showWelcomeBackGiftPopup(layer(), ELevelsMap);
        // The singleton's own update is called by hand here, where other popup tests call
        // CheckPopups.
        welcome->update(0.f);
        stepSeconds(1.f);
        return welcome->getPopup();
    }

    int coins_ = 0;
};

TEST_F(WelcomeBackGiftPopupTest, TheGiftFollowsTheNotificationsDays) {
    struct Case {
        int days, gift;
    };
    // The gift does not simply grow with the days: 8 gives 25 but 14 gives 10 again, and 20 gives
    // 10 while 21 gives 50.
    for (const Case& c : {Case{7, 10}, Case{8, 25}, Case{14, 10}, Case{15, 25}, Case{20, 10}, Case{21, 50}}) {
        SCOPED_TRACE(c.days);
        WelcomeBackGiftPopup::destroyInstance();
        notificationDays(c.days);
        EXPECT_TRUE(WelcomeBackGiftPopup::getInstance()->shouldOpenWelcomeBackNotification(nullptr));
        EXPECT_EQ(WelcomeBackGiftPopup::getInstance()->getGift(), c.gift);
    }
    // The instance that said yes to 21 days is kept, and must say no once the host reports 0.
    notificationDays(0);
    EXPECT_FALSE(WelcomeBackGiftPopup::getInstance()->shouldOpenWelcomeBackNotification(nullptr));
}

TEST_F(WelcomeBackGiftPopupTest, CollectingThenPressingBackPaysOnceAndItIsNotOfferedAgain) {
    BasePopUp* popup = showGift(21);
    ASSERT_TRUE(popup && popup->isOpen());
    WelcomeBackGiftPopup* welcome = WelcomeBackGiftPopup::getInstance();
    welcome->collectClicked(nullptr, Touch::ENDED);
    // Collect, the back key and the X arrive before the popup has closed, and together they may
    // pay just one gift of 50.
    popup->onKeyReleased(BasePopUp::kBackKey);
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins_ + 50);
    // The host still reports 21 days, so the refusal comes from the gift having been taken.
    EXPECT_FALSE(welcome->shouldOpenWelcomeBackNotification(nullptr));
}

TEST_F(WelcomeBackGiftPopupTest, ClosingWithTheXPaysToo) {
    BasePopUp* popup = showGift(8);
    ASSERT_TRUE(popup && popup->isOpen());
    // Collect is never tapped here, so the 25 coins must be paid by the closing itself.
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), coins_ + 25);
}

}  // namespace
