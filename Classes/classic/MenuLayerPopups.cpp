// The classic menu's popups: settings, game services, instructions and rate-us, and the
// handlers of their widgets.
#include <string>

#include "app/ClassicDefaultRezedoMenuItem.h"
#include "app/LogManager.h"
#include "app/Settings.h"
#include "board/SharedMembers.h"
#include "classic/MenuLayer.h"
#include "classic/SharedMembers.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/menu/Menu.h"
#include "online/AchievementsClient.h"
#include "online/ZintrelClient.h"
#include "popups/BasePopUp.h"
#include "popups/PopUpManager.h"

namespace classic {
namespace {

using TouchType = eng::ui::Widget::TouchEventType;

bool ended(TouchType type) {
    return type == TouchType::ENDED;
}

// A widget of the popup bound to `handler`; null (logged) when the layout lacks it.
eng::ui::Widget* bind(BasePopUp* popup, const char* name,
                      std::function<void(eng::Ref*, TouchType)> handler = nullptr,
                      bool pressAnimation = true) {
    // A missing widget is not fatal: the caller keeps null, and setHighlighted and showIf accept
    // it.
    eng::ui::Widget* widget = popup->getChildByName(name);
    if (!widget) {
        ENG_LOGW("classic", "layout \"%s\" has no \"%s\"", popup->getLayoutName().c_str(), name);
        return nullptr;
    }
    // Touch is switched on only along with a handler; labels bound without one keep the layout's
    // setting.
    if (handler) {
        widget->addTouchEventListener(std::move(handler));
        widget->setTouchEnabled(true);
    }
    // The cast lets a widget that is not a button pass through unchanged.
    if (auto* button = dynamic_cast<eng::ui::Button*>(widget); button && !pressAnimation)
        button->setPressedActionEnabled(false);
    return widget;
}

void setHighlighted(eng::ui::Widget* widget, bool on) {
    if (widget)
        widget->setHighlighted(on);
}

void showIf(eng::Node* node, bool visible) {
    if (node)
        node->setVisible(visible);
}

void qaLog(const char* text) {
    if (LogManager::getInstance()->GetLogActive())
        LogManager::LogMessage("qa_aim_type", text);
}

void reenable(DefaultRezedoMenuItem* button) {
    if (button)
        button->setEnabled(true);
}

}  // namespace

// --- Settings ----------------------------------------------------------------------------------

BasePopUp* MenuLayer::openPopup(const char* layout, const char* closeName, DefaultRezedoMenuItem* button,
                                BasePopUp** owner) {
    // The button goes off before the popup is created, so each path out has to turn it on again:
    // the failure branch below or the close callback.
    if (button)
        button->setEnabled(false);
    // The close callback undoes both switches: PopupClosed frees the menus, and reenable frees the
    // button that was turned off on its own.
    BasePopUp* popup = BasePopUp::CreateCentral(
        this, layout, closeName,
        [this, button] {
            PopupClosed();
            reenable(button);
        },
        owner, false, false, false);
    if (!popup) {
        ENG_LOGW("classic", "no popup \"%s\"; its button stays usable", layout);
        reenable(button);
        return nullptr;
    }
    *owner = popup;
    addChild(popup, 140);
    // The menus go off as soon as the popup is queued, even if it has to wait behind another one,
    // so no second button can be pressed in the meantime.
    PopupOpened();
    PopUpManager::getInstance()->Push(EClassicMenu, popup);
    return popup;
}

void MenuLayer::SettingsClicked(eng::Ref* /*sender*/) {
    // setUpSettingsWidgets uses settingsPopup_ without a null check, so it runs only after a
    // successful open.
    if (openPopup("settings_old.json", "exit_btn", gearButton_, &settingsPopup_))
        setUpSettingsWidgets();
}

// Binds the widgets of the settings popup just created, rearranges its rows and shows the stored
// choices. The button fields belong to that popup's layout and are looked up again for each new
// popup. Needs settingsPopup_ to be set.
void MenuLayer::setUpSettingsWidgets() {
    BasePopUp* popup = settingsPopup_;
    // Turns a member handler into a callable bound to this layer, so the table of bindings below
    // stays one line per widget.
    const auto handler = [this](void (MenuLayer::*member)(eng::Ref*, TouchType)) {
        return [this, member](eng::Ref* sender, TouchType type) { (this->*member)(sender, type); };
    };
    eng::ui::Widget* difficultyText = bind(popup, "choose_difficulty_txt");
    eng::ui::Widget* colorBlindText = bind(popup, "colorblind_txt");
    eng::ui::Widget* aimingText = bind(popup, "choose_aming_txt");
    easyButton_ = bind(popup, "easy_btn", handler(&MenuLayer::onEasyClicked));
    hardButton_ = bind(popup, "hard_btn", handler(&MenuLayer::onHardClicked));
    extremeButton_ = bind(popup, "extreme_btn", handler(&MenuLayer::onXtremeClicked));
    lineAimButton_ = bind(popup, "line_aim", handler(&MenuLayer::onLaserClicked), false);
    crossAimButton_ = bind(popup, "cross_aim", handler(&MenuLayer::onTargetClicked), false);
    tapAimButton_ = bind(popup, "tap_aim", handler(&MenuLayer::onNoTargetClicked), false);
    colorBlindButton_ = bind(popup, "colorblind_btn", handler(&MenuLayer::onColorBlindClicked), false);
    saveButton_ = bind(popup, "save_btn", handler(&MenuLayer::onSaveClicked));
    rateButton_ = bind(popup, "rate_btn", handler(&MenuLayer::onRateClicked));
    eng::ui::Widget* rateUsButton = bind(popup, "rate_us_btn", [this](eng::Ref*, TouchType type) {
        // rateUsPopup_ stays set while a rate-us popup exists, queued or open, so repeated taps do
        // not create a second one.
        if (!ended(type) || rateUsPopup_)
            return;
        CreateRating(nullptr);
        ShowRating();
    });
    eng::ui::Widget* rateStars = bind(popup, "rate_stars");

    // There is nothing left to save: each choice is written to the settings by its own handler as
    // it is tapped.
    if (saveButton_) {
        saveButton_->setEnabled(false);
        saveButton_->setVisible(false);
    }
    // The rate-us button and its stars appear only after a won game, by the puzzle game's flag
    // rather than a classic one.
    const bool won = puzzle::SharedMembers::getInstance()->GetDidLastWin();
    showIf(rateUsButton, won);
    if (rateUsButton)
        rateUsButton->setEnabled(won);
    showIf(rateStars, won);

    // No difficulty choice: the aiming and colour-blind rows move up into its place.
    for (eng::Node* node : {static_cast<eng::Node*>(difficultyText), static_cast<eng::Node*>(easyButton_),
                            static_cast<eng::Node*>(hardButton_), static_cast<eng::Node*>(extremeButton_)})
        showIf(node, false);
    const auto at = [](eng::Node* node) { return node ? node->getPosition() : eng::Vec2(); };
    // All places are read before anything moves, because some widgets are both moved and a
    // destination. The cross button, for example, gives its place to the colour-blind button and
    // takes that of the hard button. Reading them up front makes the order of the moves
    // irrelevant.
    const eng::Vec2 places[] = {at(aimingText),  at(difficultyText), at(crossAimButton_),
                                at(easyButton_), at(hardButton_),    at(extremeButton_)};
    // Paired with `places` by index: the colour-blind text goes where the aiming text was, the
    // aiming text where the difficulty text was. Both arrays must keep the same length and order
    // as the loop's count.
    eng::Node* moved[] = {colorBlindText, aimingText,      colorBlindButton_,
                          lineAimButton_, crossAimButton_, tapAimButton_};
    for (size_t i = 0; i < 6; ++i)
        if (moved[i])
            moved[i]->setPosition(places[i]);

    // Only the look is set from the stored settings here; nothing is written back.
    setHighlighted(colorBlindButton_, Settings::getInstance()->GetColorblind());
    const int method = Settings::getInstance()->GetAimingMethod();
    setHighlighted(crossAimButton_, method == EAIM_CROSSHAIR);
    setHighlighted(lineAimButton_, method == EAIM_LASER_DOTS);
    setHighlighted(tapAimButton_, method == EAIM_NONE);
}

// Highlights the chosen button alone and stores the method. The aids on the board are not touched:
// they read the method again at the next SetTargetVisibility or aiming call.
void MenuLayer::saveAimingMethod(int method, eng::ui::Widget* chosen) {
    for (eng::ui::Widget* button : {lineAimButton_, crossAimButton_, tapAimButton_})
        setHighlighted(button, button == chosen);
    Settings::getInstance()->SetAimingMethod(method);
}

void MenuLayer::onLaserClicked(eng::Ref* /*sender*/, TouchType type) {
    if (!ended(type))
        return;
    // The labels of the QA line are the aid each button used to show.
    qaLog("crosshair");
    saveAimingMethod(EAIM_LASER_DOTS, lineAimButton_);
}

void MenuLayer::onTargetClicked(eng::Ref* /*sender*/, TouchType type) {
    if (!ended(type))
        return;
    qaLog("Laser");
    saveAimingMethod(EAIM_CROSSHAIR, crossAimButton_);
}

void MenuLayer::onNoTargetClicked(eng::Ref* /*sender*/, TouchType type) {
    if (!ended(type))
        return;
    qaLog("No Aim");
    saveAimingMethod(EAIM_NONE, tapAimButton_);
}

void MenuLayer::onColorBlindClicked(eng::Ref* /*sender*/, TouchType type) {
    if (!ended(type))
        return;
    Settings* settings = Settings::getInstance();
    settings->SetColorblind(!settings->GetColorblind());
    // The highlight is read back from the settings, so it shows the stored value after the switch.
    setHighlighted(colorBlindButton_, settings->GetColorblind());
}

void MenuLayer::onRateClicked(eng::Ref* /*sender*/, TouchType type) {
    if (ended(type))
        ZintrelClient::getInstance()->rateUsClicked();
}

// Bound to a button that setUpSettingsWidgets hides and disables, so there is no work to do.
void MenuLayer::onSaveClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}

