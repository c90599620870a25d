/*
 * Drives popups through building, opening, waiting and closing, and checks what each stage leaves
 * behind: scale, visibility, running actions, sounds, callbacks and the children of the parent
 * layer. Nothing moves by itself here: a test calls Open or a closing method, then advances frames
 * with step or stepSeconds before it looks at the result. Closing is reached by three routes, a
 * tap on the cancel button, the back key and CloseWithPresetCallback. Some tests also set state
 * outside the popup, such as the sound setting, the store's restore flag and the kept map layer,
 * because the popup's behaviour depends on it.
 */
#include "popups/BasePopUp.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/WelcomeScreen.h"
#include "board/SharedFiles.h"
#include "board/SharedMembers.h"
#include "economy/StorePopupManager.h"
#include "engine/director/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/LayerColor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "map/LevelsMapLayer.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

class BasePopUpTest : public PopupTest {
protected:
    void SetUp() override {
        PopupTest::SetUp();
        // The popups in most tests load box.json, so the layout has to be written before a creator
        // runs.
        writePanelLayout("box");
    }

    // A central popup on the layer with a close callback that counts.
    BasePopUp* central() {
        BasePopUp* popup = BasePopUp::CreateCentral(
            layer(), "box.json", "x_btn", [this] { ++closes_; }, nullptr, false, false, false);
        // This creator call leaves the popup without a place in the graph, so it is added here by
        // hand.
        layer()->addChild(popup, 100);
        return popup;
    }

    const char* swishIn() { return puzzle::SharedFiles::getInstance()->GetSwishInSound(); }
    const char* swishOut() { return puzzle::SharedFiles::getInstance()->GetSwishOutSound(); }
    const char* closeSound() { return puzzle::SharedFiles::getInstance()->GetCloseBSound(); }

    // GoogleTest builds a new fixture for each test, so the count starts from 0 every time.
    int closes_ = 0;
};

// A null parent, an empty layout name and a layout that does not exist each give nullptr; for the
// last one the file name must also reach the log.
TEST_F(BasePopUpTest, CreatorsRefuseAMissingParentOrLayout) {
    EXPECT_EQ(BasePopUp::CreateCentral(nullptr, "box.json", "x_btn", nullptr, nullptr, false, false, false),
              nullptr);
    EXPECT_EQ(BasePopUp::CreateCentral(layer(), "", "x_btn", nullptr, nullptr, false, false, false), nullptr);
    EXPECT_EQ(
        BasePopUp::CreateHorizontal(layer(), "no_such_popup.json", "x_btn", nullptr, nullptr, false, false),
        nullptr);
    EXPECT_TRUE(logged("no_such_popup.json"));
    // The half-built popup left its dim layer behind on the parent only when it was built.
    EXPECT_EQ(layer()->getChildrenCount(), 0u);
}

TEST_F(BasePopUpTest, OpeningAnOpenPopupDoesNothing) {
    BasePopUp* popup = central();
    popup->Open();
    step();
    // The counts are taken one frame after the first Open, while its animation is under way. A
    // second Open that restarted anything would change them, or would play the swish twice.
    const size_t dimActions = popup->getPopupBG()->getNumberOfRunningActions();
    const size_t actions = popup->getNumberOfRunningActions();
    popup->Open();
    EXPECT_EQ(popup->getPopupBG()->getNumberOfRunningActions(), dimActions);
    EXPECT_EQ(popup->getNumberOfRunningActions(), actions);
    stepSeconds(1.f);
    EXPECT_EQ(plays(swishIn()), 1u);
    EXPECT_EQ(popup->getPopupBG()->getOpacity(), BasePopUp::kDimOpacity);
}

