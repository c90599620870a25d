/*
 * Tests how the error popup fits its title and closes, and how the elements tutorial popup picks
 * and loads its layout. The title tests compare the fitted scale with the size of the same string
 * on an unscaled text. The popup tests create a popup, open it, step time past the opening, click,
 * and step again before they read the callback counter.
 */
#include "popups/ErrorPopup.h"

#include <gtest/gtest.h>

#include "board/LevelInitializer.h"
#include "board/SharedMembers.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "popups/ElementsTutorialPopup.h"
#include "popups/PopupTest.h"

namespace {

using Touch = eng::ui::Widget::TouchEventType;

class ErrorPopupTest : public PopupTest {
protected:
    // A text of font size 40 in a holder of `width` x `height`.
    eng::ui::Text* titleIn(float width, float height) {
        holder_ = eng::ui::Layout::create();
        holder_->setContentSize(eng::Size(width, height));
        eng::ui::Text* title = eng::ui::Text::create("", "Arial", 40);
        title->setPosition(eng::Vec2(10, 50));
        holder_->addChild(title);
        layer()->addChild(holder_);
        return title;
    }
    // The size of `text` at font size 40, scale 1.
    static eng::Size measure(const std::string& text) {
        eng::ui::Text* probe = eng::ui::Text::create(text, "Arial", 40);
        return probe->getContentSize();
    }

    // The holder of the latest titleIn call; an earlier one stays on the layer as well.
    eng::ui::Layout* holder_ = nullptr;
};

TEST_F(ErrorPopupTest, ATitleShrinksToTheTighterOfWidthAndHeight) {
    const std::string wide = "A very long title for a small box";
    const eng::Size wideSize = measure(wide);
    // The limits are 0.4 x 300 = 120 wide and 0.06 x 2000 = 120 high. A long line is far wider
    // than tall, so the width runs out first.
    eng::ui::Text* byWidth = titleIn(300, 2000);
    ErrorPopup::fitTitle(byWidth, wide);
    EXPECT_NEAR(byWidth->getScale() * wideSize.width, 0.4f * 300, 0.5f);
    EXPECT_EQ(byWidth->getString(), wide);
    EXPECT_EQ(byWidth->getAnchorPoint(), eng::Vec2(0.f, 0.5f));
    EXPECT_GT(byWidth->getPositionY(), 50.f);  // raised by half a capital
    EXPECT_FLOAT_EQ(byWidth->getPositionX(), 10.f);

    const eng::Size shortSize = measure("Hi");
    // Here the limits are 1200 wide and 24 high, so two letters hit the height first.
    eng::ui::Text* byHeight = titleIn(3000, 400);
    ErrorPopup::fitTitle(byHeight, "Hi");
    EXPECT_NEAR(byHeight->getScale() * shortSize.height, 0.06f * 400, 0.5f);
    EXPECT_LT(byHeight->getScale() * shortSize.width, 0.4f * 3000);
}

// With nothing to fit, the raise by half a capital is skipped along with the scaling.
TEST_F(ErrorPopupTest, AnEmptyTitleKeepsItsScale) {
    eng::ui::Text* title = titleIn(300, 600);
    title->setScale(0.7f);
    ErrorPopup::fitTitle(title, "");
    EXPECT_FLOAT_EQ(title->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(title->getPositionY(), 50.f);
}

TEST_F(ErrorPopupTest, OkClosesAndRunsTheCallbackAndAnAttachedPopupWaitsOutsideTheGraph) {
    useBuiltAssets();
    int oks = 0;
    // With the flags true, false the popup has no parent until Open puts it on the layer; with
    // false, true, as in the next test, it is there from creation.
    ErrorPopup* popup = ErrorPopup::Create(
        layer(), "Oops", "Something failed", [&] { ++oks; }, true, false);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getParent(), nullptr);
    popup->Open();
    EXPECT_EQ(popup->getParent(), layer());
    stepSeconds(1.f);
    auto* info = dynamic_cast<eng::ui::Text*>(popup->getChildByName("error_info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getString(), "Something failed");
    popup->okButtonClicked(nullptr, Touch::BEGAN);
    EXPECT_FALSE(popup->isClosing());
    popup->okButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(popup->getParent(), nullptr);
    // Gives up a reference the popup still has after it left the layer; the getParent call above
    // needs the object alive.
    popup->release();
}

TEST_F(ErrorPopupTest, WithoutAnOkButtonTheXStillCloses) {
    // The panel holds just the title, so the lookups of ok_btn and error_info fail; both are
    // logged and Create still returns a popup.
    writePanelLayout("error_popup", R"({"kind": "text", "name": "error_title"})");
    int oks = 0;
    ErrorPopup* popup = ErrorPopup::Create(
        layer(), "Title", "No message widget", [&] { ++oks; }, false, true);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(logged("ok_btn"));
    EXPECT_TRUE(logged("error_info"));
    EXPECT_EQ(popup->getParent(), layer());
    popup->Open();
    stepSeconds(1.f);
    popup->CancelLevelClicked(popup->getCancelButton(), Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(oks, 1);
    EXPECT_EQ(layer()->getChildrenCount(), 0u);  // destroyed on close, dim layer too
    popup->release();
}

TEST_F(ErrorPopupTest, TheTutorialOfALevelIsItsHighestElementNotYetShown) {
    LevelInitializer level;
    level.hasElement[ELEMENT_DIAMOND] = true;
    level.hasElement[ELEMENT_CLOUD] = true;
    // With the cloud marked as shown, the diamond is the one element left to explain.
    puzzle::SharedMembers::getInstance()->SaveElementsTutorialFTE(ELEMENT_CLOUD);
    EXPECT_EQ(ElementsTutorialPopup::getElementTypeForLevel(level), ELEMENT_DIAMOND);
    EXPECT_TRUE(puzzle::SharedMembers::getInstance()->GetElementsTutorialFTE(ELEMENT_DIAMOND));
    // The first question also marked its answer as shown, so asking about the same level again
    // gives -1.
    EXPECT_EQ(ElementsTutorialPopup::getElementTypeForLevel(level), -1);
}

TEST_F(ErrorPopupTest, ATutorialPopupLoadsItsElementsLayoutAndPlayCloses) {
    useBuiltAssets();
    int closes = 0;
    ElementsTutorialPopup* popup = ElementsTutorialPopup::Create(
        layer(), ELEMENT_BLACK_HOLE, POPUP_HORIZONTAL, [&] { ++closes; }, false, nullptr);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLayoutName(), "tutorial_black_hole.json");
    layer()->addChild(popup, 100);
    popup->Open();
    stepSeconds(1.f);
    popup->PlayButtonClicked(nullptr, Touch::ENDED);
    stepSeconds(0.5f);
    EXPECT_EQ(closes, 1);
    // Create can answer null, here for element number 21, so a caller has to check the result.
    EXPECT_EQ(ElementsTutorialPopup::Create(layer(), 21, POPUP_HORIZONTAL, nullptr, false, nullptr), nullptr);
}

}  // namespace
