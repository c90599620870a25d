/*
 * Drives the console controls that start ads and switch the simulated network and the consent
 * region. OpenAdsPanel binds the controls to their handlers and keeps the two text widgets that
 * the handlers later rewrite. The touch handlers that do work act only on the ENDED event, so one
 * press runs them once. The two ad controls close the console, while the switches leave it open
 * and refresh their text. The texts are worked out from the stored state and not from the
 * handler's own values, so the state has to be written first.
 */
#include "qa/NewQaAdsPanel.h"

#include "app/BaseMediaPlayer.h"
#include "app/SharedMethods.h"
#include "board/SharedMembers.h"
#include "economy/MediationManager.h"
#include "economy/RoiOrOrg.h"
#include "engine/base/Log.h"
#include "engine/store/UserDefault.h"
#include "host/JniCall.h"
#include "level/ArcadeLevelLayer.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"
#include "popups/WidgetText.h"
#include "qa/NewQaPopup.h"
#include "qa/QaTab.h"

namespace {

constexpr const char* kTab = "ads_panel";
constexpr auto kEnded = eng::ui::Widget::TouchEventType::ENDED;
// Holds 1 inside the zone and 0 outside; a missing entry is treated differently by the switch and
// by the text.
constexpr const char* kZoneKey = "isUserLocatedInGdprZone";
// The video kind the rewarded control asks for; the soft-currency check allows only 0 and 13, so
// the control only closes the console.
constexpr VideoType kRewardedKind = 19;

}  // namespace

NewQaAdsPanel::NewQaAdsPanel(eng::Node* console) : console_(console) {}

NewQaAdsPanel::~NewQaAdsPanel() = default;

void NewQaAdsPanel::Init() {
    QaTab::reset(console_, kTab);
}

void NewQaAdsPanel::OpenAdsPanel() {
    QaTab::playClickSound();
    eng::ui::Widget* tab = QaTab::select(console_, kTab);
    // Without the tab nothing is bound and no text is written.
    if (!tab)
        return;
    binder_.onTouch(QaTab::child(tab, "run_interstitial"), this, &NewQaAdsPanel::ShowInterstitialClicked);
    if (eng::ui::Widget* rewarded = QaTab::child(tab, "run_rewarded")) {
        // The handler passes this widget on as `sender`, so the level receives a control carrying
        // this tag.
        rewarded->setTag(kRewardedTag);
        binder_.onTouch(rewarded, this, &NewQaAdsPanel::ShowVideoClicked);
    }
    binder_.onTouch(QaTab::child(tab, "ad_mob_panel"), this, &NewQaAdsPanel::OpenAdmobMediationTestMenu);
    // The network, consent and token controls are optional.
    eng::ui::Widget* network = QaTab::child(tab, "ad_mob_placement7");
    // Bound as a click and not a touch, which is why its handler takes no event type and needs no
    // ENDED test.
    binder_.onClick(network, this, &NewQaAdsPanel::ChangeInternetConnectionClicked);
    eng::ui::Widget* gdpr = QaTab::child(QaTab::holder(tab), "ad_mob_placement1");
    binder_.onTouch(gdpr, this, &NewQaAdsPanel::setLocationToEEA);
    binder_.onTouch(QaTab::child(tab, "firebase_token"), this, &NewQaAdsPanel::getDeviceId);
    // Kept before the two text updates below, which write through these pointers.
    networkText_.reset(QaTab::child(network, "txt"));
    gdprText_.reset(QaTab::child(gdpr, "txt"));
    if (network)
        UpdInternetConnectionBtnTxt();
    if (gdpr)
        setGdprText();
}

void NewQaAdsPanel::ShowInterstitialClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    BaseMediaPlayer* player = BaseMediaPlayer::getInstance();
    // Music and effects are paused before the ad is requested; the callback below is what resumes
    // them.
    player->pauseMusic();
    player->pauseAllEffects();
    // The ad service runs this when it is done; it reaches nothing of the console.
    MediationManager::getInstance()->showFullScreenAdPopup(
        [] {
            // The sound settings are read when the ad is done, not when it starts, so a player
            // with music off and effects on gets only the effects back. The lambda captures
            // nothing because the console is closed right after the request.
            const puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
            BaseMediaPlayer* sound = BaseMediaPlayer::getInstance();
            if (members->GetIfSound())
                sound->resumeAllEffects();
            if (members->GetIfMusic())
                sound->resumeMusic();
        },
        true, 0, false);
    ENG_LOGI("qa", "interstitial asked for");
    QaTab::closeConsole();
    // Runs after the console has been closed, so it goes through a singleton and touches no member
    // of this panel.
    RoiOrOrg::getInstance()->PrintDetailsForQA();
}

