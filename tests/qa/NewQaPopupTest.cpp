/*
 * Drives the console as a whole: the press and key sequences that switch it on, the QA button on
 * its host layer, opening, tab switching, closing, and the unbinding of handlers at each new
 * opening. The state sits in the NewQaPopup singleton, so the fixture resets it before and after
 * each test. Tests that open the console call activate() first, since that creates the button and
 * the console they work on. Queued touches and keys take effect only when frames are stepped.
 */
#include "qa/NewQaPopup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/DefaultRezedoMenuItem.h"
#include "board/SharedMembers.h"
#include "engine/director/Director.h"
#include "engine/director/PlatformView.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/store/UserDefault.h"
#include "engine/text/Label.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/EditBoxDelegate.h"
#include "engine/ui/menu/Menu.h"
#include "host/substitute/SubstituteHost.h"
#include "popups/PopupTest.h"
#include "qa/NewQaSequences.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

constexpr const char* kLogger = "com/quorvix/global_module/Logger";

class NewQaPopupTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        useBuiltAssets();
        NewQaPopup::resetForTests();
    }
    void TearDown() override {
        NewQaPopup::resetForTests();
        // Switching the console on also turns on the director's display stats, which would
        // otherwise carry over into later tests.
        eng::Director::getInstance()->setDisplayStats(false);
        PopupTest::TearDown();
    }

    static NewQaPopup* qa() { return NewQaPopup::getInstance(); }
    // Read from the singleton at each use and not cached, because a reset in the middle of a test
    // would leave a kept pointer stale.
    static BasePopUp* console() { return NewQaPopup::GetBaseNewQaPopup(); }

    // The settings-popup presses of the build's sequence, `from` to `to` (exclusive).
    void press(size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) qa()->setCheatsON(layer(), qa::kPressSequence[i]);
    }
    // A press that is not entry `index` of the sequence.
    static int wrongPressAt(size_t index) { return 1 - qa::kPressSequence[index]; }

    // Switches the console on and puts a QA button on the test layer.
    void activate() {
        // Reports the settings popup as opened before the presses, as the sequence has to be
        // entered in one go after an opening.
        qa()->setCheatsON(layer(), NewQaPopup::kSettingsOpened);
        press(0, qa::kPressSequence.size());
        // A failed ASSERT in a helper ends the helper only; the calling test goes on.
        ASSERT_TRUE(qa()->getCheatsActive());
        ASSERT_NE(console(), nullptr);
    }
    // Opens the console as the QA button does and lets its entry run.
    void open() {
        qa()->QA_Clicked(nullptr);
        // One second is enough for the entry to finish, so positions read afterwards are those at
        // rest.
        stepSeconds(1.f);
    }
    // Looks among the console's direct children only; controls inside a tab need a further lookup.
    eng::ui::Widget* tab(const char* name) const { return console()->getChildByName(name); }
    // A touch down and up at the centre of `widget`, delivered by the next frame.
    void tap(eng::ui::Widget* widget) {
        ASSERT_NE(widget, nullptr);
        const eng::Size size = widget->getContentSize();
        // The centre is given in the widget's own space and converted, so the widget's position
        // and scale are taken into account.
        const eng::Vec2 at = widget->convertToWorldSpace(eng::Vec2(size.width / 2, size.height / 2));
        eng::EventDispatcher* input = eng::Director::getInstance()->getEventDispatcher();
        input->queueTouch(eng::TouchPhase::Began, at);
        input->queueTouch(eng::TouchPhase::Ended, at);
        step();
    }
    // The text of the level label on a QA button.
    static std::string levelText(const eng::Node* button) {
        for (eng::Node* child : button->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                return label->getString();
        return "(no label)";
    }
    // Counts instead of using getChildByTag(), which returns one match and would hide a second
    // button with the same tag.
    int qaMenus(eng::Node* host) const {
        int count = 0;
        for (eng::Node* child : host->getChildren())
            if (child->getTag() == NewQaPopup::kButtonTag)
                ++count;
        return count;
    }
    size_t serverPathLines() {
        size_t count = 0;
        // The emptiness test guards the index, and std::get throws if the first argument is not a
        // string.
        for (const host::HostCall& call : host().callsTo(kLogger, "logmsgJni"))
            if (!call.arguments.empty() && std::get<std::string>(call.arguments[0]) == "qa_serverpath")
                ++count;
        return count;
    }
};