// --- Difficulty ----------------------------------------------------------------------------------

void MenuLayer::setDifficulty(int gameType) {
    SharedMembers* members = SharedMembers::getInstance();
    const int open = members->GetCurrentOpenLevel();
    // A type above the open level is refused with nothing changed: with level 2 open, asking for 3
    // returns here.
    if (open < gameType)
        return;
    eng::ui::Widget* buttons[] = {easyButton_, hardButton_, extremeButton_};
    const int current = members->GetCurrGameType();
    for (int other = 1; other <= 3; ++other)
        if (other != gameType && open >= other && current != other)
            setHighlighted(buttons[other - 1], false);
    setHighlighted(buttons[gameType - 1], true);
    members->SetCurrGameType(gameType);
}

void MenuLayer::onEasyClicked(eng::Ref* /*sender*/, TouchType type) {
    if (ended(type))
        setDifficulty(1);
}

void MenuLayer::onHardClicked(eng::Ref* /*sender*/, TouchType type) {
    if (ended(type))
        setDifficulty(2);
}

void MenuLayer::onXtremeClicked(eng::Ref* /*sender*/, TouchType type) {
    if (ended(type))
        setDifficulty(3);
}

void MenuLayer::YesButtonClicked(eng::Ref* /*sender*/, TouchType /*type*/) {
    // Until this has run, NoButtonClicked restores the initial value, 1.
    savedGameType_ = SharedMembers::getInstance()->GetCurrGameType();
}