void NewQaAdsPanel::ShowVideoClicked(eng::Ref* sender, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    // Null when the console was opened from something other than an arcade level; the condition
    // below tests it before use.
    auto* level = dynamic_cast<puzzle::ArcadeLevelLayer*>(QaTab::host());
    if (QaTab::hostKind() == NewQaPopup::kFromLevel && level &&
        SharedMethods::canShowSoftCurrencyVideo(kRewardedKind, 1000))
        level->ShowVideoClicked(sender, kEnded);
    // Runs whether or not a video was started.
    QaTab::closeConsole();
}

void NewQaAdsPanel::OpenAdmobMediationTestMenu(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    MediationManager::getInstance()->showMediationTest();
}

void NewQaAdsPanel::ChangeInternetConnectionClicked(eng::Ref* /*sender*/) {
    QaTab::playClickSound();
    ZintrelClient* client = ZintrelClient::getInstance();
    // The new state is the opposite of the switch: a switch that was true gives false, and that
    // one value goes to both the switch and the connection flag so they agree.
    const bool connected = !client->GetQaConnectionSwitch();
    client->SetQaConnectionSwitch(connected);
    ZintrelClient::SetHasInternetConnection(connected);
    ENG_LOGI("qa", "network %s", connected ? "on" : "off");
    UpdInternetConnectionBtnTxt();
}

void NewQaAdsPanel::UpdInternetConnectionBtnTxt() {
    // Reads the connection flag back from the client, so it must run after the flag has been set.
    setWidgetText(networkText_.get(),
                  ZintrelClient::ziHasInternetConnection() ? "Internet is ON" : "Internet is OFF");
}

void NewQaAdsPanel::setLocationToEEA(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // Only a stored 1 turns into 0. A missing entry reads as 0 and turns into 1, so the first
    // press puts the user inside the zone.
    const int inZone = store->getIntegerForKey(kZoneKey, 0) == 1 ? 0 : 1;
    // The running flag, the stored value and the host call below all derive from inZone, which
    // keeps the three in agreement.
    GDPRPopup::isUserFromEurope = inZone == 1;
    store->setIntegerForKey(kZoneKey, inZone);
    store->flush();
    // JNI finds the method by these strings at run time, so a rename on the Java side is not
    // caught when this compiles. "(Z)V" means one boolean argument and no result.
    host::JniCall::callStaticVoidMethod("com/quorvix/monetization/ads/AdsCppManager", "setLocationToEEA",
                                        "(Z)V", inZone == 1);
    ENG_LOGI("qa", "consent region %s", inZone == 1 ? "EEA" : "outside the EEA");
    setGdprText();
}

void NewQaAdsPanel::setGdprText() {
    // The default of -1 separates a missing entry from a stored 0, so before the first choice the
    // text is the error one.
    switch (eng::UserDefault::getInstance()->getIntegerForKey(kZoneKey, -1)) {
        case 1:
            setWidgetText(gdprText_.get(), "User is from GDPR Zone");
            break;
        case 0:
            setWidgetText(gdprText_.get(), "User is not from GDPR Zone");
            break;
        default:
            setWidgetText(gdprText_.get(), "Location GDPR - error");
            break;
    }
}

void NewQaAdsPanel::getDeviceId(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    QaTab::playClickSound();
    // The call returns nothing, so no token comes back to this handler.
    host::JniCall::callStaticVoidMethod("plinvaro/zirir/analytics/FireBaseAnalytics", "getFirebaseToken",
                                        "()V");
}

void NewQaAdsPanel::getFirebaseToken(eng::Ref* /*sender*/, TouchType /*type*/) {}
