/*
 * Works the rows of the QA console's CMS tab: three take typed text through edit boxes, and two
 * are tapped to change a setting. The console is built once per test, while its controller can be
 * replaced many times, as happens when the console is reopened. Because the boxes live in the
 * console, they outlast a controller, and the later tests check who owns them after such a change.
 * Effects are read back from the shared members and from the row texts.
 */
#include "qa/NewQaCmsPanel.h"

#include <memory>
#include <string>

#include "board/SharedMembers.h"
#include "engine/ui/EditBox.h"
#include "qa/support/QaTabsFixture.h"

namespace {

using eng::ui::EditBox;

class CmsPanelTest : public QaTabsFixture {
protected:
    void SetUp() override {
        QaTabsFixture::SetUp();
        buildConsole();
    }
    // A fresh controller, as each opening of the console makes, with the tab opened.
    NewQaCmsPanel& reopen() {
        // The new controller is constructed while the old one still exists; the assignment then
        // destroys the old one, and only after that do Init and OpenCmsPanel run. A box must not
        // keep the old controller as its delegate past this line.
        panel_ = std::make_unique<NewQaCmsPanel>(console());
        panel_->Init();
        panel_->OpenCmsPanel();
        return *panel_;
    }
    // Null when the row has no box, as with row 3. The search covers the whole console, so it
    // works whichever controller made the box.
    EditBox* findBox(int row) const {
        return dynamic_cast<EditBox*>(
            eng::ui::Widget::seekWidgetByName(console(), NewQaCmsPanel::boxName(row)));
    }
    // Taps the row's box, types `typed` and ends with the return key.
    void type(int row, const std::string& typed) {
        EditBox* edit = findBox(row);
        // A failed ASSERT leaves this helper but not the test that called it, so the checks after
        // the call still run.
        ASSERT_NE(edit, nullptr);
        tap(edit);
        ASSERT_TRUE(edit->isEditing());
        edit->insertText(typed);
        edit->endEditing(true);
    }
    std::string rowText(int row) const {
        return text("cms_panel>panel_txt_" + std::to_string(row), "text_txt");
    }

    std::unique_ptr<NewQaCmsPanel> panel_;
};

TEST_F(CmsPanelTest, RowsShowTheirTextsOnOpening) {
    // Set before opening, because the row's text is written when the tab opens.
    puzzle::SharedMembers::getInstance()->internetForWin = false;
    reopen();
    EXPECT_EQ(rowText(1), "Enter Country");
    EXPECT_EQ(rowText(2), "Increase video counter");
    EXPECT_EQ(rowText(4), "Max available levels");
    EXPECT_EQ(rowText(5), "Internet For Win: Not Active");
    EXPECT_EQ(rowText(6), "Open all levels");
    EXPECT_EQ(findBox(3), nullptr);
}

// The typed country is an argument of the log line, never its format.
TEST_F(CmsPanelTest, CountryIsStoredAndLoggedAsTyped) {
    reopen();
    tap(findBox(1));
    // Tapping the box clears the row's text, which comes back when editing ends.
    EXPECT_EQ(rowText(1), "");
    findBox(1)->insertText("%s%n");
    findBox(1)->endEditing(true);
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetUserCountryFromUserDefault(), "%s%n");
    EXPECT_EQ(rowText(1), "%s%n");
    EXPECT_EQ(findBox(1)->getText(), "");
    ASSERT_GE(qaLines().size(), 2u);
    // The country line is the last but one, as another line is logged after it.
    EXPECT_EQ(qaLines()[qaLines().size() - 2], "DederudUdLogs>>>> the user country  from QA-popup is: %s%n");
}

