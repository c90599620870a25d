#pragma once

#include <array>

#include "app/WeakRef.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Widget.h"
#include "popups/BasePopUp.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

class NewQaAdsPanel;
class NewQaCmsPanel;
class NewQaFitchersPanel;
class NewQaGamePlayPanel;
class NewQaInfoPanel;

// The QA console's switch that makes the location answer read as California.
inline bool fakeCaliforniaLocation = false;

// The hidden testers' console. It is off when the game starts; a hidden sequence of presses on
// the settings popup's music and sound switches (or of keys) switches it on for the rest of the
// run. From then on each main screen carries a small QA button showing a level number, which
// opens the console: the popup of the layout "qa_menu" with five tabs (gameplay, ads, CMS, info,
// features), each run by a controller renewed at every opening.
//
// The instance itself is never shown; the console is a separate popup built once (`Init`) and
// kept for the run, moved to the newest screen that makes a QA button.
//
// Built without the console (CMake option QA_CONSOLE off) the flag stays false and every
// operation does nothing, so callers build unchanged.
//
// Ownership: a process-wide singleton created on first use; it owns the five controllers and
// holds the console popup. The QA host, the level label and the coin label belong to their
// screens and are held weakly: a write after their screen went is skipped.
// Threading: game thread only.
class NewQaPopup : public BasePopUp {
public:
    // The kind of screen that made the QA button.
    enum ComeFrom {
        kFromMap = 0,
        kFromEventMap = 2,
        kFromLevel = 3,
        kFromClassicMenu = 4,
        kFromClassicMode4 = 5
    };
    // What the settings popup reports: its music switch, its sound switch, its opening.
    enum BtnType { kMusicPressed = 0, kSoundPressed = 1, kSettingsOpened = 2 };

    // The console layout's tag on its host, and its z-order there.
    static constexpr int kConsoleTag = 101001025;
    static constexpr int kConsoleZ = 1000;
    // The QA button's menu tag on a screen, the button's tag inside it, the menu's z-order.
    static constexpr int kButtonTag = 2599345;
    static constexpr int kLevelTextTag = 2599346;
    static constexpr int kButtonZ = 10;
    // The values the tabs give their step controls as tags (index 6, 20, has no control).
    static constexpr std::array<int, 16> kSteps = {0,  1,  1,  5,   10,  15,   20,  25,
                                                   50, 60, 75, 100, 500, 2000, 720, -1};

    // Builds the instance on first use (the console layout comes with the first QA button).
    static NewQaPopup* getInstance();
    // The console layout, built once; null before `Init` ran (or without the console).
    static BasePopUp* GetBaseNewQaPopup();

    // Builds the console layout once and binds its tab buttons.
    void Init();

    // True once an activation sequence was completed in this run.
    bool getCheatsActive() const { return cheatsActive_; }
    // Tests switch the flag directly.
    void setCheatsActive(bool active) { cheatsActive_ = active; }

    // --- Activation ------------------------------------------------------------------------------
    // One report of the settings popup on `parent` (the screen that owns it): its opening restarts
    // the sequence; a press that matches the next entry advances it, any other press restarts it
    // (and does not count as a first press). The last entry switches the console on, the frame
    // statistics and a QA button on `parent` (host kind 0).
    void setCheatsON(eng::Node* parent, int btnType);
    // The same over the key sequence: one released key on `parent`, which gets a button of `from`.
    void activateQaPopup(eng::Node* parent, int keyCode, int from);

    // --- The QA button -----------------------------------------------------------------------------
    // Puts a QA button on `parent` and moves the console layout there; switches logging on.
    void createQAButton(eng::Node* parent, int from);
    // The QA button's callback: opens the console, renewing the five controllers.
    void QA_Clicked(eng::Ref* sender);
    // The level shown: `level` (stored as the QA level when the host is the levels map), or the
    // stored QA level when `fromMembers`; the button's label shows "Level %d" of it.
    void SetTextOfLevelInQaIcon(int level, bool fromMembers);
    int getLevelShown() const { return levelShown_; }
    // Registers the event map's coin count label (not owned; held weakly).
    void setCoinsCountForQA(eng::Node* coinLabel);
    // The registered coin label while its screen lives, else null.
    eng::Node* getCoinsCountForQA() const;

    // --- Opening, closing, tabs -------------------------------------------------------------------
    // Closes the console; the layout stays on its host, to be opened again.
    void closeAndDestroyPopup();
    // Touch handlers of the tab buttons and the close tab (they act when the touch ends).
    void OpenGamePlayPanel(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void OpenAdsPanel(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void OpenCmsPanel(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void OpenInfoPanel(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void OpenFitchersPanel(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void OpenTessorbPanel1(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void OpenTessorbPanel2(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void CloseBTNClicked(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- What the tabs read ----------------------------------------------------------------------
    // The screen that made the newest QA button while it lives, else null.
    eng::Node* getQaParent() const;
    // The kind of that screen (ComeFrom).
    int getComeFrom() const { return comeFrom_; }

    // --- No caller in the game -----------------------------------------------------------------------
    // Moves the console layout to the QA host, as a new QA button does.
    void SwitchQAPopup();
    // Resets all five tabs.
    void InitQaPopupPanels();
    bool isMissionStarsChousen() const { return missionStarsChosen_; }
    void setMissionStarsChousen(bool chosen) { missionStarsChosen_ = chosen; }

    // --- Tests -----------------------------------------------------------------------------------
    // The five controllers of the current opening (null before the first).
    NewQaGamePlayPanel* getGamePlayPanel() const;
    NewQaAdsPanel* getAdsPanel() const;
    NewQaCmsPanel* getCmsPanel() const;
    NewQaInfoPanel* getInfoPanel() const;
    NewQaFitchersPanel* getFitchersPanel() const;
    int getPressCounter() const { return pressCounter_; }
    int getKeyCounter() const { return keyCounter_; }
    const eng::Vec2& getSavedPosition() const { return savedPosition_; }
    // Back to the state of a fresh run: flag off, counters 0, no controllers, no console layout.
    static void resetForTests();

    ~NewQaPopup() override;

private:
    NewQaPopup();
    struct Panels;

    // Hides every tab's holder and lowers every tab button, then the controllers' own resets.
    void resetTabs();
    // Unbinds every control below the five tab buttons and ends any editing there, so nothing
    // reaches controllers about to be freed.
    void unbindControls();
    // Moves the console layout to the QA host, tagged and fitted.
    void moveConsoleToHost();
    // Renews the five controllers.
    void renewPanels();
    // A tab button's touch ended: reset all tabs, then open that tab.
    void switchTab(eng::ui::Widget::TouchEventType type, void (*openTab)(Panels&));

    Panels* panels_ = nullptr;
    WeakRef qaHost_;
    WeakRef levelLabel_;
    WeakRef coinLabel_;
    int comeFrom_ = 0;
    eng::Vec2 savedPosition_;
    bool cheatsActive_ = false;
    bool printPathsOnce_ = true;
    bool missionStarsChosen_ = false;
    int pressCounter_ = 0;
    int levelShown_ = 0;
    int keyCounter_ = 0;
};
