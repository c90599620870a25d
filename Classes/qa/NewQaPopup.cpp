/*
 * Keeps the one console layout and the QA button that opens it. A full sequence of music and sound
 * presses, or of key codes, switches the cheats on and puts the button on the given screen, and
 * the console is moved under that screen. Pressing the button opens the console and replaces all
 * five tab controllers, so no counter survives from one opening to the next. A touch on a tab
 * resets every tab and then opens the chosen one. The host and the labels belong to screens that
 * can go away, so they are looked up at each use and may come back null.
 */
#include "qa/NewQaPopup.h"

#include <string>

#include "app/DefaultRezedoMenuItem.h"
#include "app/LogManager.h"
#include "board/SharedMembers.h"
#include "engine/base/Log.h"
#include "engine/director/Director.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/menu/Menu.h"
#include "online/ZintrelClient.h"
#include "qa/NewQaAdsPanel.h"
#include "qa/NewQaCmsPanel.h"
#include "qa/NewQaFitchersPanel.h"
#include "qa/NewQaGamePlayPanel.h"
#include "qa/NewQaInfoPanel.h"
#include "qa/NewQaSequences.h"
#include "qa/QaTab.h"

namespace {

BasePopUp* console = nullptr;  // retained; kept for the run

// The five tab buttons, each with the handler it gets; the gameplay tab shows first.
struct Tab {
    const char* name;
    void (NewQaPopup::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType);
    bool selected;
};
// Init binds and unbindControls clears from this same list, so a tab added here is covered by
// both. Its controller still needs a place in Panels and in resetTabs.
constexpr Tab kTabs[] = {
    {"gameplay_panel", &NewQaPopup::OpenGamePlayPanel, true},
    {"ads_panel", &NewQaPopup::OpenAdsPanel, false},
    {"cms_panel", &NewQaPopup::OpenCmsPanel, false},
    {"info_panel", &NewQaPopup::OpenInfoPanel, false},
    {"features_panel", &NewQaPopup::OpenFitchersPanel, false},
};

// Goes depth first and also descends through nodes that are not widgets; `node` itself is not
// visited. The visitor is copied at each level, so state held inside it does not add up over the
// tree.
template <class Visit>
void forEachWidgetBelow(eng::Node* node, Visit visit) {
    for (eng::Node* child : node->getChildren()) {
        if (auto* widget = dynamic_cast<eng::ui::Widget*>(child))
            visit(widget);
        forEachWidgetBelow(child, visit);
    }
}

// Ends the editing of every box below `node` without telling its controller.
void endEditingQuietly(eng::Node* node) {
    forEachWidgetBelow(node, [](eng::ui::Widget* widget) {
        auto* box = dynamic_cast<eng::ui::EditBox*>(widget);
        if (!box || !box->isEditing())
            return;
        // The delegate is off only during endEditing and is then put back, so the box stays tied
        // to its controller. Boxes not being edited are left alone.
        eng::ui::EditBoxDelegate* delegate = box->getDelegate();
        box->setDelegate(nullptr);
        box->endEditing(false);
        box->setDelegate(delegate);
    });
}

}  // namespace

// The controllers of one opening, all on the console layout.
struct NewQaPopup::Panels {
    // All five controllers are held by value on one layout, so one delete ends them together.
    explicit Panels(eng::Node* layout)
        : gamePlay(layout), ads(layout), cms(layout), info(layout), features(layout) {}
    NewQaGamePlayPanel gamePlay;
    NewQaAdsPanel ads;
    NewQaCmsPanel cms;
    NewQaInfoPanel info;
    NewQaFitchersPanel features;
};

NewQaPopup::NewQaPopup() = default;

// Defined here because the delete needs the full definition of Panels, which only this source file
// has.
NewQaPopup::~NewQaPopup() {
    delete panels_;
}

// Made on the first call and kept from then on, which is what lets the listeners bound in Init
// capture a bare `this`.
NewQaPopup* NewQaPopup::getInstance() {
    // The console layout is built by the first QA button (Init), the first thing that shows it,
    // so a run that never switches the console on loads none.
    static NewQaPopup* instance = new NewQaPopup();
    return instance;
}

// Null until the first Init, and still null after one that could not load the layout.
BasePopUp* NewQaPopup::GetBaseNewQaPopup() {
    return console;
}

