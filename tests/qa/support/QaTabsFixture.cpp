/*
 * Prepares each console-tab test and lets it work the console through real touches. SetUp clears
 * the singletons and starts collecting "qa" log lines, buildConsole lays out the node tree, and
 * find, control, tap and text then work on that tree by node name. Lookups need buildConsole
 * first, because they start from console_, which is null until then. A failed lookup records a
 * test failure and returns null, which control, tap and text all accept, so the test runs on.
 */
#include "qa/support/QaTabsFixture.h"

#include <initializer_list>

#include "economy/MediationManager.h"
#include "economy/Monetizing.h"
#include "economy/Wallet.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "host/substitute/SubstituteHost.h"
#include "online/ZintrelClient.h"
#include "popups/GDPRPopup.h"
#include "popups/WidgetText.h"
#include "qa/NewQaPopup.h"

namespace {

using eng::ui::Widget;

constexpr float kControlSize = 20.f;
constexpr float kCell = 24.f;
constexpr int kConsoleZ = 2000;

// Places every control in a cell of its own, row by row across the window.
class Builder {
public:
    // The window must be at least one 24-point cell wide, because control() and newLine() divide
    // by columns_. Rounding down keeps cells inside the right edge: 320 points give 13 columns,
    // which cover 312.
    explicit Builder(float width) : columns_(static_cast<int>(width / kCell)) {}

    Widget* panel(eng::Node* parent, const std::string& name) {
        Widget* widget = Widget::create();
        widget->setName(name);
        parent->addChild(widget);
        return widget;
    }
    Widget* control(eng::Node* parent, const std::string& name) {
        Widget* widget = Widget::create();
        widget->setName(name);
        widget->setContentSize(eng::Size(kControlSize, kControlSize));
        widget->setAnchorPoint(eng::Vec2(0.f, 0.f));
        // The position is in the parent's space, so cells under different parents stay apart only
        // while those parents share an origin; panel() sets no position. With 13 columns, next_ =
        // 14 gives column 1 of row 1, at (24, 24).
        widget->setPosition(eng::Vec2((next_ % columns_) * kCell, (next_ / columns_) * kCell));
        widget->setTouchEnabled(true);
        ++next_;
        parent->addChild(widget);
        return widget;
    }
    // Later controls start on a line of their own (for rows with long texts).
    void newLine() { next_ = (next_ + columns_ - 1) / columns_ * columns_; }
    void text(eng::Node* parent, const std::string& name) {
        eng::ui::Text* text = eng::ui::Text::create("-", "Arial", 12.f);
        text->setName(name);
        parent->addChild(text);
    }
    void field(eng::Node* parent, const std::string& name) {
        eng::ui::TextField* field = eng::ui::TextField::create("placeholder", "Arial", 12.f);
        field->setName(name);
        field->setAnchorPoint(eng::Vec2(0.f, 0.f));
        parent->addChild(field);
    }
    // A row of the tab `tab`: the step and set controls, and the display node with its text in the
    // tab's holder.
    void row(Widget* tab, const std::string& name, std::initializer_list<const char*> controls,
             const std::string& display, const std::string& text) {
        Widget* row = panel(tab, name);
        for (const char* each : controls) control(row, each);
        if (!display.empty())
            this->text(panel(tab->getChildByName("holder_panel"), display), text);
    }
    // The holder is made together with the tab because row() looks it up by name to hang the
    // display node in it.
    Widget* tab(eng::Node* root, const std::string& name) {
        Widget* tab = panel(root, name);
        panel(tab, "holder_panel");
        return tab;
    }

private:
    int columns_;
    int next_ = 0;
};

}  // namespace

void QaTabsFixture::SetUp() {
    LevelSceneFixture::SetUp();
    // Dropping the instances here as well as in TearDown keeps out state left by a test that does
    // not use this fixture.
    Wallet::destroyInstance();
    ZintrelClient::destroyInstance();
    MediationManager::destroyInstance();
    Monetizing::destroyInstance();
    GDPRPopup::resetForTests();
    NewQaPopup::resetForTests();
    // The console's debug lines are part of what it writes.
    savedLevel_ = eng::Log::level();
    eng::Log::setLevel(eng::LogLevel::Debug);
    // The sink captures this, so it must not outlive the fixture. qaLines_ needs no clearing,
    // since GoogleTest makes a new fixture object for each test.
    eng::Log::setSink([this](eng::LogLevel, const std::string& module, const std::string& text) {
        if (module == "qa")
            qaLines_.push_back(text);
    });
}

