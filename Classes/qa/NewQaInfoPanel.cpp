/*
 * Builds the diagnostic text of the console's info tab and writes it into the layout.
 * OpenInfoPanel selects the tab and calls displayInfo, which finds the text widget and fills it
 * from infoText. Nothing is cached: the shared state, the stored settings and the host's version
 * are read again at each opening.
 */
#include "qa/NewQaInfoPanel.h"

#include "board/LevelCase.h"
#include "board/SharedMembers.h"
#include "economy/Monetizing.h"
#include "economy/RoiOrOrg.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Widget.h"
#include "host/JniCall.h"
#include "popups/GDPRPopup.h"
#include "popups/WidgetText.h"
#include "qa/QaTab.h"

namespace {

constexpr const char* kTab = "info_panel";
constexpr float kTextScale = 0.55f;

// The build's feature flags as this build fixes them.
constexpr struct {
    // Both columns are plain literals, tied to no macro or run-time switch, so a feature changed
    // elsewhere must also be changed here to be shown correctly.
    const char* name;
    const char* value;
} kFeatureFlags[] = {
    {"_FIREBASE_ACTIVE", "FALSE"},
    {"_APPSFLYER_ACTIVE", "FALSE"},
    {"CONSECUTIVE_OUT_OF_MOVES", "TRUE"},
    {"PAYWALL_ACTIVE", "TRUE"},
    {"PAYWALL2_ACTIVE", "TRUE"},
    {"PAYWALL3_ACTIVE", "FALSE"},
    {"GDPR_ACTIVE", "FALSE"},
    {"GDPR_ACTIVE_V2", "FALSE"},
    {"PRESENT_RV_ACTIVE", "TRUE"},
    {"MAP_RV_ACTIVE", "TRUE"},
    {"WELCOME_BACK_GIFT_NOTIFICATIONS", "FALSE"},
    {"CP_CAROUSELE_ACTIVE", "TRUE"},
    {"_EASE_MECHANISM_ACTIVE", "TRUE"},
    {"_CHALLENGE_MODE_ACTIVE", "TRUE"},
    {"_ZAVAVI_RIRA_MODE_ACTIVE", "TRUE"},
    {"LEVEL_SEGMENTATION", "TRUE"},
};

}  // namespace

NewQaInfoPanel::NewQaInfoPanel(eng::Node* console) : console_(console) {}

void NewQaInfoPanel::Init() {
    QaTab::reset(console_, kTab);
}

void NewQaInfoPanel::OpenInfoPanel() {
    QaTab::playClickSound();
    QaTab::select(console_, kTab);
    displayInfo();
}

std::string NewQaInfoPanel::getVersionInfo() {
    // The signature means no arguments and a Java string as result. Class path, method name and
    // signature must match the Java side exactly, since they are looked up by name at run time.
    return host::JniCall::callStaticStringMethod("plinvaro/zirir/tools/Infoblock", "getVersionInfo",
                                                 "()Ljava/lang/String;");
}

std::string NewQaInfoPanel::infoText() {
    const puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    const eng::UserDefault* store = eng::UserDefault::getInstance();
    Monetizing* monetizing = Monetizing::getInstance();
    std::string text;
    // Adds the line feed itself, so an empty argument gives a blank separating line.
    auto line = [&text](const std::string& content) { text += content + "\n"; };
    line(getVersionInfo());
    line("Firebase flag off");
    line("Appsflyer flag off");
    // Type 1 is the only one tested for; every other value prints as the ROI set.
    line(std::string("bin levels name ") +
         (members->GetBinLevelsType() == 1 ? "ORG_LEVEL_SET" : "ROI_LEVEL_SET"));
    line("user country " + RoiOrOrg::getInstance()->getUserCountry());
    line("");
    line("video counter " + std::to_string(members->GetWatchedVideoCounter()));
    // A key that was never stored reads as 0, just like a segment reset by the gameplay tab.
    line(std::string("user type ") +
         RoiOrOrg::GetStateOfUser(store->getIntegerForKey("seg_type_of_user", 0)));
    line("Number of levels: " + std::to_string(LevelCase::getInstance()->GetGreatestLevel()));
    // This line and the next are fixed text; no value is read for them.
    line("OFFERWALL  :  ?");
    line("MEDIATION WATERFALL  :  ?");
    line("BANNER_ID  :  " + monetizing->getBannerId());
    line("INTERSTITIAL_ID  :  " + monetizing->getInterstitialId());
    line("REWARDED_VIDEO_ID  :  " + monetizing->getRewardedVideoId());
    line(std::string("isUserLocatedInGDPRZone  :  ") +
         (GDPRPopup::getInstance()->getIsUserLocatedInGdprZone() ? "1" : "0"));
    // A "0" also appears when the choice was never stored.
    line(std::string("isTargetedAds  :  ") + (store->getBoolForKey("isTargetedAds", false) ? "1" : "0"));
    for (const auto& flag : kFeatureFlags) line(std::string(flag.name) + "  :  " + flag.value);
    return text;
}

void NewQaInfoPanel::displayInfo() {
    eng::ui::Widget* row = QaTab::child(QaTab::holder(QaTab::find(console_, kTab)), "panel_txt_1");
    eng::ui::Widget* info = QaTab::child(row, "info_txt");
    if (!info)
        return;
    setWidgetText(info, infoText());
    // An absolute scale, so reopening the tab does not shrink the text further.
    info->setScale(kTextScale);
}