void NewQaPopup::Init() {
    // Makes repeated calls harmless. After a failed load the pointer is still null, so the next
    // call tries again.
    if (console)
        return;
    BasePopUp* popup = BasePopUp::CreateHorizontalForQA(
        nullptr, "qa_menu.json", "", [] {}, nullptr, false, false);
    if (!popup) {
        ENG_LOGE("qa", "the console layout \"qa_menu.json\" cannot be loaded; no console");
        return;
    }
    // This reference keeps the layout alive while no host holds it.
    popup->retain();
    console = popup;

    for (const Tab& tab : kTabs) {
        eng::ui::Widget* button = console->getChildByName(tab.name);
        // A tab missing from the layout is skipped, and the others still work.
        if (!button)
            continue;
        const auto handler = tab.handler;
        button->addTouchEventListener(
            [this, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                (this->*handler)(sender, type);
            });
        button->setVisible(true);
        if (eng::ui::Widget* holder = QaTab::holder(button))
            holder->setVisible(tab.selected);
    }
    for (const char* name : {"tessorb_1_panel", "tessorb_2_panel"}) {
        if (eng::ui::Widget* button = console->getChildByName(name)) {
            button->setVisible(false);
            button->setTouchEnabled(false);
            button->setEnabled(false);
        }
    }
    if (eng::ui::Widget* close = console->getChildByName("close_panel"))
        close->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            CloseBTNClicked(sender, type);
        });
}

// --- Activation ------------------------------------------------------------------------------------

namespace {

// One step of an activation sequence: a matching entry advances, anything else starts over
// (and does not count as a first entry). True when the last entry matched.
template <size_t N>
bool advance(int& counter, const std::array<int, N>& sequence, int value) {
    // With a sequence of 1, 1, 2 the values 1, 1, 2 move the counter 0, 1, 2, 3 and the last call
    // returns true. A third 1 instead of the 2 puts it back to 0, and the whole sequence is needed
    // again. After a success the counter stays at N, so the next call fails the range test and
    // only resets it; that value is lost even if it equals the first entry.
    if (counter < static_cast<int>(N) && value == sequence[static_cast<size_t>(counter)]) {
        ++counter;
        return counter == static_cast<int>(N);
    }
    counter = 0;
    return false;
}

}  // namespace

void NewQaPopup::setCheatsON(eng::Node* parent, int btnType) {
    if (btnType == kSettingsOpened) {
        // Opening the settings starts the count anew, so the presses must all come within one
        // visit.
        pressCounter_ = 0;
        return;
    }
    // Other button types are ignored and do not break a sequence under way.
    if (btnType != kMusicPressed && btnType != kSoundPressed)
        return;
    if (!advance(pressCounter_, qa::kPressSequence, btnType))
        return;
    cheatsActive_ = true;
    eng::Director::getInstance()->setDisplayStats(true);
    // This way in always names the levels map as host; activateQaPopup takes the kind from its
    // caller.
    createQAButton(parent, kFromMap);
}

void NewQaPopup::activateQaPopup(eng::Node* parent, int keyCode, int from) {
    // Key codes are not filtered, so any key outside the sequence starts it over.
    if (!advance(keyCounter_, qa::kKeySequence, keyCode))
        return;
    cheatsActive_ = true;
    eng::Director::getInstance()->setDisplayStats(true);
    createQAButton(parent, from);
}

// --- The QA button ---------------------------------------------------------------------------------

void NewQaPopup::createQAButton(eng::Node* parent, int from) {
    if (!parent)
        return;
    // Must be set before moveConsoleToHost below, which takes the host from here. The kind stored
    // next to it decides what the gameplay tab's set controls do.
    qaHost_ = parent;
    comeFrom_ = from;

    eng::Menu* menu = eng::Menu::create();
    menu->setPosition(0.f, 0.f);
    eng::Sprite* normal = eng::Sprite::create("qa_btn.png");
    eng::Sprite* selected = eng::Sprite::create("qa_btn.png");
    if (!normal || !selected) {
        ENG_LOGE("qa", "the QA button's image \"qa_btn.png\" is missing; no QA button");
        return;
    }
    const float spriteWidth = normal->getContentSize().width;
    // Makes the button 16% of the visible width: a 200 wide image on a 1000 wide view gets 0.16 *
    // 1000 / 200 = 0.8 and shows 160 wide. An image of width 0 keeps scale 1, which avoids
    // dividing by zero.
    const float scale =
        spriteWidth > 0 ? 0.16f * eng::Director::getInstance()->getVisibleSize().width / spriteWidth : 1.f;
    auto* button = puzzle::DefaultRezedoMenuItem::menuWithSprites(
        normal, selected, scale, scale, [this](eng::Ref* sender) { QA_Clicked(sender); }, true);
    if (!button)
        return;
    button->setPosition(0.85f * button->getBoundingBox().size.width,
                        0.47f * eng::Director::getInstance()->getWinSize().height);
    button->StopAnimation();

    eng::Label* label = eng::Label::createWithBMFont(
        "title_font-export.fnt", "Level " + std::to_string(levelShown_), eng::TextHAlignment::CENTER);
    const eng::Size content = button->getContentSize();
    const float labelWidth = label->getContentSize().width;
    // Fits the text to 67% of the button's content width: for a content width of 200 and a text
    // 268 wide the scale is 134 / 268 = 0.5.
    if (labelWidth > 0)
        label->setScale(0.67f * content.width / labelWidth);
    label->setAnchorPoint(eng::Vec2(0.5f, 0.f));
    label->setPosition(0.5f * content.width, 0.3f * label->getContentSize().height);
    button->addChild(label);
    levelLabel_ = label;

    menu->setTag(kButtonTag);
    button->setTag(kLevelTextTag);
    menu->addChild(button);
    parent->addChild(menu, kButtonZ);

    moveConsoleToHost();
    LogManager::getInstance()->SetLogActive(true);
    // Printed with the first button only; later screens get their button without it.
    if (printPathsOnce_) {
        ZintrelClient::getInstance()->PrintServerPathForQa();
        printPathsOnce_ = false;
    }
}

