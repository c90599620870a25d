#include "qa/NewQaFitchersPanel.h"

#include "qa/QaTab.h"

// Least bodies: the tab resets, and opens nothing yet.

NewQaFitchersPanel::NewQaFitchersPanel(eng::Node* console) : console_(console) {}
NewQaFitchersPanel::~NewQaFitchersPanel() = default;
void NewQaFitchersPanel::Init() {
    QaTab::reset(console_, "gameplay_panel");
}
void NewQaFitchersPanel::OpenFichersPanel() {}
void NewQaFitchersPanel::CleanCache() {}
void NewQaFitchersPanel::Add_Easy_Items(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::Add_Medium_Items(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::Add_Hard_Items(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::easyMissionClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::MediumMissionClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::HardMissionClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::Add_FireBall(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::Add_Bomb(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::FireBallSet(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::BombsSet(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::ResetGeoPosition(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaFitchersPanel::ClearCache(eng::Ref* /*sender*/, TouchType /*type*/) {}
