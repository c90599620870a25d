#include "qa/NewQaPopup.h"

// The build without the console: the flag stays false (no activation exists) and every operation
// does nothing, so the screens that call the console build and run unchanged.

struct NewQaPopup::Panels {};

NewQaPopup::NewQaPopup() = default;
NewQaPopup::~NewQaPopup() = default;

NewQaPopup* NewQaPopup::getInstance() {
    static NewQaPopup* instance = new NewQaPopup();
    return instance;
}

BasePopUp* NewQaPopup::GetBaseNewQaPopup() {
    return nullptr;
}

void NewQaPopup::Init() {}
void NewQaPopup::setCheatsON(eng::Node* /*parent*/, int /*btnType*/) {}
void NewQaPopup::activateQaPopup(eng::Node* /*parent*/, int /*keyCode*/, int /*from*/) {}
void NewQaPopup::createQAButton(eng::Node* /*parent*/, int /*from*/) {}
void NewQaPopup::QA_Clicked(eng::Ref* /*sender*/) {}
void NewQaPopup::SetTextOfLevelInQaIcon(int /*level*/, bool /*fromMembers*/) {}
void NewQaPopup::setCoinsCountForQA(eng::Node* /*coinLabel*/) {}
eng::Node* NewQaPopup::getCoinsCountForQA() const {
    return nullptr;
}
void NewQaPopup::closeAndDestroyPopup() {}
void NewQaPopup::OpenGamePlayPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
void NewQaPopup::OpenAdsPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
void NewQaPopup::OpenCmsPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
void NewQaPopup::OpenInfoPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
void NewQaPopup::OpenFitchersPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
void NewQaPopup::OpenTessorbPanel1(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
void NewQaPopup::OpenTessorbPanel2(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
void NewQaPopup::CloseBTNClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType /*type*/) {}
eng::Node* NewQaPopup::getQaParent() const {
    return nullptr;
}
void NewQaPopup::SwitchQAPopup() {}
void NewQaPopup::InitQaPopupPanels() {}
NewQaGamePlayPanel* NewQaPopup::getGamePlayPanel() const {
    return nullptr;
}
NewQaAdsPanel* NewQaPopup::getAdsPanel() const {
    return nullptr;
}
NewQaCmsPanel* NewQaPopup::getCmsPanel() const {
    return nullptr;
}
NewQaInfoPanel* NewQaPopup::getInfoPanel() const {
    return nullptr;
}
NewQaFitchersPanel* NewQaPopup::getFitchersPanel() const {
    return nullptr;
}
void NewQaPopup::resetForTests() {}
