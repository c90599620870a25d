/*
 * Lets a tester type values into console rows and touch others to change game state. OpenCmsPanel
 * writes the row texts, binds the touch rows and lays an invisible edit box over each input row;
 * what is typed returns through the delegate calls and is applied when editing ends. A box's tag
 * is its row number, which links the box to its text field and to the action in
 * editBoxEditingDidEnd. Init has to run first, because row lookups start from the tab it stores.
 * The boxes can outlive this controller, so the destructor detaches those it still serves.
 */
#include "qa/NewQaCmsPanel.h"

#include <cstdio>

#include "app/SharedMethods.h"
#include "board/LevelCase.h"
#include "board/SharedMembers.h"
#include "economy/RoiOrOrg.h"
#include "engine/base/Log.h"
#include "engine/ui/TextField.h"
#include "qa/NewQaGamePlayPanel.h"
#include "qa/QaTab.h"

namespace {

constexpr const char* kTab = "cms_panel";
constexpr auto kEnded = eng::ui::Widget::TouchEventType::ENDED;

// The rows with an edit box, in the order of the kept boxes.
constexpr int kCountryRow = 1;
constexpr int kVideoCounterRow = 2;
constexpr int kLevelCapRow = 4;
// The position in this array is also the index into the prompts in OpenCmsPanel and into boxes_:
// row 4 is entry 2. All three must keep the same order and length.
constexpr int kBoxRows[] = {kCountryRow, kVideoCounterRow, kLevelCapRow};
constexpr int kInternetRow = 5;
constexpr int kOpenLevelsRow = 6;

// Puts the box above its siblings with a lower z-order, so that it can take the touch meant for
// the row.
constexpr int kBoxZ = 100;
constexpr eng::Color3B kBoxFontColor{213, 217, 232};
constexpr float kBoxFontSize = 32.f;

constexpr int kPuzzleMode = 0;
constexpr int kRevovoRazuvMode = 2;

// Does nothing when the field is null or not a text field, since the cast then gives null.
void setField(eng::ui::Widget* field, const std::string& text) {
    if (auto* textField = dynamic_cast<eng::ui::TextField*>(field))
        textField->setString(text);
}

// A row's own text, written over the field's hint.
void setRowText(eng::ui::Widget* field, const std::string& text) {
    if (auto* textField = dynamic_cast<eng::ui::TextField*>(field)) {
        textField->setPlaceHolder("");
        textField->setString(text);
    }
}

}  // namespace

NewQaCmsPanel::NewQaCmsPanel(eng::Node* console) : console_(console) {}

NewQaCmsPanel::~NewQaCmsPanel() {
    // The boxes stay with the layout; they must not reach this controller once it has gone, and
    // what was being typed for it is dropped.
    for (const eng::RefPtr<eng::ui::EditBox>& box : boxes_) {
        // A box that a newer controller has taken over has a different delegate and is left alone,
        // so its typing is not cut off.
        if (!box || box->getDelegate() != this)
            continue;
        // Detached before editing ends; otherwise ending it could call editBoxEditingDidEnd and
        // apply the half-typed text.
        box->setDelegate(nullptr);
        box->endEditing(false);
        box->setText("");
    }
}

std::string NewQaCmsPanel::boxName(int row) {
    return "qa_edit_box_" + std::to_string(row);
}

void NewQaCmsPanel::Init() {
    tab_ = QaTab::find(console_, kTab);
    QaTab::reset(console_, kTab);
}

eng::ui::Widget* NewQaCmsPanel::getTextPanel(int i) const {
    // "panel_txt_" takes 10 characters, an int at most 11 and the terminator 1, so 22 of the 32
    // bytes are enough.
    char name[32];
    std::snprintf(name, sizeof name, "panel_txt_%d", i);
    return QaTab::child(QaTab::holder(tab_), name);
}

eng::ui::Widget* NewQaCmsPanel::getTextField(int i) const {
    return QaTab::child(getTextPanel(i), "text_txt");
}

void NewQaCmsPanel::OpenCmsPanel() {
    QaTab::playClickSound();
    const char* const texts[] = {"Enter Country", "Increase video counter", "Max available levels"};
    for (size_t i = 0; i < std::size(kBoxRows); ++i) {
        setRowText(getTextField(kBoxRows[i]), texts[i]);
    }
    // The row shows the value as it was at opening. Touching the row closes the console, so the
    // text needs no refresh until the next opening.
    const bool internetForWin = puzzle::SharedMembers::getInstance()->internetForWin;
    // Pairs each touch row with its text and handler; a further touch row needs only another entry
    // here.
    const struct {
        int row;
        std::string text;
        void (NewQaCmsPanel::*handler)(eng::Ref*, TouchType);
    } touched[] = {
        {kInternetRow, std::string("Internet For Win: ") + (internetForWin ? "Active" : "Not Active"),
         &NewQaCmsPanel::ChangeInterntStateClicked},
        {kOpenLevelsRow, "Open all levels", &NewQaCmsPanel::OpenAllLevels},
    };
    for (const auto& each : touched) {
        eng::ui::Widget* field = getTextField(each.row);
        setRowText(field, each.text);
        if (field)
            field->setTouchEnabled(true);
        binder_.onTouch(field, this, each.handler);
    }
    // A row without a panel leaves an empty slot, which the destructor skips.
    for (size_t i = 0; i < std::size(kBoxRows); ++i) boxes_[i].reset(createEditBoxForPanel(kBoxRows[i]));
    QaTab::select(console_, kTab);
}