void NewQaPopup::moveConsoleToHost() {
    // Loads the layout on first need; the test below covers a load that failed.
    Init();
    auto* host = qaHost_.get<eng::Node>();
    if (!console || !host)
        return;
    if (console->getParent() != host) {
        // Holds the console across the change of parent, since removal drops the old parent's
        // reference; the release after addChild balances it. Removing without cleanup keeps its
        // actions and callbacks.
        console->retain();
        if (console->getParent())
            console->removeFromParentAndCleanup(false);
        host->addChild(console, kConsoleZ);
        console->release();
    }
    // While it shows, the host's own back key is off (the console answers it).
    console->setPopupParent(host);
    console->setTag(kConsoleTag);
    const eng::Size box = console->getBoundingBox().size;
    // Passes a tenth of the present bounding box for each axis: 800 by 600 gives 80 and 60.
    console->ResizeThePopupDueToLackOfZirir(0.1f * box.width, 0.1f * box.height);
}

void NewQaPopup::SwitchQAPopup() {
    moveConsoleToHost();
}

void NewQaPopup::QA_Clicked(eng::Ref* /*sender*/) {
    if (!console)
        return;
    if (console->isOpen()) {
        // A close still running: drop it and open again from where the console stood.
        console->removePopupBG();
        console->stopAllActions();
        console->forgetOpenState();
        // The place recorded by closeAndDestroyPopup; a closing movement stopped halfway would
        // otherwise leave the console shifted.
        console->setPosition(savedPosition_);
    }
    console->Open(nullptr);
    // Each press makes new controllers, so the console comes up on the gameplay tab whichever tab
    // was last open.
    renewPanels();
}

void NewQaPopup::SetTextOfLevelInQaIcon(int level, bool fromMembers) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    // Here `level` is ignored and the remembered map level is shown.
    if (fromMembers) {
        levelShown_ = members->qaLevel;
    } else {
        levelShown_ = level;
        // Only a map host updates the remembered level. If it is 57 and an event map sets 4, the
        // button shows "Level 4", and a later call with `fromMembers` brings 57 back.
        if (comeFrom_ == kFromMap)
            members->qaLevel = level;
    }
    // Without a label the number is still kept in levelShown_, and createQAButton writes it on the
    // next button.
    if (auto* label = levelLabel_.get<eng::Label>())
        label->setString("Level " + std::to_string(levelShown_));
}

void NewQaPopup::setCoinsCountForQA(eng::Node* coinLabel) {
    coinLabel_ = coinLabel;
}

// Null once no label is registered or the registered one is gone, so callers must test the result.
eng::Node* NewQaPopup::getCoinsCountForQA() const {
    return coinLabel_.get<eng::Node>();
}

eng::Node* NewQaPopup::getQaParent() const {
    return qaHost_.get<eng::Node>();
}

// --- Opening, closing, tabs ------------------------------------------------------------------------

void NewQaPopup::closeAndDestroyPopup() {
    if (!console)
        return;
    // A box still editing would hand its text to a controller after the console closed.
    endEditingQuietly(console);
    console->CloseWithPresetCallback();
    // QA_Clicked returns the console to this place if it is pressed while the close is still
    // running.
    savedPosition_ = console->getPosition();
}

void NewQaPopup::CloseBTNClicked(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::ENDED)
        return;
    QaTab::playClickSound();
    closeAndDestroyPopup();
}

void NewQaPopup::unbindControls() {
    if (!console)
        return;
    for (const Tab& each : kTabs) {
        eng::ui::Widget* tab = console->getChildByName(each.name);
        if (!tab)
            continue;
        // The visit starts below the tab button, so the button keeps the tab listener that Init
        // bound only once.
        forEachWidgetBelow(tab, [](eng::ui::Widget* widget) {
            widget->addTouchEventListener(nullptr);
            widget->addClickEventListener(nullptr);
            if (auto* box = dynamic_cast<eng::ui::EditBox*>(widget)) {
                // Taken off before editing ends, so the old controller gets no last text from a
                // box that is about to lose it.
                box->setDelegate(nullptr);
                box->endEditing(false);
            }
        });
    }
}