TEST_F(BasePopUpTest, ACentralPopupAtHalfScaleOpensToFullScaleInAThirdOfASecond) {
    BasePopUp* popup = central();
    EXPECT_FALSE(popup->isVisible());
    // A scale set beforehand must not leak into the animation: Open starts again from 0 and ends
    // at 1, not at 0.5.
    popup->setScale(0.5f);
    popup->Open();
    EXPECT_TRUE(popup->isVisible());
    EXPECT_FLOAT_EQ(popup->getScale(), 0.f);
    // The first step only starts the action, so 18 steps at 60 frames a second give 17/60 = 0.283
    // s, just short of 0.3 s. Two more make 19/60 = 0.317 s, and the action is over.
    step(18);  // 17 frames of the 0.3 s
    EXPECT_EQ(popup->getNumberOfRunningActions(), 1u);
    step(2);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
}

TEST_F(BasePopUpTest, ACornerPopupAtTheCentreOpensInSevenTenthsAndClosesInTwentyThreeHundredths) {
    const eng::Size visible = eng::Director::getInstance()->getVisibleSize();
    const eng::Vec2 centre(visible.width / 2, visible.height / 2);
    BasePopUp* popup = BasePopUp::CreateCorner(
        layer(), "box.json", "x_btn", centre, [this] { ++closes_; }, nullptr, false, false, false, false);
    layer()->addChild(popup, 100);
    EXPECT_FLOAT_EQ(popup->getScale(), 0.f);
    popup->Open();
    // 40 steps are 39/60 = 0.65 s, still inside the 0.7 s opening; five more reach 44/60 = 0.733 s
    // and end it.
    step(40);  // 0.65 s
    EXPECT_EQ(popup->getNumberOfRunningActions(), 1u);
    step(5);
    EXPECT_EQ(popup->getNumberOfRunningActions(), 0u);
    EXPECT_FLOAT_EQ(popup->getScale(), 1.f);
    EXPECT_EQ(popup->getPosition(), centre);

    popup->CloseWithPresetCallback();
    // 13 steps are 12/60 = 0.2 s, so the popup still counts as open during the 0.23 s close. Three
    // more reach 15/60 = 0.25 s, past the end.
    step(13);  // 0.2 s
    EXPECT_TRUE(popup->isOpen());
    step(3);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_FLOAT_EQ(popup->getScale(), 0.f);
    EXPECT_EQ(closes_, 1);
}

TEST_F(BasePopUpTest, ClosingRunsItsChainInOrderEvenWhenThePopupDestroysItself) {
    std::vector<std::string> order;
    // The popup is given the address of this pointer and sets it to null when it goes away. After
    // the close only owner may be checked, since popup then points to a destroyed object.
    BasePopUp* owner = nullptr;
    BasePopUp* popup = BasePopUp::CreateHorizontal(
        layer(), "box.json", "x_btn", [&] { order.push_back("close"); }, &owner, false, false);
    owner = popup;
    layer()->addChild(popup, 100);
    // The three callbacks are registered by different calls but must run in a fixed order: the
    // creator's close callback, the close-end one, then the one after the popup is gone.
    popup->SetCloseEndCallback([&] { order.push_back("end"); });
    popup->SetAfterPopupLKilledCallback([&] { order.push_back("after"); });
    popup->Open();
    stepSeconds(1.f);
    popup->CloseWithPresetCallback();
    stepSeconds(0.5f);
    step(2);

    EXPECT_EQ(order, (std::vector<std::string>{"close", "end", "after"}));
    EXPECT_EQ(owner, nullptr);
    // The popup and its dim layer are gone from the layer.
    EXPECT_EQ(layer()->getChildrenCount(), 0u);
}

TEST_F(BasePopUpTest, ASecondCloseTapOrBackKeyDuringTheCloseIsIgnored) {
    BasePopUp* popup = central();
    popup->Open();
    stepSeconds(0.5f);
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    // One frame puts the popup in the middle of its close. Each of the three closing routes is
    // then tried again, and together they must add no second callback and no second swish.
    step();
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    popup->onKeyReleased(BasePopUp::kBackKey);
    popup->CloseWithPresetCallback();
    stepSeconds(0.5f);
    EXPECT_EQ(closes_, 1);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_EQ(plays(swishOut()), 1u);
    // Closed and kept, it no longer keeps touches from the scene.
    EXPECT_FALSE(popup->getPopupBG()->isTouchEnabled());

    // Once closed it may be opened and closed again.
    popup->Open();
    // Closing turned the dim layer's touches off, so Open has to turn them on again or the
    // reopened popup would let touches through to the scene.
    EXPECT_TRUE(popup->getPopupBG()->isTouchEnabled());
    stepSeconds(0.5f);
    popup->onKeyReleased(BasePopUp::kBackKey);
    stepSeconds(0.5f);
    EXPECT_EQ(closes_, 2);
}

