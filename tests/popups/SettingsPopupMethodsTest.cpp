/*
 * Runs the settings popup's button handlers on a small layer that stands in for a game scene and
 * counts what is asked of it. The fixture swaps in a scene holding that layer and makes it the
 * queue's current layer, so popups opened by the handlers become its children. Tests call a
 * handler, let the queue and the clock run, then look at the popup's widgets, the stored settings,
 * the sounds played and the host's calls. Popups that go through the queue need a CheckPopups
 * before they open, while the consent question and the connect error are expected to open without
 * one.
 */
#include "popups/SettingsPopupMethods.h"

#include <gtest/gtest.h>

#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/director/Application.h"
#include "engine/director/Director.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Text.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/GDPRPopup.h"
#include "popups/PopUpManager.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

// A scene's side of the settings: counts what the settings ask of it.
class TestSettingsLayer : public SettingsPopupMethods {
public:
    static TestSettingsLayer* create() { return createWith(new TestSettingsLayer()); }

    void PopupOpened() override {}
    void PopupClosed() override {}
    // Just counts, with no popup of its own, so a test can tell how often the loading popup was
    // asked for without one getting in the queue's way.
    void openLoadingFaceBookPopUp() override { ++loadingOpened; }
    void removeFbUserDataFromMap() override { ++userDataRemoved; }
    // Kept as plain state, so a test can set the opposite value first and see whether a handler
    // changes it.
    void setFacebookVisibility(bool visible) override { facebookVisible = visible; }
    bool getFacebookVisibility() override { return facebookVisible; }
    void closeLoadingFaceBookPopUp(bool /*flag*/) override { ++loadingClosed; }

    bool facebookVisible = true;
    int loadingOpened = 0;
    int loadingClosed = 0;
    int userDataRemoved = 0;
};

class SettingsPopupMethodsTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The popups opened here use the game's own layouts, so the asset root must be set before
        // the first one is made.
        useBuiltAssets();
        settings_ = TestSettingsLayer::create();
        eng::Scene* scene = eng::Scene::create();
        scene->addChild(settings_);
        eng::Director::getInstance()->replaceScene(scene);
        // The step lets the director carry out the scene change before the layer is handed to the
        // queue.
        step();
        PopUpManager::getInstance()->SetCurrentLayer(settings_, ELevelsMap);
    }
    // One turn of the queue: CheckPopups starts a waiting popup, and the second that follows lets
    // it finish opening.
    void frame() {
        PopUpManager::getInstance()->CheckPopups();
        stepSeconds(1.f);
    }
    // Gives the popup after a full turn of the queue, or null if none was made, so callers check
    // the pointer before they use it.
    BasePopUp* openSettings() {
        settings_->openSettingsMenuButtonClicked(nullptr);
        frame();
        return settings_->getSettingsPopup();
    }
    // The open popup of `layout` among the layer's children, or null.
    BasePopUp* openPopup(const std::string& layout) {
        // Looks at direct children only and passes over those that are not popups. A popup that
        // exists but is still waiting or already closed does not count.
        for (eng::Node* child : settings_->getChildren()) {
            auto* popup = dynamic_cast<BasePopUp*>(child);
            if (popup && popup->getLayoutName() == layout && popup->isOpen())
                return popup;
        }
        return nullptr;
    }
    const char* slide() { return puzzle::SharedFiles::getInstance()->GetSlidBSound(); }

    TestSettingsLayer* settings_ = nullptr;
};

