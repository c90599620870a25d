/*
 * Pins the full text of the console's info tab for one prepared state, then checks the lines that
 * change with another level set and no stored segment. Host answers, stored settings and shared
 * members are put in place first, because the text is built from them. The first test reads the
 * text from the opened tab, the second asks the panel for it directly.
 */
#include "qa/NewQaInfoPanel.h"

#include <sstream>
#include <string>
#include <vector>

#include "board/SharedMembers.h"
#include "engine/store/UserDefault.h"
#include "engine/ui/Widget.h"
#include "host/substitute/SubstituteHost.h"
#include "qa/support/QaTabsFixture.h"

namespace {

constexpr const char* kMain = "plinvaro/zirir/main/PlinvaroOriginal";

using InfoPanelTest = QaTabsFixture;

// Blank lines in the middle are kept, but a final newline adds no entry: "a\n\nb\n" gives "a", ""
// and "b". That is why the test checks the last character separately.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

TEST_F(InfoPanelTest, OneStatesWholeTextLineByLine) {
    installLevels(emptyLevels(7));
    // Each id gets a different value, so two swapped lines in the text would show up.
    host().script("plinvaro/zirir/tools/Infoblock", "getVersionInfo", std::string("Version 4.2 (test)"));
    host().script(kMain, "getBannerId", std::string("banner-1"));
    host().script(kMain, "getInterstitialId", std::string("inter-2"));
    host().script(kMain, "getRewardedVideoId", std::string("video-3"));
    eng::UserDefault* store = eng::UserDefault::getInstance();
    // The text shows names for these numbers: segment 3 reads "ROI", and level type 1 below reads
    // "ORG_LEVEL_SET".
    store->setIntegerForKey("seg_type_of_user", 3);
    store->setBoolForKey("isTargetedAds", true);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->SetUserCountryInUserDefault("FR");
    members->SetWatchedVideoCounter(4);
    members->SetBinLevelsType(1);
    buildConsole();
    NewQaInfoPanel panel(console());
    panel.Init();
    // Init() leaves the tab's content hidden; opening the tab shows it.
    EXPECT_FALSE(control("info_panel", "holder_panel")->isVisible());
    panel.OpenInfoPanel();

    // Compared as a whole and in order, so a line added, moved or reworded in the panel has to be
    // changed here too.
    const std::vector<std::string> expected = {
        "Version 4.2 (test)",
        "Firebase flag off",
        "Appsflyer flag off",
        "bin levels name ORG_LEVEL_SET",
        "user country FR",
        "",
        "video counter 4",
        "user type ROI",
        "Number of levels: 7",
        "OFFERWALL  :  ?",
        "MEDIATION WATERFALL  :  ?",
        "BANNER_ID  :  banner-1",
        "INTERSTITIAL_ID  :  inter-2",
        "REWARDED_VIDEO_ID  :  video-3",
        // No consent answer yet counts as inside the zone.
        "isUserLocatedInGDPRZone  :  1",
        "isTargetedAds  :  1",
        "_FIREBASE_ACTIVE  :  FALSE",
        "_APPSFLYER_ACTIVE  :  FALSE",
        "CONSECUTIVE_OUT_OF_MOVES  :  TRUE",
        "PAYWALL_ACTIVE  :  TRUE",
        "PAYWALL2_ACTIVE  :  TRUE",
        "PAYWALL3_ACTIVE  :  FALSE",
        "GDPR_ACTIVE  :  FALSE",
        "GDPR_ACTIVE_V2  :  FALSE",
        "PRESENT_RV_ACTIVE  :  TRUE",
        "MAP_RV_ACTIVE  :  TRUE",
        "WELCOME_BACK_GIFT_NOTIFICATIONS  :  FALSE",
        "CP_CAROUSELE_ACTIVE  :  TRUE",
        "_EASE_MECHANISM_ACTIVE  :  TRUE",
        "_CHALLENGE_MODE_ACTIVE  :  TRUE",
        "_ZAVAVI_RIRA_MODE_ACTIVE  :  TRUE",
        "LEVEL_SEGMENTATION  :  TRUE",
    };
    const std::string shown = text("info_panel>panel_txt_1", "info_txt");
    EXPECT_EQ(lines(shown), expected);
    EXPECT_EQ(shown.back(), '\n');
    EXPECT_FLOAT_EQ(control("info_panel>panel_txt_1", "info_txt")->getScale(), 0.55f);
    EXPECT_TRUE(control("info_panel", "holder_panel")->isVisible());
    EXPECT_EQ(find("info_panel")->getLocalZOrder(), 2);
}

TEST_F(InfoPanelTest, NoStoredSegmentIsStateZeroAndTheOtherLevelSet) {
    installLevels(emptyLevels(3));
    puzzle::SharedMembers::getInstance()->SetBinLevelsType(2);
    buildConsole();
    // The panel is neither initialised nor opened, so building the text must not depend on either.
    const std::string text = NewQaInfoPanel(console()).infoText();
    // The newlines on both sides make the search match a whole line and not part of a longer one.
    EXPECT_NE(text.find("\nuser type NO_STATE\n"), std::string::npos);
    EXPECT_NE(text.find("\nbin levels name ROI_LEVEL_SET\n"), std::string::npos);
}

}  // namespace
