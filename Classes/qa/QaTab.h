#pragma once

#include <string>

namespace eng {
class Label;
class Node;
class Ref;
namespace ui {
class Widget;
}
}  // namespace eng

// What every tab of the console does with the console layout: its tab button found by name
// anywhere in the layout, the button's "holder_panel" child shown or hidden (the tab's content),
// the button's z order, and the texts of its rows. Every lookup tolerates a missing node (null,
// nothing done). Game thread only.
class QaTab {
public:
    QaTab() = delete;

    // The z order of the selected tab button and of the others.
    static constexpr int kSelectedZ = 2;
    static constexpr int kResetZ = 0;

    // The widget `name` anywhere under `root` (depth first); null when missing or `root` is null.
    static eng::ui::Widget* find(const eng::Node* root, const std::string& name);
    // The direct child widget `name` of `parent`; null when missing.
    static eng::ui::Widget* child(const eng::Node* parent, const std::string& name);
    // The tab button `tab` anywhere in the console, its "holder_panel" hidden and its z 0.
    static void reset(eng::Node* console, const std::string& tab);
    // The tab button `tab`, its "holder_panel" shown and its z 2; the button, null when missing.
    static eng::ui::Widget* select(eng::Node* console, const std::string& tab);
    // The "holder_panel" child of a tab button.
    static eng::ui::Widget* holder(const eng::Node* tabButton);
    // Writes `text` into the text `textName`, a direct child of the node `displayName` found
    // anywhere in the console.
    static void showText(eng::Node* console, const std::string& displayName, const std::string& textName,
                         const std::string& text);
    // The click sound of the console's controls, when the sound setting is on.
    static void playClickSound();
    // A counting row's step control pressed: the click sound, `counter` moved by the control's
    // step (its tag), the new count written as showText() writes.
    static void countStep(eng::Node* console, int& counter, eng::Ref* sender, const std::string& displayName,
                          const std::string& textName);

    // --- The console around the tabs -------------------------------------------------------------
    // The kind of screen that made the QA button last (0 the levels map, 2 an event map, 3 the
    // level scene, 4 and 5 the classic menu).
    static int hostKind();
    // That screen while it is still there, else null.
    static eng::Node* host();
    // The event map's coin label registered with the console while it is still there, else null.
    static eng::Label* coinLabel();
    // Closes the console (the layout stays on its host).
    static void closeConsole();
    // The click sound, then the console closed: a set control with no effect of its own.
    static void clickAndClose();
};