TEST_F(SettingsPopupMethodsTest, TwoOpensMakeOnePopupThatClosesAndForgetsItself) {
    settings_->openSettingsMenuButtonClicked(nullptr);
    BasePopUp* popup = settings_->getSettingsPopup();
    ASSERT_NE(popup, nullptr);
    // The second click comes before the queue has run, so the popup is not open yet. It must still
    // be found and reused: same pointer, and one entry in the queue.
    settings_->openSettingsMenuButtonClicked(nullptr);
    EXPECT_EQ(settings_->getSettingsPopup(), popup);
    EXPECT_EQ(PopUpManager::getInstance()->queueOf(ELevelsMap).size(), 1u);
    frame();
    EXPECT_TRUE(popup->isOpen());
    EXPECT_TRUE(settings_->isSettingsOpen());
    EXPECT_EQ(dynamic_cast<eng::ui::Text*>(popup->getChildByName("user_id"))->getString(), "ID: Undefined");
    EXPECT_EQ(popup->getChildByName("facebook_st_btn")->getTag(), SettingsPopupMethods::kFacebookButtonTag);

    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    stepSeconds(0.5f);
    // The layer drops its pointer once the popup has closed, so from here on the local popup
    // pointer must not be used.
    EXPECT_EQ(settings_->getSettingsPopup(), nullptr);
    EXPECT_FALSE(settings_->isSettingsOpen());
    EXPECT_FALSE(PopUpManager::getInstance()->GetIsAnyPopupOpened());
}

TEST_F(SettingsPopupMethodsTest, TheSlideIsHeardWhenSoundComesOnNotWhenItGoesOff) {
    // Set before the popup is built, so that the switch starts in its off state, which is the
    // highlighted one.
    puzzle::SharedMembers::getInstance()->SetIfSound(false);
    BasePopUp* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->getChildByName("switch_1")->isHighlighted());
    settings_->settingsSoundButtonClicked(nullptr, Touch::ENDED);
    EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetIfSound());
    EXPECT_EQ(plays(slide()), 1u);
    EXPECT_FALSE(popup->getChildByName("switch_1")->isHighlighted());
    stepSeconds(0.5f);
    settings_->settingsSoundButtonClicked(nullptr, Touch::ENDED);
    EXPECT_FALSE(puzzle::SharedMembers::getInstance()->GetIfSound());
    // The count stays at the 1 from switching on; switching off adds no play.
    EXPECT_EQ(plays(slide()), 1u);
    // The fallback is true, so a false here can come only from a stored value.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("isSound", true) == false);
}

TEST_F(SettingsPopupMethodsTest, TheNotificationsSwitchIsStored) {
    BasePopUp* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    // Not highlighted means on, as with the sound switch, so the tap below turns notifications
    // off.
    EXPECT_FALSE(popup->getChildByName("switch_2")->isHighlighted());
    settings_->settingsNotificationsOnOffClicked(nullptr, Touch::ENDED);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("notif_status", true));
    EXPECT_TRUE(popup->getChildByName("switch_2")->isHighlighted());
}

TEST_F(SettingsPopupMethodsTest, TakingBackTargetedAdsWaitsForTheConsentQuestion) {
    // Set before the popup opens, since the targeted ads control is expected to be visible for a
    // European user.
    GDPRPopup::isUserFromEurope = true;
    eng::UserDefault::getInstance()->setBoolForKey("isTargetedAds", true);
    BasePopUp* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    eng::ui::Widget* ads = popup->getChildByName("taget_ads_btn");
    ASSERT_TRUE(ads->isVisible());
    EXPECT_TRUE(popup->getChildByName("toggle_on")->isVisible());

    settings_->settingsTargetedAdsOnOffClicked(nullptr, Touch::ENDED);
    // The setting is still on after the tap: it changes only when the question is answered. The
    // fallback is false, so this true must be the stored value.
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("isTargetedAds", false));
    // Disabled while the question is open, so a second tap cannot ask it again; the answer enables
    // it once more.
    EXPECT_FALSE(ads->isEnabled());
    BasePopUp* inner = GDPRPopup::getInstance()->getInnerPopup();
    ASSERT_NE(inner, nullptr);
    stepSeconds(1.f);
    EXPECT_TRUE(inner->isOpen());
    // The settings popup is not closed for the question. It moves aside and comes back after the
    // answer, with its toggle redrawn.
    EXPECT_TRUE(popup->isMovedAside());

    GDPRPopup::getInstance()->revokeButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(1.f);
    EXPECT_FALSE(eng::UserDefault::getInstance()->getBoolForKey("isTargetedAds", true));
    EXPECT_TRUE(ads->isEnabled());
    EXPECT_TRUE(popup->getChildByName("toggle_off")->isVisible());
    EXPECT_FALSE(popup->isMovedAside());

    // Switching back on needs no question.
    settings_->settingsTargetedAdsOnOffClicked(nullptr, Touch::ENDED);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("isTargetedAds", false));
    EXPECT_TRUE(popup->getChildByName("toggle_on")->isVisible());
}

