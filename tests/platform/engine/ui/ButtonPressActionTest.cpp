/*
 * Checks how a button looks while it is pressed: which image shows and how far the image and the
 * title are scaled. A button is placed in a running scene, touches are sent to its position, and
 * time is stepped by hand. With a pressed image and the press action on, the zoom grows over time;
 * without a pressed image, the normal image takes its zoomed scale at once. Further tests cover
 * what a clone carries over, the close button flag and showing the current look again.
 */
#include <gtest/gtest.h>

#include "UiTest.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"
#include "engine/ui/Button.h"

namespace {

using eng::Vec2;
using eng::ui::Button;

class ButtonPressActionTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        addFrame("normal.png", 40, 20);
        addFrame("pressed.png", 40, 20);
        scene = runScene();
    }
    // The tests rely on this position: touches at (100, 100) hit the button, and (300, 300) is off
    // it. The title is set because the tests also read the scale of the title renderer.
    Button* place(Button* button) {
        button->setPosition(Vec2(100, 100));
        button->setTitleText("Go");
        scene->addChild(button);
        return button;
    }

    eng::Scene* scene = nullptr;
};

TEST_F(ButtonPressActionTest, WithAPressedImageThePressZoomsItAndTheTitleOverAFewFrames) {
    Button* button = place(Button::create("normal.png", "pressed.png"));
    button->setPressedActionEnabled(true, false);
    touch(eng::TouchPhase::Began, Vec2(100, 100));  // claimed; the zoom's first step comes next
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FLOAT_EQ(button->getRendererClicked()->getScale(), 1.f);
    // Half the zoom time gives half the zoom: the scale runs from 1 to 1.1, so it is 1.05 here and
    // 1.1 after the second half.
    step(1, Button::PRESS_ZOOM_SECONDS / 2.f);
    EXPECT_NEAR(button->getRendererClicked()->getScale(), 1.05f, 1e-5);
    EXPECT_NEAR(button->getTitleRenderer()->getScale(), 1.05f, 1e-5);
    step(1, Button::PRESS_ZOOM_SECONDS / 2.f);
    EXPECT_NEAR(button->getRendererClicked()->getScale(), 1.1f, 1e-5);
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.f) << "the normal image is hidden, not zoomed";

    touch(eng::TouchPhase::Ended, Vec2(100, 100));
    EXPECT_TRUE(button->getRendererNormal()->isVisible());
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.f);
    EXPECT_EQ(button->getRendererClicked()->getScale(), 1.f);
    EXPECT_EQ(button->getTitleRenderer()->getScale(), 1.f) << "back at once";
    // A zoom that outlived the touch would raise the scale again during these frames.
    step(5);
    EXPECT_EQ(button->getRendererClicked()->getScale(), 1.f) << "no zoom left running";
}

TEST_F(ButtonPressActionTest, WithAPressedImageAndThePressActionOffNothingZooms) {
    // The press action is off unless switched on, so the press swaps the images and leaves the
    // scales at 1.
    Button* button = place(Button::create("normal.png", "pressed.png"));
    touch(eng::TouchPhase::Began, Vec2(100, 100));
    step(5);
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_EQ(button->getRendererClicked()->getScale(), 1.f);
    EXPECT_EQ(button->getTitleRenderer()->getScale(), 1.f);
}

TEST_F(ButtonPressActionTest, WithoutAPressedImageTheNormalImageZoomsAtOnce) {
    Button* button = place(Button::create("normal.png"));
    // The pressed scale is 1 plus this value, so 0.2 gives 1.2. The press action is not switched
    // on here: zooming the normal image does not depend on it.
    button->setZoomScale(0.2f);
    // The touch is queued directly, so that the single step() below is the frame that handles it
    // and the scale can be read in that same frame.
    eng::Director::getInstance()->getEventDispatcher()->queueTouch(eng::TouchPhase::Began, Vec2(100, 100));
    step();
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.2f) << "in the frame of the touch";
    EXPECT_FLOAT_EQ(button->getTitleRenderer()->getScale(), 1.2f);
    touch(eng::TouchPhase::Moved, Vec2(300, 300));  // off the button: the normal look again
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.f);
    // Coming back while the touch is still down brings the pressed look back, again without a
    // delay.
    touch(eng::TouchPhase::Moved, Vec2(100, 100));
    EXPECT_FLOAT_EQ(button->getRendererNormal()->getScale(), 1.2f);
    touch(eng::TouchPhase::Ended, Vec2(100, 100));
    EXPECT_EQ(button->getRendererNormal()->getScale(), 1.f);
}

TEST_F(ButtonPressActionTest, ClonesKeepTheSwitchesAndTheSecondFlag) {
    Button* button = Button::create("normal.png", "pressed.png");
    button->setPressedActionEnabled(true, true);
    button->setZoomScale(0.3f);
    button->setClickAnimationEnabled(true);
    button->setAnimationEnabled(true);
    button->setIsCloseButton(true);
    // clone() returns a more general type, so the cast also checks that the copy is a Button.
    auto* copy = dynamic_cast<Button*>(button->clone());
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->isPressedActionEnabled());
    EXPECT_TRUE(copy->getPressedActionSecond());
    EXPECT_FLOAT_EQ(copy->getZoomScale(), 0.3f);
    EXPECT_TRUE(copy->isClickAnimationEnabled());
    EXPECT_TRUE(copy->isAnimationEnabled());
    EXPECT_TRUE(copy->getIsCloseButton());

    // Leaving out the second argument sets the second flag back to false, and a new clone follows
    // the button's present state.
    button->setPressedActionEnabled(true);
    EXPECT_FALSE(dynamic_cast<Button*>(button->clone())->getPressedActionSecond());
}

TEST_F(ButtonPressActionTest, XButtonIsACloseButtonUntilToldOtherwise) {
    Button* button = Button::create("normal.png");
    EXPECT_FALSE(button->getIsCloseButton());
    // The name "x_btn" turns the flag on by itself, but a later call to the setter overrules it. A
    // button with another name becomes a close button through the setter.
    button->setName("x_btn");
    EXPECT_TRUE(button->getIsCloseButton());
    button->setIsCloseButton(false);
    EXPECT_FALSE(button->getIsCloseButton());
    Button* other = Button::create("normal.png");
    other->setName("buy_btn");
    other->setIsCloseButton(true);
    EXPECT_TRUE(other->getIsCloseButton());
}

TEST_F(ButtonPressActionTest, TheAnimationSwitchShowsTheCurrentLookAgain) {
    Button* button = place(Button::create("normal.png", "pressed.png"));
    button->setHighlighted(true);
    // The image is hidden by hand while the button stays highlighted. It can come back only if
    // setAnimationEnabled applies the current look again, even though the look itself has not
    // changed.
    button->getRendererClicked()->setVisible(false);
    button->setAnimationEnabled(true);
    EXPECT_TRUE(button->isAnimationEnabled());
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
}

}  // namespace