TEST_F(BasePopUpTest, TheBackKeySkipsIgnoredTagsAndABusyStore) {
    struct Case {
        const char* what;
        int tag;
        bool keptMap;
        bool storeBusy;
        bool closes;
    };
    // Tag 100208 blocks the back key only while a map layer is kept; the other listed tags block
    // it regardless. A running restore blocks it even for tag 0, which otherwise closes.
    const Case cases[] = {
        {"plain popup", 0, false, false, true},
        {"map popup without the kept map", 100208, false, false, true},
        {"map popup with the kept map", 100208, true, false, false},
        {"consent popup", 100207, false, false, false},
        {"out-of-moves popup", 987789, false, false, false},
        {"inner consent popup", 1212333, false, false, false},
        {"QA console", 101001025, false, false, false},
        {"plain popup while a restore runs", 0, false, true, false},
    };
    // Nothing here adds the map layer to a scene, so this reference keeps it alive through the
    // loop.
    eng::RefPtr<puzzle::LevelsMapLayer> map(puzzle::LevelsMapLayer::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both outside conditions are set anew for each case, so none depends on the case before
        // it.
        classic::WelcomeScreen::initial_map_layer = c.keptMap ? map.get() : nullptr;
        StorePopupManager::getInstance()->setRestoreInProgress(c.storeBusy);
        BasePopUp* popup = central();
        popup->setTag(c.tag);
        popup->onKeyReleased(BasePopUp::kBackKey);  // not open yet: nothing
        EXPECT_FALSE(popup->isClosing());
        popup->Open();
        popup->onKeyReleased(7);  // not the back key
        EXPECT_FALSE(popup->isClosing());
        popup->onKeyReleased(BasePopUp::kBackKey);
        // No frame is stepped after the key, so the closing state must be set within the key
        // handler itself.
        EXPECT_EQ(popup->isClosing(), c.closes);
        popup->removeFromParent();
    }
    // The global must let go of the map layer before the local reference to it ends.
    classic::WelcomeScreen::initial_map_layer = nullptr;
}

TEST_F(BasePopUpTest, SoundsFollowTheSoundSettingAndTheSwishSwitch) {
    puzzle::SharedMembers::getInstance()->SetIfSound(false);
    BasePopUp* popup = central();
    popup->Open();
    stepSeconds(0.5f);
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(plays(swishIn()) + plays(swishOut()) + plays(closeSound()), 0u);

    puzzle::SharedMembers::getInstance()->SetIfSound(true);
    // The switch silences only the two swishes. The close button's own sound still plays, and
    // exactly once for the BEGAN and ENDED pair.
    puzzle::SharedMembers::getInstance()->suppressPopupSwish = true;
    popup->Open();
    stepSeconds(0.5f);
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::BEGAN);
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(plays(swishIn()) + plays(swishOut()), 0u);
    EXPECT_EQ(plays(closeSound()), 1u);
}

