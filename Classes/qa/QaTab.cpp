/*
 * Finds the console's tab buttons and rows by name and shows, hides or rewrites them for the tab
 * controllers. The layout is passed in by the caller, while the host screen, its kind and the coin
 * label are asked of the NewQaPopup singleton each time, so no pointer is kept here.
 */
#include "qa/QaTab.h"

#include "app/BaseMediaPlayer.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "engine/text/Label.h"
#include "engine/ui/Widget.h"
#include "popups/WidgetText.h"
#include "qa/NewQaPopup.h"
#include "qa/QaTabBinder.h"

namespace {

constexpr const char* kHolder = "holder_panel";

}  // namespace

eng::ui::Widget* QaTab::find(const eng::Node* root, const std::string& name) {
    return root ? eng::ui::Widget::seekWidgetByName(root, name) : nullptr;
}

eng::ui::Widget* QaTab::child(const eng::Node* parent, const std::string& name) {
    // getChildByName() gives a plain node, so a child of that name which is no widget also comes
    // back as null.
    return parent ? dynamic_cast<eng::ui::Widget*>(parent->getChildByName(name)) : nullptr;
}

eng::ui::Widget* QaTab::holder(const eng::Node* tabButton) {
    return child(tabButton, kHolder);
}

void QaTab::reset(eng::Node* console, const std::string& tab) {
    eng::ui::Widget* button = find(console, tab);
    if (!button)
        return;
    if (eng::ui::Widget* content = holder(button))
        content->setVisible(false);
    button->setLocalZOrder(kResetZ);
}

eng::ui::Widget* QaTab::select(eng::Node* console, const std::string& tab) {
    eng::ui::Widget* button = find(console, tab);
    if (!button)
        return nullptr;
    if (eng::ui::Widget* content = holder(button))
        content->setVisible(true);
    // Raised above the tab buttons that reset() leaves at 0; other tabs are not touched here, so
    // they have to be reset first or two holders stay visible.
    button->setLocalZOrder(kSelectedZ);
    return button;
}

void QaTab::showText(eng::Node* console, const std::string& displayName, const std::string& textName,
                     const std::string& text) {
    setWidgetText(child(find(console, displayName), textName), text);
}

void QaTab::playClickSound() {
    if (puzzle::SharedMembers::getInstance()->GetIfSound())
        BaseMediaPlayer::getInstance()->playSoundEffect(
            puzzle::SharedFiles::getInstance()->GetMenuButtonSound(), false);
}

void QaTab::countStep(eng::Node* console, int& counter, eng::Ref* sender, const std::string& displayName,
                      const std::string& textName) {
    playClickSound();
    // A tag of -1 counts down, so 5 becomes 4. A sender that is no node adds 0.
    counter += QaTabBinder::stepOf(sender);
    showText(console, displayName, textName, std::to_string(counter));
}

int QaTab::hostKind() {
    return NewQaPopup::getInstance()->getComeFrom();
}

eng::Node* QaTab::host() {
    return NewQaPopup::getInstance()->getQaParent();
}

eng::Label* QaTab::coinLabel() {
    return dynamic_cast<eng::Label*>(NewQaPopup::getInstance()->getCoinsCountForQA());
}

void QaTab::closeConsole() {
    NewQaPopup::getInstance()->closeAndDestroyPopup();
}

void QaTab::clickAndClose() {
    playClickSound();
    closeConsole();
}
