#pragma once

#include <string>

namespace eng {
class Node;
}

// The console's info tab ("info_panel"): one diagnostic text of the host's version, the level set
// and segment, the video counter, the level count, the ad units, the consent state and the build's
// fixed feature flags, rebuilt each time the tab opens.
//
// Ownership: made and owned by the console, renewed on each opening; binds nothing. Game thread.
class NewQaInfoPanel {
public:
    // `console`: the console's layout, where the tab's nodes are found; not owned.
    explicit NewQaInfoPanel(eng::Node* console);

    // The tab button's "holder_panel" hidden, z 0.
    void Init();
    // Click sound, the holder shown, the text written, the tab button at z 2.
    void OpenInfoPanel();
    // Writes infoText() into "info_panel" > "holder_panel" > "panel_txt_1" > "info_txt", scale
    // 0.55.
    void displayInfo();
    // The text, one line feed after each line.
    std::string infoText();
    // The host's version text.
    static std::string getVersionInfo();

private:
    eng::Node* console_;
};
