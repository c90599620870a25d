#include "qa/NewQaCmsPanel.h"

#include "qa/QaTab.h"

// Least bodies: the tab resets, and opens nothing yet.

NewQaCmsPanel::NewQaCmsPanel(eng::Node* console) : console_(console) {}
NewQaCmsPanel::~NewQaCmsPanel() = default;
void NewQaCmsPanel::Init() {
    tab_ = QaTab::find(console_, "cms_panel");
    QaTab::reset(console_, "cms_panel");
}
void NewQaCmsPanel::OpenCmsPanel() {}
void NewQaCmsPanel::StopEditing() {}
eng::ui::Widget* NewQaCmsPanel::getTextPanel(int /*i*/) const {
    return nullptr;
}
eng::ui::Widget* NewQaCmsPanel::getTextField(int /*i*/) const {
    return nullptr;
}
void NewQaCmsPanel::editBoxEditingDidBegin(eng::ui::EditBox* /*box*/) {}
void NewQaCmsPanel::editBoxEditingDidEnd(eng::ui::EditBox* /*box*/) {}
void NewQaCmsPanel::editBoxTextChanged(eng::ui::EditBox* /*box*/, const std::string& /*text*/) {}
void NewQaCmsPanel::editBoxReturn(eng::ui::EditBox* /*box*/) {}
void NewQaCmsPanel::ChangeInterntStateClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaCmsPanel::OpenAllLevels(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaCmsPanel::RoyalRaceClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