void MenuLayer::NoButtonClicked(eng::Ref* /*sender*/, TouchType /*type*/) {
    SharedMembers::getInstance()->SetCurrGameType(savedGameType_);
}

// --- Game services and instructions ----------------------------------------------------------------

void MenuLayer::gameServicesClicked(eng::Ref* /*sender*/) {
    // Null means the layout could not be loaded; openPopup has then already made the button usable
    // again.
    BasePopUp* popup = openPopup("leaderboard.json", "x_btn", gameServicesButton_, &gameServicesPopup_);
    if (!popup)
        return;
    achievementsButton_ = bind(
        popup, "achievements_btn",
        [this](eng::Ref* sender, TouchType type) { onAchieventsClicked(sender, type); }, false);
    leaderboardButton_ = bind(
        popup, "leaderboard_btn",
        [this](eng::Ref* sender, TouchType type) { onLeaderboardCLicked(sender, type); }, false);
}

void MenuLayer::showAchievements(eng::Ref* /*sender*/) {
    AchievementsClient::getInstance()->ShowAchievements();
}

void MenuLayer::onAchieventsClicked(eng::Ref* sender, TouchType type) {
    if (ended(type))
        showAchievements(sender);
}

void MenuLayer::onLeaderboardCLicked(eng::Ref* sender, TouchType type) {
    // showLeaderBoards is virtual and empty in this class, so the tap has an effect only where a
    // subclass overrides it.
    if (ended(type))
        showLeaderBoards(sender);
}

void MenuLayer::openInstruction(eng::Ref* /*sender*/) {
    CreateStaticInstructions();
}

void MenuLayer::CreateStaticInstructions() {
    // No widgets are bound here. While the popup is open, touchesBoard keeps began and moved
    // touches from the aim, and onTouchesEndedLocal closes it on a lifted finger anywhere on the
    // board.
    openPopup("instructions.json", "x_btn", infoButton_, &instructionsPopup_);
}

// A plain switch, not a count: a single PopupClosed turns everything on again, however many times
// this was called before.
void MenuLayer::PopupOpened() {
    setTouchEnabled(false);
    // The menus are null until the in-game menu has been built.
    if (panelMenu_)
        panelMenu_->setEnabled(false);
    if (menuButton_)
        menuButton_->setEnabled(false);
}

