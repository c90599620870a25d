/*
 * Drives an edit box through its editing cycle and checks what its delegate hears, which box
 * counts as the edited one, and what the text renderer displays. A recording delegate turns each
 * callback into a line, so whole sequences can be compared at once. Text is inserted by direct
 * calls between beginEditing and endEditing, and one test starts editing by a tap instead. The
 * edited box is state shared by all boxes, so beginning in one ends the other.
 */
#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/Scale9Sprite.h"

namespace {

using eng::ui::EditBox;
using Log = std::vector<std::string>;

// Began, ended and return lines read the text from the box at the moment of the call, while
// changed lines use the argument passed in.
class RecordingDelegate : public eng::ui::EditBoxDelegate {
public:
    void editBoxEditingDidBegin(EditBox* box) override { log.push_back("began " + box->getText()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { log.push_back("changed " + text); }
    void editBoxEditingDidEnd(EditBox* box) override { log.push_back("ended " + box->getText()); }
    void editBoxReturn(EditBox* box) override { log.push_back("return " + box->getText()); }
    Log log;
};

class EditBoxTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("sizing_img.png", 30, 30);
        box = EditBox::create(eng::Size(300, 60), "sizing_img.png");
        box->setDelegate(&delegate);
        // The member box is a plain pointer. The reference held here is what lets it outlive a
        // drain of the autorelease pool.
        keep.reset(box);
    }

    EditBox* box = nullptr;
    eng::RefPtr<EditBox> keep;  // across frames
    RecordingDelegate delegate;
};

TEST_F(EditBoxTest, DelegateHearsBeganChangesEndedThenReturn) {
    box->insertText("ignored");  // not editing yet
    box->beginEditing();
    box->beginEditing();  // already editing
    box->insertText("DE");
    box->insertText("\xC3\xA9");  // one two-byte character
    // Takes away both bytes of the character, so the log goes back to "changed DE" and not to a
    // string ending in half a character.
    box->deleteBackward();
    box->endEditing(true);
    box->endEditing(true);  // already ended
    // The insert before editing and the repeated begin and end calls leave no entry. Passing true
    // to endEditing is what adds "return" after "ended".
    EXPECT_EQ(delegate.log,
              (Log{"began ", "changed DE", "changed DE\xC3\xA9", "changed DE", "ended DE", "return DE"}));

    delegate.log.clear();
    box->beginEditing();
    box->endEditing(false);
    // The second session begins with "DE", so the text is kept between sessions.
    EXPECT_EQ(delegate.log, (Log{"began DE", "ended DE"})) << "no return without the return key";
}

TEST_F(EditBoxTest, OneBoxEditsAtATimeAndAGoneBoxIsNoLongerTheEditedOne) {
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    box->beginEditing();
    EXPECT_EQ(EditBox::getEditing(), box);
    {
        // Leaving this block drops one reference, and the pool still holds another until the drain
        // below. Only then is the box destroyed, still in the middle of editing.
        eng::RefPtr<EditBox> other(EditBox::create(eng::Size(100, 40), ""));
        other->beginEditing();
        EXPECT_EQ(EditBox::getEditing(), other.get());
        EXPECT_FALSE(box->isEditing());
        EXPECT_EQ(delegate.log.back(), "ended ");  // the first box ended without the return key
    }
    eng::AutoreleasePool::getInstance().drain();  // the other box is gone while editing
    EXPECT_EQ(EditBox::getEditing(), nullptr);
    // Starting again shows that the destroyed box does not block the next one.
    box->beginEditing();
    box->endEditing(true);
    EXPECT_EQ(EditBox::getEditing(), nullptr);
}

TEST_F(EditBoxTest, ATapBeginsEditing) {
    eng::Scene* scene = runScene();
    box->setPosition(eng::Vec2(200, 200));
    scene->addChild(box);
    tap(eng::Vec2(200, 200));
    EXPECT_TRUE(box->isEditing());
    EXPECT_EQ(delegate.log, (Log{"began "}));
}

TEST_F(EditBoxTest, ShowsPlaceholderTextOrMaskAndKeepsItsSettings) {
    box->setFont("Arial", 32);
    box->setFontColor(eng::Color3B{213, 217, 232});
    box->setInputMode(EditBox::InputMode::SINGLE_LINE);
    box->setReturnType(EditBox::KeyboardReturnType::DONE);
    box->setPlaceHolder("Enter Country");
    // No text has been entered yet, so the renderer shows the placeholder.
    EXPECT_EQ(box->getTextRenderer()->getString(), "Enter Country");
    EXPECT_EQ(box->getBackgroundRenderer()->getContentSize(), eng::Size(300, 60));
    // The casts pin the numeric values of the enumerators, so reordering either enum fails here.
    EXPECT_EQ(static_cast<int>(box->getInputMode()), 6);
    EXPECT_EQ(static_cast<int>(box->getReturnType()), 1);

    box->beginEditing();
    box->insertText("IL\n");
    EXPECT_EQ(box->getText(), "IL") << "single line drops line breaks";
    EXPECT_EQ(box->getTextRenderer()->getString(), "IL");
    EXPECT_EQ(box->getTextRenderer()->getDisplayedColor(), (eng::Color3B{213, 217, 232}));
    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    // One star for each of the two characters in "IL".
    EXPECT_EQ(box->getTextRenderer()->getString(), "**");

    box->setOpacity(0);
    // Reads the displayed opacity of the text renderer, which shows that the box's own opacity
    // reaches its parts.
    EXPECT_EQ(box->getTextRenderer()->getDisplayedOpacity(), 0) << "opacity 0 hides the whole box";
}

}  // namespace
