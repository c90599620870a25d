/*
 * Checks that each built popup layout holds the widgets the popup code looks up, with a type its
 * casts accept. A hand-written table gives the names and kinds for the fixed layouts, and a loop
 * adds one case for each distinct element tutorial. Every case becomes its own test, which loads
 * the layout, checks the root's size, seeks each child by name and confirms that the reader logged
 * nothing about the layout. Two layouts also have widgets that are found by tag, and these are
 * checked separately.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "board/EElementType.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "popups/ElementsTutorialPopup.h"
#include "popups/PopupTest.h"

namespace {

// The kind the code casts a looked-up widget to.
enum class Kind { Button, Text, TextOrBitmap, Bitmap, Image, Scroll, Any };

// One expected widget. The name has to match the layout's exactly, spaces and signs included, as
// in "keep btn" and "+3_ico".
struct Child {
    const char* name;
    Kind kind;
};

// The layout's name goes without ".json", since it also becomes the test's name, where a dot is
// not allowed.
struct LayoutCase {
    std::string layout;
    std::vector<Child> children;
};

// Test names and failure messages show the layout's name.
void PrintTo(const LayoutCase& c, std::ostream* out) {
    *out << c.layout;
}

// True if the widget can be cast to the kind. The casts go by dynamic type, so a subclass passes
// too, and a null widget fails for every kind, Any included.
bool hasKind(eng::ui::Widget* widget, Kind kind) {
    switch (kind) {
        case Kind::Button:
            return dynamic_cast<eng::ui::Button*>(widget);
        case Kind::Text:
            return dynamic_cast<eng::ui::Text*>(widget);
        case Kind::TextOrBitmap:
            // For texts that may be built from either a system font or a bitmap font; neither
            // class has to derive from the other.
            return dynamic_cast<eng::ui::Text*>(widget) || dynamic_cast<eng::ui::TextBMFont*>(widget);
        case Kind::Bitmap:
            return dynamic_cast<eng::ui::TextBMFont*>(widget);
        case Kind::Image:
            return dynamic_cast<eng::ui::ImageView*>(widget);
        case Kind::Scroll:
            return dynamic_cast<eng::ui::ScrollView*>(widget);
        case Kind::Any:
            // Any asks only that the widget exists, whatever its class.
            return widget;
    }
    // Not reached for the listed kinds, as each case returns; it covers a value outside the enum.
    return false;
}

// Runs while the tests are being registered, before any fixture is set up, so it must not depend
// on assets or on state that SetUp creates.
std::vector<LayoutCase> layoutCases() {
    const Kind B = Kind::Button;
    // The same name can need a different kind in another layout: hard_panel is an Image in
    // pop_minimum but Any in win_game. Look at the entry for the layout in question before
    // changing a kind.
    std::vector<LayoutCase> cases = {
        {"error_popup",
         {{"x_btn", B},
          {"ok_btn", B},
          {"error_title", Kind::TextOrBitmap},
          {"error_info", Kind::TextOrBitmap}}},
        {"settings",
         {{"x_btn", B},
          {"close_btn", B},
          {"scrollView", Kind::Scroll},
          {"sound_btn", B},
          {"switch_1", B},
          {"music_btn", B},
          {"switch", B},
          {"facebook_st_btn", B},
          {"switch_3", B},
          {"notifications_btn", B},
          {"switch_2", B},
          {"gdpr_privacy_btn", B},
          {"gdpr_terms_btn", B},
          {"taget_ads_btn", B},
          {"toggle_on", Kind::Any},
          {"toggle_off", Kind::Any},
          {"restore_purchases", B},
          {"and_txt", Kind::Text},
          {"user_id", Kind::TextOrBitmap},
          {"version_label", Kind::TextOrBitmap}}},
        {"connect_fb", {{"x_btn", B}, {"fb_btn", B}}},
        {"connect_failed", {{"x_btn", B}, {"try_again_btn", B}}},
        {"how_to_play", {{"x_btn", B}}},
        {"gdpr_popup_v2", {{"accept_btn", B}, {"terms_btn", B}, {"privacy_btn", B}}},
        {"gdpr_popup_v3",
         {{"yes_btn", B}, {"no_btn", B}, {"terms_btn", B}, {"privacy_btn", B}, {"privacy_btn_second", B}}},
        {"gdpr_targeted_ads",
         {{"yes_btn", B},
          {"later_btn", B},
          {"agree_btn", B},
          {"no_thanks_btn", B},
          {"keep btn", B},
          {"revoke_btn", B},
          {"terms_btn", B},
          {"privacy_btn", B},
          {"privacy_btn_second", B}}},
        {"gdpr_targeted_ads_info", {{"x_btn", B}}},
        {"rate_us_gift", {{"collect_btn", B}, {"x_btn", B}}},
        {"rate_us_deal_claim", {{"collect_btn", B}, {"x_btn", B}, {"gift_amount", Kind::Bitmap}}},
        {"rate_us_deal", {{"collect_btn", B}, {"x_btn", B}, {"rate_title2", Kind::Bitmap}}},
        {"welcome_back_popup", {{"collect_btn", B}, {"x_btn", B}}},
        {"settings_old",
         {{"exit_btn", B},
          {"choose_difficulty_txt", Kind::Any},
          {"colorblind_txt", Kind::Any},
          {"choose_aming_txt", Kind::Any},
          {"easy_btn", B},
          {"hard_btn", B},
          {"extreme_btn", B},
          {"line_aim", B},
          {"cross_aim", B},
          {"tap_aim", B},
          {"colorblind_btn", B},
          {"save_btn", B},
          {"rate_btn", B},
          {"rate_us_btn", B},
          {"rate_stars", Kind::Any}}},
        {"leaderboard", {{"x_btn", B}, {"achievements_btn", B}, {"leaderboard_btn", B}}},
        {"instructions", {{"x_btn", B}}},
        {"rate_us", {{"x_btn", B}, {"rate_now_btn", B}, {"never_btn", B}, {"later_btn", B}}},
        {"pop_minimum",
         {{"first_try", Kind::Text}, {"first_try_panel", Kind::Image}, {"hard_panel", Kind::Image}}},
        {"exit_game",
         {{"x_btn", B},
          {"stay_btn", B},
          {"exit_btn", B},
          {"rateus_btn", B},
          {"rateus_txt", Kind::Any},
          {"rate_panel", Kind::Any},
          {"moregames_btn", B}}},
        {"restore_purchases", {{"x_btn", B}, {"succeeded_txt", Kind::Any}, {"failed_txt", Kind::Any}}},
        {"win_game",
         {{"replay_btn", B},
          {"next_btn", B},
          {"share_btn", B},
          {"x_btn", B},
          {"replay_boost_btn", B},
          {"connect_btn", B},
          {"me_btn", B},
          {"lost_txt", Kind::Text},
          {"levelcomplete_txt", Kind::Text},
          {"coins_font", Kind::Text},
          {"level_font", Kind::Text},
          {"score_font", Kind::Text},
          {"star_full_left", Kind::Image},
          {"star_full_center", Kind::Image},
          {"star_full_right", Kind::Image},
          {"star_empty_left", Kind::Image},
          {"star_empty_center", Kind::Image},
          {"star_empty_right", Kind::Image},
          {"earn_pannel", Kind::Any},
          {"friends_panel", Kind::Any},
          {"fb_popup", Kind::Any},
          {"high_score_img", Kind::Any},
          {"level_progression_progress_bar_panel", Kind::Any},
          {"hard_panel", Kind::Any}}},
        {"win_game_challenge",
         {{"failed_panel", Kind::Any},
          {"win_panel", Kind::Any},
          {"replay_btn", B},
          {"next_btn", B},
          {"level_txt", Kind::Text},
          {"score_font", Kind::Text},
          {"x_btn", B}}},
        {"out_of_bubbles",
         {{"x_btn", B},
          {"outof_buy_btn", B},
          {"boost_price_font", Kind::Text},
          {"coin_ico", Kind::Image},
          {"recall_price", Kind::Text},
          {"watch_ads_ico", B},
          {"watch_ads_txt", Kind::Text},
          {"+3_ico", Kind::Image},
          {"boost7_ico", Kind::Image},
          {"ads_popup", Kind::Any},
          {"ad_panel", Kind::Any},
          {"first_try_panel", Kind::Image},
          {"out_of_txt", Kind::Any},
          {"out_of_txt1", Kind::Text},
          {"out_of_txt2", Kind::Text},
          {"moves_panel", Kind::Any},
          {"moves_boost_panel", Kind::Any},
          {"boost_amount_txt", Kind::Text},
          {"moves_two_boost_panel", Kind::Any},
          {"boost_1_amount_txt", Kind::Text},
          {"boost_2_amount_txt", Kind::Text}}},
        {"quit_game",
         {{"x_btn", B},
          {"quit_btn", B},
          {"heart_lose", Kind::Any},
          {"info_txt", Kind::Text},
          {"video_panel", Kind::Any},
          {"boost_replay_btn", B},
          {"replay_btn", B},
          {"resume_btn", B}}},
        {"quit_game_challenge",
         {{"x_btn", B},
          {"quit_btn", B},
          {"heart_lose", Kind::Any},
          {"info_txt", Kind::Text},
          {"video_panel", Kind::Any},
          {"boost_replay_btn", B},
          {"replay_btn", B},
          {"replay_btn1", B}}},
    };
    // Elements can share a tutorial name, and with it a layout. A second case of the same name
    // would give two tests one name, which GoogleTest refuses, so only the first is kept.
    std::vector<std::string> seen;
    // Goes through the whole enum, so a newly added element is checked without an edit here, and
    // fails until its layout exists.
    for (int element = 0; element < ELEMENT_TYPES_COUNT; ++element) {
        const std::string name = std::string("tutorial_") + ElementsTutorialPopup::elementName(element);
        if (std::find(seen.begin(), seen.end(), name) != seen.end())
            continue;
        seen.push_back(name);
        // Every tutorial is held to the same two buttons, whatever element it explains.
        cases.push_back({name, {{"x_btn", B}, {"settings_btn", B}}});
    }
    return cases;
}

// Mixes in the parameter interface instead of using TestWithParam, because PopupTest already
// brings in the GoogleTest base class and a second copy would make it ambiguous.
class PopupLayouts : public PopupTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(PopupLayouts, HoldTheWidgetsTheCodeLooksUp) {
    // The other popup tests can write small panels of their own; here the built layouts are
    // themselves what is tested.
    useBuiltAssets();
    const LayoutCase& c = GetParam();
    eng::ui::Widget* root = eng::ui::LayoutReader::load(c.layout + ".json");
    // Stops this case at once, since the checks below use the root.
    ASSERT_NE(root, nullptr) << c.layout;
    // Fit scale 1 on the default window: the root is the whole 720 x 1280 screen.
    EXPECT_EQ(root->getContentSize(), eng::Size(720, 1280));
    for (const Child& child : c.children) {
        eng::ui::Widget* widget = eng::ui::Widget::seekWidgetByName(root, child.name);
        // An expectation rather than an assertion, so one run reports every missing or mistyped
        // widget of the layout by name.
        EXPECT_TRUE(widget && hasKind(widget, child.kind)) << c.layout << ": " << child.name;
    }
    // The connect popup's texts are found by tag.
    if (c.layout == "connect_fb") {
        // Five texts, tags 6000 to 6004. The cast of a missing widget is null as well, so a
        // missing tag and a wrong class both fail here.
        for (int tag = 6000; tag <= 6004; ++tag)
            EXPECT_TRUE(dynamic_cast<eng::ui::Text*>(eng::ui::Widget::seekWidgetByTag(root, tag))) << tag;
    }
    // So are the rate-us stars.
    if (c.layout == "rate_us") {
        // Just the presence of the five stars is checked, not their class.
        for (int tag = 10001; tag <= 10005; ++tag)
            EXPECT_NE(eng::ui::Widget::seekWidgetByTag(root, tag), nullptr) << tag;
    }
    // The widgets can all be found and the reader may still have reported something, so the log is
    // checked for the layout's name as well.
    EXPECT_FALSE(logged(c.layout)) << "the reader complained about " << c.layout;
}

// The lambda names each test after its layout, as in
// Every/PopupLayouts.HoldTheWidgetsTheCodeLooksUp/settings, so a single layout can be run with a
// filter. Names must be unique and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Every, PopupLayouts, ::testing::ValuesIn(layoutCases()),
                         [](const ::testing::TestParamInfo<LayoutCase>& info) { return info.param.layout; });

}  // namespace
