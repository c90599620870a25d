#pragma once

#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"

class BasePopUp;
namespace eng {
class Scene;
}

// The settings behaviour shared by the level map and the loading screen, which derive from this
// layer: the settings popup (sound, music, notifications, the social-network connection, the
// consent links and the targeted-ads switch, restore of purchases, player id and version), the
// social-network connect popup and its load-failed popup, the how-to-play popup, and their
// buttons. The deriving scene supplies seven operations about its own social-network widgets.
//
// Layouts: "settings", "connect_fb", "connect_failed", "how_to_play" (".json").
//
// Ownership: an engine layer. The settings and connect popups are children of this layer and
// destroy themselves when they close (their fields are cleared then); the how-to-play and
// load-failed popups are children kept for reuse. Widget fields point into those popups and are
// not retained. Game thread only.
class SettingsPopupMethods : public eng::Layer {
public:
    static constexpr int kFacebookButtonTag = 232323;
    static constexpr int kLoadFailedPopupTag = 125125;

    // A scene holding a plain layer.
    static eng::Scene* createScene();
    // Loads the bubble sprite sheet into the frame cache.
    static void PreloadCache();

    // --- Virtual operations ----------------------------------------------------------------------
    // The login itself, after the scene's loading popup opened.
    virtual void ConnectToFacebookClickedPartTwo();
    virtual void PopupOpened() = 0;
    virtual void PopupClosed() = 0;
    virtual void openLoadingFaceBookPopUp() = 0;
    virtual void removeFbUserDataFromMap() = 0;
    virtual void setFacebookVisibility(bool visible) = 0;
    // True while the player is not connected (the connect buttons show).
    virtual bool getFacebookVisibility() = 0;
    virtual void closeLoadingFaceBookPopUp(bool flag) = 0;
    // The back key belongs to the popups here.
    void onKeyReleased(int keyCode) override;

    // --- The settings popup --------------------------------------------------------------------
    // Opens it unless it exists.
    void openSettingsMenuButtonClicked(eng::Ref* sender);
    void settingsFromPopupClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void SettingsPopupOpened();
    void SettingsPopupClosed();
    void settingsSecondaryPopupOpened();
    void settingsSecondaryPopupClosed();

    void settingsSoundButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void settingsMusicButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void settingsNotificationsOnOffClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void settingsTargetedAdsOnOffClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void toggleTargetedAdsBtn(bool on);
    void settingsRefreshSoundButtonImage();
    void settingsRefreshMusicButtonImage();
    void settingsRefreshFacebookButtonImage();
    void SetNotificationsButtonText();
    void settingsRestoreClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void settingsToSClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- Social network ------------------------------------------------------------------------
    void connectFcebookButtonClicked(eng::Ref* sender);
    void FacebookPopupOpened();
    void FacebookPopupClosed();
    void ConnectToFacebookClickedPartOne(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void settingsFacebookButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void CreateFaceBookFaildToLoadPopup();
    void openFaceBookFaildToLoadPopUp();
    void FaceBookFaildPopUpTryAgainClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void closeFaceBookFaildToLoadPopUp(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- Other popups ----------------------------------------------------------------------------
    // Made once; queued on the level map at every call.
    void howToPlayButtonClicked(eng::Ref* sender);
    void ExitNoButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void ExitMoreGamesButtonClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void ExitPopupOpened() {}
    void ExitPopupClosed() {}
    void SettingsAndModesPopupOpened() {}
    void SettingsAndModesPopupClosed() {}
    // First-time tutorials 7 and 8; the arcade one also makes the game mode arcade.
    void classicGameButtonClicked(eng::Ref* sender);
    void arcadeGameButtonClicked(eng::Ref* sender);

    // The scene's exit popup and its extra button (disabled while a popup covers settings).
    void setExitPopup(BasePopUp* popup) { exitPopup_ = popup; }
    void setExtraButton(eng::ui::Widget* button) { extraButton_ = button; }

    BasePopUp* getSettingsPopup() const { return settingsPopup_; }
    BasePopUp* getHowToPlayPopup() const { return howToPlayPopup_; }
    BasePopUp* getLoadFailedPopup() const { return loadFailedPopup_; }
    bool isSettingsOpen() const { return settingsOpen_; }

protected:
    SettingsPopupMethods() = default;
    bool init() override;

private:
    // The error popup shown at once when the network is down.
    void showConnectionError();
    // Clears the widget fields that point into the settings popup.
    void forgetSettingsWidgets();
    // Touch on or off for the settings popup's buttons while a popup covers it.
    void setSettingsButtonsTouch(bool on);
    void setPairHighlight(eng::ui::Widget* button, eng::ui::Widget* toggle, bool highlighted);
    // `handler` on touch end for `widget`, when there is one.
    void wire(eng::ui::Widget* widget,
              void (SettingsPopupMethods::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType));

    eng::ui::Widget* facebookButton_ = nullptr;
    eng::ui::Widget* connectButton_ = nullptr;
    eng::ui::Widget* facebookSwitch_ = nullptr;
    BasePopUp* loadFailedPopup_ = nullptr;
    eng::ui::Widget* soundButton_ = nullptr;
    eng::ui::Widget* musicButton_ = nullptr;
    eng::ui::Widget* privacyButton_ = nullptr;
    eng::ui::Widget* termsButton_ = nullptr;
    eng::ui::Widget* targetedAdsButton_ = nullptr;
    eng::ui::Widget* notificationsButton_ = nullptr;
    eng::ui::Widget* restoreButton_ = nullptr;
    eng::ui::Widget* musicSwitch_ = nullptr;
    eng::ui::Widget* soundSwitch_ = nullptr;
    eng::ui::Widget* notificationsSwitch_ = nullptr;
    eng::ui::Widget* extraButton_ = nullptr;
    BasePopUp* connectPopup_ = nullptr;
    BasePopUp* settingsPopup_ = nullptr;
    BasePopUp* exitPopup_ = nullptr;
    BasePopUp* howToPlayPopup_ = nullptr;
    bool settingsOpen_ = false;
};