void QaTabsFixture::TearDown() {
    // Goes first, so that nothing logged during the rest of the teardown calls back into the
    // fixture.
    eng::Log::setSink({});
    eng::Log::setLevel(savedLevel_);
    NewQaPopup::resetForTests();
    LevelSceneFixture::TearDown();
    Wallet::destroyInstance();
    ZintrelClient::destroyInstance();
    MediationManager::destroyInstance();
    Monetizing::destroyInstance();
    GDPRPopup::resetForTests();
}

eng::Node* QaTabsFixture::buildConsole(eng::Node* parent, bool optional) {
    if (!parent)
        parent = eng::Director::getInstance()->getRunningScene();
    if (!parent)
        parent = runScene();
    Builder build(eng::Director::getInstance()->getWinSize().width);
    // Above whatever the screen shows, as the console is.
    console_ = build.panel(parent, "qa_console");
    console_->setLocalZOrder(kConsoleZ);

    Widget* gameplay = build.tab(console_, "gameplay_panel");
    build.row(gameplay, "level_panel_external", {"+1", "+10", "+100", "level_btn"}, "level_panel",
              "level_txt");
    build.row(gameplay, "coins_panel_external", {"+1", "+10", "+100", "coins_btn"}, "coins_panel",
              "coins_txt");
    build.row(gameplay, "skip_level_external", {"+10", "+100", "+500", "moves_btn"}, "skip_level",
              "skip_txt");
    build.row(gameplay, "moves_panel_external", {"+1", "+10", "+100", "moves_btn"}, "moves_panel",
              "moves_txt");
    build.row(gameplay, "energy_panel_external", {"+1", "-1", "energy_btn"}, "energy_panel", "energy_txt");
    // The empty display name makes row() skip the display node, so text() has nothing to read for
    // this row.
    build.row(gameplay, "win_level_external", {"+1", "+2", "+3", "win_btn"}, "", "");
    build.row(gameplay, "time_panel_external", {"+1_MIN", "+1_hr", "+12_hrs", "time_btn"},
              "time_change_panel", "time_txt_counter");
    build.row(gameplay, "stars_panel_external", {"+10", "+25", "+75", "stars_btn"}, "stars_change_panel",
              "stars_txt_counter");
    build.row(gameplay, "bomb_panel_external", {"+5", "+10", "+25", "bomb_btn"}, "bomb_change_panel",
              "bomb_txt_counter");
    build.row(gameplay, "event_levels_panel_external", {"+1", "+5", "+15", "event_levels_btn"},
              "event_levels_change_panel", "event_levels_txt_counter");

    Widget* ads = build.tab(console_, "ads_panel");
    for (const char* each : {"run_interstitial", "run_rewarded", "ad_mob_panel"}) build.control(ads, each);
    if (optional) {
        // This placement hangs on the tab itself and the next one in the tab's holder, so
        // control() needs a different row path for each.
        build.text(build.control(ads, "ad_mob_placement7"), "txt");
        build.text(build.control(ads->getChildByName("holder_panel"), "ad_mob_placement1"), "txt");
        build.control(ads, "firebase_token");
    }

    Widget* cms = build.tab(console_, "cms_panel");
    // The rows are plain panels under their edit boxes, each on a line of its own for its text.
    for (int i = 1; i <= 6; ++i) {
        // Skips to a fresh line, or does nothing at a line start. With 13 columns and 45 controls
        // placed, the first row takes cell 52, and the call at the end of the loop body moves
        // next_ from 53 to 65.
        build.newLine();
        Widget* row = build.control(cms->getChildByName("holder_panel"), "panel_txt_" + std::to_string(i));
        // control() switches touch on; it goes off again here so that the row does not compete
        // with its field for a tap.
        row->setTouchEnabled(false);
        build.field(row, "text_txt");
        build.newLine();
    }

    Widget* info = build.tab(console_, "info_panel");
    build.text(build.panel(info->getChildByName("holder_panel"), "panel_txt_1"), "info_txt");

    if (optional) {
        Widget* features = build.tab(console_, "features_panel");
        build.row(features, "easy_mission_panel_external", {"+1", "+10", "+15", "missions_btn"},
                  "easy_mission_panel", "e_missions_amount_txt_counter");
        build.row(features, "medium_mission_panel_external", {"+10", "+500", "+2000", "missions_btn"},
                  "medium_mission_panel", "m_missions_amount_txt_counter");
        build.row(features, "hard_mission_panel_external", {"+10", "+500", "+2000", "missions_btn"},
                  "hard_mission_panel", "h_missions_amount_txt_counter");
        build.row(features, "fireball_panel_external", {"0", "+1", "+10", "fireball_btn"}, "fireball_panel",
                  "fireball_amount_txt");
        // The gameplay tab has a row of the same name, so a path to either one must begin with its
        // tab.
        build.row(features, "bomb_panel_external", {"0", "+1", "+10", "bomb_btn"}, "bomb_panel",
                  "bomb_amount_txt");
        build.control(features, "reset_geo_location");
        build.control(features, "clear_cache");
    }
    step();
    return console_;
}

