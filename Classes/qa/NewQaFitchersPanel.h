#pragma once

#include "engine/ui/Widget.h"
#include "qa/QaTabBinder.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

// The console's features tab ("features_panel", optional in the layout): the owned fireball and
// bomb boosts set to counted amounts, the stored country reset, the host's cache cleared; three
// mission rows count for their texts only.
//
// Ownership: made and owned by the console, renewed on each opening (counters at 0); the console
// layout outlives it and the handlers bound on it are skipped once it is gone. Game thread only.
class NewQaFitchersPanel {
public:
    using TouchType = eng::ui::Widget::TouchEventType;

    // `console`: the console's layout, where the tab's nodes are found; not owned.
    explicit NewQaFitchersPanel(eng::Node* console);
    ~NewQaFitchersPanel();
    NewQaFitchersPanel(const NewQaFitchersPanel&) = delete;
    NewQaFitchersPanel& operator=(const NewQaFitchersPanel&) = delete;

    // Resets the gameplay tab button: its "holder_panel" hidden, z 0.
    void Init();
    // Click sound, the holder shown, z 2, the rows and controls bound.
    void OpenFichersPanel();
    // Asks the host to clear its cache.
    static void CleanCache();

    // Mission rows: a start line on every touch event, the count when the touch ends.
    void Add_Easy_Items(eng::Ref* sender, TouchType type);
    void Add_Medium_Items(eng::Ref* sender, TouchType type);
    void Add_Hard_Items(eng::Ref* sender, TouchType type);
    void easyMissionClicked(eng::Ref* sender, TouchType type);
    void MediumMissionClicked(eng::Ref* sender, TouchType type);
    void HardMissionClicked(eng::Ref* sender, TouchType type);
    // Boost rows: tag 0 zeroes the amount, any other tag adds.
    void Add_FireBall(eng::Ref* sender, TouchType type);
    void Add_Bomb(eng::Ref* sender, TouchType type);
    void FireBallSet(eng::Ref* sender, TouchType type);
    void BombsSet(eng::Ref* sender, TouchType type);
    void ResetGeoPosition(eng::Ref* sender, TouchType type);
    void ClearCache(eng::Ref* sender, TouchType type);

private:
    // A mission row's control: the start line on every touch event; once it ends, the count.
    void addItems(int& counter, eng::Ref* sender, TouchType type, const char* row, const char* display,
                  const char* text);
    // A boost row's control: tag 0 zeroes, any other adds.
    void addBoosts(int& amount, eng::Ref* sender, TouchType type, const char* display, const char* text);
    // Sets the owned boosts of `kind` to `amount` more (none first when `amount` is 0); closes.
    static void setOwned(int kind, int amount);
    void closeWithClick(TouchType type);

    eng::Node* console_;
    QaTabBinder binder_;
    int fireballs_ = 0;
    int bombs_ = 0;
    int easyItems_ = 0;
    int mediumItems_ = 0;
    int hardItems_ = 0;
};