TEST_F(BasePopUpTest, HardModesShowTheirOwnNodesOnly) {
    eng::ui::Layout* holder = eng::ui::Layout::create();
    auto named = [&](eng::Node* parent, const char* name) {
        eng::ui::Widget* widget = eng::ui::Widget::create();
        widget->setName(name);
        parent->addChild(widget);
        return widget;
    };
    eng::ui::Widget* hard = named(holder, "hard_panel");
    eng::ui::Widget* superHard = named(holder, "super_hard_panel");
    eng::ui::Widget* extraHard = named(holder, "extra_hard_panel");
    // The bare name "hard" has no underscore after it, so it is not a hard-mode node and stays
    // visible in every mode.
    eng::ui::Widget* plain = named(holder, "hard");
    // A text keeps its visibility even with a matching name, yet its children are still searched.
    eng::ui::Text* label = eng::ui::Text::create("x", "Arial", 20);
    label->setName("hard_label");
    holder->addChild(label);
    eng::ui::Widget* nested = named(label, "extra_hard_inner");  // under a text: still switched

    struct Case {
        int mode;
        bool hard, superHard, extraHard;
    };
    for (const Case& c : {Case{0, false, false, false}, Case{1, true, false, false},
                          Case{2, false, true, false}, Case{3, false, false, true}}) {
        SCOPED_TRACE("mode " + std::to_string(c.mode));
        // The same nodes go through all four modes, so switching must show as well as hide:
        // super_hard_panel is hidden in modes 0 and 1, shown in 2 and hidden again in 3.
        BasePopUp::setChildrenVisibilityByHardMode({holder}, c.mode);
        EXPECT_EQ(hard->isVisible(), c.hard);
        EXPECT_EQ(superHard->isVisible(), c.superHard);
        EXPECT_EQ(extraHard->isVisible(), c.extraHard);
        EXPECT_EQ(nested->isVisible(), c.extraHard);
        EXPECT_TRUE(plain->isVisible());
        EXPECT_TRUE(label->isVisible());
    }
}

TEST_F(BasePopUpTest, VisibilityByTagComparesTheNameUpToTheFirstUnderscore) {
    eng::ui::Layout* holder = eng::ui::Layout::create();
    eng::ui::Widget* gold = eng::ui::Widget::create();
    gold->setName("gold_medal");
    eng::ui::Widget* silver = eng::ui::Widget::create();
    silver->setName("silver_medal");
    eng::ui::Text* goldText = eng::ui::Text::create("1", "Arial", 20);
    goldText->setName("gold_txt");
    holder->addChild(gold);
    holder->addChild(silver);
    gold->addChild(goldText);
    // "gold_medal" is cut to "gold" and hidden, while "silver_medal" gives "silver" and is left
    // alone. The text "gold_txt" matches too but is spared; isVisible reads its own flag, not its
    // hidden parent's.
    BasePopUp::setChildrenVisibilityByTag({holder}, false, "gold");
    EXPECT_FALSE(gold->isVisible());
    EXPECT_TRUE(silver->isVisible());
    EXPECT_TRUE(goldText->isVisible());

    const std::string name = "__gold_medal";
    // Leading underscores are skipped before the cut, so "__gold_medal" gives "gold" rather than
    // an empty string. A name of underscores alone gives "", and one without any comes back whole.
    EXPECT_EQ(BasePopUp::GetSubStringBeforeToken(name, "_"), "gold");
    EXPECT_EQ(name, "__gold_medal");
    EXPECT_EQ(BasePopUp::GetSubStringBeforeToken("___", "_"), "");
    EXPECT_EQ(BasePopUp::GetSubStringBeforeToken("plain", "_"), "plain");
}

