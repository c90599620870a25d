/*
 * Checks the button helpers of myutils on small widget trees: touch callbacks bound to a layer's
 * method, switching touch on or off for a whole tree, and clearing a button's pressed look. The
 * fixture registers the image names before any button is made. One test steps frames, because a
 * removed layer is released only when a frame passes.
 */
#include <gtest/gtest.h>

#include "app/myutils.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/textures/SpriteFrame.h"
#include "engine/textures/SpriteFrameCache.h"
#include "engine/textures/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "support/EngineTest.h"

namespace {

using eng::ui::Button;
using eng::ui::Widget;

// A layer with a button handler that counts its calls in a counter it does not own.
class CountingLayer : public eng::Layer {
public:
    // The counter belongs to the test, so it can still be read after the layer has been destroyed.
    static CountingLayer* create(int* calls) {
        auto* layer = createWith(new CountingLayer());
        layer->calls_ = calls;
        return layer;
    }
    void clicked(eng::Ref*, Widget::TouchEventType) { ++*calls_; }

private:
    int* calls_ = nullptr;
};

class MyutilsWidgetsTest : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // Both names share one 40 by 20 texture, since the tests need the images to exist but not
        // to differ.
        eng::Texture2D* texture = eng::Texture2D::create(40, 20, {}, "button");
        for (const char* name : {"normal.png", "pressed.png"})
            eng::SpriteFrameCache::getInstance()->addSpriteFrame(
                eng::SpriteFrame::create(texture, eng::Rect(0, 0, 40, 20)), name);
    }
};

TEST_F(MyutilsWidgetsTest, ASafeTouchCallbackDoesNothingOnceItsTargetIsGone) {
    eng::Scene* scene = runScene();
    int calls = 0;
    CountingLayer* layer = CountingLayer::create(&calls);
    scene->addChild(layer);
    // The callback is made while the layer is alive and called on both sides of its removal: the
    // count reaches 1 and must stay there.
    const Widget::TouchCallback callback = myutils::MakeSafeTouchCallback(layer, &CountingLayer::clicked);
    callback(nullptr, Widget::TouchEventType::ENDED);
    EXPECT_EQ(calls, 1);

    layer->removeFromParentAndCleanup(true);
    step(2);  // the layer's last owner is the callback's weak reference: the pass lets it go
    callback(nullptr, Widget::TouchEventType::ENDED);
    EXPECT_EQ(calls, 1);

    CountingLayer* kept = CountingLayer::create(&calls);
    scene->addChild(kept);
    // The other helper is used only while its target is alive. It passes BEGAN on as well, so the
    // callback does not filter by touch type.
    myutils::MakeTouchCallback(kept, &CountingLayer::clicked)(nullptr, Widget::TouchEventType::BEGAN);
    EXPECT_EQ(calls, 2);
}

TEST_F(MyutilsWidgetsTest, EveryButtonInATreeTakesTheTouchSwitch) {
    eng::ui::Layout* panel = eng::ui::Layout::create();
    Button* top = Button::create("normal.png");
    eng::Node* plain = eng::Node::create();
    Button* nested = Button::create("normal.png");
    panel->addChild(top);
    panel->addChild(plain);
    // The nested button hangs below a plain node, which is not a widget, so the walk has to go
    // through every child and not only through widgets.
    plain->addChild(nested);
    myutils::EnableAllWidgets(panel, false);
    EXPECT_FALSE(top->isTouchEnabled());
    EXPECT_FALSE(nested->isTouchEnabled());
    // The given node itself is included, and the switch goes only downwards: nested turns on while
    // top, outside that subtree, stays off.
    myutils::EnableAllWidgets(nested, true);
    EXPECT_TRUE(nested->isTouchEnabled());
    EXPECT_FALSE(top->isTouchEnabled());
    myutils::EnableAllWidgets(nullptr, true);
}

TEST_F(MyutilsWidgetsTest, ResettingThePressedStateDropsThePressedImage) {
    Button* button = Button::create("normal.png", "pressed.png");
    // Builds a pressed look by hand, with the clicked image enlarged to 1.3, so that the reset has
    // both an image to drop and a scale to bring back to 1.
    button->setHighlighted(true);
    button->getRendererClicked()->setScale(1.3f);
    myutils::ResetButtonPressedState(button);
    EXPECT_FALSE(button->isPressedTextureLoaded());
    EXPECT_EQ(button->getRendererClicked()->getScale(), 1.f);
    // A node that is not a button, or no node at all, is accepted and left alone.
    myutils::ResetButtonPressedState(eng::Node::create());
    myutils::ResetButtonPressedState(nullptr);
}

}  // namespace
