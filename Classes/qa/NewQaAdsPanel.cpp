#include "qa/NewQaAdsPanel.h"

#include "qa/QaTab.h"

// Least bodies: the tab resets, and opens nothing yet.

NewQaAdsPanel::NewQaAdsPanel(eng::Node* console) : console_(console) {}
NewQaAdsPanel::~NewQaAdsPanel() = default;
void NewQaAdsPanel::Init() {
    QaTab::reset(console_, "ads_panel");
}
void NewQaAdsPanel::OpenAdsPanel() {}
void NewQaAdsPanel::ShowInterstitialClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaAdsPanel::ShowVideoClicked(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaAdsPanel::OpenAdmobMediationTestMenu(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaAdsPanel::ChangeInternetConnectionClicked(eng::Ref* /*sender*/) {}
void NewQaAdsPanel::UpdInternetConnectionBtnTxt() {}
void NewQaAdsPanel::setLocationToEEA(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaAdsPanel::setGdprText() {}
void NewQaAdsPanel::getDeviceId(eng::Ref* /*sender*/, TouchType /*type*/) {}
void NewQaAdsPanel::getFirebaseToken(eng::Ref* /*sender*/, TouchType /*type*/) {}
