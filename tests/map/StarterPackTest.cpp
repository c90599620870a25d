/*
 * Exercises the starter pack offer on a built map: its countdown, its popup, and how purchase
 * results change the button and the stored "did_buy_starter" flag. Tests create the button first,
 * since the timer label and the popup are reached through it, then open the popup and feed in a
 * result or press buy. One map serves all the rows of a test, so each row has to close what it
 * opened before the next begins.
 */
#include <gtest/gtest.h>

#include <string>

#include "economy/ITransactionObserver.h"
#include "engine/base/Clock.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "map/LevelsMapLayer.h"
#include "map/support/SteppingMapTest.h"
#include "popups/BasePopUp.h"
#include "popups/ErrorPopup.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

class StarterPackTest : public SteppingMapTest {
protected:
    // The open error popup on the map, or null.
    ErrorPopup* openError() const {
        // A popup may stay among the map's children after closing, so the open state is checked as
        // well as the type.
        for (eng::Node* child : map_->getChildren())
            if (auto* error = dynamic_cast<ErrorPopup*>(child); error && error->isOpen())
                return error;
        return nullptr;
    }
    std::string countdown() const { return map_->getStarterTimerLabel()->getString(); }
    BasePopUp* openPopup() {
        map_->StarterPackClicked(nullptr);
        stepSeconds(1.f);
        return map_->getStarterPopup();
    }
};

TEST_F(StarterPackTest, AWindowOfThreeDaysCountsDownAndStartsAgain) {
    map_->CreateStarterPackButton();
    ASSERT_NE(map_->getStarterTimerLabel(), nullptr);
    EXPECT_EQ(countdown(), "72:00:00");
    stepSeconds(1.f);
    EXPECT_EQ(countdown(), "71:59:59");
    map_->getStarterTimerLabel()->setString("3 Days");  // whatever the label holds
    // The window is 259200 seconds and one has been stepped already, so this jump lands exactly on
    // its end. The next step crosses the end and leaves the text alone; the one after shows the
    // new window at 71:59:59.
    eng::Clock::advance(3 * 86400.0 - 1.0);
    stepSeconds(1.f);
    EXPECT_EQ(countdown(), "3 Days");
    stepSeconds(1.f);
    EXPECT_EQ(countdown(), "71:59:59") << "a new window, with no action";
}

TEST_F(StarterPackTest, PurchaseResultsCloseThePopupAndABoughtPackHidesTheButton) {
    map_->CreateStarterPackButton();
    struct Case {
        int status;
        bool buttonShown;
        bool errorShown;
    };
    // The purchased row has to come last, because it hides the button and stores the flag for
    // good, while the other two leave the offer as it was.
    for (const Case& c : {Case{TRANSACTION_CANCELLED, true, false}, Case{TRANSACTION_FAILED, true, true},
                          Case{TRANSACTION_PURCHASED, false, false}}) {
        SCOPED_TRACE(testing::Message() << "status " << c.status);
        ASSERT_NE(openPopup(), nullptr);
        ASSERT_TRUE(map_->getStarterPopup()->isOpen());
        map_->StarterPackTransaction(17, c.status);
        stepSeconds(1.f);
        EXPECT_FALSE(map_->getStarterPopup()->isOpen());
        EXPECT_EQ(map_->getStarterButton()->isVisible(), c.buttonShown);
        EXPECT_EQ(openError() != nullptr, c.errorShown);
        // Dismissed here so that the next row's openError() can't find this row's popup.
        if (ErrorPopup* error = openError()) {
            error->okButtonClicked(nullptr, Touch::ENDED);
            stepSeconds(1.f);
        }
    }
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false));
}

// The map hears every purchase: only the starter pack's own, while its popup shows, acts on the offer
// (a coin pack or a boost bought after a look at the offer once hid it for good).
TEST_F(StarterPackTest, OnlyThePacksOwnResultWhileItsPopupShowsActs) {
    map_->CreateStarterPackButton();
    ASSERT_NE(openPopup(), nullptr);
    // The offer is looked at and closed once before any result arrives, so later rows meet a popup
    // that already exists.
    map_->getStarterPopup()->CloseWithPresetCallback();
    stepSeconds(1.f);
    struct Case {
        const char* name;
        int product;
        bool popupOpen;
        bool bought;
    };
    // Results for products 55 and 20 leave the open popup showing, and 17 is ignored while the
    // popup is closed. The row that buys comes last since its flag persists.
    const Case cases[] = {{"a coin pack", 55, true, false},
                          {"a map boost", 20, true, false},
                          {"the pack with its popup closed", 17, false, false},
                          {"the pack", 17, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.popupOpen) {
            ASSERT_TRUE(openPopup()->isOpen());
        }
        const ETransactionStatus status = TRANSACTION_PURCHASED;
        map_->TransactionStatusChanged(c.product, status);
        stepSeconds(1.f);
        EXPECT_EQ(eng::UserDefault::getInstance()->getBoolForKey("did_buy_starter", false), c.bought);
        EXPECT_EQ(map_->getStarterButton()->isVisible(), !c.bought);
        EXPECT_EQ(map_->getStarterPopup()->isOpen(), c.popupOpen && !c.bought);
        // Closes what a foreign product left open; the third row depends on starting with the
        // popup closed.
        if (map_->getStarterPopup()->isOpen()) {
            map_->getStarterPopup()->CloseWithPresetCallback();
            stepSeconds(1.f);
        }
    }
}

TEST_F(StarterPackTest, ARefusedPurchaseGivesTheBackKeyBackAsItWas) {
    map_->CreateStarterPackButton();
    struct Case {
        bool backKey;
    };
    // Both starting states are tried, because code that merely switched the keyboard on afterwards
    // would pass the first row alone.
    for (const Case& c : {Case{true}, Case{false}}) {
        SCOPED_TRACE(testing::Message() << "back key " << c.backKey);
        map_->setKeyboardEnabled(c.backKey);
        ASSERT_NE(openPopup(), nullptr);
        map_->BuyClicked(map_->getStarterPopup()->getChildByName("buy_btn"), Touch::ENDED);
        stepSeconds(1.f);
        EXPECT_FALSE(map_->getStarterPopup()->isOpen());
        ErrorPopup* error = openError();
        ASSERT_NE(error, nullptr);
        error->okButtonClicked(nullptr, Touch::ENDED);
        stepSeconds(1.f);
        EXPECT_EQ(map_->isKeyboardEnabled(), c.backKey);
    }
}

}  // namespace
