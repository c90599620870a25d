#include "qa/NewQaInfoPanel.h"

#include "qa/QaTab.h"

// Least bodies: the tab resets, and opens nothing yet.

NewQaInfoPanel::NewQaInfoPanel(eng::Node* console) : console_(console) {}
void NewQaInfoPanel::Init() {
    QaTab::reset(console_, "info_panel");
}
void NewQaInfoPanel::OpenInfoPanel() {}
void NewQaInfoPanel::displayInfo() {}
std::string NewQaInfoPanel::infoText() {
    return {};
}
std::string NewQaInfoPanel::getVersionInfo() {
    return {};
}