void QaTabsFixture::hostOn(eng::Node* screen, int from) {
    NewQaPopup::getInstance()->createQAButton(screen, from);
}

Widget* QaTabsFixture::find(const std::string& path) const {
    eng::Node* at = console_;
    Widget* widget = nullptr;
    // Each turn searches for one name below the widget found by the turn before. For
    // "features_panel>bomb_panel_external" the first turn reads 14 characters from 0; the second
    // starts at 15, finds no further mark and takes the rest. A name that is not found makes `at`
    // null, which ends the loop with a null result.
    for (size_t start = 0; at; start = path.find('>', start) + 1) {
        const size_t end = path.find('>', start);
        widget =
            Widget::seekWidgetByName(at, path.substr(start, end == std::string::npos ? end : end - start));
        at = widget;
        if (end == std::string::npos)
            break;
    }
    EXPECT_NE(widget, nullptr) << path;
    return widget;
}

Widget* QaTabsFixture::control(const std::string& row, const std::string& name) const {
    Widget* parent = find(row);
    // A child that is not a widget counts as missing. When the row is missing too, find() has
    // already failed and this adds a second failure naming the control.
    Widget* widget = parent ? dynamic_cast<Widget*>(parent->getChildByName(name)) : nullptr;
    EXPECT_NE(widget, nullptr) << row << " > " << name;
    return widget;
}

void QaTabsFixture::tap(Widget* widget) {
    if (!widget)
        return;
    const eng::Size size = widget->getContentSize();
    // For a 20-point control the local centre is (10, 10). The point is worked out once, before
    // any frame runs, so the release lands where the press did and the widget is not used again if
    // the press removes it.
    const eng::Vec2 at = widget->convertToWorldSpace(eng::Vec2(size.width / 2.f, size.height / 2.f));
    eng::EventDispatcher* events = eng::Director::getInstance()->getEventDispatcher();
    events->queueTouch(eng::TouchPhase::Began, at);
    step();
    events->queueTouch(eng::TouchPhase::Ended, at);
    step();
}

// A widget of another kind gives an empty string without failing the test; a missing one gives the
// same string, but control() has already recorded the failure.
std::string QaTabsFixture::text(const std::string& display, const std::string& name) const {
    Widget* widget = control(display, name);
    if (auto* plain = dynamic_cast<eng::ui::Text*>(widget))
        return plain->getString();
    if (auto* field = dynamic_cast<eng::ui::TextField*>(widget))
        return field->getString();
    return {};
}

size_t QaTabsFixture::hostCalls(const std::string& className, const std::string& method) {
    return host().callsTo(className, method).size();
}
