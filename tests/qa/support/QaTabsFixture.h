#pragma once

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "level/support/LevelSceneFixture.h"

namespace eng {
class Node;
namespace ui {
class Widget;
}
}  // namespace eng

// The console tabs' tests' fixture: the level scene's fixture (levels, the built assets, a running
// scene) with fresh wallet, online client, consent and ads singletons, a small console layout of the
// tabs' nodes built on the running scene (every control a 20-point square of its own, so a tap
// reaches exactly it), taps through the real dispatcher, and the "qa" log lines of the test.
class QaTabsFixture : public LevelSceneFixture {
public:
    // The text of `name`, a child of the display node at `display`.
    std::string text(const std::string& display, const std::string& name) const;
    // The text of the "qa" log lines written since SetUp (debug ones included).
    const std::vector<std::string>& qaLines() const { return qaLines_; }

protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the tabs' nodes under a new root on `parent` (the running scene when null); without
    // `optional` the ads tab lacks its network, consent and token controls and there is no features
    // tab. Returns the root.
    eng::Node* buildConsole(eng::Node* parent = nullptr, bool optional = true);
    eng::Node* console() const { return console_; }
    // Makes `screen` the console's host of kind `from` (its QA button), as the screens do.
    static void hostOn(eng::Node* screen, int from);

    // The widget at `path` in the console: names joined by '>', each found anywhere under the one
    // before ("features_panel>bomb_panel_external"); fails the test when missing.
    eng::ui::Widget* find(const std::string& path) const;
    // The control `name`, a direct child of the row (or tab) at `row`.
    eng::ui::Widget* control(const std::string& row, const std::string& name) const;
    // A tap (began, ended) at the widget's centre, one frame each.
    void tap(eng::ui::Widget* widget);
    void tap(const std::string& row, const std::string& name) { tap(control(row, name)); }
    // How many host calls of `method` were made.
    size_t hostCalls(const std::string& className, const std::string& method);

private:
    eng::Node* console_ = nullptr;
    std::vector<std::string> qaLines_;
    eng::LogLevel savedLevel_ = eng::LogLevel::Info;
};
