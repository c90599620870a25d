#include "qa/NewQaGamePlayPanel.h"

#include "qa/QaTab.h"

// Least bodies: the tab resets, and opens nothing yet.

NewQaGamePlayPanel::NewQaGamePlayPanel(eng::Node* console) : console_(console) {}
NewQaGamePlayPanel::~NewQaGamePlayPanel() = default;
void NewQaGamePlayPanel::Init() {
    QaTab::reset(console_, "features_panel");
}
void NewQaGamePlayPanel::OpenGamePlayPanel() {}
void NewQaGamePlayPanel::OpenLevels(int /*n*/) {}
void NewQaGamePlayPanel::Add_levels(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::Add_coins(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::Skip_level(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::Add_moves(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::PlusOrMinusEnergy(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::AddStarsOnLvl(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::Add_time(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::Add_stars(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::Add_bombs(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::Add_event_levels(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::OpenLevelsClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::GetCoinsBTNClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::SkipBTNClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::SetMovesClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::SetEnergyClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::ClearLinesBTNClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::SetTimeClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::SetStarsClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::SetBombsClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaGamePlayPanel::SetLevelsClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