TEST_F(SettingsPopupMethodsTest, OfflineTheConnectErrorShowsAtOnceOverAWaitingQueue) {
    ZintrelClient::SetHasInternetConnection(false);
    BasePopUp* popup = openSettings();
    ASSERT_NE(popup, nullptr);
    settings_->howToPlayButtonClicked(nullptr);  // waits behind the settings
    ASSERT_EQ(PopUpManager::getInstance()->queueOf(ELevelsMap).size(), 2u);
    // Set to false so that the true expected below can come only from the handler.
    settings_->facebookVisible = false;

    settings_->settingsFacebookButtonClicked(nullptr, Touch::ENDED);
    // No frame() is run between the click and this search, so the error cannot have waited for its
    // turn behind the two queued popups.
    BasePopUp* error = openPopup("error_popup.json");
    ASSERT_NE(error, nullptr);
    auto* title = dynamic_cast<eng::ui::Text*>(error->getChildByName("error_title"));
    EXPECT_EQ(title->getString(), "Failed to connect");
    EXPECT_TRUE(settings_->facebookVisible);
    EXPECT_TRUE(popup->isMovedAside());
}

TEST_F(SettingsPopupMethodsTest, AFailedLoginOpensTheLoadFailedPopup) {
    ZintrelClient::SetHasInternetConnection(true);
    settings_->ConnectToFacebookClickedPartTwo();
    EXPECT_EQ(settings_->loadingClosed, 0) << "the host has not answered yet";
    // The login's outcome is delivered by hand, in place of an answer from the host.
    ZintrelClient::getInstance()->OnFBLoginFail();
    // This first turn handles the failure: it closes the loading popup, removes the user data and
    // makes the failed popup. The second turn, below, opens that popup.
    frame();
    EXPECT_EQ(settings_->loadingClosed, 1);
    EXPECT_EQ(settings_->userDataRemoved, 1);
    BasePopUp* failed = settings_->getLoadFailedPopup();
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->getTag(), SettingsPopupMethods::kLoadFailedPopupTag);
    frame();
    EXPECT_TRUE(failed->isOpen());

    settings_->FaceBookFaildPopUpTryAgainClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(settings_->loadingOpened, 1);
    stepSeconds(0.5f);
    EXPECT_FALSE(failed->isOpen());
    // Made once per scene.
    settings_->openFaceBookFaildToLoadPopUp();
    // Unlike the settings popup, this one is kept after closing, so a second request gives back
    // the same object.
    EXPECT_EQ(settings_->getLoadFailedPopup(), failed);
}

TEST_F(SettingsPopupMethodsTest, RestoreAsksTheStoreAndTheTermsOpenInTheBrowser) {
    // A press that has just begun must do nothing; together with the ENDED one it makes a single
    // call to the store.
    settings_->settingsRestoreClicked(nullptr, Touch::BEGAN);
    settings_->settingsRestoreClicked(nullptr, Touch::ENDED);
    EXPECT_EQ(host().callsTo("plinvaro/zirir/outsource/InAppPurchases", "RestorePurchases").size(), 1u);
    settings_->settingsToSClicked(nullptr, Touch::ENDED);
    // Recorded addresses are cleared in the base SetUp, so the list must hold exactly this one.
    EXPECT_EQ(eng::Application::recordedUrls(),
              std::vector<std::string>{"https://bubbles.example/terms-of-service"});
}

}  // namespace