TEST_F(BasePopUpTest, TheSpinnerSavesBothScalesOnceAndRestoresThem) {
    // The button's two scales differ, so restoring one in place of the other would show.
    writePanelLayout("shop",
                     R"({"kind": "button", "name": "buy_btn", "size": [200, 80], "position": [300, 100],
        "scale": [1.5, 0.8], "children": [
        {"kind": "text", "name": "price_front", "text": "1"}, {"kind": "text", "name": "price_back", "text": "1"},
        {"kind": "image", "name": "coin_ico", "size": [10, 10]}]})");
    BasePopUp* popup = BasePopUp::CreateVertical(
        layer(), "shop.json", "x_btn", [] {}, nullptr, false, false, false);
    layer()->addChild(popup, 100);
    eng::ui::Widget* buy = popup->getChildByName("buy_btn");
    ASSERT_NE(buy, nullptr);

    popup->PurchasingAction("buy_btn", nullptr);
    // The repeated call must not save again: the button is already shrunk to 0.25 * 1.5 = 0.375 by
    // 0.5 * 0.8 = 0.4, and those would then be restored as its original scales.
    popup->PurchasingAction("buy_btn", nullptr);
    EXPECT_FLOAT_EQ(buy->getScaleX(), 0.25f * 1.5f);
    EXPECT_FLOAT_EQ(buy->getScaleY(), 0.5f * 0.8f);
    EXPECT_FALSE(popup->getChildByName("price_front")->isVisible());
    EXPECT_FALSE(popup->getChildByName("coin_ico")->isVisible());
    EXPECT_FALSE(popup->getCancelButton()->isTouchEnabled());
    stepSeconds(0.5f);
    EXPECT_NE(buy->getRotation(), 0.f);

    popup->BeforePurchasingAction("buy_btn", nullptr);
    EXPECT_FLOAT_EQ(buy->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(buy->getScaleY(), 0.8f);
    EXPECT_FLOAT_EQ(buy->getRotation(), 0.f);
    // The spinning action has to be removed as well as the angle reset, or the next frame would
    // turn the button again.
    EXPECT_EQ(buy->getActionByTag(BasePopUp::kSpinnerActionTag), nullptr);
    EXPECT_TRUE(popup->getChildByName("price_back")->isVisible());
    EXPECT_TRUE(popup->getCancelButton()->isTouchEnabled());
}

TEST_F(BasePopUpTest, AnAttachedPopupIsInTheGraphOnlyWhileItShows) {
    BasePopUp* popup = BasePopUp::CreateVertical(
        layer(), "box.json", "x_btn", [] {}, nullptr, true, false, false);
    ASSERT_NE(popup, nullptr);
    // With the first flag after the owner pointer set, the popup stays out of the graph until Open
    // adds it. While it shows, the parent layer's keyboard is off, and closing turns it on again.
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->Open();
    EXPECT_EQ(popup->getParent(), layer());
    EXPECT_FALSE(layer()->isKeyboardEnabled());
    stepSeconds(1.f);
    popup->CloseWithPresetCallback();
    stepSeconds(0.5f);
    EXPECT_EQ(popup->getParent(), nullptr);
    EXPECT_TRUE(layer()->isKeyboardEnabled());
    popup->release();  // the creator's reference
}

TEST_F(BasePopUpTest, AnErrorShownOverAPopupMovesItAsideAndBack) {
    // ShowError builds a second popup from its own layout, which therefore has to exist first.
    writePanelLayout("error_popup", R"({"kind": "button", "name": "ok_btn", "size": [100, 60]},
        {"kind": "text", "name": "error_title"}, {"kind": "text", "name": "error_info"})");
    BasePopUp* popup = central();
    popup->Open();
    stepSeconds(0.5f);
    popup->ShowError("Oops", "Try later", false);
    EXPECT_TRUE(popup->isMovedAside());
    stepSeconds(1.f);
    // The error popup is added to the same parent last, so it is expected at the back of the child
    // list; the cast gives null if something else is there.
    BasePopUp* error = dynamic_cast<BasePopUp*>(popup->getParent()->getChildren().back());
    ASSERT_NE(error, nullptr);
    ASSERT_NE(error, popup);
    EXPECT_TRUE(error->isOpen());
    error->CancelLevelClicked(error->getCancelButton(), Touch::ENDED);
    stepSeconds(1.f);
    EXPECT_FALSE(popup->isMovedAside());
    EXPECT_TRUE(popup->isOpen());
    // The first popup was only moved aside, never closed, so its close callback must not have run.
    EXPECT_EQ(closes_, 0);
    // The error popup and its dim layer are gone (the sanitizer checks that it was freed).
    for (eng::Node* child : layer()->getChildren())
        EXPECT_TRUE(child == popup || child == popup->getPopupBG());
}

}  // namespace