// --- Activation ------------------------------------------------------------------------------------

TEST_F(NewQaPopupTest, SettingsPressesSwitchTheConsoleOnOnlyForTheWholeSequenceInOneGo) {
    struct Case {
        const char* what;
        std::vector<int> reports;  // -1: the settings popup opens (2); else a press
        bool active;
    };
    const auto& seq = qa::kPressSequence;
    // Takes the half-open range from `from` up to but not including `to`, so part(0, 4) and
    // part(4, 8) together make the whole sequence.
    auto part = [&](size_t from, size_t to) {
        return std::vector<int>(seq.begin() + from, seq.begin() + to);
    };
    auto join = [](std::vector<std::vector<int>> parts) {
        std::vector<int> all;
        for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
        return all;
    };
    // The first entry that differs from the first press: a wrong press there that equals the first
    // entry must not count as a fresh start.
    size_t differs = 1;
    while (differs < seq.size() && seq[differs] == seq[0]) ++differs;
    // If all entries were equal there would be no differing press, and the index would run off the
    // end of the sequence.
    ASSERT_LT(differs, seq.size()) << "the sequence needs both switches";

    // Opening the popup or pressing wrongly sets the progress back to zero, so the remaining
    // presses alone no longer complete it, while all eight again do. A wrong press is not itself
    // counted as a new start. With a sequence beginning 0, 0, 1, `differs` is 2 and the case
    // presses 0, 0, 0 and then entries 1 to 7; if the third 0 counted as entry 0, that would
    // wrongly switch the console on.
    const std::vector<Case> cases = {
        {"the whole sequence", part(0, 8), true},
        {"seven presses", part(0, 7), false},
        {"opened mid-way, then the rest", join({part(0, 4), {-1}, part(4, 8)}), false},
        {"opened mid-way, then all again", join({part(0, 4), {-1}, part(0, 8)}), true},
        {"a wrong press, then the rest", join({part(0, 3), {wrongPressAt(3)}, part(4, 8)}), false},
        {"a wrong press equal to the first, then the rest of a fresh start",
         join({part(0, differs), {seq[0]}, part(1, 8)}), false},
        {"a wrong press, then all again", join({part(0, 3), {wrongPressAt(3)}, part(0, 8)}), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The reset does not clear the test layer, so the previous case's buttons are removed as
        // well; otherwise the count of exactly one button would fail.
        NewQaPopup::resetForTests();
        while (eng::Node* menu = layer()->getChildByTag(NewQaPopup::kButtonTag)) menu->removeFromParent();
        qa()->setCheatsON(layer(), NewQaPopup::kSettingsOpened);
        for (int report : c.reports)
            qa()->setCheatsON(layer(), report < 0 ? NewQaPopup::kSettingsOpened : report);
        EXPECT_EQ(qa()->getCheatsActive(), c.active);
        EXPECT_EQ(qaMenus(layer()) == 1, c.active);
        EXPECT_EQ(eng::Director::getInstance()->isDisplayStats(), c.active);
        // The stats flag belongs to the director and must be off again before the next case checks
        // it.
        eng::Director::getInstance()->setDisplayStats(false);
    }
}

TEST_F(NewQaPopupTest, APressAfterTheSequenceStartsOverAndASecondRunAddsASecondButton) {
    activate();
    EXPECT_EQ(qa()->getPressCounter(), 8);
    // The counter stands at 8, past the last entry, so this press only sets it back to 0, even
    // though it equals the first entry. The console stays on, and the full run that follows puts a
    // second button on the same layer.
    qa()->setCheatsON(layer(), qa::kPressSequence[0]);
    EXPECT_EQ(qa()->getPressCounter(), 0);
    EXPECT_TRUE(qa()->getCheatsActive());
    press(0, 8);
    EXPECT_EQ(qaMenus(layer()), 2);
}

TEST_F(NewQaPopupTest, TheKeySequenceSwitchesTheConsoleOnWithTheCallersHostKind) {
    // The bound `i + 1` leaves out the last key, so the sequence is one key short of complete.
    for (size_t i = 0; i + 1 < qa::kKeySequence.size(); ++i)
        qa()->activateQaPopup(layer(), qa::kKeySequence[i], NewQaPopup::kFromLevel);
    EXPECT_FALSE(qa()->getCheatsActive());
    // Picks a key that is certain to be wrong in the last place: BACK, or 0 if the sequence
    // happens to end with BACK. The wrong key clears the progress, so the loop below has to send
    // the whole sequence again.
    qa()->activateQaPopup(layer(), eng::KeyCode::BACK == qa::kKeySequence.back() ? 0 : eng::KeyCode::BACK,
                          NewQaPopup::kFromLevel);
    EXPECT_FALSE(qa()->getCheatsActive());
    EXPECT_EQ(qa()->getKeyCounter(), 0);
    for (int key : qa::kKeySequence) qa()->activateQaPopup(layer(), key, NewQaPopup::kFromLevel);
    EXPECT_TRUE(qa()->getCheatsActive());
    EXPECT_EQ(qa()->getComeFrom(), NewQaPopup::kFromLevel);
    EXPECT_EQ(qaMenus(layer()), 1);
}

TEST_F(NewQaPopupTest, NothingIsLoggedBeforeTheButtonAndTheServerPathsOnceOverTwoButtons) {
    qa()->setCheatsON(layer(), NewQaPopup::kSettingsOpened);
    // Seven of eight presses must leave no trace, neither in the host's logger nor in the engine's
    // log.
    press(0, 7);
    EXPECT_TRUE(host().callsTo(kLogger, "logmsgJni").empty());
    EXPECT_TRUE(host().callsTo(kLogger, "setJavaLogFlagEnable").empty());
    for (const std::string& line : logLines()) EXPECT_EQ(line.find("[qa]"), std::string::npos) << line;
    press(7, 8);
    EXPECT_EQ(serverPathLines(), 2u);  // the support path and the Graph address
    qa()->createQAButton(layer(), NewQaPopup::kFromMap);
    // Still 2 and not 4: the second button does not repeat the lines.
    EXPECT_EQ(serverPathLines(), 2u);
    EXPECT_TRUE(eng::UserDefault::getInstance()->getBoolForKey("logs_are_active"));
}

// --- The QA button ---------------------------------------------------------------------------------

TEST_F(NewQaPopupTest, TheButtonSitsByTheLeftEdgeScaledToTheScreenAtEverySize) {
    // The default frame size is shared by the whole process, so it is kept here and put back at
    // the end.
    const eng::Size original = eng::PlatformView::getDefaultFrameSize();
    for (const eng::Size size : {eng::Size(720, 1280), eng::Size(1080, 1920)}) {
        SCOPED_TRACE(size.width);
        eng::PlatformView::setDefaultFrameSize(size);
        // Done after the size change, so that the button and the console are built anew for that
        // size.
        NewQaPopup::resetForTests();
        eng::Layer* host = eng::Layer::create();
        layer()->addChild(host);
        // Switches the console on directly, as the press sequence is not the subject here.
        qa()->setCheatsActive(true);
        qa()->createQAButton(host, NewQaPopup::kFromMap);

        auto* menu = dynamic_cast<eng::Menu*>(host->getChildByTag(NewQaPopup::kButtonTag));
        ASSERT_NE(menu, nullptr);
        EXPECT_EQ(menu->getLocalZOrder(), NewQaPopup::kButtonZ);
        auto* button =
            dynamic_cast<puzzle::DefaultRezedoMenuItem*>(menu->getChildByTag(NewQaPopup::kLevelTextTag));
        ASSERT_NE(button, nullptr);
        // The bounding box includes the button's scale. On a 720 x 1280 screen the width is 0.16 *
        // 720 = 115.2, x is 0.85 * 115.2 = 97.9 and y is 0.47 * 1280 = 601.6.
        const float width = button->getBoundingBox().size.width;
        EXPECT_NEAR(width, 0.16f * size.width, 0.5f);
        EXPECT_NEAR(button->getPosition().x, 0.85f * width, 0.5f);
        EXPECT_NEAR(button->getPosition().y, 0.47f * size.height, 0.5f);
        EXPECT_EQ(levelText(button), "Level 0");

        // The console moved to the newest host, tagged and fitted with 10% margins.
        EXPECT_EQ(console()->getParent(), host);
        EXPECT_EQ(console()->getTag(), NewQaPopup::kConsoleTag);
        EXPECT_EQ(console()->getLocalZOrder(), NewQaPopup::kConsoleZ);
        // The two 720 factors cancel, leaving 90% of the screen width: 648 at 720 and 972 at 1080.
        EXPECT_NEAR(console()->GetPopupSize().width, 0.9f * 720.f * size.width / 720.f, 1.f);
        host->removeFromParent();
    }
    eng::PlatformView::setDefaultFrameSize(original);
}

TEST_F(NewQaPopupTest, TheLevelLabelFollowsTheHostKindAndTheStoredQaLevel) {
    struct Case {
        int from;
        int level;
        bool fromMembers;
        const char* label;
        int stored;  // the QA level afterwards (it is 7 before)
    };
    // Only a write from the map with a given number changes the stored level. An event map or a
    // level shows its number and leaves the 7 alone. With fromMembers set the given number is
    // ignored, so 99 still shows "Level 7".
    const Case cases[] = {
        {NewQaPopup::kFromMap, 12, false, "Level 12", 12},
        {NewQaPopup::kFromEventMap, 4, false, "Level 4", 7},
        {NewQaPopup::kFromLevel, 30, false, "Level 30", 7},
        {NewQaPopup::kFromEventMap, 0, true, "Level 7", 7},
        {NewQaPopup::kFromMap, 99, true, "Level 7", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        NewQaPopup::resetForTests();
        puzzle::SharedMembers::getInstance()->qaLevel = 7;
        qa()->setCheatsActive(true);
        qa()->createQAButton(layer(), c.from);
        qa()->SetTextOfLevelInQaIcon(c.level, c.fromMembers);
        EXPECT_EQ(
            levelText(
                layer()->getChildByTag(NewQaPopup::kButtonTag)->getChildByTag(NewQaPopup::kLevelTextTag)),
            c.label);
        EXPECT_EQ(puzzle::SharedMembers::getInstance()->qaLevel, c.stored);
        // Without this the lookup by tag could find the previous case's button and read its label.
        layer()->removeChildByTag(NewQaPopup::kButtonTag);
    }
}

TEST_F(NewQaPopupTest, ALabelWriteAfterItsScreenWentIsSkipped) {
    eng::Layer* screen = eng::Layer::create();
    layer()->addChild(screen);
    qa()->setCheatsActive(true);
    qa()->createQAButton(screen, NewQaPopup::kFromMap);
    screen->removeFromParent();
    step(2);  // the weak references' pass lets the screen go
    EXPECT_EQ(qa()->getQaParent(), nullptr);
    qa()->SetTextOfLevelInQaIcon(5, false);
    // The number is still recorded although there is no label left to write it to.
    EXPECT_EQ(qa()->getLevelShown(), 5);
    eng::Layer* coins = eng::Layer::create();
    qa()->setCoinsCountForQA(coins);
    EXPECT_EQ(qa()->getCoinsCountForQA(), coins);
}

// --- Opening, switching, closing -------------------------------------------------------------------

TEST_F(NewQaPopupTest, OpeningSelectsTheGameplayTabAndSwitchingKeepsTheControllers) {
    activate();
    open();
    ASSERT_TRUE(console()->isOpen());
    // Kept to compare after the switch: the same pointer means that changing tabs did not build
    // new controllers.
    NewQaGamePlayPanel* gameplay = qa()->getGamePlayPanel();
    ASSERT_NE(gameplay, nullptr);
    auto holderShown = [&](const char* name) {
        return tab(name)->getChildByName("holder_panel")->isVisible();
    };
    EXPECT_TRUE(holderShown("gameplay_panel"));
    EXPECT_FALSE(holderShown("ads_panel"));

    qa()->OpenAdsPanel(nullptr, Touch::BEGAN);
    EXPECT_TRUE(holderShown("gameplay_panel"));  // only a finished touch switches
    tap(tab("ads_panel"));
    EXPECT_TRUE(holderShown("ads_panel"));
    EXPECT_FALSE(holderShown("gameplay_panel"));
    // The deselected tab drops back to 0, below the tab that is now selected.
    EXPECT_EQ(tab("gameplay_panel")->getLocalZOrder(), 0);
    EXPECT_EQ(qa()->getGamePlayPanel(), gameplay);

    // The tessorb tabs are hidden and disabled; the optional ones only reset.
    EXPECT_FALSE(tab("tessorb_1_panel")->isVisible());
    EXPECT_FALSE(tab("tessorb_2_panel")->isEnabled());
}

TEST_F(NewQaPopupTest, TheQaButtonWhileTheConsoleIsClosingOpensItAgainAndItStillClosesLater) {
    activate();
    open();
    // Taken at rest, before closing starts, because the position changes while the console moves
    // out.
    const eng::Vec2 onScreen = console()->getPosition();
    qa()->closeAndDestroyPopup();
    EXPECT_EQ(qa()->getSavedPosition(), onScreen);
    // Few enough frames that the console is still open and already closing, the state in which the
    // button is clicked below.
    step(3);  // part of the way out
    ASSERT_TRUE(console()->isOpen());
    ASSERT_TRUE(console()->isClosing());

    qa()->QA_Clicked(nullptr);
    EXPECT_TRUE(console()->isOpen());
    EXPECT_FALSE(console()->isClosing());
    stepSeconds(1.f);
    // Back at exactly the resting place, which would fail if the half-way position had been taken
    // as the target.
    EXPECT_EQ(console()->getPosition(), onScreen);

    // Closes a second time to show that the interrupted closing left nothing behind that blocks a
    // later one.
    qa()->closeAndDestroyPopup();
    stepSeconds(1.f);
    EXPECT_FALSE(console()->isOpen());
    EXPECT_EQ(console()->getParent(), layer());  // kept for the next opening
}

TEST_F(NewQaPopupTest, TheBackKeyClosesTheConsoleAndLeavesTheScreensOwnBackKeyAlone) {
    activate();
    open();
    // With the layer's keyboard off, the back key that closes the console cannot also trigger the
    // screen's own handling of it.
    EXPECT_FALSE(layer()->isKeyboardEnabled());  // off while the console shows
    eng::Director::getInstance()->getEventDispatcher()->queueKey(eng::KeyPhase::Released, eng::KeyCode::BACK);
    stepSeconds(1.f);
    EXPECT_FALSE(console()->isOpen());
    EXPECT_TRUE(layer()->isKeyboardEnabled());
}

TEST_F(NewQaPopupTest, CloseTabPlaysTheClickByTheSoundSetting) {
    activate();
    for (bool sound : {true, false}) {
        SCOPED_TRACE(sound);
        eng::UserDefault::getInstance()->setBoolForKey("isSound", sound);
        // The shared members are made again at their next use, so they pick up the sound setting
        // just stored.
        puzzle::SharedMembers::destroyInstance();
        open();
        // The earlier count is subtracted below, so plays from before the close do not matter.
        const size_t before = plays("sounds_ogg/next_b.ogg");
        qa()->CloseBTNClicked(nullptr, Touch::ENDED);
        EXPECT_EQ(plays("sounds_ogg/next_b.ogg") - before, sound ? 1u : 0u);
        stepSeconds(1.f);
        EXPECT_FALSE(console()->isOpen());
    }
}

// --- Nothing outlives its controller ---------------------------------------------------------------

// Records what an edit box tells it.
class RecordingDelegate : public eng::ui::EditBoxDelegate {
public:
    void editBoxEditingDidEnd(eng::ui::EditBox*) override { ++ended; }
    void editBoxReturn(eng::ui::EditBox*) override { ++returned; }
    int ended = 0;
    int returned = 0;
};

TEST_F(NewQaPopupTest, ABoxBegunBeforeAReopenAppliesNothingAtReturn) {
    activate();
    open();
    RecordingDelegate delegate;
    eng::Node* holder = tab("cms_panel")->getChildByName("holder_panel");
    eng::ui::EditBox* box = eng::ui::EditBox::create(eng::Size(300, 60), "sizing_img.png");
    box->setDelegate(&delegate);
    holder->addChild(box, 100);
    // The test holds its own reference, so the box can still be examined after the console has
    // been closed and reopened.
    eng::RefPtr<eng::ui::EditBox> keep(box);
    box->beginEditing();
    box->insertText("FR");

    qa()->closeAndDestroyPopup();  // closing ends the editing and tells no controller
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(delegate.ended, 0);

    // Editing starts again so that the reopening happens with a session under way.
    box->beginEditing();
    open();  // the renewal unbinds every control and box of every tab
    EXPECT_EQ(box->getDelegate(), nullptr);
    // Ending the session would normally report to the delegate; with none bound, both counts stay
    // at zero.
    box->endEditing(true);
    EXPECT_EQ(delegate.ended, 0);
    EXPECT_EQ(delegate.returned, 0);
}

TEST_F(NewQaPopupTest, ARenewalUnbindsTheControlsOfTabsNotOpenedSince) {
    activate();
    open();
    // This local hides the fixture's step() inside the test, but tap() still calls the member
    // function.
    auto* step = dynamic_cast<eng::ui::Widget*>(
        tab("features_panel")->getChildByName("fireball_panel_external")->getChildByName("+1"));
    ASSERT_NE(step, nullptr);
    int calls = 0;
    // Stands in for a handler left by an earlier controller, and counts finished touches only.
    step->addTouchEventListener([&](eng::Ref*, Touch type) { calls += type == Touch::ENDED; });
    open();
    // The features tab shows; a tap on the control reaches no handler bound before the renewal.
    qa()->OpenFitchersPanel(nullptr, Touch::ENDED);
    tap(step);
    EXPECT_EQ(calls, 0);
}

TEST_F(NewQaPopupTest, TheSelectedTabCoversTheOthersAndTakesTheirTouches) {
    activate();
    open();
    // Gameplay is selected: a tap where the features tab's control lies lands on gameplay's holder.
    auto* hidden = dynamic_cast<eng::ui::Widget*>(tab("features_panel")->getChildByName("clear_cache"));
    ASSERT_NE(hidden, nullptr);
    int calls = 0;
    hidden->addTouchEventListener([&](eng::Ref*, Touch type) { calls += type == Touch::ENDED; });
    tap(hidden);
    EXPECT_EQ(calls, 0);
    qa()->OpenFitchersPanel(nullptr, Touch::ENDED);  // binds the tab's own handlers
    // The counting listener is attached again after the tab has opened, because the opening
    // replaced the first one; attached any earlier it would be lost and the count would stay at 0.
    hidden->addTouchEventListener([&](eng::Ref*, Touch type) { calls += type == Touch::ENDED; });
    tap(hidden);
    EXPECT_EQ(calls, 1);
}

}  // namespace
