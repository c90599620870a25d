/*
 * Drives the out-of-energy popup through different heart counts, video availability and player
 * segments, and checks which panel shows, what a watched video or a coin purchase gives, and what
 * the countdown reads. A test first calls open(), which writes those inputs into shared singletons
 * and then opens the popup, so the popup finds them in place. Outcomes are read back from the same
 * singletons as well as from the popup's own children. Since that state outlives a popup, SetUp
 * and TearDown reset the video and segment parts around each test.
 */
#include "map/OutOfEnergyPopup.h"

#include <gtest/gtest.h>

#include "board/SharedMembers.h"
#include "economy/RoiOrOrg.h"
#include "economy/StorePopupManager.h"
#include "economy/VideoAds.h"
#include "economy/Wallet.h"
#include "engine/base/Ref.h"
#include "engine/ui/Text.h"
#include "host/substitute/SubstituteHost.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

class OutOfEnergyPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        useBuiltAssets();
        VideoAds::getInstance()->SetVideoAvailable(false);
        RoiOrOrg::destroyInstance();
        // The count of video hearts belongs to the class and not to one popup, so hearts earned in
        // one test would otherwise use up the next test's allowance.
        OutOfEnergyPopup::resetVideoHearts();
        host().script("plinvaro/zirir/main/PlinvaroOriginal", "getPriceMultiplier", 1.0);
    }
    void TearDown() override {
        popup_.reset(nullptr);
        VideoAds::getInstance()->SetVideoAvailable(false);
        RoiOrOrg::destroyInstance();
        PopupTest::TearDown();
    }
    // Opens a fresh popup with `hearts`, a video ready or not, the player CPI or not.
    OutOfEnergyPopup* open(int hearts, bool video, bool cpi) {
        members()->SetEnergyCountOfRevovoRazuv(hearts);
        VideoAds::getInstance()->SetVideoAvailable(video);
        RoiOrOrg::getInstance()->ChangeUserType(cpi ? CPI : ORG_HT);
        // The popup is created once and reopened by later calls, which then choose the panel from
        // the new inputs. A test that needs a new object must empty popup_ first.
        if (!popup_) {
            popup_.reset(OutOfEnergyPopup::Create(layer(), [] {}));
            layer()->addChild(popup_.get(), 100);
        }
        popup_->Open();
        stepSeconds(1.f);  // past the entry animation: buttons act only on a still popup
        return popup_.get();
    }
    // The one panel on show, or "" when none or more than one is.
    std::string shownPanel() const {
        std::string shown;
        for (const char* name : {"Panel_1", "Panel_2", "Panel_3"}) {
            if (!popup_->getChildByName(name)->isVisible())
                continue;
            if (!shown.empty())
                return "";
            shown = name;
        }
        return shown;
    }
    void watchVideo() {
        // Calls the completion handler directly, so the reward path runs without an ad being
        // played.
        popup_->VideoAdCompleted(nullptr);
        stepSeconds(1.f);
    }
    static puzzle::SharedMembers* members() { return puzzle::SharedMembers::getInstance(); }

    eng::RefPtr<OutOfEnergyPopup> popup_;
};

// With five hearts Panel_3 wins even when a video is ready. Below five, Panel_1 needs both a video
// and a CPI player; lacking either gives Panel_2.
TEST_F(OutOfEnergyPopupTest, ThePanelFollowsHeartsVideoAndSegment) {
    struct Case {
        int hearts;
        bool video;
        bool cpi;
        const char* panel;
    };
    const Case cases[] = {
        {5, true, true, "Panel_3"},  {4, true, true, "Panel_1"},  {0, true, true, "Panel_1"},
        {4, false, true, "Panel_2"}, {4, true, false, "Panel_2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hearts << " hearts, video " << c.video << ", cpi " << c.cpi);
        // Detached while popup_ still holds it, then released, so each row gets a new popup and
        // old ones don't pile up on the layer.
        if (popup_)
            popup_->removeFromParent();
        popup_.reset(nullptr);
        open(c.hearts, c.video, c.cpi);
        EXPECT_EQ(shownPanel(), c.panel);
    }
}

TEST_F(OutOfEnergyPopupTest, TwoVideoHeartsALevelThenTheNextLevelOffersVideosAgain) {
    members()->SetCurLevelOfRevovoRazuv(2);
    open(3, true, true);
    watchVideo();
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 4);
    open(1, true, true);
    EXPECT_EQ(shownPanel(), "Panel_1");
    watchVideo();
    open(1, true, true);
    EXPECT_EQ(shownPanel(), "Panel_2") << "a third video heart on one level is refused";

    // Only the level differs from the refused attempt above: one heart, a ready video and a CPI
    // player gave Panel_2 on level 2 and give Panel_1 on level 3.
    members()->SetCurLevelOfRevovoRazuv(3);
    open(1, true, true);
    EXPECT_EQ(shownPanel(), "Panel_1");
}

TEST_F(OutOfEnergyPopupTest, AVideoHeartNeverLiftsTheCountPastFive) {
    open(4, true, true);
    // The popup opened at 4, so a reward added without looking at the current count would give 5 +
    // 1 = 6.
    members()->SetEnergyCountOfRevovoRazuv(5);  // refilled by the timer while the video played
    watchVideo();
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 5);
}

TEST_F(OutOfEnergyPopupTest, CoinsBuyFiveHeartsOrOpenTheOfferFor25) {
    Wallet::getInstance()->SetCoinsCount(10);
    open(2, false, false);
    popup_->BuyEnergyButtonClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 2);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 10);
    EXPECT_EQ(StorePopupManager::getInstance()->GetCoinsNeeded(), 25) << "the coins offer for 25 opens";

    // 30 coins less the price of 25 leaves 5, and the hearts are filled from 2 to 5, not raised by
    // five to 7.
    Wallet::getInstance()->SetCoinsCount(30);
    popup_->BuyEnergyButtonClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(members()->GetEnergyCountOfRevovoRazuv(), 5);
    EXPECT_EQ(Wallet::getInstance()->GetCoinsCount(), 5);
}

TEST_F(OutOfEnergyPopupTest, TheCountdownShowsFullAtFiveHearts) {
    open(5, false, false);
    stepSeconds(1.f);
    auto* label = dynamic_cast<eng::ui::Text*>(popup_->getChildByName("price_0"));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "FULL");
    // The popup isn't reopened here, so the label has to leave "FULL" through its own update while
    // the frames step.
    members()->SetEnergyCountOfRevovoRazuv(3);
    stepSeconds(1.1f);
    EXPECT_NE(label->getString(), "FULL");
}

}  // namespace