TEST_F(CmsPanelTest, VideoCounterZeroAddsOneAndANumberReplaces) {
    const struct {
        const char* typed;
        // The counter carries over from row to row, so their order matters: 12 replaces it, "0"
        // adds one for 13, "x" has no number and also adds one for 14, and "7 videos" counts as
        // its leading 7.
        int expected;
    } cases[] = {{"12", 12}, {"0", 13}, {"x", 14}, {"7 videos", 7}};
    reopen();
    for (const auto& each : cases) {
        SCOPED_TRACE(each.typed);
        type(2, each.typed);
        EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetWatchedVideoCounter(), each.expected);
    }
}

TEST_F(CmsPanelTest, AnyTextInTheLevelCapBoxStoresTheCap) {
    reopen();
    // The typed 12 is not used as a number: the cap becomes 3070 whatever the text says.
    type(4, "12");
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetMaxAvailbaleLevelsFromCheats(), 3070);
}

TEST_F(CmsPanelTest, InternetForWinFlipsAndShowsNextOpening) {
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->internetForWin = true;
    reopen();
    tap(control("cms_panel>panel_txt_5", "text_txt"));
    EXPECT_FALSE(members->internetForWin);
    // The tap changes the flag but not the text, which still shows the value from opening until
    // the tab is opened again.
    EXPECT_EQ(rowText(5), "Internet For Win: Active");
    reopen();
    EXPECT_EQ(rowText(5), "Internet For Win: Not Active");
}

TEST_F(CmsPanelTest, OpenAllLevelsByMode) {
    // Six levels, so the indexes run from 0 to 5 and the last one is 5.
    installLevels(emptyLevels(6));
    puzzle::SharedMembers* members = puzzle::SharedMembers::getInstance();
    members->gameMode = 1;
    reopen();
    tap(control("cms_panel>panel_txt_6", "text_txt"));
    // In mode 1 the tap leaves even the first level at -1.
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsStars(0), -1);
    members->gameMode = 0;
    tap(control("cms_panel>panel_txt_6", "text_txt"));
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsStars(4), 1);
    // In mode 0 the levels up to index 4 can be given a star, but the last one stays at -1.
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetLevelsStars(5), -1);
}

}  // namespace

namespace {

TEST_F(CmsPanelTest, OneBoxPerRowHoweverOftenTheTabOpens) {
    for (int i = 0; i < 3; ++i) reopen();
    eng::Node* holder = control("cms_panel", "holder_panel");
    int boxes = 0;
    for (eng::Node* child : holder->getChildren()) boxes += dynamic_cast<EditBox*>(child) ? 1 : 0;
    // One box each for rows 1, 2 and 4. Three openings that each added their own would leave nine.
    EXPECT_EQ(boxes, 3);
    for (const int row : {1, 2, 4}) {
        // The boxes are reused, so each opening must point them at the newest controller; the
        // earlier ones have been destroyed.
        EXPECT_EQ(findBox(row)->getDelegate(), panel_.get());
        EXPECT_EQ(findBox(row)->getTag(), row);
    }
}

// A box still editing when its controller is renewed (the console reopened) ends unapplied, so the
// return key later reaches nothing freed and changes nothing.
TEST_F(CmsPanelTest, ReturnOnABoxBegunBeforeAReopenAppliesNothing) {
    reopen();
    tap(findBox(1));
    findBox(1)->insertText("FR");
    // Replaces the controller in the middle of an edit. OpenCmsPanel is left out on purpose here,
    // so the box has no new delegate when the return key comes.
    panel_ = std::make_unique<NewQaCmsPanel>(console());
    panel_->Init();
    findBox(1)->endEditing(true);
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetUserCountryFromUserDefault(), "NONE");
    EXPECT_EQ(findBox(1)->getDelegate(), nullptr);
    // The new controller takes the box over, with nothing left of the old text.
    panel_->OpenCmsPanel();
    // Typing appends to what the box holds, so a leftover "FR" would show up in the stored
    // country.
    type(1, "DE");
    EXPECT_EQ(puzzle::SharedMembers::getInstance()->GetUserCountryFromUserDefault(), "DE");
}

}  // namespace