void MenuLayer::PopupClosed() {
    setTouchEnabled(true);
    if (panelMenu_)
        panelMenu_->setEnabled(true);
    if (menuButton_)
        menuButton_->setEnabled(true);
}

// --- Rate-us -------------------------------------------------------------------------------------

void MenuLayer::CreateRating(std::function<void()> closeCallback) {
    // A close callback always, so the buttons' closes run.
    if (!closeCallback)
        closeCallback = [] {};
    // Unlike openPopup, this neither calls PopupOpened nor queues the popup. A caller that wants
    // the menus off, or on again after the close, has to arrange it, for instance in its callback.
    BasePopUp* popup = BasePopUp::CreateVertical(this, "rate_us.json", "x_btn", std::move(closeCallback),
                                                 &rateUsPopup_, false, false, false);
    // On failure the function returns before anything is added or bound, and ShowRating does
    // nothing while rateUsPopup_ is null.
    if (!popup) {
        ENG_LOGW("classic", "no rate-us popup");
        return;
    }
    rateUsPopup_ = popup;
    addChild(popup, 140);
    bind(popup, "rate_now_btn", [this](eng::Ref* sender, TouchType type) { SelectedRating(sender, type); });
    bind(
        popup, "never_btn", [this](eng::Ref* sender, TouchType type) { NoThankYouClicked(sender, type); },
        false);
    bind(
        popup, "later_btn", [this](eng::Ref* sender, TouchType type) { Laterclicked(sender, type); }, false);
    // The stars are found by their tags, 10001 to 10005; one the layout lacks is skipped.
    for (int tag = kFirstStarTag; tag <= kLastStarTag; ++tag) {
        if (eng::ui::Widget* star = popup->getChildByTag(tag)) {
            star->addTouchEventListener(
                [this](eng::Ref* sender, TouchType type) { userChooseStars(sender, type); });
            star->setTouchEnabled(true);
        }
    }
    // Each new popup starts at five stars, whatever was chosen in the one before.
    starValue_ = kLastStarTag;
}

void MenuLayer::ShowRating() {
    if (!rateUsPopup_)
        return;
    PopUpManager::getInstance()->Push(EClassicMenu, rateUsPopup_);
    // Set when the popup is queued, which can be before it is on screen.
    ratingShown_ = true;
}

// The chosen stars play no part here: starValue_ is not read, and any rating leads to the same
// call.
void MenuLayer::SelectedRating(eng::Ref* /*sender*/, TouchType type) {
    if (!ended(type))
        return;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    store->setBoolForKey("rated", true);
    store->setBoolForKey("OnRateClicked", true);
    // Both flags are flushed before rateUsClicked is called, so the answer is already stored
    // whatever that call leads to.
    store->flush();
    puzzle::SharedMembers::getInstance()->rateClickTime = static_cast<int64_t>(eng::Clock::now());
    ZintrelClient::getInstance()->rateUsClicked();
    // Runs the callback given to CreateRating, which is why an empty one is replaced there.
    if (rateUsPopup_)
        rateUsPopup_->CloseWithPresetCallback();
}

void MenuLayer::NoThankYouClicked(eng::Ref* /*sender*/, TouchType type) {
    if (!ended(type))
        return;
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Sets "rated" as SelectedRating does, but not "OnRateClicked", so the two keys together tell
    // a refusal from a tap on the rate button.
    store->setBoolForKey("rated", true);
    store->flush();
    if (rateUsPopup_)
        rateUsPopup_->CloseWithPresetCallback();
}

void MenuLayer::Laterclicked(eng::Ref* /*sender*/, TouchType type) {
    // Closes without storing anything, so the "rated" key keeps its value.
    if (ended(type) && rateUsPopup_)
        rateUsPopup_->CloseWithPresetCallback();
}

void MenuLayer::userChooseStars(eng::Ref* sender, TouchType type) {
    // Yields null for a null sender or one that is not a node; the check below then ignores the
    // touch.
    auto* node = dynamic_cast<eng::Node*>(sender);
    if (!ended(type) || !node || !rateUsPopup_)
        return;
    // Keeps the star's tag, not a count from 1 to 5: the third star gives 10003.
    starValue_ = node->getTag();
    // Shows the stars up to the tapped one and hides the rest. For 10003, the test is true for
    // 10001 to 10003, and false for 10004 because 10003 > 10003 fails.
    for (int tag = kFirstStarTag; tag <= kLastStarTag; ++tag)
        showIf(rateUsPopup_->getChildByTag(tag), starValue_ > tag - 1);
}

}  // namespace classic