eng::ui::EditBox* NewQaCmsPanel::createEditBoxForPanel(int row) {
    eng::ui::Widget* panel = getTextPanel(row);
    // The box becomes a sibling of the panel, not its child, so the panel's position and anchor
    // can be copied unchanged to cover the same area.
    eng::Node* parent = panel ? panel->getParent() : nullptr;
    if (!parent)
        return nullptr;
    // One box per row, however often the tab opens: a later opening takes the box over.
    auto* box = dynamic_cast<eng::ui::EditBox*>(parent->getChildByName(boxName(row)));
    if (!box) {
        box = eng::ui::EditBox::create(panel->getContentSize(), "sizing_img.png");
        if (!box)
            return nullptr;
        // The name is what the lookup above finds on a later opening; without it each opening
        // would add another box.
        box->setName(boxName(row));
        box->setPosition(panel->getPosition());
        box->setAnchorPoint(panel->getAnchorPoint());
        // The delegate calls read the row back from this tag.
        box->setTag(row);
        box->setFontColor(kBoxFontColor);
        box->setFont("Arial", kBoxFontSize);
        box->setInputMode(eng::ui::EditBox::InputMode::SINGLE_LINE);
        box->setReturnType(eng::ui::EditBox::KeyboardReturnType::DONE);
        // Asks for lower-case input, which matters to anything that compares the typed country.
        box->setInputFlag(eng::ui::EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS);
        parent->addChild(box, kBoxZ);
    }
    // Whatever an earlier controller left unfinished is dropped.
    box->setDelegate(nullptr);
    box->endEditing(false);
    box->setPlaceHolder("");
    box->setText("");
    // The box only takes the input; the text the tester sees is in the row's field underneath.
    box->setOpacity(0);
    // Attached last, so ending an old edit and clearing the text above cannot reach this
    // controller as new input.
    box->setDelegate(this);
    return box;
}

void NewQaCmsPanel::editBoxEditingDidBegin(eng::ui::EditBox* box) {
    // Clears the prompt, or the previous entry, while the tester types.
    setField(getTextField(box->getTag()), "");
}

void NewQaCmsPanel::editBoxEditingDidEnd(eng::ui::EditBox* box) {
    const int row = box->getTag();
    // Copied here because the box is emptied at the end of this method while the value is still
    // needed for the row and the action.
    const std::string typed = box->getText();
    // The typed text stays visible in the row after the box has been cleared.
    setField(getTextField(row), typed);
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    switch (row) {
        case kCountryRow:
            RoiOrOrg::getInstance()->ChangedTypeOfUserPerState(true, typed);
            members->SetUserCountryInUserDefault(typed);
            // The typed text is an argument, never the format.
            ENG_LOGD("qa", "DederudUdLogs>>>> the user country  from QA-popup is: %s", typed.c_str());
            ENG_LOGI("qa", "country %s", typed.c_str());
            break;
        case kVideoCounterRow: {
            const int count = SharedMethods::SToI(typed);
            members->SetWatchedVideoCounter(count);
            // Logs the counter as read back from the shared state, not the parsed number.
            ENG_LOGI("qa", "video counter %d", members->GetWatchedVideoCounter());
            break;
        }
        case kLevelCapRow:
            members->SetMaxAvailbaleLevelsFromCheats(MAX_AVAILABLE_LEVEL_INT);
            ENG_LOGI("qa", "level cap %d", MAX_AVAILABLE_LEVEL_INT);
            break;
        default:
            break;
    }
    // Leaves the box empty and invisible, ready for the next edit of the same row.
    box->setPlaceHolder("");
    box->setText("");
    box->setOpacity(0);
}

// Nothing is applied per keystroke; the value counts only when editing ends.
void NewQaCmsPanel::editBoxTextChanged(eng::ui::EditBox* /*box*/, const std::string& /*text*/) {}

void NewQaCmsPanel::editBoxReturn(eng::ui::EditBox* /*box*/) {}

void NewQaCmsPanel::ChangeInterntStateClicked(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    // A reference, so the flip below changes the shared flag itself and not a copy.
    bool& internetForWin = puzzle::SharedMembers::getInstance()->internetForWin;
    internetForWin = !internetForWin;
    ENG_LOGI("qa", "internet for win %s", internetForWin ? "on" : "off");
    QaTab::closeConsole();
}

void NewQaCmsPanel::OpenAllLevels(eng::Ref* /*sender*/, TouchType type) {
    if (type != kEnded)
        return;
    const puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    int levels = 0;
    switch (members->gameMode) {
        case kPuzzleMode:
            levels = LevelCase::getInstance()->GetGreatestLevel();
            break;
        case kRevovoRazuvMode: {
            const int medal = members->GetCurMedalOfRevovoRazuv();
            // Medal 1 opens 10 levels, medal 2 opens 15 and any other value opens 5.
            levels = medal == 1 ? 10 : medal == 2 ? 15 : 5;
            break;
        }
        default:
            // Other game modes open nothing and leave the console as it is.
            return;
    }
    // A temporary panel on the same console does the opening, so both tabs share one
    // implementation.
    NewQaGamePlayPanel(console_).OpenLevels(levels);
}

void NewQaCmsPanel::RoyalRaceClicked(eng::Ref* /*sender*/, TouchType /*type*/) {
    QaTab::closeConsole();
}
