#pragma once

#include <array>
#include <string>

#include "engine/base/Ref.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Widget.h"
#include "qa/QaTabBinder.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

// The console's CMS tab ("cms_panel"): three text inputs (country, rewarded-video counter, level
// cap) laid over rows 1, 2 and 4 of its "holder_panel", and two rows that act when touched (the
// internet-for-win switch, "Open all levels").
//
// Ownership: made and owned by the console, renewed on each opening. The edit boxes belong to the
// kept layout: one per row however often the tab opens, each bound to the controller that opened
// the tab last and unbound (editing ended, nothing applied) when that controller goes. Game
// thread only.
class NewQaCmsPanel : public eng::ui::EditBoxDelegate {
public:
    using TouchType = eng::ui::Widget::TouchEventType;

    // `console`: the console's layout, where the tab's nodes are found; not owned.
    explicit NewQaCmsPanel(eng::Node* console);
    ~NewQaCmsPanel() override;
    NewQaCmsPanel(const NewQaCmsPanel&) = delete;
    NewQaCmsPanel& operator=(const NewQaCmsPanel&) = delete;

    // Finds and keeps the tab button; its "holder_panel" hidden, z 0.
    void Init();
    // Click sound, the rows' texts, an edit box over rows 1, 2 and 4, the holder shown, z 2.
    void OpenCmsPanel();

    // Row i's node ("panel_txt_i" under the holder) and its text field "text_txt".
    eng::ui::Widget* getTextPanel(int i) const;
    eng::ui::Widget* getTextField(int i) const;

    void editBoxEditingDidBegin(eng::ui::EditBox* box) override;
    void editBoxEditingDidEnd(eng::ui::EditBox* box) override;
    void editBoxTextChanged(eng::ui::EditBox* box, const std::string& text) override;
    void editBoxReturn(eng::ui::EditBox* box) override;

    void ChangeInterntStateClicked(eng::Ref* sender, TouchType type);
    void OpenAllLevels(eng::Ref* sender, TouchType type);
    // Bound by no control; closes the console.
    void RoyalRaceClicked(eng::Ref* sender, TouchType type);

    // The edit boxes' names under their row's parent, "qa_edit_box_<row>".
    static std::string boxName(int row);

private:
    // The box over row `row`, made the first time, found again later; bound to this controller.
    eng::ui::EditBox* createEditBoxForPanel(int row);

    eng::Node* console_;
    eng::ui::Widget* tab_ = nullptr;  // "cms_panel", a child of the kept layout
    QaTabBinder binder_;
    // The boxes this controller bound: country, video counter, level cap.
    std::array<eng::RefPtr<eng::ui::EditBox>, 3> boxes_;
};
