#pragma once

#include <string>

#include "engine/ui/Widget.h"
#include "qa/QaTabBinder.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

// The console's gameplay tab ("gameplay_panel"): rows whose step controls add to a counter kept
// here, a text showing the counter, and a set control that applies it and closes the console:
// levels to unlock, coins, a map position, moves in a running level, event hearts, a forced win
// with 1-3 stars; the time, stars, bombs and event-levels rows only count.
//
// What a set control does depends on the kind of screen that holds the QA button
// (NewQaPopup's host kind: 0 the levels map, 2 an event map, 3 the level scene).
//
// Ownership: made and owned by the console, renewed on each opening (counters start at 0, the
// win-star choice at 1). The console layout is kept for the run and outlives nothing here: the
// handlers this tab binds on it are skipped once the controller is gone. Game thread only.
class NewQaGamePlayPanel {
public:
    using TouchType = eng::ui::Widget::TouchEventType;

    // `console`: the console's layout, where the tab's nodes are found; not owned.
    explicit NewQaGamePlayPanel(eng::Node* console);
    ~NewQaGamePlayPanel();
    NewQaGamePlayPanel(const NewQaGamePlayPanel&) = delete;
    NewQaGamePlayPanel& operator=(const NewQaGamePlayPanel&) = delete;

    // Resets the features tab button when the layout has one: its "holder_panel" hidden, z 0.
    void Init();
    // Click sound, the tab's "holder_panel" shown, the tab button at z 2, every row bound with
    // its controls' steps.
    void OpenGamePlayPanel();
    // The unlocking of "level_btn" for `n` without the click sound: the console closes; on the
    // levels map levels 1 to n - 1 become passed with one star, on an event map the event moves
    // to its level n - 1; elsewhere nothing more.
    void OpenLevels(int n);

    // --- Step controls (the sender's tag is the step; act when the touch ends) -----------------
    void Add_levels(eng::Ref* sender, TouchType type);
    // Step 1 zeroes the wallet at once and the counter; any other step adds.
    void Add_coins(eng::Ref* sender, TouchType type);
    void Skip_level(eng::Ref* sender, TouchType type);
    void Add_moves(eng::Ref* sender, TouchType type);
    // 1: the segmentation keys are reset, then one heart more up to 5; -1: one fewer down to 0.
    void PlusOrMinusEnergy(eng::Ref* sender, TouchType type);
    void AddStarsOnLvl(eng::Ref* sender, TouchType type);
    void Add_time(eng::Ref* sender, TouchType type);
    void Add_stars(eng::Ref* sender, TouchType type);
    void Add_bombs(eng::Ref* sender, TouchType type);
    void Add_event_levels(eng::Ref* sender, TouchType type);

    // --- Set controls (each ends with the console closed) ---------------------------------------
    void OpenLevelsClicked(eng::Ref* sender, TouchType type);
    void GetCoinsBTNClicked(eng::Ref* sender, TouchType type);
    void SkipBTNClicked(eng::Ref* sender, TouchType type);
    void SetMovesClicked(eng::Ref* sender, TouchType type);
    void SetEnergyClicked(eng::Ref* sender, TouchType type);
    void ClearLinesBTNClicked(eng::Ref* sender, TouchType type);
    void SetTimeClicked(eng::Ref* sender, TouchType type);
    void SetStarsClicked(eng::Ref* sender, TouchType type);
    void SetBombsClicked(eng::Ref* sender, TouchType type);
    void SetLevelsClicked(eng::Ref* sender, TouchType type);

private:
    // Shows `value` in the text `text` of the display node `display`.
    void show(const char* display, const char* text, const std::string& value) const;
    // A counter row's step: the counter grows by the sender's tag, and its text shows it.
    void addStep(int& counter, eng::Ref* sender, const char* display, const char* text) const;

    eng::Node* console_;
    QaTabBinder binder_;
    int levels_ = 0;
    int coins_ = 0;
    int skip_ = 0;
    int moves_ = 0;
    int stars_ = 0;
    int bombs_ = 0;
    int eventLevels_ = 0;
    int energy_ = 0;
    int winStars_ = 1;
    double minutes_ = 0.0;
};
