#pragma once

#include "engine/base/Ref.h"
#include "engine/ui/Widget.h"
#include "qa/QaTabBinder.h"

namespace eng {
class Node;
class Ref;
}  // namespace eng

// The console's ads tab ("ads_panel"): an interstitial (sound paused, resumed by the settings when
// it is done), the ad network's test menu, a simulated network loss, the consent-region switch
// (told to the host) and the analytics token asked of the host.
//
// Ownership: made and owned by the console, renewed on each opening; the console layout outlives
// it and the handlers bound on it are skipped once it is gone. Game thread only.
class NewQaAdsPanel {
public:
    using TouchType = eng::ui::Widget::TouchEventType;

    // The rewarded-video control's tag.
    static constexpr int kRewardedTag = 111453;

    // `console`: the console's layout, where the tab's nodes are found; not owned.
    explicit NewQaAdsPanel(eng::Node* console);
    ~NewQaAdsPanel();
    NewQaAdsPanel(const NewQaAdsPanel&) = delete;
    NewQaAdsPanel& operator=(const NewQaAdsPanel&) = delete;

    // The tab button's "holder_panel" hidden, z 0.
    void Init();
    // Click sound, the holder shown, z 2, the controls bound; the network and consent texts
    // written where the layout has them.
    void OpenAdsPanel();

    void ShowInterstitialClicked(eng::Ref* sender, TouchType type);
    void ShowVideoClicked(eng::Ref* sender, TouchType type);
    void OpenAdmobMediationTestMenu(eng::Ref* sender, TouchType type);
    // A click listener: flips the online client's network flag.
    void ChangeInternetConnectionClicked(eng::Ref* sender);
    void UpdInternetConnectionBtnTxt();
    void setLocationToEEA(eng::Ref* sender, TouchType type);
    void setGdprText();
    void getDeviceId(eng::Ref* sender, TouchType type);
    // Bound by no control; does nothing.
    void getFirebaseToken(eng::Ref* sender, TouchType type);

private:
    eng::Node* console_;
    QaTabBinder binder_;
    eng::RefPtr<eng::ui::Widget> networkText_;  // "ad_mob_placement7" > "txt", while the layout has it
    eng::RefPtr<eng::ui::Widget> gdprText_;     // "ad_mob_placement1" > "txt"
};