void NewQaPopup::renewPanels() {
    // Nothing bound to the old controllers may outlive them: controls of tabs not opened since,
    // and edit boxes (whose delegate is the CMS controller).
    unbindControls();
    // The order matters: the controls are unbound while the old controllers still exist, and the
    // new ones must be in place before resetTabs and the opening of the first tab use them.
    delete panels_;
    panels_ = new Panels(console);
    resetTabs();
    panels_->gamePlay.OpenGamePlayPanel();
}

void NewQaPopup::resetTabs() {
    if (!panels_)
        return;
    // The gameplay and features controllers reset each other's button, so both calls are needed to
    // cover the two tabs.
    panels_->gamePlay.Init();
    panels_->ads.Init();
    panels_->cms.Init();
    panels_->info.Init();
    panels_->features.Init();
}

void NewQaPopup::InitQaPopupPanels() {
    resetTabs();
}

// `openTab` is a plain function pointer, so the lambdas passed in cannot capture; the controllers
// reach them as the argument.
void NewQaPopup::switchTab(eng::ui::Widget::TouchEventType type, void (*openTab)(Panels&)) {
    if (type != eng::ui::Widget::TouchEventType::ENDED || !panels_)
        return;
    // Resetting comes first; done after openTab it would hide the tab just opened.
    resetTabs();
    openTab(*panels_);
}

void NewQaPopup::OpenGamePlayPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    switchTab(type, [](Panels& panels) { panels.gamePlay.OpenGamePlayPanel(); });
}

void NewQaPopup::OpenAdsPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    switchTab(type, [](Panels& panels) { panels.ads.OpenAdsPanel(); });
}

void NewQaPopup::OpenCmsPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    switchTab(type, [](Panels& panels) { panels.cms.OpenCmsPanel(); });
}

void NewQaPopup::OpenInfoPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    switchTab(type, [](Panels& panels) { panels.info.OpenInfoPanel(); });
}

void NewQaPopup::OpenFitchersPanel(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    switchTab(type, [](Panels& panels) { panels.features.OpenFichersPanel(); });
}

void NewQaPopup::OpenTessorbPanel1(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    // Opens nothing after the reset, so no tab is left selected.
    if (type == eng::ui::Widget::TouchEventType::ENDED)
        resetTabs();
}

void NewQaPopup::OpenTessorbPanel2(eng::Ref* /*sender*/, eng::ui::Widget::TouchEventType type) {
    if (type == eng::ui::Widget::TouchEventType::ENDED)
        resetTabs();
}

// --- Tests -----------------------------------------------------------------------------------------

NewQaGamePlayPanel* NewQaPopup::getGamePlayPanel() const {
    // Valid only until the next opening, when renewPanels deletes the controllers; callers should
    // fetch it again and not keep it.
    return panels_ ? &panels_->gamePlay : nullptr;
}
NewQaAdsPanel* NewQaPopup::getAdsPanel() const {
    return panels_ ? &panels_->ads : nullptr;
}
NewQaCmsPanel* NewQaPopup::getCmsPanel() const {
    return panels_ ? &panels_->cms : nullptr;
}
NewQaInfoPanel* NewQaPopup::getInfoPanel() const {
    return panels_ ? &panels_->info : nullptr;
}
NewQaFitchersPanel* NewQaPopup::getFitchersPanel() const {
    return panels_ ? &panels_->features : nullptr;
}

void NewQaPopup::resetForTests() {
    NewQaPopup* qa = getInstance();
    // Comes first, while both the console and the controllers still exist.
    qa->unbindControls();
    delete qa->panels_;
    qa->panels_ = nullptr;
    if (console) {
        if (console->getParent())
            console->removeFromParentAndCleanup(true);
        // Gives back the reference taken in Init; with the pointer null, the next Init loads the
        // layout again.
        console->release();
        console = nullptr;
    }
    // The instance itself lives on, so its members are put back one by one; a member added to the
    // class needs its line here too.
    qa->qaHost_ = nullptr;
    qa->levelLabel_ = nullptr;
    qa->coinLabel_ = nullptr;
    qa->comeFrom_ = kFromMap;
    qa->savedPosition_ = eng::Vec2();
    qa->cheatsActive_ = false;
    qa->printPathsOnce_ = true;
    qa->missionStarsChosen_ = false;
    qa->pressCounter_ = 0;
    qa->levelShown_ = 0;
    qa->keyCounter_ = 0;
}
